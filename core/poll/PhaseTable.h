// The 52 phases of the poll: which item a poll step reads. Each phase lasts
// one pass over all configured units and channels; the process value is read
// in every even phase.
#pragma once

#include <cstdint>

namespace korvel {

struct DataModel;

inline constexpr int PhaseCount = 52;

// True for the phases that read one of the unit's own items (channel 0).
bool IsUnitItemPhase(int phase);

// The item that phase 0..51 reads for unit u, by the unit's model type and
// the items its model has.
int16_t PhaseItem(const DataModel& model, int unit, int phase);

} // namespace korvel
