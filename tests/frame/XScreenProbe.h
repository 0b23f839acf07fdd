// What the X server named by DISPLAY says about the screen and a top-level
// window, asked on a connection of its own: the window manager's frame as it
// stands on the root window, not what the toolkit believes of it.
#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace korvel::test {

class XScreenProbe {
public:
    XScreenProbe();
    ~XScreenProbe();
    XScreenProbe(const XScreenProbe&) = delete;
    XScreenProbe& operator=(const XScreenProbe&) = delete;

    bool connected() const { return root_ != 0; }
    // A window manager runs: one that takes the root window's map and
    // configure requests, whether or not it names itself.
    bool windowManagerRuns();
    // The window manager answers a request for the frame of a window not yet
    // shown within `patienceMs` (asked once a run, on a window of the probe's
    // own).
    bool managerAnnouncesFrames(int patienceMs);
    // The area that windows may take: the window manager's work area, or the
    // whole screen without one.
    QRect workArea();
    // The client window on the root, without its frame.
    QRect clientOf(std::uint32_t client);
    // The outermost window holding the client below the root: the window
    // manager's frame, or the client itself where nothing holds it.
    QRect frameOf(std::uint32_t client);
    // The window has a property of that name.
    bool hasProperty(std::uint32_t window, const char* name);
    // The window manager has put its frame extents on the client.
    bool frameExtentsSet(std::uint32_t client);
    // The window manager has framed the client: it has said the extents, or
    // holds the client in a window of its own.
    bool framed(std::uint32_t client);

private:
    std::uint32_t atom(const char* name);
    // The 32-bit values of a property, at most `count`.
    std::vector<std::uint32_t> property(std::uint32_t window, const char* name, int count);
    QRect onRoot(std::uint32_t window, bool withBorder);

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    QRect screen_;
};

} // namespace korvel::test
