/*
 * Takes the window manager's role by selecting substructure redirection on the root window, after
 * which the server sends map and configure requests here instead of carrying them out. The
 * constructor claims that role and starts the thread only if the claim succeeds; the thread then
 * queues maps with a due time and answers configure requests directly. The destructor stops and
 * joins the thread before it closes the connection they share.
 */
#include "tests/frame/SlowWindowManager.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <poll.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct PendingMap {
    xcb_window_t window;
    Clock::time_point due;
};

void grantConfigure(xcb_connection_t* c, const xcb_configure_request_event_t& e)
{
    // The server reads the values in ascending order of the mask bits, so these tests must keep
    // their order.
    std::vector<uint32_t> values;
    const uint16_t mask = e.value_mask;
    if (mask & XCB_CONFIG_WINDOW_X)
        values.push_back(uint32_t(e.x));
    if (mask & XCB_CONFIG_WINDOW_Y)
        values.push_back(uint32_t(e.y));
    if (mask & XCB_CONFIG_WINDOW_WIDTH)
        values.push_back(e.width);
    if (mask & XCB_CONFIG_WINDOW_HEIGHT)
        values.push_back(e.height);
    if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
        values.push_back(e.border_width);
    if (mask & XCB_CONFIG_WINDOW_SIBLING)
        values.push_back(e.sibling);
    if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
        values.push_back(e.stack_mode);
    xcb_configure_window(c, e.window, mask, values.data());
}

} // namespace

SlowWindowManager::SlowWindowManager(std::chrono::milliseconds mapDelay)
    : mapDelay_(mapDelay), connection_(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection_))
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    // Only one client may select redirection on a window. The checked request waits for the
    // server's answer, so a refusal is known before the thread starts.
    xcb_generic_error_t* error = xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, root, XCB_CW_EVENT_MASK, &events));
    if (error) {
        free(error);
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

SlowWindowManager::~SlowWindowManager()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    xcb_disconnect(connection_);
}

void SlowWindowManager::serve()
{
    std::vector<PendingMap> pending;
    pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (!stop_ && !xcb_connection_has_error(connection_)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The top bit only marks events sent by another client, so it is masked off.
            switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                pending.push_back({reinterpret_cast<xcb_map_request_event_t*>(event)->window,
                                   Clock::now() + mapDelay_});
                break;
            case XCB_CONFIGURE_REQUEST:
                grantConfigure(connection_, *reinterpret_cast<xcb_configure_request_event_t*>(event));
                break;
            default:
                break;
            }
            free(event);
        }
        const auto now = Clock::now();
        std::erase_if(pending, [&](const PendingMap& map) {
            if (map.due > now)
                return false;
            xcb_map_window(connection_, map.window);
            return true;
        });
        xcb_flush(connection_);
        // The 10 ms limit lets due maps and stop_ be noticed when no event arrives.
        poll(&socket, 1, 10);
    }
}
