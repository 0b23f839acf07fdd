#include "tests/frame/XScreenProbe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace korvel::test {

namespace {

// A reply of xcb, freed with free().
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

} // namespace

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

std::uint32_t XScreenProbe::atom(const char* name)
{
    auto r = reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : std::uint32_t(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> XScreenProbe::property(std::uint32_t window, const char* name, int count)
{
    auto r = reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0,
                         std::uint32_t(count)),
        nullptr));
    if (!r || r->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(r.get()) / 4);
}

bool XScreenProbe::windowManagerRuns()
{
    // The check window names itself, so a property left by a manager that
    // has gone does not count.
    const auto check = property(root_, "_NET_SUPPORTING_WM_CHECK", 1);
    return check.size() == 1 && property(check[0], "_NET_SUPPORTING_WM_CHECK", 1) == check;
}

QRect XScreenProbe::workArea()
{
    if (!windowManagerRuns())
        return screen_;
    const auto area = property(root_, "_NET_WORKAREA", 4);
    if (area.size() != 4)
        return screen_;
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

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
    for (;;) {
        auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, outer), nullptr));
        if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE)
            break;
        outer = tree->parent;
    }
    return onRoot(outer, true);
}

bool XScreenProbe::frameExtentsSet(std::uint32_t client)
{
    return property(client, "_NET_FRAME_EXTENTS", 4).size() == 4;
}

} // namespace korvel::test
