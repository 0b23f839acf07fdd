// A stand-in window manager for the window-manager tests: it says what frame
// it puts around a window (the extents, any 32-bit values), answers the
// request for them or not, frames a window at once or only a while after it
// shows, and may move a window off its work area after framing it.
//
//   fake_window_manager --extents L,R,T,B [--answer] [--draw] [--late MS]
//                       [--move-off MS]
//
// --answer   answers _NET_REQUEST_FRAME_EXTENTS with the extents;
// --draw     puts each window in a frame window of those extents, as a real
//            manager does (without it the extents are only said);
// --late MS  maps a window unframed and frames it MS later;
// --move-off MS  MS after framing, moves the window so that it sticks out
//            of the work area at the bottom right, and then marks it with
//            the property _KORVEL_TEST_MOVED_OFF.
// The work area is the screen less a panel of 20 pixels at the bottom. It
// runs until it is ended.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// No panel window is made; the height only counts in the work area and in the place a window is
// moved off to.
constexpr int PanelHeight = 20;

struct Options {
    // The order is that of _NET_FRAME_EXTENTS, and side() takes the same indexes.
    std::uint32_t extents[4] = {0, 0, 0, 0}; // left, right, top, bottom
    bool answer = false;
    bool draw = false;
    // With 0 a window is framed as soon as it asks to be mapped.
    int lateMs = 0;
    // A negative value means no move, while 0 moves the window as soon as possible after framing.
    int moveOffMs = -1;
};

// State of one client window, made at its first map request and dropped when the client unmaps or
// destroys the window.
struct Managed {
    xcb_window_t frame = XCB_WINDOW_NONE; // none when not drawn
    // Set once the extents have been said, so it can be true without a frame window.
    bool framed = false;
    // Unmap notices still to come from the manager's own reparenting. Taken for the client's own,
    // they would make the manager forget a window that has just been framed.
    int ignoreUnmaps = 0;
};

// A job for later on one client window. It waits in due_ until its time has come or the client is
// forgotten.
struct Due {
    Clock::time_point when;
    xcb_window_t window;
    enum { Frame, MoveOff } what;
};

// Runs on one thread around a single loop. run() hands events to handle(), which records a new
// client in managed_ and frames it at once or leaves a job in due_; runDue() does the jobs whose
// time has come. Work on a client looks it up in managed_ first, so a job or event for a window
// already forgotten does nothing. Only the request for extents is answered for any window.
class FakeManager {
public:
    // The connection must be free of errors, as main() makes sure, because a failed one has no
    // setup to read. Only the first screen is managed.
    FakeManager(xcb_connection_t* c, const Options& options) : c_(c), o_(options)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        width_ = screen->width_in_pixels;
        height_ = screen->height_in_pixels;
        grey_ = screen->white_pixel;
    }

    bool start()
    {
        // Only one client at a time may select SUBSTRUCTURE_REDIRECT on the root. The checked
        // request waits for the server's verdict, so an error here means that another manager
        // runs, and nothing else has been set up by then.
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error =
            xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &events));
        if (error) {
            std::free(error);
            return false;
        }
        // Clients recognise a running manager by this window: the root names it and it names
        // itself. It is input-only, lies outside the screen and is never mapped, so nobody sees
        // it.
        const xcb_window_t check = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, check, root_, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        setWindows(root_, "_NET_SUPPORTING_WM_CHECK", check);
        setWindows(check, "_NET_SUPPORTING_WM_CHECK", check);
        const std::string name = "fake";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            std::uint32_t(name.size()), name.data());
        // The request for extents is listed even without --answer, so a client can be led to ask
        // and then get no reply.
        const xcb_atom_t supported[] = {atom("_NET_SUPPORTED"), atom("_NET_SUPPORTING_WM_CHECK"),
                                        atom("_NET_WORKAREA"), atom("_NET_FRAME_EXTENTS"),
                                        atom("_NET_REQUEST_FRAME_EXTENTS")};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                            std::uint32_t(std::size(supported)), supported);
        // x, y, width and height. A screen 1080 high gives a work area of 1060.
        const std::uint32_t area[] = {0, 0, width_, std::uint32_t(height_ - PanelHeight)};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32, 4,
                            area);
        xcb_flush(c_);
        return true;
    }

    // Returns only when the connection breaks, for instance because the server ends. The flush has
    // to come before poll(), since requests left in the buffer would not reach the server while
    // the loop sleeps.
    void run()
    {
        pollfd socket{xcb_get_file_descriptor(c_), POLLIN, 0};
        while (!xcb_connection_has_error(c_)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                handle(event);
                std::free(event);
            }
            runDue();
            xcb_flush(c_);
            // With no job waiting, poll() sleeps without a time limit.
            int wait = -1;
            if (!due_.empty()) {
                const auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
                                      return a.when < b.when;
                                  })->when;
                // The cast cuts off part of a millisecond, so one is added: 12.7 ms left become
                // 13, and the loop wakes after the job is due. Without it the last 0.7 ms would
                // become 0 and the loop would spin. A job already overdue gives 0, never the -1
                // that would sleep for good.
                wait = int(std::max<std::int64_t>(
                    0, std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count() + 1));
            }
            poll(&socket, 1, wait);
        }
    }

private:
    // Waits for the server's reply at each call and creates the name if it does not exist yet. No
    // reply gives XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    void setWindows(xcb_window_t on, const char* name, xcb_window_t value)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, on, atom(name), XCB_ATOM_WINDOW, 32, 1, &value);
    }

    void sayExtents(xcb_window_t window)
    {
        // The values go out as given, not cut to 200 as in side(), so a client can be told of a
        // larger frame than the one drawn.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32,
                            4, o_.extents);
    }

    // Within the sizes the server takes; only drawn frames use them.
    int side(int i) const { return int(std::min<std::uint32_t>(o_.extents[i], 200)); }

    struct Geometry {
        int x, y, width, height;
    };

    // A window's own geometry is relative to its parent, which for a framed client is the frame.
    // The place is therefore translated to the root and only the size is taken from the geometry.
    // A window that is gone gives 1 by 1 at 0,0, because the server refuses windows of size 0.
    Geometry geometryOf(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr);
        Geometry result{0, 0, 1, 1};
        if (g && at)
            result = {at->dst_x, at->dst_y, g->width, g->height};
        std::free(g);
        std::free(at);
        return result;
    }

    // Tells the client where it now stands on the root, as a manager must
    // when it moves the frame and not the client.
    void tellPlace(xcb_window_t client)
    {
        // The server carries out requests in the order sent, so this already sees a move requested
        // just before.
        const Geometry g = geometryOf(client);
        xcb_configure_notify_event_t notice{};
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = client;
        notice.window = client;
        notice.x = std::int16_t(g.x);
        notice.y = std::int16_t(g.y);
        notice.width = std::uint16_t(g.width);
        notice.height = std::uint16_t(g.height);
        xcb_send_event(c_, 0, client, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
    }

    // Reached straight from a map request or through a job. A client that is gone or already
    // framed is left alone.
    void frame(xcb_window_t client)
    {
        auto it = managed_.find(client);
        if (it == managed_.end() || it->second.framed)
            return;
        Managed& m = it->second;
        m.framed = true;
        if (o_.draw) {
            // The frame is laid around the client so that the client keeps its place on the root.
            // With extents 5,5,30,5 a client of 300 by 200 at 100,100 gets a frame of 310 by 235
            // at 95,70 and stands at 5,30 inside it.
            const Geometry g = geometryOf(client);
            m.frame = xcb_generate_id(c_);
            // Values follow the bit order of the mask: background first, then events. The client
            // becomes a child of the frame, so its later requests and notices arrive only if the
            // same events are selected here as on the root.
            const std::uint32_t values[] = {grey_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, m.frame, root_, std::int16_t(g.x - side(0)),
                              std::int16_t(g.y - side(2)), std::uint16_t(g.width + side(0) + side(1)),
                              std::uint16_t(g.height + side(2) + side(3)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, client), nullptr);
            // Only a mapped window is unmapped by reparenting, as after --late. Counting one that
            // is not mapped would swallow the client's next real unmap.
            if (a && a->map_state != XCB_MAP_STATE_UNMAPPED)
                ++m.ignoreUnmaps; // the reparent unmaps it
            std::free(a);
            xcb_reparent_window(c_, client, m.frame, std::int16_t(side(0)), std::int16_t(side(2)));
            xcb_map_window(c_, m.frame);
        }
        // Said before the map below, so that a window framed at once has its extents by the time
        // it shows.
        sayExtents(client);
        // The client's own map request was only redirected here, so the window stays hidden until
        // the manager maps it.
        xcb_map_window(c_, client);
        if (o_.draw)
            tellPlace(client);
        // Counted from framing: with --late 200 and --move-off 100 the move comes about 300 ms
        // after the map request.
        if (o_.moveOffMs >= 0)
            due_.push_back({Clock::now() + std::chrono::milliseconds(o_.moveOffMs), client, Due::MoveOff});
    }

    void moveOff(xcb_window_t client)
    {
        auto it = managed_.find(client);
        if (it == managed_.end())
            return;
        // On a screen of 1280 by 1024 this is 1180,944, which leaves 100 by 60 pixels of work
        // area. A window larger than that either way sticks out.
        const std::uint32_t place[] = {std::uint32_t(width_ - 100), std::uint32_t(height_ - PanelHeight - 60)};
        const xcb_window_t moved = it->second.frame != XCB_WINDOW_NONE ? it->second.frame : client;
        xcb_configure_window(c_, moved, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        // When the client itself is moved the server tells it; when only its frame moves, nobody
        // else would.
        if (moved != client)
            tellPlace(client);
        // The tests wait for the move before they look for the window's end.
        const std::uint32_t done = 1;
        // Set last: requests are carried out in order, so whoever sees the property finds the
        // window already moved.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, client, atom("_KORVEL_TEST_MOVED_OFF"), XCB_ATOM_CARDINAL,
                            32, 1, &done);
    }

    void runDue()
    {
        const auto now = Clock::now();
        // Due jobs are taken out of due_ before the first one runs, because frame() may add a
        // move-off job to due_, which would upset a loop still walking through it.
        std::vector<Due> ready;
        for (auto it = due_.begin(); it != due_.end();) {
            if (it->when <= now) {
                ready.push_back(*it);
                it = due_.erase(it);
            } else {
                ++it;
            }
        }
        for (const Due& d : ready) {
            if (d.what == Due::Frame)
                frame(d.window);
            else
                moveOff(d.window);
        }
    }

    // With redirection selected the server leaves a client's move or resize to the manager, so a
    // request not carried out here would have no effect. Requests for border or stacking are
    // dropped.
    void configure(const xcb_configure_request_event_t& e)
    {
        auto it = managed_.find(e.window);
        if (it == managed_.end() || it->second.frame == XCB_WINDOW_NONE) {
            // The server expects one value for each bit set in the mask, from the lowest bit up.
            // The tests below must keep the order x, y, width, height.
            std::vector<std::uint32_t> values;
            const std::uint16_t mask = e.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
            if (mask & XCB_CONFIG_WINDOW_X)
                values.push_back(std::uint32_t(e.x));
            if (mask & XCB_CONFIG_WINDOW_Y)
                values.push_back(std::uint32_t(e.y));
            if (mask & XCB_CONFIG_WINDOW_WIDTH)
                values.push_back(e.width);
            if (mask & XCB_CONFIG_WINDOW_HEIGHT)
                values.push_back(e.height);
            xcb_configure_window(c_, e.window, mask, values.data());
            return;
        }
        // A framed client: the frame goes where the client asks to stand,
        // less the frame; the client takes the size it asks for.
        const Geometry now = geometryOf(e.window);
        // Both sources are root coordinates, so a field the client did not ask for keeps its
        // present value.
        const int x = (e.value_mask & XCB_CONFIG_WINDOW_X) ? e.x : now.x;
        const int y = (e.value_mask & XCB_CONFIG_WINDOW_Y) ? e.y : now.y;
        const int w = (e.value_mask & XCB_CONFIG_WINDOW_WIDTH) ? e.width : now.width;
        const int h = (e.value_mask & XCB_CONFIG_WINDOW_HEIGHT) ? e.height : now.height;
        // With extents 5,5,30,5, a client asking for 300 by 200 at 200,150 gets its frame at
        // 195,120 with a size of 310 by 235.
        const std::uint32_t outer[] = {std::uint32_t(x - side(0)), std::uint32_t(y - side(2)),
                                       std::uint32_t(w + side(0) + side(1)), std::uint32_t(h + side(2) + side(3))};
        xcb_configure_window(c_, it->second.frame,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             outer);
        const std::uint32_t inner[] = {std::uint32_t(w), std::uint32_t(h)};
        xcb_configure_window(c_, e.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, inner);
        tellPlace(e.window);
    }

    void forget(xcb_window_t client, bool destroyed)
    {
        auto it = managed_.find(client);
        if (it == managed_.end())
            return;
        if (it->second.frame != XCB_WINDOW_NONE) {
            // Destroying a frame destroys its children too, so a client that still exists goes
            // back to the root first.
            if (!destroyed)
                xcb_reparent_window(c_, client, root_, 0, 0);
            xcb_destroy_window(c_, it->second.frame);
        }
        // A window mapped again later starts over with its full delay; an old job left here would
        // frame or move it too early.
        due_.erase(std::remove_if(due_.begin(), due_.end(), [&](const Due& d) { return d.window == client; }),
                   due_.end());
        managed_.erase(it);
    }

    void handle(xcb_generic_event_t* event)
    {
        // The top bit only marks events sent by another client. Without it they take the same
        // cases as the server's own.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t client = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
            // A window already known is just shown again and gets neither a second frame nor a
            // second job.
            if (managed_.count(client)) {
                xcb_map_window(c_, client);
                break;
            }
            managed_[client] = Managed{};
            if (o_.lateMs > 0) {
                xcb_map_window(c_, client);
                due_.push_back({Clock::now() + std::chrono::milliseconds(o_.lateMs), client, Due::Frame});
            } else {
                frame(client);
            }
            break;
        }
        case XCB_CONFIGURE_REQUEST:
            configure(*reinterpret_cast<xcb_configure_request_event_t*>(event));
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            // The window need not be managed: a client may ask for the extents before it maps its
            // window.
            if (o_.answer && message->type == atom("_NET_REQUEST_FRAME_EXTENTS"))
                sayExtents(message->window);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            auto it = managed_.find(unmap->window);
            // Windows that never asked to be mapped through the manager, its own frames among
            // them, end here.
            if (it == managed_.end())
                break;
            if (it->second.ignoreUnmaps > 0) {
                --it->second.ignoreUnmaps;
                break;
            }
            // An unmap not caused by reparenting is the client withdrawing its window.
            forget(unmap->window, false);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            forget(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window, true);
            break;
        default:
            break;
        }
    }

    // Not owned: main() opens the connection and closes it after run().
    xcb_connection_t* c_;
    Options o_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    // The background of drawn frames, set to the screen's white pixel.
    std::uint32_t grey_ = 0;
    // Keyed by the client's window, never by the frame.
    std::map<xcb_window_t, Managed> managed_;
    // In no order of time; run() searches it for the earliest.
    std::vector<Due> due_;
};

// Leaves the extents untouched unless four numbers are found. They are read as 64 bits and cut to
// 32, so the largest 32-bit value, 4294967295, comes through whole.
bool parseExtents(const char* text, std::uint32_t (&extents)[4])
{
    unsigned long long values[4];
    if (std::sscanf(text, "%llu,%llu,%llu,%llu", &values[0], &values[1], &values[2], &values[3]) != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        extents[i] = std::uint32_t(values[i]);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Extents that cannot be parsed make this test fail, so the option falls through to the
        // last branch and ends the program with 2. An option that lacks its value goes the same
        // way.
        if (arg == "--extents" && hasValue && parseExtents(argv[i + 1], options.extents)) {
            ++i;
        } else if (arg == "--answer") {
            options.answer = true;
        } else if (arg == "--draw") {
            options.draw = true;
        } else if (arg == "--late" && hasValue) {
            options.lateMs = std::atoi(argv[++i]);
        } else if (arg == "--move-off" && hasValue) {
            options.moveOffMs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "fake_window_manager: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    // A server that has just started may refuse a connection for a moment
    // on a busy machine.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // A failed connect still returns an object, which has to be released before the next try. A
    // hundred tries with 50 ms between them wait about 5 seconds at most.
    for (int attempt = 0; attempt < 100 && xcb_connection_has_error(c); ++attempt) {
        xcb_disconnect(c);
        poll(nullptr, 0, 50);
        c = xcb_connect(nullptr, nullptr);
    }
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "fake_window_manager: no X server\n");
        return 1;
    }
    FakeManager manager(c, options);
    if (!manager.start()) {
        std::fprintf(stderr, "fake_window_manager: another window manager runs\n");
        return 1;
    }
    // Comes back only after the connection has broken, so the end of the server counts as a normal
    // end with 0.
    manager.run();
    xcb_disconnect(c);
    return 0;
}
