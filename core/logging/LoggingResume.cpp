#include "core/logging/LoggingResume.h"

#include "core/DataModel.h"
#include "core/logging/CsvLogging.h"
#include "core/logging/LoggingControls.h"
#include "core/settings/SettingNumber.h"
#include "core/settings/SettingsKeys.h"

#include <climits>
#include <utility>

namespace korvel {

LoggingResume::LoggingResume(const DataModel& model, SettingsStore& settings, const Strings& strings,
                             View& view, LoggingControls& controls, CsvLogging& logging,
                             AfterStep afterStep)
    : model_(model), settings_(settings), strings_(strings), view_(view), controls_(controls),
      logging_(logging), afterStep_(std::move(afterStep))
{
}

void LoggingResume::atStartup(const std::function<void()>& pollOnce)
{
    // The step runs again after the port was reopened. A log that runs keeps
    // its file and its columns: the stored name, or a default one of this
    // moment, would send its rows elsewhere.
    if (logging_.running()) {
        controls_.hideUnitBoxesFrom(model_.MaxUnitIndex + 1);
        return;
    }
    if (SettingNumber(settings_, LogStartKey, 0, INT_MIN, INT_MAX) == 1) {
        resume(pollOnce);
        return;
    }
    view_.setStatusPanel(2, strings_.text(18_sid));
    enableUnitBoxes();
    controls_.hideUnitBoxesFrom(model_.MaxUnitIndex + 1);
}

void LoggingResume::resume(const std::function<void()>& pollOnce)
{
    const QString def = SettingNumber(settings_, QStringLiteral("Check2"), 0, INT_MIN, INT_MAX) == 1
                            ? logging_.DefaultLogFileName()
                            : QString();
    controls_.setFileNameText(settings_.get(SettingsSection, QStringLiteral("Log_Filename"), def));
    enableUnitBoxes();
    for (int u = 0; u <= model_.MaxUnitIndex; ++u) {
        if (controls_.unitBoxTicked(u))
            pollOnce();
    }
    controls_.hideUnitBoxesFrom(model_.MaxUnitIndex + 1);
    // Start runs as the Start button's does, outside any step: its question,
    // file dialog and boxes wait for the user while the poll goes on.
    afterStep_([this] { logging_.Command1_Click(0); });
}

void LoggingResume::enableUnitBoxes()
{
    for (int u = 0; u <= model_.MaxUnitIndex; ++u)
        controls_.setUnitBoxEnabled(u, model_.UnitPresent(u) != 0);
}

} // namespace korvel
