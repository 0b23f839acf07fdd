// The units ticked for the chart in the settings store: one value per
// configured unit under "Chk_Chart", a blank and the unit number; "1"
// ticked, "0" clear, default "1".
#pragma once

#include "chart/PenSlots.h"

#include <QString>

#include <vector>

namespace korvel {

class SettingsStore;

QString chkChartKey(int unit);

// The ticks that the chart restores when it loads, for units
// 0..maxUnitIndex: read in ascending order until five are ticked; the
// values of later units are not read and stay clear. A stored value is
// read by the shared number rule (a text that is not a whole number reads
// as the default "1"); only 1 ticks the box.
std::vector<bool> restoreUnitTicks(const SettingsStore& settings, int maxUnitIndex);

// "Selection completed": the state of each box 0..maxUnitIndex.
void storeUnitTicks(SettingsStore& settings, const std::vector<bool>& ticked);

// A click on the box of `unit`: ChartUnitSel follows the box; a sixth
// selected unit is refused (true), its box cleared and its entry 0.
bool tickUnit(ChartUnitSelection& sel, int maxUnitIndex, int unit, bool ticked);

} // namespace korvel
