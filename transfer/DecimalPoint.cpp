/*
 * Takes a decimal point through one range test, then puts it in DecimalPoint and, via
 * HoldControllerValue, in the item's held value. KeepDecimalPoint runs from a new value to the
 * settings store, and LoadDecimalPoint runs the other way.
 */
#include "transfer/DecimalPoint.h"

#include "core/DataModel.h"
#include "core/MonitorContext.h"
#include "core/Services.h"
#include "core/settings/SettingNumber.h"
#include "core/settings/SettingsKeys.h"

#include <limits>

namespace korvel {

namespace {

enum : int16_t { ItemInputType = 68 };
constexpr int FirstDcInputType = 30;

} // namespace

bool DecimalPointKept(const DataModel& model, int u, int item)
{
    return item == ItemDecimalPoint && model.ModelType(u) == 2;
}

QString DecimalPointKey(int ch)
{
    // Adding 10001 makes five digits whose last three are ch + 1 with leading zeros: channel 9
    // gives 10010, hence "010".
    return QStringLiteral("Decimalpoint") + QString::number(ch + 10001).right(3);
}

bool IsDecimalPoint(int value)
{
    return value >= 0 && value <= 3;
}

bool KeepDecimalPoint(DataModel& model, SettingsStore& settings, int u, int ch, int value)
{
    if (!IsDecimalPoint(value))
        return false;
    model.DecimalPoint(u, ch) = int16_t(value);
    // Kept by the program: what it keeps is the value held.
    HoldControllerValue(model, u, ch, ItemDecimalPoint, int16_t(value));
    settings.set(SettingsSection, DecimalPointKey(ch), QString::number(value));
    return true;
}

void LoadDecimalPoint(MonitorContext& ctx, int u, int ch)
{
    DataModel& m = ctx.model;
    // Param must already hold the channel's input type, so a caller that re-reads the items does
    // that first.
    if (m.ModelType(u) != 2 || m.Param(u, ch, ItemInputType) < FirstDcInputType)
        return;
    const int stored = SettingNumber(ctx.settings, DecimalPointKey(ch), 0,
                                     std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (IsDecimalPoint(stored))
        m.DecimalPoint(u, ch) = int16_t(stored);
    HoldControllerValue(m, u, ch, ItemDecimalPoint, m.DecimalPoint(u, ch));
}

} // namespace korvel
