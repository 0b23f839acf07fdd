// What an X11 window manager says and does about the frame of a top-level
// window, asked on the toolkit's own connection to its display: the window
// the toolkit has made is on the server before the question reaches it, and
// the answer comes from the server the window is on.
#pragma once

#include <QMargins>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <optional>

class QByteArray;

namespace korvel {

// The toolkit runs on X11.
bool OnX11();

// A window manager runs on the display, one that names itself or any other
// (one that takes the root window's map and configure requests).
bool X11WindowManagerRuns();

// The window manager that takes requests for the frame of a window not yet
// shown: the window it names itself by; 0 where no manager that names itself
// lists such requests as supported.
std::uint32_t X11FrameRequestTaker();

// The frame that the window manager says it will put around the top-level
// window `window`, not yet shown, in the server's pixels; none when it does
// not answer within `patience`. Values are the manager's, not yet bounded.
std::optional<QMargins> RequestX11FrameExtents(std::uint32_t window, std::chrono::milliseconds patience);

// The frame that the window manager has put around `window`: the extents it
// set on it, or, for a manager that sets none, where it put the window in
// the frame it made for it; none while the window has not been framed.
std::optional<QMargins> X11FrameOf(std::uint32_t window);

// The window manager has set the extents of `window` while the window is
// not yet in a frame of its own: an answer to a request for them, not the
// frame it has put around the window.
bool X11ExtentsBeforeFraming(std::uint32_t window);

// The rectangle of `window` on the root window, without its frame, as the
// server has it now; none where the server does not know the window.
std::optional<QRect> X11WindowOnRoot(std::uint32_t window);

// The window that a native event of the toolkit's (`type`, `message`, as
// given to a native event filter) tells of being framed, moved, resized,
// mapped or given a property; 0 for any other event.
std::uint32_t X11FramingEventWindow(const QByteArray& type, const void* message);

} // namespace korvel
