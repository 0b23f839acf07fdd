// The recorder of the chart: once per recording cycle it draws, for every
// pen that is on, a point at the pen's value and a vertical connector from
// the row of its previous value, in the current column, then steps the
// column. A pen whose channel is in communication error, or has not had its
// first PV yet, leaves a gap, and the first good tick after it only re-seeds
// the previous value, with a value the unit sent. At the right edge the plot
// ends.
#pragma once

#include "chart/ChartScale.h"
#include "chart/PenSlots.h"

#include <QString>

#include <array>
#include <cstdint>

namespace korvel {

class ChartCanvas;

// What a tick reads.
struct PlotFeed {
    const DataModel& model;                                // MaxUnitIndex, ChEnabled, ChCommError, PvReceived
    const ChartUnitSelection& unitSel;                     // ChartUnitSel
    const std::array<int16_t, ChartPenCount>& penSel;      // PenSel: plotted only when 1
    const std::array<QString, ChartPenCount>& pvValue;     // PvValue: the pens' value texts
    const std::array<int32_t, ChartPenCount>& penColor;    // PenColor
    const ChartScale& scale;
    bool shortScale;                                       // optShort selected
};

class ChartPlot {
public:
    enum class Tick { Idle, Plotted, Ended };

    // Start: a run begins (the first tick sets the column to 0).
    void start();
    // Stop, or the end of the plot: not running, disarmed.
    void stop();
    bool running() const { return ChartRunning == 1; }

    // timChart_Timer. Ended: the column reached the right edge; nothing was
    // drawn and the plot has stopped.
    Tick tick(const PlotFeed& feed, ChartCanvas& canvas);

    // The feed handed the pen a value text (Pv1Caption .. Pv80Caption).
    void penFed(const DataModel& model, const ChartUnitSelection& unitSel, int pen);

    // State of the run, as the chart keeps it.
    int16_t ChartX = 0;
    int16_t ChartTicks = 0;
    int16_t ChartArmed = 0;
    int16_t ChartRunning = 0;
    std::array<QString, ChartPenCount> PrevPv;
    std::array<int16_t, ChartPenCount> PenGap{};
    // The pen's value text came while its channel had no value from its
    // unit (in communication error, or before its first PV): the value the
    // poll holds then, not one the unit sent.
    std::array<bool, ChartPenCount> PvFedWithoutValue{};

private:
    void samplePen(const PlotFeed& feed, ChartCanvas& canvas, int unit, int ch, int pen);
};

} // namespace korvel
