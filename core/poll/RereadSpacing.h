// When the items that a write left unconfirmed on a unit or channel are read
// again. The first read comes as soon as the channel (or the unit, for its
// own items) answers the poll. While items stay owed, their reads lost or
// refused, each next read waits twice as long as the one before, from 2 s up
// to 30 s, so that the controller's value shows within a minute once the item
// answers again; items left for want of time, every read answered, are read
// at the next chance. And after any such read the line is left to the poll at
// least as long as the read took: these reads never take more than half of
// the line's time, however many channels owe items.
#pragma once

#include "core/DataModel.h"

#include <cstdint>

namespace korvel {

class RereadSpacing {
public:
    static constexpr int64_t FirstSpaceMs = 2000;
    static constexpr int64_t LongestSpaceMs = 30000;

    // May (unit, ch), ch 0 the unit itself, have its owed items read at `now`?
    bool due(int unit, int ch, int64_t now) const;
    // A read of the owed items of (unit, ch) from `start` to `end`; `owed`:
    // some are owed still; `answered`: none of its reads was lost or refused.
    void read(int unit, int ch, int64_t start, int64_t end, bool owed, bool answered);
    // Nothing owed any more: after a new write, the first read comes at once.
    void clear(int unit, int ch);

private:
    struct Wait {
        int64_t from = 0;  // the next read not before
        int64_t space = 0; // the last wait; 0 before the first
    };

    FixedArray<Wait, Units, UnitAndChannels> waits_;
    int64_t lineFree_ = 0; // no read of owed items before
};

} // namespace korvel
