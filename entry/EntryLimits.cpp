#include "entry/EntryLimits.h"

#include "core/DataModel.h"
#include "core/text/NumberText.h"
#include "core/text/TextNumber.h"
#include "entry/InputTypeGroup.h"
#include "entry/TenKeyEntry.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

int16_t clamp16(long long v)
{
    return static_cast<int16_t>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

// Items whose range text and entry follow the decimal point of a DC input.
bool inDecimalPointList(int item)
{
    switch (item) {
    case 1: case 11: case 12: case 13: case 14: case 17: case 19: case 20: case 21: case 22:
    case 24: case 25: case 30: case 34: case 37: case 38: case 39: case 40: case 51: case 52:
    case 82:
        return true;
    default:
        return false;
    }
}

// The ends of input type t from the unit's model file, each rounded to a
// whole number (halves to even). A type outside 0..35 has no row: 0 to 0.
void typeEnds(const DataModel& m, int unit, int t, long long& low, long long& high)
{
    low = high = 0;
    if (t < 0 || t > 35)
        return;
    low = std::llrint(std::clamp(TextNumber(m.TypeRangeLow(unit, t)), -1e9, 1e9));
    high = std::llrint(std::clamp(TextNumber(m.TypeRangeHigh(unit, t)), -1e9, 1e9));
}

// Heater-break rating of the channel's current transformer.
int heaterRating(const DataModel& m, int unit, int ch)
{
    const int oa = m.OptionA1(unit, ch);
    switch (m.ModelType(unit)) {
    case 2: return oa & 0x80 ? 200 : 1000;
    case 4: return oa & 0x8 ? 500 : 200;
    default:
        switch (oa & 0x600) {
        case 0x200: return 100;
        case 0x400: return 200;
        case 0x600: return 500;
        default: return 50;
        }
    }
}

// Decimals of the item-10 range text by scale: one for the whole and tenth
// types and one-decimal DC, none, two or three for the other DC scales. The
// entry counts in steps of the last of them.
constexpr int ShownDecimals[] = {1, 1, 0, 1, 2, 3};
constexpr long long Tens[] = {1, 10, 100, 1000};

QString generalText(float v)
{
    return QString::number(static_cast<double>(v), 'g', 7);
}

// Item 10: a symmetric range from the span of the input (items 24, 25) and
// the percentage of item 4, in display units.
void itemTenLimits(const DataModel& m, int unit, int ch, EntryLimits& limits)
{
    const auto P = [&](int n) { return m.Param(unit, ch, n); };
    const int t = P(68);
    limits.SelTenthFlag = -1;

    // Decimals of the raw ends: tenths for a tenth type, the decimal point
    // for a DC input.
    int endDecimals = 0;
    int scale = 0;
    if (IsTenthType(t)) {
        endDecimals = 1;
        scale = 1;
    } else if (IsDcType(t)) {
        const int dp = EntryDecimalPoint(m, unit, ch);
        if (dp < 0 || dp > 3) {
            // No scale for this decimal point: nothing can be entered.
            limits.ItemTenScaleSel = 2;
            limits.ItemTenLimitLow = limits.ItemTenLimitHigh = 0.0f;
            return;
        }
        endDecimals = dp;
        scale = dp + 2;
    }
    limits.ItemTenScaleSel = static_cast<int16_t>(scale);

    // The magnitude (high end - low end) x P(4) / 1000, cut towards zero to
    // the decimals the range text shows. Whole numbers throughout, so that
    // no single-precision noise lets the text round a limit up beyond what
    // OK accepts.
    const long long stepsPerUnit = Tens[ShownDecimals[scale]];
    const long long scaled = (static_cast<long long>(P(24)) - P(25)) * P(4) * stepsPerUnit;
    const long long steps = scaled / (1000 * Tens[endDecimals]);
    const float mag = static_cast<float>(static_cast<double>(steps) / static_cast<double>(stepsPerUnit));

    // Bounds: the raw limits -1999 and 9999 read with the scale's decimals;
    // the whole and tenth scales are entered in tenths, so theirs are the
    // tenth bounds, which keeps every accepted entry within 16 bits.
    static constexpr float lowest[] = {-199.9f, -199.9f, -1999.0f, -199.9f, -19.99f, -1.999f};
    static constexpr float highest[] = {999.9f, 999.9f, 9999.0f, 999.9f, 99.99f, 9.999f};
    limits.ItemTenLimitLow = std::clamp(-mag, lowest[scale], highest[scale]);
    limits.ItemTenLimitHigh = std::clamp(mag, lowest[scale], highest[scale]);
}

QString itemTenText(const EntryLimits& limits)
{
    const auto text = [&](float v) {
        if (limits.ItemTenScaleSel == 2)
            return v >= 0.0f ? u' ' + generalText(v) : generalText(v);
        return PictureText(v, ShownDecimals[std::clamp<int>(limits.ItemTenScaleSel, 0, 5)]);
    };
    return text(limits.ItemTenLimitLow) + QStringLiteral(" to ") + text(limits.ItemTenLimitHigh);
}

} // namespace

QString PictureText(double v, int decimals)
{
    QString text = QString::number(v, 'f', decimals);
    const auto zero = [](QChar c) { return c == u'0' || c == u'.'; };
    if (text.startsWith(u'-') && std::all_of(text.begin() + 1, text.end(), zero))
        text.remove(0, 1); // a value rounded to zero carries no sign
    return text;
}

bool EntryLimits::accepts(int item, long long v) const
{
    if (item != 10)
        return v >= SelRangeLow && v <= SelRangeHigh;
    const auto factor = static_cast<float>(Tens[ShownDecimals[std::clamp<int>(ItemTenScaleSel, 0, 5)]]);
    // The limits hold whole steps of the last shown decimal; a product in
    // single precision may miss its whole number by a hair, so it counts as
    // that number (8.4 x 10 is 84, never 83.99999).
    const long long low = std::llround(ItemTenLimitLow * factor);
    const long long high = std::llround(ItemTenLimitHigh * factor);
    return v >= low && v <= high;
}

int EntryDecimalPoint(const DataModel& model, int unit, int ch)
{
    return model.ModelType(unit) == 2 ? model.DecimalPoint(unit, ch) : model.Param(unit, ch, 26);
}

void SetAlarmRange(const DataModel& m, int unit, int ch, int item, int& low, int& high)
{
    const auto P = [&](int n) { return m.Param(unit, ch, n); };
    const int span = P(24) - P(25);
    int alarmType = 0;
    switch (item) {
    case 11: alarmType = P(35); break;
    case 12: alarmType = P(36); break;
    case 13: alarmType = P(73); break;
    default: alarmType = P(74); break;
    }
    switch (alarmType) {
    case 1: case 2: case 7: case 8:
        low = -span;
        high = span;
        break;
    case 3: case 4: case 9:
        low = 0;
        high = span;
        break;
    default:
        low = P(25);
        high = P(24);
        break;
    }
    if (m.ModelType(unit) == 4) {
        high = std::min(high, 10000);
        low = std::max(low, -2000);
    } else {
        high = std::min(high, 9999);
        low = std::max(low, -1999);
    }
}

void SetEntryRange(const DataModel& m, int unit, int ch, int item, EntryLimits& limits)
{
    const auto P = [&](int n) { return m.Param(unit, ch, n); };
    const int family = m.ModelType(unit);
    const int t = P(68);

    limits.SelTenthFlag = 0;
    switch (item) {
    case 1: case 11: case 12: case 13: case 14: case 17: case 24: case 25:
        if (IsDcType(t) || IsTenthType(t))
            limits.SelTenthFlag = -1;
        break;
    default:
        break;
    }

    long long low = limits.SelRangeLow;
    long long high = limits.SelRangeHigh;
    const auto range = [&](long long lo, long long hi, bool tenths) {
        low = lo;
        high = hi;
        if (tenths)
            limits.SelTenthFlag = -1;
    };
    const int sa = m.StatusA2(unit, ch);

    switch (item) {
    case 1:
        if (family == 1 && !IsDcType(t))
            range(P(20), P(19), false);
        else
            range(P(25), P(24), false);
        break;
    case 4:
        if (family == 1 || family == 4) {
            if (IsTenthType(t))
                range(0, family == 1 ? 9999 : 10000, true);
            else if (IsWholeFahrenheitType(t))
                range(0, 2000, true);
            else if (IsDcType(t))
                range(0, 1000, true);
            else
                range(0, 1000, false);
        } else {
            range(0, 1100, true);
        }
        break;
    case 5: case 27: range(0, 100, true); break;
    case 6: range(0, 1000, false); break;
    case 7: range(0, 300, false); break;
    case 8: case 9: range(1, 120, false); break;
    case 10: itemTenLimits(m, unit, ch, limits); break;
    case 11: case 12: case 13: case 14: {
        int lo = 0;
        int hi = 0;
        SetAlarmRange(m, unit, ch, item, lo, hi);
        range(lo, hi, false);
        break;
    }
    case 15: case 77: range(0, heaterRating(m, unit, ch), true); break;
    case 16: range(0, 200, false); break;
    case 17: range(0, limits.SelTenthFlag == -1 ? 1500 : 150, false); break;
    case 19: case 20: {
        long long lo = 0;
        long long hi = 0;
        typeEnds(m, unit, t, lo, hi);
        range(lo, hi, false);
        break;
    }
    case 21: case 22: range(-1000, 1000, true); break;
    case 24: case 25: {
        long long lo = 0;
        long long hi = 0;
        typeEnds(m, unit, t, lo, hi);
        if (IsTenthType(t)) {
            lo = lo * 10 + (family == 4 ? 0 : 1);
            hi *= 10;
        }
        range(lo, hi, false);
        break;
    }
    case 28: range(P(29), sa & 0x10 ? 105 : 100, false); break;
    case 29: range(sa & 0x10 ? -5 : 0, P(28), false); break;
    case 30: case 34: case 37: case 38: case 39: case 40: case 82: range(1, 1000, true); break;
    case 32: range(P(33), sa & 0x40 ? 105 : 100, false); break;
    case 33: range(sa & 0x40 ? -5 : 0, P(32), false); break;
    case 41: case 42: case 43: case 44: range(0, 9999, false); break;
    case 51: case 52: range(0, 10000, IsTenthType(t) || t < 0 || t > 29); break;
    case 57: {
        const bool wide = sa & 0x10;
        if (m.OptionFlag(unit, ch, 5) == QLatin1String("1"))
            range(wide ? -1050 : -1000, wide ? 1050 : 1000, true);
        else
            range(wide ? -50 : 0, wide ? 1050 : 1000, true);
        break;
    }
    case 71:
        if (IsWholeCelsiusType(t))
            range(0, 50, false);
        else if (IsTenthCelsiusType(t))
            range(0, 500, true);
        else if (IsWholeFahrenheitType(t))
            range(0, 100, false);
        else if (IsTenthType(t))
            range(0, 1000, true);
        else
            range(0, 0, false);
        break;
    case 72: case 74: range(0, 100, false); break;
    case 73:
        if (family == 4)
            range(0, m.OptionA1(unit, ch) & 0x8 ? 500 : 200, true);
        break;
    case 83: range(0, 99, false); break;
    default:
        break; // no rule: the previous limits stay
    }
    limits.SelRangeLow = clamp16(low);
    limits.SelRangeHigh = clamp16(high);

    if (item == 10) {
        limits.rangeText = itemTenText(limits);
        return;
    }
    const QString to = QStringLiteral(" to ");
    if (t >= 30 && inDecimalPointList(item)) {
        const int dp = EntryDecimalPoint(m, unit, ch);
        if (dp >= 0 && dp <= 3)
            limits.rangeText = ScaledText(limits.SelRangeLow, dp) + to + ScaledText(limits.SelRangeHigh, dp);
    } else if (limits.SelTenthFlag == -1) {
        limits.rangeText = ScaledText(limits.SelRangeLow, 1) + to + ScaledText(limits.SelRangeHigh, 1);
    } else {
        limits.rangeText = SignColumnText(limits.SelRangeLow) + to + SignColumnText(limits.SelRangeHigh);
    }
}

} // namespace korvel
