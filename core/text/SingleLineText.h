// What a one-line text box keeps of text that reaches it by pasting,
// dropping or an input method: the text up to its first line break, without
// other control characters.
#pragma once

#include <QString>

namespace korvel {

QString singleLineText(const QString& text);

} // namespace korvel
