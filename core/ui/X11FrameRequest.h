// Asks an X11 window manager, before a window is mapped, for the frame it
// will put around the window (_NET_REQUEST_FRAME_EXTENTS): a window sized
// and placed with it lies on the screen, frame included, from the moment it
// shows, where one fitted once the frame has come would jump.
#pragma once

#include <QMargins>

#include <chrono>
#include <cstdint>

namespace korvel {

// The frame of the top-level X11 window `window`, in the server's pixels, as
// the window manager of the server named by DISPLAY estimates it; all zero
// when no window manager answers such a request within `patience`.
QMargins RequestX11FrameExtents(std::uint32_t window, std::chrono::milliseconds patience);

} // namespace korvel
