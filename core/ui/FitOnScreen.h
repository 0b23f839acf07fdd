// Puts a window on its screen (the primary one when it has none yet): as
// large as it wants to be where the screen's available area allows it, and
// in the middle of that area, with its frame.
#pragma once

class QMargins;
class QSize;
class QWidget;

namespace korvel {

// `wanted` is the size of the window without its frame, `frame` the frame
// the window manager puts around it; a layout's minimum is kept.
void FitOnScreen(QWidget& window, const QSize& wanted, const QMargins& frame);

} // namespace korvel
