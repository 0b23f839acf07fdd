// The 168 persisted properties of the chart control, in the order in which
// they are read and written, with their defaults, and the checks applied to
// a value read back.
#pragma once

#include "chart/ChartSettings.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

namespace korvel {

class ChartPropertyBag;

inline constexpr int ChartPropertyCount = 168;

struct ChartProperties {
    std::array<QString, ChartPenCount> PvCaption;  // stored texts of Pv1Caption..Pv80Caption
    int16_t ChartMaxCh = 0;
    int32_t Charttime = 0;                          // CharttimeValue, ms
    bool XScaleLong = true;                         // optLong
    QString YScaleLow = QStringLiteral("0");        // lblSL
    QString YScaleHigh = QStringLiteral("400");     // lblSH
    bool XScaleShort = false;                       // optShort
    QString XScaleTime = QStringLiteral("5");       // lblChartitv
    QString YScaleDivision = QStringLiteral("4");   // Lbl_Y
    std::array<int16_t, ChartPenCount> StatCaption{}; // Stat1Caption..Stat80Caption

    ChartProperties();

    // Read in order, each with its default. A value that the chart's own
    // controls cannot produce takes its default: cycle 1..60 s, divisions
    // 2..10, limits -200..2000 with high above low, exactly one X scale.
    static ChartProperties read(const ChartPropertyBag& bag);
    void write(ChartPropertyBag& bag) const;
};

} // namespace korvel
