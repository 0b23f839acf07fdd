// The ways text can reach a line edit besides the keys its dialog handles:
// the paste keys, the Paste of a right click's menu, the X selection by a
// middle click, a drop, an input method's commit, the accessibility
// interface (an on-screen keyboard, voice control or an automation tool)
// and a call of the line edit's own functions. Each one tries to put a text
// into the box, as the window system or another part would deliver it.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace korvel::test {

struct ForeignInput {
    const char* name;
    // False when the platform has no such path (offscreen has no X selection).
    std::function<bool(QLineEdit* box, const QString& text)> put;
};

inline void PrintTo(const ForeignInput& input, std::ostream* os)
{
    *os << input.name;
}

inline bool PasteKey(QLineEdit* box, const QString& text, Qt::Key key, Qt::KeyboardModifier modifier)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, key, modifier);
    return true;
}

// A right click: Paste from the menu it opens, if it opens one.
inline bool ContextMenuPaste(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTimer pick;
    pick.setSingleShot(true);
    QObject::connect(&pick, &QTimer::timeout, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (action->isEnabled() && action->text().remove(u'&').startsWith(QStringLiteral("Paste")))
                action->trigger();
        }
        menu->close();
    });
    pick.start(0);
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    return true;
}

inline bool MiddleClickSelection(QLineEdit* box, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return false;
    clipboard->setText(text, QClipboard::Selection);
    QTest::mouseClick(box, Qt::MiddleButton);
    return true;
}

inline bool Drop(QLineEdit* box, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at = box->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    return true;
}

inline bool InputMethodCommit(QLineEdit* box, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
    return true;
}

// The box's accessible text: set whole, or edited by its editable-text
// interface (which a read-only flag does not stop). Deleting puts nothing
// in but empties the box behind the digit string's back.
inline QAccessibleInterface* Accessible(QLineEdit* box)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    EXPECT_TRUE(a && a->textInterface() && a->editableTextInterface()) << "no accessible text";
    return a && a->textInterface() && a->editableTextInterface() ? a : nullptr;
}

inline bool AccessibleSetText(QLineEdit* box, const QString& text)
{
    if (QAccessibleInterface* a = Accessible(box))
        a->setText(QAccessible::Value, text);
    return true;
}

inline bool AccessibleInsertText(QLineEdit* box, const QString& text)
{
    if (QAccessibleInterface* a = Accessible(box))
        a->editableTextInterface()->insertText(a->textInterface()->characterCount(), text);
    return true;
}

inline bool AccessibleReplaceText(QLineEdit* box, const QString& text)
{
    if (QAccessibleInterface* a = Accessible(box))
        a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), text);
    return true;
}

inline bool AccessibleDeleteText(QLineEdit* box, const QString&)
{
    if (QAccessibleInterface* a = Accessible(box))
        a->editableTextInterface()->deleteText(0, a->textInterface()->characterCount());
    return true;
}

inline const ForeignInput ForeignInputs[] = {
    {"CtrlV", [](QLineEdit* b, const QString& t) { return PasteKey(b, t, Qt::Key_V, Qt::ControlModifier); }},
    {"ShiftInsert",
     [](QLineEdit* b, const QString& t) { return PasteKey(b, t, Qt::Key_Insert, Qt::ShiftModifier); }},
    {"ContextMenuPaste", ContextMenuPaste},
    {"MiddleClickSelection", MiddleClickSelection},
    {"Drop", Drop},
    {"InputMethodCommit", InputMethodCommit},
    {"AccessibleSetText", AccessibleSetText},
    {"AccessibleInsertText", AccessibleInsertText},
    {"AccessibleReplaceText", AccessibleReplaceText},
    {"AccessibleDeleteText", AccessibleDeleteText},
    {"SetText", [](QLineEdit* b, const QString& t) { return b->setText(t), true; }},
    {"Insert", [](QLineEdit* b, const QString& t) { return b->insert(t), true; }},
    {"Clear", [](QLineEdit* b, const QString&) { return b->clear(), true; }},
};

// Puts `text` into the box by `input`. A path the platform lacks skips the
// test offscreen and fails it elsewhere (an X server has the selection);
// the caller returns when the test is skipped or failed.
inline void PutForeign(const ForeignInput& input, QLineEdit* box, const QString& text)
{
    if (input.put(box, text))
        return;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << input.name << " is not offered offscreen";
    ADD_FAILURE() << input.name << " is not offered on " << QGuiApplication::platformName().toStdString();
}

} // namespace korvel::test
