// The main window's message boxes: read-only text boxes, hidden when made,
// that show a fixed text while a condition lasts.
#pragma once

#include <QLineEdit>

namespace korvel {

// White text on red: "Communication error" (Text_readmsg2, Text_notConnect).
QLineEdit* makeErrorBox(QWidget* parent, const char* name);
// Red text on white: the controller is being operated at its keys
// (Text_readmsg3 .. Text_readmsg5).
QLineEdit* makeKeyOperationBox(QWidget* parent, const char* name);
// Gives a box its text and the width to show all of it, however narrow the
// window around it.
void setBoxText(QLineEdit* box, const QString& text);

} // namespace korvel
