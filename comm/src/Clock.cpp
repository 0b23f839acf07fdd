/*
 * Implements the clock on std::chrono::steady_clock, so changes to the system's wall time do not
 * move deadlines.
 */
#include "Clock.h"

#include <chrono>
#include <thread>

namespace korvel {

namespace {

class SteadyClock final : public Clock {
public:
    Millis now() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void sleepUntil(Millis deadline) override
    {
        // The deadline counts from the same epoch as now(); one already past returns at once.
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadline)));
    }
};

} // namespace

Clock& steadyClock()
{
    static SteadyClock clock;
    return clock;
}

} // namespace korvel
