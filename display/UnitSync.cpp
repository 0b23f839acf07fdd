/*
 * Compares a page's selected unit with the unit it last showed, updates the shared display state
 * to match, and keeps the channel selection within the new unit's channels.
 */
#include "display/UnitSync.h"

#include "core/DataModel.h"
#include "display/DisplayState.h"

namespace korvel {

SyncResult syncUnit(SyncPage page, int position, DisplayState& state, DataModel& model)
{
    // Without a valid selection nothing is written, so a pending rebuild stays pending.
    if (position < 0 || position > model.MaxUnitIndex)
        return {};
    // A reference, so the assignment below updates the stored field. Main and one-channel pages
    // share LastUnitMain.
    int16_t& memory = page == SyncPage::Setting ? state.LastUnitSet
                      : page == SyncPage::Unit  ? state.LastUnitVkd
                                                : state.LastUnitMain;
    // The setting page rebuilds on a unit change only; a pending rebuild
    // neither triggers nor ends one there.
    const bool rebuild = position != memory ||
                         (page != SyncPage::Setting && model.DispRefresh == -1);
    if (rebuild) {
        memory = int16_t(position);
        if (page != SyncPage::Setting)
            model.DispRefresh = 0;
    }
    if (page == SyncPage::Main || page == SyncPage::OneChannel)
        model.CurViewUnit = int16_t(position);
    return {true, rebuild, position};
}

int channelAfterRebuild(DisplayState& state, int chCountM1)
{
    // With chCountM1 at 3, index 3 stays and 4 becomes 0.
    if (state.SelChIdx <= chCountM1)
        return state.SelChIdx;
    state.SelChIdx = 0;
    return 0;
}

} // namespace korvel
