// The message boxes on the screen now: those shown without waiting stay
// open while a test goes on.
#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>

namespace korvel::test {

inline QList<QMessageBox*> OpenMessageBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

} // namespace korvel::test
