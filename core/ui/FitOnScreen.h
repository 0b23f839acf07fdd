// Puts a window on its screen (the primary one when it has none yet), frame
// included, within the screen's available area.
#pragma once

class QMargins;
class QSize;
class QWidget;

namespace korvel {

// As large as the window wants to be where the area allows it, and in the
// middle of the area. `wanted` is the size of the window without its frame,
// `frame` the frame the window manager puts around it; a layout's minimum is
// kept.
void FitOnScreen(QWidget& window, const QSize& wanted, const QMargins& frame);

// Where the window stands and as large as it is, moved into the area as
// little as it takes and cut to it where larger, down to its minimum: for
// the toolkit's windows, which stand where the toolkit put them.
void KeepOnScreen(QWidget& window, const QMargins& frame);

} // namespace korvel
