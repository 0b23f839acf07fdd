// Monotonic millisecond clock for deadlines and protocol gaps.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace korvel {

using Millis = int64_t;

inline Millis nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps, without yielding to the host, until the given point of nowMs().
inline void sleepUntilMs(Millis deadline)
{
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadline)));
}

inline void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace korvel
