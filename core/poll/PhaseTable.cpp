/*
 * Maps a poll phase to an item: even phases take the process value, eleven odd ones step through
 * UnitItems, and the other odd ones choose status, output or current-transformer items, partly by
 * what the unit's model has.
 */
#include "core/poll/PhaseTable.h"

#include "core/DataModel.h"
#include "core/setup/ItemValidity.h"

namespace korvel {

namespace {

enum : int16_t { PV = 128, MV1 = 129, MV2 = 130, Status = 133, CT1T4 = 134, CT2T4 = 135, CT1T2 = 136, CT2T2 = 137 };

// Unit items of phases 11, 15, .., 51 in that order.
constexpr int16_t UnitItems[] = {10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};

// A current-transformer input of families 2 and 4, else the fallback.
int16_t ctItem(const DataModel& m, int u, int16_t itemT4, int16_t itemT2, int16_t fallback)
{
    if (!IsItemValid(m, u, itemT4) && !IsItemValid(m, u, itemT2))
        return fallback;
    switch (m.ModelType(u)) {
    case 2: return itemT2;
    case 4: return itemT4;
    default: return fallback;
    }
}

} // namespace

bool IsUnitItemPhase(int phase)
{
    return phase >= 11 && phase <= 51 && (phase - 11) % 4 == 0;
}

int16_t PhaseItem(const DataModel& m, int u, int phase)
{
    if (phase % 2 == 0)
        return PV;
    // Phase 19 gives index (19 - 11) / 4 = 2, which is item 2; phase 51 gives index 10, which is
    // item 11.
    if (IsUnitItemPhase(phase))
        return UnitItems[(phase - 11) / 4];
    switch (phase) {
    case 1: case 13: case 33: return Status;
    case 3: case 17: case 37: return MV1;
    // A unit without a valid item 5 has MV1 read in place of MV2.
    case 5: case 21: case 41: return IsItemValid(m, u, 5) ? MV2 : MV1;
    case 7: case 25: case 45: return ctItem(m, u, CT1T4, CT1T2, MV1);
    case 9: case 29: case 49: return ctItem(m, u, CT2T4, CT2T2, Status);
    default: return PV; // outside 0..51
    }
}

} // namespace korvel
