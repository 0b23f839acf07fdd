#include "OwedReplies.h"

namespace korvel {

int OwedReplies::count(const std::string& address) const
{
    const auto it = owed_.find(address);
    return it == owed_.end() ? 0 : it->second;
}

void OwedReplies::set(const std::string& address, int count)
{
    if (count > 0)
        owed_[address] = count;
    else
        owed_.erase(address);
}

} // namespace korvel
