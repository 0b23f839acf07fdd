#include "core/ui/X11FrameRequest.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>

namespace korvel {

namespace {

using Clock = std::chrono::steady_clock;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The request goes out, and its answer is waited for, on a connection of its
// own: the toolkit's connection hands its events to the toolkit alone.
class Connection {
public:
    Connection() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Connection() { xcb_disconnect(c_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return xcb_connection_has_error(c_) == 0; }
    xcb_connection_t* get() const { return c_; }

    xcb_atom_t atom(const char* name) const
    {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 1, std::uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The 32-bit values of a property, at most `count`.
    std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t name, std::uint32_t count) const
    {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, count), nullptr));
        if (!r || r->format != 32)
            return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
        return {values, values + xcb_get_property_value_length(r.get()) / 4};
    }

    xcb_window_t rootOf(xcb_window_t window) const
    {
        Reply<xcb_get_geometry_reply_t> r(
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
        return r ? r->root : xcb_window_t(XCB_WINDOW_NONE);
    }

private:
    xcb_connection_t* c_;
};

// A window manager runs that says it answers the request. Its check window
// names itself, so what a manager that has gone left behind does not count.
bool managerAnswersRequests(const Connection& x, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t checkAtom = x.atom("_NET_SUPPORTING_WM_CHECK");
    if (checkAtom == XCB_ATOM_NONE)
        return false;
    const auto check = x.property(root, checkAtom, 1);
    if (check.size() != 1 || x.property(check[0], checkAtom, 1) != check)
        return false;
    const auto supported = x.property(root, x.atom("_NET_SUPPORTED"), 1024);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

// Waits for the window manager to set the frame extents on the window.
bool awaitExtents(const Connection& x, xcb_window_t window, xcb_atom_t extents,
                  Clock::time_point deadline)
{
    pollfd socket{xcb_get_file_descriptor(x.get()), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.get())) {
            const bool answer = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                reinterpret_cast<xcb_property_notify_event_t*>(event)->window == window &&
                                reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == extents;
            std::free(event);
            if (answer)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !x.ok())
            return false;
        poll(&socket, 1, int(left.count()));
    }
}

} // namespace

QMargins RequestX11FrameExtents(std::uint32_t window, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    const Connection x;
    if (!x.ok())
        return {};
    const xcb_window_t root = x.rootOf(window);
    const xcb_atom_t request = x.atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = x.atom("_NET_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !managerAnswersRequests(x, root, request))
        return {};

    // This connection's own interest in the window's properties; the
    // toolkit's stays as it was.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x.get(), window, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(x.get(), 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x.get());
    if (!awaitExtents(x, window, extents, deadline))
        return {};
    // Left, right, top, bottom.
    const auto values = x.property(window, extents, 4);
    if (values.size() != 4)
        return {};
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

} // namespace korvel
