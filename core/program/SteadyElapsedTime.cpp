/*
 * Gives a millisecond count that setting the wall clock cannot turn back.
 */
#include "core/program/SteadyElapsedTime.h"

#include <chrono>

namespace korvel {

int64_t SteadyElapsedTime::ms() const
{
    // The epoch is unspecified, so only differences between readings mean anything.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

} // namespace korvel
