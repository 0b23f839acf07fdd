// Units, slotUnits, pens and legend positions of the chart. The units ticked
// for the chart (ChartUnitSel = -1), in ascending unit number, fill slotUnits
// 1 to 5; channel ch of the unit in slot k is pen 16(k - 1) + ch. Pen p
// shows on legend tab (p - 1) / 32 + 1 at position (p - 1) mod 32 + 1.
#pragma once

#include "chart/ChartSettings.h"
#include "core/DataModel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace korvel {

inline constexpr int LegendTabCount = 3;
inline constexpr int LegendPositions = 32;
inline constexpr int MaxChartUnits = ChartSlotCount;

using ChartUnitSelection = FixedArray<int16_t, Units>;
// ChartSlotUnit1 .. ChartSlotUnit5.
using SlotUnits = std::array<int16_t, ChartSlotCount>;

inline int penOf(int slot, int ch)
{
    return ChartPensPerSlot * (slot - 1) + ch;
}
// The slot and channel that pen 1..80 carries: penOf read backwards.
struct PenPlace {
    int slot = 0;
    int ch = 0;

    friend bool operator==(const PenPlace&, const PenPlace&) = default;
};
inline PenPlace placeOfPen(int pen)
{
    return {(pen - 1) / ChartPensPerSlot + 1, (pen - 1) % ChartPensPerSlot + 1};
}
inline int legendTabOf(int pen)
{
    return (pen - 1) / LegendPositions + 1;
}
inline int legendPositionOf(int pen)
{
    return (pen - 1) % LegendPositions + 1;
}

// One blank and the decimal digits of the unit.
QString unitText(int unit);

// Units 0..maxUnitIndex with ChartUnitSel -1.
int selectedUnitCount(const ChartUnitSelection& sel, int maxUnitIndex);

// The first five selected units in ascending order; count = how many.
struct SlotFill {
    SlotUnits units{};
    int count = 0;
};
SlotFill fillSlots(const ChartUnitSelection& sel, int maxUnitIndex);

// Chart_DvNo: the slotUnits and the three legend tab captions. With no unit
// selected the slotUnits and captions stay as they were (nothing given).
struct DvNo {
    SlotUnits slotUnits{};
    std::array<QString, LegendTabCount> tabCaptions;
};
std::optional<DvNo> chartDvNo(const ChartUnitSelection& sel, int maxUnitIndex,
                              const QString& string566);

// The legend refresh's re-assignment: every selected unit counts, as the
// pen numbering does; slotUnits above the last one filled keep their unit.
SlotUnits reassignSlots(const ChartUnitSelection& sel, int maxUnitIndex, const SlotUnits& slotUnits);

// What one legend position shows.
struct LegendCell {
    bool shown = false;     // value and name labels visible
    bool error = false;     // the red "Error" mark over the value
    QString name;           // channel name (when shown)
    int32_t colour = 0;     // text colour of the value (when shown)

    friend bool operator==(const LegendCell&, const LegendCell&) = default;
};
// The 32 positions of legend tab t (1..3; any other shows slot 5).
std::array<LegendCell, LegendPositions> legendLayout(int tab, const SlotUnits& slotUnits,
                                                     const ChartUnitSelection& sel,
                                                     const DataModel& model,
                                                     const std::array<int32_t, ChartPenCount>& penColor);

} // namespace korvel
