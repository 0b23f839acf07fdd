// A stand-in window manager on the X server named by DISPLAY that maps every
// window some time after it was asked to, as a busy desktop does on a new
// window: until then the window has no expose. Other requests to place a
// window are granted at once. Runs on a connection and a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

struct xcb_connection_t;

class SlowWindowManager {
public:
    explicit SlowWindowManager(std::chrono::milliseconds mapDelay);
    ~SlowWindowManager();

    // False when it could not connect or another manager runs.
    bool running() const { return thread_.joinable(); }

private:
    void serve();

    std::chrono::milliseconds mapDelay_;
    xcb_connection_t* connection_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
