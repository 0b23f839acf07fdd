#include "OwedReplies.h"

#include <algorithm>

namespace korvel {

int OwedReplies::count(const std::string& address) const
{
    const auto it = units_.find(address);
    return it == units_.end() ? 0 : it->second.owed;
}

bool OwedReplies::nakThenSilence(const std::string& address) const
{
    const auto it = units_.find(address);
    return it != units_.end() && it->second.nakThenSilence;
}

void OwedReplies::timedOut(const std::string& address, int came, bool nakPassed)
{
    Unit& unit = units_[address];
    // The reply to this request is owed too, behind those still to come.
    unit.owed = std::max(unit.owed - came, 0) + 1;
    unit.nakThenSilence = nakPassed;
}

} // namespace korvel
