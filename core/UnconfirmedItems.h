// The setting items (1..127) of a unit (channel 0) or channel whose value in
// Param the controller has not confirmed: a write refused or unanswered, or
// the read after it lost, left the entered value standing there. The poll has
// such a channel read again once it answers; a stored reply settles an item.
#pragma once

#include "core/FixedArray.h"

#include <bitset>

namespace korvel {

template <IndexRange UnitRange, IndexRange ChannelRange>
class UnconfirmedItems {
public:
    static constexpr int FirstItem = 1;
    static constexpr int LastItem = 127; // the re-reads' range

    // Items outside 1..127, and units or channels outside their ranges, are
    // passed over: nothing reads them again.
    void owe(int unit, int ch, int item)
    {
        if (inRange(unit, ch, item))
            items_(unit, ch).set(std::size_t(item));
    }
    void settle(int unit, int ch, int item)
    {
        if (inRange(unit, ch, item))
            items_(unit, ch).reset(std::size_t(item));
    }
    bool owes(int unit, int ch, int item) const
    {
        return inRange(unit, ch, item) && items_(unit, ch).test(std::size_t(item));
    }
    // Any item of (unit, ch).
    bool owes(int unit, int ch) const { return Items::contains(unit, ch) && items_(unit, ch).any(); }

private:
    using Items = FixedArray<std::bitset<LastItem + 1>, UnitRange, ChannelRange>; // bit n: item n
    static bool inRange(int unit, int ch, int item)
    {
        return Items::contains(unit, ch) && item >= FirstItem && item <= LastItem;
    }

    Items items_;
};

} // namespace korvel
