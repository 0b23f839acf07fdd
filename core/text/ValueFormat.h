// Display texts of raw item values: the same text is shown on every page, in
// the chart legends and in the CSV log. Pure functions of the data model,
// the model tables and the string table.
#pragma once

#include <QString>

namespace korvel {

struct DataModel;
class Strings;

// Display text of controller item `item` of channel ch (0..16) of a unit.
// "----" when the unit's model lacks the item; "" for a value outside the
// item's list of meanings.
QString FormatParamValue(const DataModel& model, const Strings& strings, int unit, int ch, int item);

// Display text of controller item `item` of channel ch (1..16) as the pages
// and the entry dialogs show it: as FormatParamValue, but "" for a channel
// that did not answer at start, whose image holds no value that its unit
// sent, only the 0 of the start.
QString FormatChannelValue(const DataModel& model, const Strings& strings, int unit, int ch, int item);

// Display text of the PV of channel 1..16: as FormatParamValue for item 128,
// but "" until the channel's first PV has been stored, for the 0 held until
// then is no reading ("----" still when the model lacks the item).
QString FormatPvValue(const DataModel& model, const Strings& strings, int unit, int ch);

// Display text of the unit's own logging items 1..11 and 128 (channel 0).
QString FormatUnitParam(const DataModel& model, const Strings& strings, int unit, int ch, int item);

// Name of an alarm type code 0..9; "" for any other code.
QString AlarmTypeText(const Strings& strings, int code);

// Input-type text with its measuring range of the value Param(unit, ch, item).
QString MakeRange(const DataModel& model, const Strings& strings, int unit, int ch, int item);

} // namespace korvel
