/*
 * Tests a typed limit in turn for being empty, out of range and crossed with the other limit; open
 * comes first, as it sets which limit ok judges.
 */
#include "chart/YLimitEntry.h"

#include "chart/ChartSettings.h"
#include "core/text/TextNumber.h"

namespace korvel {

YLimitEntry::YLimitEntry() : entry_(MaxLength) {}

void YLimitEntry::open(bool high, const QString& labelText)
{
    YLimitEdit = high ? 0 : 1;
    entry_.clear();
    nowData_ = QString::number(TextNumber(labelText), 'g', 15);
}

bool YLimitEntry::plusMinus()
{
    return entry_.plusMinus([](long long v) { return v <= 9999 && v >= -1999; });
}

YLimitEntry::Result YLimitEntry::ok(int16_t yHighInt, int16_t yLowInt)
{
    if (entry_.boxText().isEmpty())
        return {Outcome::Empty};
    const long long v = entry_.value();
    if (v > ChartLimitMax || v < ChartLimitMin) {
        entry_.clear();
        return {Outcome::OutOfRange};
    }
    const bool high = YLimitEdit == 0;
    // Equal limits count as crossed: with low at 0, a high of 0 is refused and 1 passes.
    if (high ? v <= yLowInt : v >= yHighInt) {
        entry_.clear();
        return {Outcome::Crossed, high ? yHighInt : yLowInt};
    }
    YLimitEdit = 0;
    return {Outcome::Accepted, int(v)};
}

} // namespace korvel
