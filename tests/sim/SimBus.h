// The simulated units on a pseudo-terminal, in real time.
//
// The units speak the standard protocol on the master side; the program under
// test opens devicePath() as it would open a serial adapter. start() serves on
// a thread of its own until stop() or the destructor (both return promptly).
// The units' setup and the request log are SimStation's.
#pragma once

#include "SimPty.h"
#include "SimStation.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>

namespace korvel::sim {

class SimBus : public SimStation {
public:
    SimBus(); // opens the pseudo-terminal; throws std::system_error
    ~SimBus() override;

    const std::string& devicePath() const { return pty_.slavePath(); }

    // Starts serving; the scripts' clock starts at 0 here.
    void start();
    void stop();
    bool running() const;
    int64_t nowMs() const override;

private:
    using Clock = std::chrono::steady_clock;

    void serve();
    void flush(std::deque<Piece>& out, bool& blocked);
    int64_t usNow() const;

    SimPty pty_;
    int wake_ = -1; // eventfd that stops the serving thread
    std::atomic<Clock::time_point> start_{Clock::now()};
    std::thread thread_;
};

} // namespace korvel::sim
