// The images of the simulated units and their controllers.
// Units 0..94 (address unit + 32); channel 0 is the unit itself, channels
// 1..16 its controllers (sub-address channel + 32).
#pragma once

#include "SimScript.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvel::sim {

inline constexpr int kUnits = 95;
inline constexpr int kChannels = 16;
inline constexpr int kItems = 384;

// Well-known items.
inline constexpr int kItemPV = 128;
inline constexpr int kItemMV1 = 129;
inline constexpr int kItemMV2 = 130;
inline constexpr int kItemStatus = 133;
inline constexpr int kItemCT1 = 134;
inline constexpr int kItemOption = 161;
inline constexpr int kItemStatus2 = 162;
inline constexpr int kItemDataRead = 112; // "0070", written before re-reads

// How a probe is answered.
struct ProbeAnswer {
    enum class Kind { Ack, Nak, Silent };
    Kind kind = Kind::Ack;
    char code = '0';
};

struct ChannelImage {
    std::array<uint16_t, kItems> items{};
    std::map<int, ValueScript> scripts;
    ProbeAnswer readProbe;
    ProbeAnswer writeProbe;
    uint16_t specialWord = 0; // the data word of the "a" read
    bool accessOpen = false;  // the access code came, "q" not yet
    KeyOps keys;
};

struct UnitImage {
    bool present = false;
    int channels = 0;           // controllers 1..channels answer
    std::string specialAddress; // "FBAC" or "FBB0" only; empty: both
    std::array<ChannelImage, kChannels + 1> ch;
};

class SimUnits {
public:
    SimUnits();

    // Throws std::out_of_range for a unit, channel or item outside its range.
    UnitImage& unit(int u);
    const UnitImage& unit(int u) const;
    ChannelImage& channel(int u, int ch);
    const ChannelImage& channel(int u, int ch) const;
    static void checkItem(int item);

    // The channel image that answers a request, or nullptr: absent unit,
    // or a channel above the unit's count.
    ChannelImage* answering(int u, int ch);

private:
    std::vector<UnitImage> units_;
};

} // namespace korvel::sim
