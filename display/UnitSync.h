// The unit sync with which the arms of pages 0 to 3 begin: whether the page
// rebuilds its unit-dependent lists, and the unit it shows.
#pragma once

namespace korvel {

struct DataModel;
struct DisplayState;

enum class SyncPage { Main = 0, OneChannel = 1, Setting = 2, Unit = 3 };

struct SyncResult {
    bool run = false;     // false: the page's unit list has no selection, its steps are skipped
    bool rebuild = false; // the lists are rebuilt for `unit`
    int unit = 0;
};

// `position` is the selected position of the page's unit list (-1: none).
// Updates the page's unit memory, DispRefresh and CurViewUnit as the sync does.
SyncResult syncUnit(SyncPage page, int position, DisplayState& state, DataModel& model);

// The channel list's selection after the one-channel page's rebuild, for a
// unit with `chCountM1` + 1 channels; SelChIdx falls back to 0 when the unit
// has too few channels. -1 leaves the list without a selection.
int channelAfterRebuild(DisplayState& state, int chCountM1);

} // namespace korvel
