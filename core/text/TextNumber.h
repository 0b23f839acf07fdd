// The number in a text, as the program's files and dialogs read it.
#pragma once

#include <QString>

namespace korvel {

// The value of the number at the start of the text. Blanks are skipped
// wherever they stand, "." is the decimal point, a sign and an exponent are
// accepted; a text that does not begin with a number reads as 0.
double TextNumber(const QString& text);

} // namespace korvel
