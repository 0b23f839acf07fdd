// Text in a framed box keeps a pixel clear of the frame. Many Japanese fonts
// draw their glyphs over the whole height of their line, and past it when
// bold, so a box only as high as the font's line shows its text against the
// frame, cut as it looks. A box made higher by what the font needs keeps its
// text, centred in it, off the frame.
#pragma once

class QFont;
class QLabel;

namespace korvel {

// The pixels to add above and below a line of the program's texts in `font`
// so that their ink keeps a pixel clear of the line's edges.
int frameClearance(const QFont& font);

// Makes a framed, vertically centred label that much higher than the line of
// its font as it is now; to be called again when its font changes.
void keepTextOffFrame(QLabel& label);

} // namespace korvel
