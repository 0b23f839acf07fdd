// Small helpers of the frame's widget tests.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QStringList>

namespace korvel::test {

// The caption or text that the user reads on a control.
inline QString captionOf(const QObject* o)
{
    if (auto* w = qobject_cast<const QMenu*>(o))
        return w->title();
    if (auto* w = qobject_cast<const QAction*>(o))
        return w->text();
    if (auto* w = qobject_cast<const QLabel*>(o))
        return w->text();
    if (auto* w = qobject_cast<const QAbstractButton*>(o))
        return w->text();
    if (auto* w = qobject_cast<const QGroupBox*>(o))
        return w->title();
    if (auto* w = qobject_cast<const QLineEdit*>(o))
        return w->text();
    if (auto* w = qobject_cast<const QWidget*>(o))
        return w->windowTitle();
    return QStringLiteral("<no caption>");
}

// The object names of a menu's entries in order, "-" for a separator.
inline QStringList entryNames(const QMenu* menu)
{
    QStringList names;
    for (const QAction* a : menu->actions())
        names.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

} // namespace korvel::test
