/*
 * Works out whether an indicator is shown and in which colour, for the main page and the
 * one-channel page. Each entry function checks the range of k, takes the table row for it, and
 * combines the row's flag and colour kind with the facts passed in. Nothing is kept between calls.
 */
#include "display/Indicators.h"

#include "display/DisplayColours.h"

namespace korvel {

namespace {

const IndicatorRow& row(int k)
{
    // The row is found by position alone, so the table must stay in ascending k without gaps, and
    // callers must check the range first.
    return indicatorTable()[std::size_t(k - IndicatorFirst)];
}

bool lit(int k, const IndicatorFacts& f)
{
    // Bit k belongs to indicator k: a status85 of 2052 (4 + 2048) lights 2 and 11. Indicator 11
    // also lights when p3 is 1.
    const bool bit = (f.status85 >> k) & 1u;
    return bit || (k == 11 && f.p3 == 1);
}

int32_t litColour(LitColour c, const AlarmColours& colours, int32_t autoTuning)
{
    switch (c) {
    case LitColour::Alarm1: return colours.alarm[0];
    case LitColour::Alarm2: return colours.alarm[1];
    case LitColour::Alarm3: return colours.alarm[2];
    case LitColour::Alarm4: return colours.alarm[3];
    case LitColour::AutoTuning: return autoTuning;
    case LitColour::Red: break;
    }
    return Red;
}

bool flagAbsent(const IndicatorRow& r, const IndicatorFacts& f)
{
    // A row with NoFlag is never absent. Indicator 10 has flag 11, so it is absent while bit 11 of
    // flagsOne is clear.
    return r.flag != NoFlag && !((f.flagsOne >> r.flag) & 1u);
}

} // namespace

const std::array<IndicatorRow, IndicatorLast - IndicatorFirst + 1>& indicatorTable()
{
    static const std::array<IndicatorRow, IndicatorLast - IndicatorFirst + 1> table = {{
        {2, 0, LitColour::Alarm1, "A1", "A1"},
        {3, 1, LitColour::Alarm2, "A2", "A2"},
        {4, 2, LitColour::Alarm3, "A3", "A3"},
        {5, 3, LitColour::Alarm4, "A4", "A4"},
        {6, 6, LitColour::Red, "HB1", "HB1"},
        {7, 4, LitColour::Red, "LP", "LP"},
        {8, NoFlag, LitColour::Red, "US", "US"},
        {9, NoFlag, LitColour::Red, "DS", "DS"},
        {10, 11, LitColour::Red, "CE1", "AS1"},
        {11, NoFlag, LitColour::AutoTuning, "AT", "AT"},
        {12, 7, LitColour::Red, "HB2", "HB2"},
        {13, 12, LitColour::Red, "CE2", "AS2"},
    }};
    return table;
}

IndicatorLook mainPageIndicator(int k, const QString& caption, const IndicatorFacts& f,
                                const AlarmColours& colours)
{
    if (k < IndicatorFirst || k > IndicatorLast)
        return {};
    // Only a caption of exactly three spaces hides the indicator here, whatever its flag or
    // status.
    if (caption == QLatin1String("   "))
        return {Visibility::Hide, false, 0};
    const IndicatorRow& r = row(k);
    if (flagAbsent(r, f))
        return {Visibility::Hide, false, 0};
    return {Visibility::Show, true, lit(k, f) ? litColour(r.colour, colours, LightYellow) : White};
}

IndicatorLook oneChannelIndicator(int k, const IndicatorFacts& f, const AlarmColours& colours)
{
    if (k < IndicatorFirst || k > IndicatorLast)
        return {};
    const IndicatorRow& r = row(k);
    const int32_t colour = lit(k, f) ? litColour(r.colour, colours, Yellow) : White;
    // Indicators 8, 9 and 11 have no flag, so their visibility is left as it is, where the main
    // page shows them.
    if (r.flag == NoFlag)
        return {Visibility::Keep, true, colour};
    if (flagAbsent(r, f))
        return {Visibility::Hide, false, 0};
    return {Visibility::Show, true, colour};
}

} // namespace korvel
