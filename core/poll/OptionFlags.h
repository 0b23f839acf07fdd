// Unpacking of a controller's option word into the per-option flags.
#pragma once

namespace korvel {

struct DataModel;

// Rewrites OptionFlag(unit, ch, ...) from OptionA1(unit, ch) by the unit's
// controller family (ModelType). Flags without a meaning are left alone.
void UnpackOptionFlags(DataModel& model, int unit, int ch);

} // namespace korvel
