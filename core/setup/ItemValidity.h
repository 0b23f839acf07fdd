// Whether a unit's controller model has an item.
#pragma once

namespace korvel {

struct DataModel;

// True when ItemValid(unit, item), read as a number, equals 1.
bool IsItemValid(const DataModel& model, int unit, int item);

} // namespace korvel
