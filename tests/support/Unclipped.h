// Checks that every caption of a window fits its control, by its size and
// by the ink drawn, and saves the window as a picture when
// KORVEL_SCREENSHOT_DIR names a folder.
#pragma once

#include "tests/support/TextInk.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvel::test {

inline void ExpectUnclipped(QWidget& window)
{
    window.adjustSize();
    window.show();
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width())
            << window.objectName().toStdString() << "/" << label->objectName().toStdString() << ": "
            << label->text().toStdString();
        EXPECT_GE(label->height(), label->sizeHint().height()) << label->objectName().toStdString();
        EXPECT_EQ(textInkFault(*label), "") << window.objectName().toStdString();
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        EXPECT_GE(button->width(), button->sizeHint().width())
            << window.objectName().toStdString() << "/" << button->objectName().toStdString();
        EXPECT_EQ(textInkFault(*button), "") << window.objectName().toStdString();
    }
}

inline void SaveScreenshot(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("KORVEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window.grab().save(dir + "/" + name + ".png");
}

} // namespace korvel::test
