/*
 * Formats the number being typed for display: with the decimal point of a DC input, in tenths, or
 * as the plain digits.
 */
#include "entry/NumericEntryText.h"

#include "core/DataModel.h"
#include "core/text/NumberText.h"
#include "entry/EntryLimits.h"
#include "entry/TenKeyEntry.h"

namespace korvel {

namespace {

bool followsDecimalPoint(int item)
{
    switch (item) {
    case 1: case 10: case 11: case 12: case 13: case 14: case 17: case 19: case 20: case 21:
    case 22: case 24: case 25: case 30: case 34: case 37: case 38: case 39: case 40: case 51:
    case 52: case 82:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QString> NumericEntryText(const DataModel& model, const EntryLimits& limits, int unit,
                                        int ch, int item, const TenKeyEntry& entry)
{
    const int v = static_cast<int>(entry.value()); // at most five digits
    // Tested before the tenth flag, because SetEntryRange sets that flag for DC inputs too, on
    // item 1 for example; there the decimal point must win.
    if (model.Param(unit, ch, 68) >= 30 && followsDecimalPoint(item)) {
        const int dp = EntryDecimalPoint(model, unit, ch);
        // Without a pattern for this decimal point the caller gets no text.
        if (dp < 0 || dp > 3)
            return std::nullopt;
        return ScaledText(v, dp);
    }
    if (limits.SelTenthFlag == -1)
        return ScaledText(v, 1);
    return entry.digits();
}

} // namespace korvel
