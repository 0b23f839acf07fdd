/*
 * Supplies the two halves of a whole-channel write: a fixed item order, and a test that is asked
 * per item. The order is built once and does not depend on the channel, while the test reads the
 * model at each call, so its answer follows the values held at that moment.
 */
#include "transfer/WriteRules.h"

#include "core/DataModel.h"

namespace korvel {

namespace {

constexpr uint16_t AutoTuningBit = 0x800; // bit 11
constexpr uint16_t B12 = 0x1000;
constexpr uint16_t B14 = 0x4000;

// The ranges leave out the seven leading items and item 3, so the counts 7+2+20+9+31+4+53+1 fill
// the 127 places exactly. Nothing checks n, so an item added twice would write past the array.
std::array<int, ChannelItemCount> buildOrder()
{
    std::array<int, ChannelItemCount> order{};
    std::size_t n = 0;
    auto add = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            order[n++] = i;
    };
    for (int i : {68, 24, 25, 35, 36, 73, 74})
        order[n++] = i;
    add(1, 2);
    add(4, 23);
    add(26, 34);
    add(37, 67);
    add(69, 72);
    add(75, 127);
    order[n++] = 3;
    return order;
}

} // namespace

const std::array<int, ChannelItemCount>& AllsetParaOrder()
{
    static const std::array<int, ChannelItemCount> order = buildOrder();
    return order;
}

bool WriteRuleAllows(const DataModel& m, int u, int ch, int item)
{
    const int t = m.ModelType(u);
    // A flag is on when its text is exactly "1"; an empty or other text counts as off.
    auto of = [&](int k) { return m.OptionFlag(u, ch, k) == QLatin1String("1"); };
    auto p = [&](int n) { return m.Param(u, ch, n); };
    const uint16_t status = uint16_t(m.Status85(u, ch));
    const bool b12b14 = (status & B12) != 0 && (status & B14) != 0;

    switch (item) {
    case 5: case 9: case 22: case 31: case 32: case 33: case 34:
        return of(5); // heating/cooling output
    case 11: case 35: case 37: case 41: case 64: case 66:
        return of(0); // alarm 1
    case 12: case 36: case 38: case 42: case 65: case 67:
        return of(1); // alarm 2
    case 13: case 39: case 43: case 75:
        return of(2); // alarm 3
    case 73:
        return t == 2 ? of(2) : of(7);
    case 14: case 40: case 44: case 76:
        return of(3); // alarm 4
    case 74:
        return t == 2 ? of(3) : true;
    case 16: case 17:
        return of(4); // loop break alarm
    case 15:
        return of(6); // heater burnout alarm 1
    case 77:
        return of(7); // heater burnout alarm 2
    case 3:
        return (status & AutoTuningBit) == 0;
    // With p(6) = 0, p(4) = 5 and p(7) = 0 item 10 is sent; p(4) = 0 holds it back.
    case 10:
        return p(6) == 0 && p(4) > 0 && p(7) >= 0;
    case 26:
        return t != 2;
    case 56:
        return t == 2 || ((t == 1 || t == 4) && b12b14);
    case 57:
        return (t == 1 || t == 4) && b12b14;
    // Family 2 is sent item 81 when its value is not zero; other families get it regardless.
    case 81:
        return t != 2 || p(81) != 0;
    default:
        return true;
    }
}

} // namespace korvel
