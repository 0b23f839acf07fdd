#include "entry/ui/TenKeyBox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace korvel {

TenKeyBox::TenKeyBox(QWidget* parent) : QLineEdit(parent)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(15.75);
    setFont(f);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The box shows the dialog's digit string and nothing else: no paste by
    // keys, menu or the X selection's middle click, no drop, no input method.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textChanged, this, &TenKeyBox::keepShownText);
}

void TenKeyBox::showText(const QString& text)
{
    shown_ = text;
    setText(text);
}

void TenKeyBox::keepShownText()
{
    // OK reads the box as the digit string's picture: a text from elsewhere
    // is put back at once, before anything can read it.
    if (text() != shown_)
        setText(shown_);
}

void TenKeyBox::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore(); // a read-only line edit would still take a commit
}

void TenKeyBox::keyPressEvent(QKeyEvent* event)
{
    QChar c;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        c = QChar(13);
        break;
    case Qt::Key_Backspace:
        c = QChar(8);
        break;
    case Qt::Key_Escape:
        event->ignore(); // the dialog's close
        return;
    default:
        if (event->text().isEmpty()) {
            event->ignore(); // cursor and modifier keys: nothing typed
            return;
        }
        c = event->text().at(0);
        break;
    }
    event->accept();
    emit keyTyped(c);
}

void TenKeyBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    deselect(); // the box only shows the entry; nothing in it is for editing
}

void TenKeyBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    emit clicked();
}

} // namespace korvel
