// Monotonic millisecond clock for deadlines and protocol gaps. Exchanges take
// it by reference, so that a test can run them on a clock of its own.
#pragma once

#include <cstdint>

namespace korvel {

using Millis = int64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Millis now() = 0;
    // Sleeps, without yielding to the host, until the given point of now().
    virtual void sleepUntil(Millis deadline) = 0;
    void sleep(int ms)
    {
        if (ms > 0)
            sleepUntil(now() + ms);
    }
};

// The system's steady clock.
Clock& steadyClock();

} // namespace korvel
