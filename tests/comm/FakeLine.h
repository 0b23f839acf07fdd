// A serial line on a clock of the test's own: the library's exchanges run on
// fake time, so a test sees how long an exchange waits without waiting it.
// The device answers each frame with the chunks its responder gives, in
// order: a chunk's delay counts from the frame's write, or from the chunk
// before, and no answer overtakes an earlier one.
#pragma once

#include "FakeDevice.h"

#include "Clock.h"
#include "PortOps.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace korveltest {

class FakeLine : public korvel::Clock {
public:
    // The line the table of operations below talks to, while it lives.
    FakeLine();
    ~FakeLine() override;
    FakeLine(const FakeLine&) = delete;
    FakeLine& operator=(const FakeLine&) = delete;

    static const korvel::PortOps& ops();

    korvel::Millis now() override { return now_; }
    void sleepUntil(korvel::Millis deadline) override;

    void answer(Responder responder) { responder_ = std::move(responder); }
    // The host is held up this long each time the port discards its input.
    void holdUpAtDiscard(int ms)
    {
        holdUpAtDiscard_ = [ms] { return ms; };
    }
    // The host is held up as long as the function says, each time the port
    // discards its input (before each attempt).
    void holdUpAtDiscard(std::function<int()> ms) { holdUpAtDiscard_ = std::move(ms); }
    // The host is held up inside the write of a frame as long as the
    // function says; the frame reaches the device at the start of the hold
    // up, or never when `lost` says so.
    struct WriteHoldUp {
        int ms = 0;
        bool lost = false;
    };
    void holdUpInWrite(std::function<WriteHoldUp(const std::string& frame)> holdUp)
    {
        holdUpInWrite_ = std::move(holdUp);
    }

    // Frames written, and when each write ended.
    const std::vector<std::string>& frames() const { return frames_; }
    const std::vector<korvel::Millis>& writeTimes() const { return writeTimes_; }

private:
    struct Arrival {
        korvel::Millis at;
        std::string bytes;
    };

    void deliverDue();
    void written(const std::string& frame);
    int wait(short events, int timeoutMs);

    korvel::Millis now_ = 1000;
    Responder responder_;
    std::function<int()> holdUpAtDiscard_;
    std::function<WriteHoldUp(const std::string&)> holdUpInWrite_;
    std::deque<Arrival> coming_;
    std::string arrived_;
    std::vector<std::string> frames_;
    std::vector<korvel::Millis> writeTimes_;
};

} // namespace korveltest
