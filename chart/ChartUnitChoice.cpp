/*
 * Restores, stores and changes the choice of units shown on the chart, within the limit of
 * MaxChartUnits. The tick vectors are indexed by unit number, so what restoreUnitTicks() returns
 * can be passed back to storeUnitTicks() as it is.
 */
#include "chart/ChartUnitChoice.h"

#include "core/Services.h"
#include "core/settings/SettingNumber.h"
#include "core/settings/SettingsBurst.h"
#include "core/settings/SettingsKeys.h"

#include <limits>

namespace korvel {

QString chkChartKey(int unit)
{
    return QStringLiteral("Chk_Chart") + unitText(unit);
}

std::vector<bool> restoreUnitTicks(const SettingsStore& settings, int maxUnitIndex)
{
    std::vector<bool> ticked;
    int count = 0;
    for (int u = 0; u <= maxUnitIndex && u < UnitCount; ++u) {
        bool on = false;
        // With nothing stored, the default of 1 ticks units 0 to 4 and leaves the rest clear.
        if (count < MaxChartUnits)
            on = SettingNumber(settings, chkChartKey(u), 1, std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max()) == 1;
        if (on)
            ++count;
        ticked.push_back(on);
    }
    return ticked;
}

void storeUnitTicks(SettingsStore& settings, const std::vector<bool>& ticked)
{
    const SettingsBurst burst(settings);
    for (std::size_t u = 0; u < ticked.size(); ++u)
        settings.set(SettingsSection, chkChartKey(int(u)),
                     ticked[u] ? QStringLiteral("1") : QStringLiteral("0"));
}

bool tickUnit(ChartUnitSelection& sel, int maxUnitIndex, int unit, bool ticked)
{
    if (!Units.contains(unit))
        return false;
    // Set before counting, so ticking a unit that is already selected does not count it twice.
    sel(unit) = ticked ? -1 : 0;
    if (selectedUnitCount(sel, maxUnitIndex) <= MaxChartUnits)
        return false;
    sel(unit) = 0;
    return true;
}

} // namespace korvel
