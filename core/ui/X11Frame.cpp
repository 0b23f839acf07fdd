#include "core/ui/X11Frame.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace korvel {

namespace {

using Clock = std::chrono::steady_clock;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The toolkit's connection: the toolkit's reader takes its events, the
// replies to the requests made here come back here.
class Connection {
public:
    Connection()
    {
        if (!OnX11())
            return;
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            c_ = x11->connection();
    }

    bool ok() const { return c_ && xcb_connection_has_error(c_) == 0; }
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
        if (name == XCB_ATOM_NONE)
            return {};
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, count), nullptr));
        if (!r || r->format != 32)
            return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
        return {values, values + xcb_get_property_value_length(r.get()) / 4};
    }

    xcb_window_t defaultRoot() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

    xcb_window_t parentOf(xcb_window_t window, xcb_window_t* root = nullptr) const
    {
        Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
        if (!r)
            return XCB_WINDOW_NONE;
        if (root)
            *root = r->root;
        return r->parent;
    }

    // A window's rectangle on the root, its border included or not.
    std::optional<QRect> onRoot(xcb_window_t window, xcb_window_t root, bool withBorder) const
    {
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, window, root, 0, 0), nullptr));
        if (!g || !at)
            return std::nullopt;
        const int border = withBorder ? g->border_width : 0;
        return QRect(at->dst_x - border, at->dst_y - border, g->width + 2 * border, g->height + 2 * border);
    }

private:
    xcb_connection_t* c_ = nullptr;
};

// The window that the window manager running names itself by, where it
// lists `feature` as supported; 0 for none. Its check window names itself,
// so what a manager that has gone left behind does not count.
xcb_window_t managerSupporting(const Connection& x, xcb_window_t root, const char* feature)
{
    const xcb_atom_t checkAtom = x.atom("_NET_SUPPORTING_WM_CHECK");
    const auto check = x.property(root, checkAtom, 1);
    if (check.size() != 1 || x.property(check[0], checkAtom, 1) != check)
        return XCB_WINDOW_NONE;
    const xcb_atom_t wanted = x.atom(feature);
    const auto supported = x.property(root, x.atom("_NET_SUPPORTED"), 1024);
    if (wanted == XCB_ATOM_NONE || std::find(supported.begin(), supported.end(), wanted) == supported.end())
        return XCB_WINDOW_NONE;
    return check[0];
}

// Left, right, top, bottom as the server holds them, 32 bits each; a value
// with the top bit set reads as the negative number it is in two's
// complement, so that bounding it later takes it as no side.
QMargins extentsFrom(const std::vector<std::uint32_t>& values)
{
    const auto side = [&](std::size_t i) { return int(std::int32_t(values[i])); };
    return QMargins(side(0), side(2), side(1), side(3));
}

} // namespace

bool OnX11()
{
    return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb");
}

bool X11WindowManagerRuns()
{
    const Connection x;
    if (!x.ok())
        return false;
    Reply<xcb_get_window_attributes_reply_t> r(xcb_get_window_attributes_reply(
        x.get(), xcb_get_window_attributes(x.get(), x.defaultRoot()), nullptr));
    return r && (r->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

std::uint32_t X11FrameRequestTaker()
{
    const Connection x;
    if (!x.ok())
        return XCB_WINDOW_NONE;
    return managerSupporting(x, x.defaultRoot(), "_NET_REQUEST_FRAME_EXTENTS");
}

std::optional<QMargins> RequestX11FrameExtents(std::uint32_t window, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    const Connection x;
    if (!x.ok())
        return std::nullopt;
    xcb_window_t root = XCB_WINDOW_NONE;
    x.parentOf(window, &root);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_atom_t extents = x.atom("_NET_FRAME_EXTENTS");

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x.atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(x.get(), 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x.get());
    // The manager's answer is the property it sets on the window; it is read
    // again, a moment apart, until it is there or the patience is spent.
    for (;;) {
        const auto values = x.property(window, extents, 4);
        if (values.size() == 4)
            return extentsFrom(values);
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero() || !x.ok())
            return std::nullopt;
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(2)));
    }
}

std::optional<QMargins> X11FrameOf(std::uint32_t window)
{
    const Connection x;
    if (!x.ok())
        return std::nullopt;
    const auto values = x.property(window, x.atom("_NET_FRAME_EXTENTS"), 4);
    if (values.size() == 4)
        return extentsFrom(values);
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_window_t parent = x.parentOf(window, &root);
    // A manager that sets the extents has framed the window once it has.
    if (parent == XCB_WINDOW_NONE || managerSupporting(x, root, "_NET_FRAME_EXTENTS") != XCB_WINDOW_NONE)
        return std::nullopt;
    // Another has framed it once it holds it in a window of its own.
    xcb_window_t outer = window;
    while (parent != root && parent != XCB_WINDOW_NONE) {
        outer = parent;
        parent = x.parentOf(outer);
    }
    if (outer == window)
        return std::nullopt;
    const auto frame = x.onRoot(outer, root, true);
    const auto client = x.onRoot(window, root, false);
    if (!frame || !client)
        return std::nullopt;
    return QMargins(client->left() - frame->left(), client->top() - frame->top(),
                    frame->right() - client->right(), frame->bottom() - client->bottom());
}

bool X11ExtentsBeforeFraming(std::uint32_t window)
{
    const Connection x;
    if (!x.ok() || x.property(window, x.atom("_NET_FRAME_EXTENTS"), 4).size() != 4)
        return false;
    xcb_window_t root = XCB_WINDOW_NONE;
    const xcb_window_t parent = x.parentOf(window, &root);
    return parent != XCB_WINDOW_NONE && parent == root;
}

std::optional<QRect> X11WindowOnRoot(std::uint32_t window)
{
    const Connection x;
    if (!x.ok())
        return std::nullopt;
    xcb_window_t root = XCB_WINDOW_NONE;
    if (x.parentOf(window, &root) == XCB_WINDOW_NONE)
        return std::nullopt;
    return x.onRoot(window, root, false);
}

std::uint32_t X11FramingEventWindow(const QByteArray& type, const void* message)
{
    if (type != "xcb_generic_event_t" || !message)
        return 0;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY:
        return static_cast<const xcb_property_notify_event_t*>(message)->window;
    case XCB_REPARENT_NOTIFY:
        return static_cast<const xcb_reparent_notify_event_t*>(message)->window;
    case XCB_CONFIGURE_NOTIFY:
        return static_cast<const xcb_configure_notify_event_t*>(message)->window;
    case XCB_MAP_NOTIFY:
        return static_cast<const xcb_map_notify_event_t*>(message)->window;
    case XCB_EXPOSE:
        return static_cast<const xcb_expose_event_t*>(message)->window;
    default:
        return 0;
    }
}

} // namespace korvel
