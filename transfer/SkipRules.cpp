/*
 * Four tests without side effects, built alike: an item outside the reader's range is refused, a
 * switch names the exceptions, and the rest is taken. The start-up read and the channel re-read
 * share the helpers for items 55 to 57, the unit re-read uses just the one for item 56, and the
 * re-read after a data clear ignores family and status.
 */
#include "transfer/SkipRules.h"

namespace korvel {

namespace {

constexpr uint16_t B12 = 0x1000;
constexpr uint16_t B14 = 0x4000;

bool has(int16_t status, uint16_t bit)
{
    return (uint16_t(status) & bit) != 0;
}

bool family14(int t)
{
    return t == 1 || t == 4;
}

// For family 1, status 0 takes item 55 alone, 0x5000 takes 56 and 57 instead, and 0x1000 takes
// none of the three.
bool item55(int t, int16_t s)
{
    return t == 2 || t == 3 || (family14(t) && !has(s, B12));
}

bool item56(int t, int16_t s)
{
    return t == 2 || (family14(t) && has(s, B12) && has(s, B14));
}

bool item57(int t, int16_t s)
{
    return family14(t) && has(s, B12) && has(s, B14);
}

} // namespace

bool StartupReadTakes(int t, int16_t s, int item)
{
    if (item < 1 || item > 191)
        return false;
    switch (item) {
    case 26: return t != 2; // family 2 keeps its decimal point in the settings store
    case 55: return item55(t, s);
    case 56: return item56(t, s);
    case 57: return item57(t, s);
    case 81: return t == 4;
    case 112: case 160: return false;
    case 133: case 161: case 162: return false; // read before the loop
    default: return true;
    }
}

bool DataClearRereadTakes(int, int16_t, int item)
{
    if (item < 1 || item > 191)
        return false;
    switch (item) {
    case 26: case 57: case 81: case 112: case 160: return false;
    default: return true;
    }
}

bool ChannelRereadTakes(int t, int16_t s, int item)
{
    if (item < 1 || item > 127)
        return false;
    switch (item) {
    case 55: return item55(t, s);
    case 56: return item56(t, s);
    case 57: return item57(t, s);
    case 81: return t == 4;
    case 112: return false;
    default: return true;
    }
}

bool UnitRereadTakes(int t, int16_t s, int item)
{
    if (item < 1 || item > 127)
        return false;
    switch (item) {
    case 56: return item56(t, s);
    // Looser than item57(): one bit is enough here, bit 12 for family 1 or bit 14 for family 4.
    // Status 0x1000 thus takes item 57 for family 1, which the other readers' helper refuses.
    case 57: return (t == 1 && has(s, B12)) || (t == 4 && has(s, B14));
    case 81: return t != 2;
    case 112: return false;
    default: return true;
    }
}

} // namespace korvel
