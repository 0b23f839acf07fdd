/*
 * Turns the units ticked for the chart into slots, tab captions and legend cells. fillSlots scans
 * the selection in ascending unit order; chartDvNo builds captions from its result, and
 * reassignSlots lays that result over an earlier assignment. legendLayout then combines the slots
 * with the model's channel states and the pen colours. The functions keep no state between calls,
 * so the caller holds the SlotUnits and passes them back in.
 */
#include "chart/PenSlots.h"

namespace korvel {

QString unitText(int unit)
{
    return QLatin1Char(' ') + QString::number(unit);
}

int selectedUnitCount(const ChartUnitSelection& sel, int maxUnitIndex)
{
    int n = 0;
    for (int u = 0; u <= maxUnitIndex && u < UnitCount; ++u)
        if (sel(u) == -1)
            ++n;
    return n;
}

SlotFill fillSlots(const ChartUnitSelection& sel, int maxUnitIndex)
{
    SlotFill fill;
    for (int u = 0; u <= maxUnitIndex && u < UnitCount && fill.count < ChartSlotCount; ++u)
        if (sel(u) == -1)
            fill.units[std::size_t(fill.count++)] = int16_t(u);
    return fill;
}

std::optional<DvNo> chartDvNo(const ChartUnitSelection& sel, int maxUnitIndex,
                              const QString& string566)
{
    const SlotFill fill = fillSlots(sel, maxUnitIndex);
    if (fill.count == 0)
        return std::nullopt;
    DvNo d;
    d.slotUnits = fill.units; // unfilled slotUnits are 0
    const QString prefix = string566 + QLatin1Char(' ');
    auto t = [&](int k) { return unitText(fill.units[std::size_t(k - 1)]); };
    // Units 3, 7 and 12 give count 3: pair(1) names 3 and 7, pair(3) finds count > 3 false and
    // names 12 alone, and the third caption is the bare string566.
    auto pair = [&](int first) {
        QString caption = prefix + t(first);
        if (fill.count > first)
            caption += QStringLiteral(", ") + t(first + 1);
        return caption;
    };
    d.tabCaptions = {pair(1), fill.count >= 3 ? pair(3) : string566,
                     fill.count >= 5 ? prefix + t(5) : string566};
    return d;
}

SlotUnits reassignSlots(const ChartUnitSelection& sel, int maxUnitIndex, const SlotUnits& slotUnits)
{
    SlotUnits out = slotUnits;
    const SlotFill fill = fillSlots(sel, maxUnitIndex);
    // With slots 2, 5, 7 and now just unit 5 ticked, the first three become 5, 5, 7; slotEmpty
    // then hides the second as a duplicate and the third as no longer ticked.
    for (int k = 0; k < fill.count; ++k)
        out[std::size_t(k)] = fill.units[std::size_t(k)];
    return out;
}

namespace {

bool slotEmpty(int slot, const SlotUnits& slotUnits, const ChartUnitSelection& sel,
               const DataModel& model)
{
    const int u = slotUnits[std::size_t(slot - 1)];
    // Unfilled slots hold 0, which is also a real unit number. A repeat of another slot's unit
    // therefore counts as empty; slot 1 is exempt so that unit 0 alone, stored as 0, 0, 0, 0, 0,
    // still shows once.
    if (slot >= 2)
        for (int other = 1; other <= ChartSlotCount; ++other)
            if (other != slot && slotUnits[std::size_t(other - 1)] == u)
                return true;
    return !(Units.contains(u) && sel(u) == -1 && model.UnitPresent(u) == -1);
}

void drawSlot(std::array<LegendCell, LegendPositions>& cells, int slot, int base,
              const SlotUnits& slotUnits, const ChartUnitSelection& sel, const DataModel& model,
              const std::array<int32_t, ChartPenCount>& penColor)
{
    if (slotEmpty(slot, slotUnits, sel, model))
        return; // the cells stay hidden
    const int u = slotUnits[std::size_t(slot - 1)];
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        LegendCell& cell = cells[std::size_t(base + ch - 1)];
        const bool inError = model.ChCommError(u, ch) != 0;
        // A channel in error shows even when it is not enabled, so the mark has a cell to stand
        // on.
        cell.shown = inError || model.ChEnabled(u, ch) == -1;
        cell.error = inError;
        if (cell.shown) {
            cell.name = model.ChannelName(u, ch);
            cell.colour = penColor[std::size_t(penOf(slot, ch) - 1)];
        }
    }
}

} // namespace

std::array<LegendCell, LegendPositions> legendLayout(int tab, const SlotUnits& slotUnits,
                                                     const ChartUnitSelection& sel,
                                                     const DataModel& model,
                                                     const std::array<int32_t, ChartPenCount>& penColor)
{
    std::array<LegendCell, LegendPositions> cells{};
    if (tab == 1 || tab == 2) {
        drawSlot(cells, 2 * tab - 1, 0, slotUnits, sel, model, penColor);
        drawSlot(cells, 2 * tab, ChartPensPerSlot, slotUnits, sel, model, penColor);
    } else {
        drawSlot(cells, 5, 0, slotUnits, sel, model, penColor);
    }
    return cells;
}

} // namespace korvel
