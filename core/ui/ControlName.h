// Object names of the windows' controls: each control keeps its own name, an
// element of a control array is "Name_<index>" (Cmd_change_3).
#pragma once

#include <QObject>
#include <QString>

namespace korvel {

inline QString arrayName(const char* name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

// Creates a child widget of `parent` with the given object name.
template <class W>
W* named(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

template <class W>
W* named(QWidget* parent, const char* name)
{
    return named<W>(parent, QString::fromLatin1(name));
}

} // namespace korvel
