// The chart pen feed, the last step of every page refresh: the PV text of
// every channel that answered at start goes to its pen, empty until the
// channel's first PV. Slot k (1..5) is the k-th unit ticked for the chart in
// ascending unit number, counting every ticked unit; pen 16 (k - 1) + ch
// carries its channel ch. A sixth ticked unit has no pens; pens of other
// channels and empty slots keep their texts.
//
// Works on any chart that has `ChartUnitSel(u)` (-1: ticked) and
// `setPvCaption(pen, text)`.
#pragma once

#include "core/DataModel.h"
#include "core/text/ValueFormat.h"

#include <exception>

namespace korvel {

inline constexpr int PenSlots = 5;

template <class Chart>
void feedPens(const DataModel& model, const Strings& strings, Chart& chart)
{
    int slot = 0;
    for (int u = 0; u <= model.MaxUnitIndex && u < UnitCount; ++u) {
        if (chart.ChartUnitSel(u) != -1)
            continue;
        if (++slot > PenSlots)
            return;
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            if (model.ChEnabled(u, ch) != -1)
                continue;
            // A failing pen is passed over; the feed goes on with the next.
            try {
                chart.setPvCaption(16 * (slot - 1) + ch, FormatPvValue(model, strings, u, ch));
            } catch (const std::exception&) {
            }
        }
    }
}

} // namespace korvel
