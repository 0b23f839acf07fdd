// The simulated units on a fake serial line, on a clock of the test's own.
//
// The library runs on the line's port operations and clock (newLibrary()). A
// frame it writes is taken by the units at once, and the pieces of their
// answer arrive when they are due on the clock. Time moves only when the
// library waits or sleeps, or when the test moves it (advance): a wait ends
// at the next arrival or at its deadline, whichever comes first. So a minute
// of polling costs no more than its exchanges, and no scheduling of the
// machine can shift a reply across a time-out.
//
// The units' setup and the request log are SimStation's; their scripts run on
// this line's clock. The line itself, its clock included, belongs to the
// thread that runs the library. One fake line at a time: the library's port
// operations are plain functions, which reach the line that lives.
#pragma once

#include "SimStation.h"

#include <korvel/KorvelComm10.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace korvel::sim {

class SimFakeLine : public SimStation {
public:
    SimFakeLine(); // throws std::logic_error while another fake line lives
    ~SimFakeLine() override;

    // The only path the line opens; any other is missing (ENOENT).
    static const std::string& devicePath();
    // A library object on this line's port operations and clock, made by the
    // library's own constructor for them.
    static STDCommPtr newLibrary();

    // Starts serving; the scripts' clock starts at 0 here. Frames written
    // while the line did not serve are taken now.
    void start();
    // Answers still on their way are lost.
    void stop();
    bool running() const { return running_; }
    int64_t nowMs() const override;

    // The line's clock in milliseconds; it starts at one second.
    int64_t clockMs() const { return clockUs_ / 1000; }
    // The host asleep until then: the clock moves there, never back.
    void sleepUntil(int64_t ms);
    // The host busy elsewhere for `ms`: what is due meanwhile arrives.
    void advance(int64_t ms);

    // The host's end of the line, as the port operations use it.
    // A descriptor, or -1 with errno: ENOENT for another path, EBUSY while open.
    int open(std::string_view path);
    void close();
    void write(std::string_view bytes);
    std::size_t waiting();
    std::string read(std::size_t max);
    void discardInput();
    // Waits for input up to `timeoutMs` (a wait for ever, negative, ends at
    // once when nothing is on its way: the line never blocks a test). True
    // when input is there.
    bool waitInput(int timeoutMs);

private:
    void takeWritten();
    void deliverDue();
    int64_t scriptUs() const { return clockUs_ - originUs_; }

    int64_t clockUs_ = 1000000;
    int64_t originUs_ = clockUs_; // where the scripts' clock reads 0
    bool running_ = false;
    bool open_ = false;
    FrameReader reader_;
    std::string unread_;       // written, not yet taken by the units
    std::deque<Piece> coming_; // due in order
    std::string arrived_;      // on the line, not yet read
};

} // namespace korvel::sim
