// The decimal point of a family-2 channel, which the controller does not keep
// and the program keeps instead: in DecimalPoint and in the settings store.
#pragma once

#include <QString>

#include <cstdint>

namespace korvel {

struct DataModel;
struct MonitorContext;
class SettingsStore;

// The item of a channel's decimal point.
inline constexpr int16_t ItemDecimalPoint = 26;

// Whether `item` of a channel of unit u is the decimal point that the program
// keeps (family 2), not the controller.
bool DecimalPointKept(const DataModel& model, int u, int item);

// Settings key of a family-2 channel's decimal point: "Decimalpoint002" for
// channel 1 .. "Decimalpoint017" for channel 16, shared by all units.
QString DecimalPointKey(int ch);

// A decimal point has a rendering only as 0 to 3 decimals.
bool IsDecimalPoint(int value);

// DecimalPoint(u, ch) := value, held in Param(u, ch, 26) too, and its key
// written, when the value is 0 to 3;
// another value keeps the old one and writes nothing. True when taken.
bool KeepDecimalPoint(DataModel& model, SettingsStore& settings, int u, int ch, int value);

// Of a family-2 channel whose input type (item 68) is above 29: DecimalPoint
// from the settings store (a stored value outside 0 to 3 keeps the old one),
// then copied into Param(u, ch, 26).
void LoadDecimalPoint(MonitorContext& ctx, int u, int ch);

} // namespace korvel
