// What the monitor asks of the trend chart, held until the chart itself is
// built: the members keep their names, so that the callers stay as they are
// when the real chart takes their place. It plots nothing.
#pragma once

#include "core/DataModel.h"

#include <QString>
#include <array>
#include <cstdint>

namespace korvel {

inline constexpr int ChartPenCount = 80;

class ChartStandIn {
public:
    // Reads the chart settings file; for now there is none, so the chart
    // counts as stopped at the last exit.
    void system_init();
    // Not 0 when the chart was running at the last exit.
    int16_t ChartRunSaved = 0;
    // Starts the chart again as after its start command; nothing to start yet.
    void auto_run();

    // Setting it refreshes the pen legend; the value itself is not used.
    void setChartMaxCh(int16_t value) { chartMaxCh_ = value; }
    int16_t ChartMaxCh() const { return chartMaxCh_; }

    // Pv1Caption .. Pv80Caption: pen n's current value text, n = 1..80.
    // A pen number outside 1..80 is ignored.
    void setPvCaption(int pen, const QString& text);
    QString PvCaption(int pen) const;

    // -1 when the unit is ticked for the chart, else 0 (all 0 until the chart
    // restores its ticks).
    FixedArray<int16_t, Units> ChartUnitSel;

private:
    int16_t chartMaxCh_ = 0;
    std::array<QString, ChartPenCount> pvCaption_;
};

} // namespace korvel
