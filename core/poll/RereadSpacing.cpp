/*
 * Keeps one earliest time per unit and channel plus one for the whole line; due() needs both to
 * have passed.
 */
#include "core/poll/RereadSpacing.h"

#include <algorithm>

namespace korvel {

bool RereadSpacing::due(int unit, int ch, int64_t now) const
{
    return decltype(waits_)::contains(unit, ch) && now >= waits_(unit, ch).from && now >= lineFree_;
}

void RereadSpacing::read(int unit, int ch, int64_t start, int64_t end, bool owed, bool answered)
{
    // A read from 1000 to 1300 blocks the line until 1600.
    lineFree_ = end + std::max<int64_t>(end - start, 0);
    if (!decltype(waits_)::contains(unit, ch))
        return;
    Wait& w = waits_(unit, ch);
    if (!owed) {
        w = Wait{};
        return;
    }
    if (answered) {
        w.from = end;
        return;
    }
    // Repeated failures wait 2, 4, 8, 16, then 30 seconds.
    w.space = w.space == 0 ? FirstSpaceMs : std::min(2 * w.space, LongestSpaceMs);
    w.from = end + w.space;
}

void RereadSpacing::clear(int unit, int ch)
{
    if (decltype(waits_)::contains(unit, ch))
        waits_(unit, ch) = Wait{};
}

} // namespace korvel
