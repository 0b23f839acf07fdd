// The chart's settings as VKDCHART1.DAT keeps them, and their defaults.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

inline constexpr int ChartPenCount = 80;  // five slots of 16 channels
inline constexpr int ChartSlotCount = 5;
inline constexpr int ChartPensPerSlot = 16;

// Record numbers of VKDCHART1.DAT (4-byte records, numbered from 1).
namespace ChartRecord {
inline constexpr int PenColor1 = 1;   // 1..80, 32-bit colour 0xBBGGRR
inline constexpr int XLong = 81;      // 32-bit: 1 long X scale, 0 short
inline constexpr int Cycle = 82;      // 32-bit: seconds
inline constexpr int YHigh = 83;      // 32-bit
inline constexpr int YLow = 84;       // 32-bit
inline constexpr int PenSel1 = 85;    // 85..164, 16-bit: 1 pen on
inline constexpr int Running = 166;   // 16-bit: 1 while recording
inline constexpr int Reserved1 = 167; // 167..169, 16-bit, kept but unused
inline constexpr int YDiv = 170;      // 16-bit: Y divisions
inline constexpr int Count = 170;
} // namespace ChartRecord

// What the chart's controls can produce; anything else read from the file
// or a property falls back to its default.
inline constexpr int ChartCycleMin = 1;
inline constexpr int ChartCycleMax = 60;
inline constexpr int ChartLimitMin = -200;
inline constexpr int ChartLimitMax = 2000;
inline constexpr int ChartDivMin = 2;
inline constexpr int ChartDivMax = 10;

inline constexpr int32_t DefaultXLong = 1;
inline constexpr int32_t DefaultCycle = 5;
inline constexpr int32_t DefaultYHigh = 400;
inline constexpr int32_t DefaultYLow = 0;
inline constexpr int16_t DefaultYDiv = 4;

// Palette entry ((pen - 1) mod 16) + 1: the 16 colours repeat over the pens.
int32_t defaultPenColor(int pen);

struct ChartSettings {
    std::array<int32_t, ChartPenCount> PenColor{};        // records 1..80
    int32_t ChartXLong = DefaultXLong;                     // 81
    int32_t ChartCycle = DefaultCycle;                     // 82
    int32_t ChartYHigh = DefaultYHigh;                     // 83
    int32_t ChartYLow = DefaultYLow;                       // 84
    std::array<int16_t, ChartPenCount> ChartPenSelSaved{}; // 85..164
    int16_t ChartRunSaved = 0;                             // 166
    std::array<int16_t, 3> Reserved{0, 0, 1};              // 167..169
    int16_t ChartYDiv = DefaultYDiv;                       // 170

    // A new installation: palette colours, every pen on, 5 s on the long
    // scale, 0 to 400 in 4 divisions, stopped.
    static ChartSettings defaults();
};

} // namespace korvel
