/*
 * Holds an image for every unit number from the start, so setup can reach a unit that is not
 * present. Lookups for setup throw on a bad number, while the lookup for requests returns nullptr,
 * which stands for silence.
 */
#include "SimUnits.h"

#include <stdexcept>
#include <string>

namespace korvel::sim {

SimUnits::SimUnits()
    : units_(kUnits)
{
}

UnitImage& SimUnits::unit(int u)
{
    if (u < 0 || u >= kUnits)
        throw std::out_of_range("unit " + std::to_string(u) + " outside 0..94");
    return units_[static_cast<std::size_t>(u)];
}

const UnitImage& SimUnits::unit(int u) const
{
    // Shares the range check; the non-const version only looks up and changes nothing.
    return const_cast<SimUnits*>(this)->unit(u);
}

ChannelImage& SimUnits::channel(int u, int ch)
{
    UnitImage& unitImage = unit(u);
    if (ch < 0 || ch > kChannels)
        throw std::out_of_range("channel " + std::to_string(ch) + " outside 0..16");
    return unitImage.ch[static_cast<std::size_t>(ch)];
}

const ChannelImage& SimUnits::channel(int u, int ch) const
{
    return const_cast<SimUnits*>(this)->channel(u, ch);
}

void SimUnits::checkItem(int item)
{
    if (item < 0 || item >= kItems)
        throw std::out_of_range("item " + std::to_string(item) + " outside 0..383");
}

ChannelImage* SimUnits::answering(int u, int ch)
{
    if (u < 0 || u >= kUnits || ch < 0 || ch > kChannels)
        return nullptr;
    UnitImage& unitImage = units_[static_cast<std::size_t>(u)];
    // A unit with 4 channels answers on 0..4; with none, still on channel 0.
    if (!unitImage.present || ch > unitImage.channels)
        return nullptr;
    return &unitImage.ch[static_cast<std::size_t>(ch)];
}

} // namespace korvel::sim
