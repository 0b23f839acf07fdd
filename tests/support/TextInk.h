// Whether a control shows its whole text, judged by the text's ink as the
// control draws it: what a user sees. A font's line height differs between
// font sets by more than the room a control keeps above and below its
// glyphs, so a judgement by line height fails on fonts no user finds cut.
#pragma once

#include <QRect>
#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace korvel::test {

// The text a label, line edit or button shows (a button's without its
// mnemonic mark); none for other widgets.
std::optional<QString> shownText(const QWidget& control);

// The room a control gives its text, in its own coordinates: inside its
// frame and margins, a pixel clear of a label's frame.
QRect textRoom(const QWidget& control);

// Where the text's ink shows as the control draws it, in its own
// coordinates; empty when it draws none.
QRect drawnInk(QWidget& control);

// What is wrong with the text the control shows as it is drawn: none of it
// drawn, its ink cut, or ink outside the control's room. Empty when its
// whole ink lies inside the room, and for controls without text.
std::string textInkFault(QWidget& control);

} // namespace korvel::test
