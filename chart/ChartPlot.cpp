#include "chart/ChartPlot.h"

#include "chart/ChartCanvas.h"
#include "core/text/TextNumber.h"

namespace korvel {

namespace {

// The PV held for the channel is not one its unit sent: the poll's 0 of a
// channel in communication error, or the 0 of the start.
bool noValueFromUnit(const DataModel& model, int unit, int ch)
{
    return model.ChCommError(unit, ch) != 0 || model.PvReceived(unit, ch) == 0;
}

} // namespace

void ChartPlot::start()
{
    ChartRunning = 1;
    ChartX = 0;
    ChartTicks = 0;
}

void ChartPlot::stop()
{
    ChartRunning = 0;
    ChartArmed = 0;
}

ChartPlot::Tick ChartPlot::tick(const PlotFeed& feed, ChartCanvas& canvas)
{
    if (ChartRunning != 1)
        return Tick::Idle;
    if (ChartArmed == 0) {
        ChartArmed = -1;
        ChartX = 0;
        ChartTicks = 0;
    } else {
        ChartX = int16_t(ChartX + columnStep(feed.shortScale));
        ChartTicks = int16_t(ChartTicks + 1);
    }
    if (ChartX >= CanvasWidth) {
        stop();
        return Tick::Ended;
    }
    const SlotFill fill = fillSlots(feed.unitSel, feed.model.MaxUnitIndex);
    for (int slot = 1; slot <= fill.count; ++slot)
        for (int ch = 1; ch <= ChannelCount; ++ch)
            samplePen(feed, canvas, fill.units[std::size_t(slot - 1)], ch, penOf(slot, ch));
    return Tick::Plotted;
}

void ChartPlot::penFed(const DataModel& model, const ChartUnitSelection& unitSel, int pen)
{
    if (pen < 1 || pen > ChartPenCount)
        return;
    const PenPlace at = placeOfPen(pen);
    const SlotFill fill = fillSlots(unitSel, model.MaxUnitIndex);
    PvFedWithoutValue[std::size_t(pen - 1)] =
        at.slot <= fill.count && noValueFromUnit(model, fill.units[std::size_t(at.slot - 1)], at.ch);
}

void ChartPlot::samplePen(const PlotFeed& feed, ChartCanvas& canvas, int unit, int ch, int pen)
{
    const auto i = std::size_t(pen - 1);
    if (feed.penSel[i] != 1 || feed.model.ChEnabled(unit, ch) != -1)
        return;
    // The recovery clears the error, and a read outside the poll step may
    // store the first PV, before the next page refresh feeds the value: until
    // then the pen's text is still the one held before, and the gap goes on.
    if (noValueFromUnit(feed.model, unit, ch) || PvFedWithoutValue[i]) {
        PenGap[i] = -1;
        return;
    }
    if (PenGap[i] != 0) {
        PrevPv[i] = feed.pvValue[i];
        PenGap[i] = 0;
        return;
    }
    const auto v = static_cast<float>(TextNumber(feed.pvValue[i]));
    const double q = TextNumber(ChartTicks == 0 ? feed.pvValue[i] : PrevPv[i]);
    const int y = feed.scale.pointRow(v);
    const float yq = feed.scale.connectorRow(v, q);
    const int32_t colour = feed.penColor[i];
    canvas.point(ChartX, y, colour);
    PrevPv[i] = feed.pvValue[i];
    canvas.line(float(ChartX), yq, float(ChartX), float(y), colour);
}

} // namespace korvel
