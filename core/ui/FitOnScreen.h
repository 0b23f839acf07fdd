// Puts a window on its screen (the primary one when it has none yet): as
// large as it wants to be where the screen's available area allows it, and
// in the middle of that area.
#pragma once

class QSize;
class QWidget;

namespace korvel {

// `wanted` is the size of the window without its frame; the frame known so
// far is added before it is fitted, and a layout's minimum is kept.
void FitOnScreen(QWidget& window, const QSize& wanted);

} // namespace korvel
