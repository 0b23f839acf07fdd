/*
 * Asks the X server directly, over an xcb connection of its own, where a window and its frame lie
 * and what the window manager has set, so that the toolkit's idea of its geometry can be checked
 * against the server's. Most questions send a request and wait for its reply; a failed one turns
 * into an empty or false result. The root window found on connecting is the base for positions and
 * for the manager's properties. Where no live manager can be confirmed, the whole screen stands in
 * for the work area.
 */
#include "tests/frame/XScreenProbe.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>

namespace korvel::test {

namespace {

// A reply of xcb, freed with free().
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Lets the callers leave out the reply's type. A failed request gives a null pointer, which each
// caller tests before use.
template <class T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

} // namespace

// A null display name makes xcb take the one in DISPLAY. xcb_connect returns an object even on
// failure, so the error has to be asked for before the setup is read.
XScreenProbe::XScreenProbe() : connection_(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection_))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    screen_ = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

XScreenProbe::~XScreenProbe()
{
    xcb_disconnect(connection_);
}

// The 0 lets the server create an unknown name, so a property nobody has set yet still gets an
// atom to compare with.
std::uint32_t XScreenProbe::atom(const char* name)
{
    auto r = reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : std::uint32_t(XCB_ATOM_NONE);
}

// The count is the most 32-bit values to read; a longer property is cut there.
std::vector<std::uint32_t> XScreenProbe::property(std::uint32_t window, const char* name, int count)
{
    auto r = reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0,
                         std::uint32_t(count)),
        nullptr));
    // A property that is not set has format 0, so it ends here too.
    if (!r || r->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes: 16 bytes make 4 values.
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(r.get()) / 4);
}

// Only one client at a time may select substructure redirection on the root window, and a window
// manager has to; all_event_masks covers the selections of all clients.
bool XScreenProbe::windowManagerRuns()
{
    auto r = reply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_),
                                                   nullptr));
    return r && (r->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

// Asks for the frame extents of a window that is never mapped, and waits for the manager to set
// them on it. The first answer is kept for the process, so a later call's patience has no effect.
bool XScreenProbe::managerAnnouncesFrames(int patienceMs)
{
    // One manager runs for the whole run.
    static std::optional<bool> announces;
    if (announces)
        return *announces;
    const xcb_window_t window = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The event mask is set on creation, before the request goes out, so the answer cannot slip by
    // unseen.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const std::uint32_t extents = atom("_NET_FRAME_EXTENTS");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    bool answered = false;
    pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (!answered && xcb_connection_has_error(connection_) == 0) {
        // The queue is emptied before the wait: xcb may already have read the event from the
        // socket, and poll would then wait for data that has come.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(event);
            // The top bit only marks an event sent by another client, so it is masked off.
            answered = answered || ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                    notice->window == window && notice->atom == extents);
            std::free(event);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait without end, so the loop must stop here once the
        // time is used up.
        if (answered || left.count() <= 0)
            break;
        poll(&socket, 1, int(left.count()));
    }
    xcb_destroy_window(connection_, window);
    xcb_flush(connection_);
    announces = answered;
    return answered;
}

QRect XScreenProbe::workArea()
{
    const auto check = property(root_, "_NET_SUPPORTING_WM_CHECK", 1);
    // The check window names itself, so a work area left by a manager that
    // has gone does not count.
    if (!windowManagerRuns() || check.size() != 1 || property(check[0], "_NET_SUPPORTING_WM_CHECK", 1) != check)
        return screen_;
    // The property holds four values for each desktop; reading four takes the first desktop's.
    const auto area = property(root_, "_NET_WORKAREA", 4);
    if (area.size() != 4)
        return screen_;
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

// The translated origin lies inside the border. With an origin of 10,20, a size of 100x50 and a
// border of 2, the result is 100x50 at 10,20 without the border and 104x54 at 8,18 with it.
QRect XScreenProbe::onRoot(std::uint32_t window, bool withBorder)
{
    auto geometry = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    auto origin = reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    // A border lies outside the window's own size.
    const int border = withBorder ? geometry->border_width : 0;
    return QRect(origin->dst_x - border, origin->dst_y - border, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

QRect XScreenProbe::clientOf(std::uint32_t client)
{
    return onRoot(client, false);
}

QRect XScreenProbe::frameOf(std::uint32_t client)
{
    std::uint32_t outer = client;
    // A manager may nest the client in several windows, so the climb goes on to the one directly
    // under the root. A window without a frame is its own outermost window.
    for (;;) {
        auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, outer), nullptr));
        if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE)
            break;
        outer = tree->parent;
    }
    return onRoot(outer, true);
}

// The type alone tells whether the property exists, so one that is empty or not in 32-bit format
// counts too, unlike with property().
bool XScreenProbe::hasProperty(std::uint32_t window, const char* name)
{
    auto r = reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr));
    return r && r->type != XCB_ATOM_NONE;
}

bool XScreenProbe::frameExtentsSet(std::uint32_t client)
{
    return property(client, "_NET_FRAME_EXTENTS", 4).size() == 4;
}

bool XScreenProbe::framed(std::uint32_t client)
{
    if (frameExtentsSet(client))
        return true;
    // A manager that says the extents has framed the window once it has
    // said them; another, once it holds the window in one of its own.
    const auto check = property(root_, "_NET_SUPPORTING_WM_CHECK", 1);
    const auto supported = property(root_, "_NET_SUPPORTED", 1024);
    // A live manager that lists the extents as supported but has not set them is still at work, so
    // being held in another window does not count as framed yet.
    if (check.size() == 1 && property(check[0], "_NET_SUPPORTING_WM_CHECK", 1) == check &&
        std::find(supported.begin(), supported.end(), atom("_NET_FRAME_EXTENTS")) != supported.end())
        return false;
    auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, client), nullptr));
    return tree && tree->parent != root_ && tree->parent != XCB_WINDOW_NONE;
}

} // namespace korvel::test
