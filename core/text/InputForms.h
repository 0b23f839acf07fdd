// Nine characters that the CP932 converter takes but reads back as others
// (the wave dash as the full-width tilde, the yen sign as a backslash). A
// Windows input method never gives them in Japanese: it gives the full-width
// forms that CP932 holds as they are. Text typed or pasted on Linux takes
// those forms, so that a box shows what its file will hold.
#pragma once

#include "core/text/AnsiText.h"

#include <QString>

namespace korvel {

// The text with each of the nine in its full-width form in CP932; unchanged
// in another code page. Every character keeps its place and length.
QString inputForms(CodePage codePage, const QString& text);

} // namespace korvel
