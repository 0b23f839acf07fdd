// Property writes of the page refresh. The refresh runs after every poll
// step; a write is made only when the value differs from what the control
// holds, so an unchanged page costs a comparison per property and no repaint.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace korvel {

inline void setCaption(QLabel* w, const QString& text)
{
    if (w->text() != text)
        w->setText(text);
}

inline void setCaption(QAbstractButton* w, const QString& text)
{
    if (w->text() != text)
        w->setText(text);
}

inline void setCaption(QGroupBox* w, const QString& text)
{
    if (w->title() != text)
        w->setTitle(text);
}

// Shown or hidden by its own flag; a control on a page not in view keeps its
// flag, so this compares the flag, not what is on screen.
inline void setShown(QWidget* w, bool shown)
{
    if (w->isHidden() == shown)
        w->setVisible(shown);
}

inline void setEnabledFlag(QWidget* w, bool enabled)
{
    if (w->testAttribute(Qt::WA_Disabled) == enabled)
        w->setEnabled(enabled);
}

// The background of a label that fills its background (lamps, indicators).
inline void setBackground(QWidget* w, const QColor& colour)
{
    if (w->palette().color(QPalette::Window) == colour)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

inline QColor backgroundOf(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

} // namespace korvel
