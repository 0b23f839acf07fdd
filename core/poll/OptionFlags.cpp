#include "core/poll/OptionFlags.h"

#include "core/DataModel.h"

#include <array>

namespace korvel {

namespace {

// Source of one flag: a bit of the option word, or a constant.
struct FlagSource {
    enum Kind { Bit, One, Zero } kind;
    int bit = 0;
};

constexpr FlagSource bit(int n) { return {FlagSource::Bit, n}; }
constexpr FlagSource one{FlagSource::One};
constexpr FlagSource zero{FlagSource::Zero};

// Flags 0..7, 11 and 12 per family; family 2 and every type outside 0..4
// share the last layout. Family 4's heater-burnout flags depend on bit 2 and
// are handled apart.
constexpr std::array<int, 10> flagIndex{0, 1, 2, 3, 4, 5, 6, 7, 11, 12};
using Layout = std::array<FlagSource, 10>;
constexpr Layout family0{bit(2), zero, zero, zero, bit(7), zero, bit(6), zero, zero, zero};
constexpr Layout family1{bit(2), bit(3), zero, zero, bit(7), bit(1), bit(6), zero, zero, zero};
constexpr Layout family3{bit(2), bit(3), zero, zero, zero, bit(1), zero, zero, zero, zero};
constexpr Layout family4{one, bit(5), zero, zero, zero, bit(6), zero, zero, zero, zero};
constexpr Layout common{bit(0), bit(1), bit(2), bit(3), bit(4), bit(8), bit(5), bit(6), bit(5), bit(6)};

const Layout& layoutOf(int type)
{
    switch (type) {
    case 0: return family0;
    case 1: return family1;
    case 3: return family3;
    case 4: return family4;
    default: return common;
    }
}

QString flagText(bool set)
{
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void UnpackOptionFlags(DataModel& model, int unit, int ch)
{
    const int type = model.ModelType(unit);
    const unsigned word = static_cast<uint16_t>(model.OptionA1(unit, ch));
    const auto isSet = [word](int n) { return (word >> n) & 1u; };

    const Layout& layout = layoutOf(type);
    for (std::size_t k = 0; k < flagIndex.size(); ++k) {
        const FlagSource& src = layout[k];
        const bool set = src.kind == FlagSource::One || (src.kind == FlagSource::Bit && isSet(src.bit));
        model.OptionFlag(unit, ch, flagIndex[k]) = flagText(set);
    }
    if (type == 4) {
        // Family 4 has its heater-burnout alarms only when bit 2 is set.
        model.OptionFlag(unit, ch, 6) = flagText(isSet(2));
        model.OptionFlag(unit, ch, 7) = flagText(isSet(2) && isSet(4));
    }
}

} // namespace korvel
