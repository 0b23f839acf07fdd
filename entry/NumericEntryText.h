// How the numeric entry dialog shows its digit string: in the units of its
// range text, so the user sees 12.34 while typing 1, 2, 3, 4.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct DataModel;
struct EntryLimits;
class TenKeyEntry;

// The box text for the entry of `item` of channel ch: with the DC decimal
// point for the decimal-point items of a DC input (nullopt, the box keeps
// its text, for a decimal point outside 0..3), as tenths when the item
// counts in tenths, else the digit string itself.
std::optional<QString> NumericEntryText(const DataModel& model, const EntryLimits& limits, int unit,
                                        int ch, int item, const TenKeyEntry& entry);

} // namespace korvel
