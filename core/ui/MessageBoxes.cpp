#include "core/ui/MessageBoxes.h"

namespace korvel {

namespace {

QLineEdit* makeBox(QWidget* parent, const char* name, const QString& style)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(style);
    box->hide();
    return box;
}

} // namespace

QLineEdit* makeErrorBox(QWidget* parent, const char* name)
{
    return makeBox(parent, name,
                   QStringLiteral("background-color: rgb(255, 0, 0); color: white; font-weight: bold;"));
}

QLineEdit* makeKeyOperationBox(QWidget* parent, const char* name)
{
    return makeBox(parent, name,
                   QStringLiteral("background-color: white; color: rgb(255, 0, 0); font-weight: bold;"));
}

} // namespace korvel
