/*
 * Carries the window state between its struct and the settings store. Reading and writing build
 * their keys from the same constants and helpers, so a change of key here affects both. Numbers
 * are checked on reading, not on writing: one out of range is stored as it is and becomes its
 * default at the next read, without touching the others.
 */
#include "core/settings/WindowSettings.h"

#include "core/settings/SettingNumber.h"
#include "core/settings/SettingsBurst.h"
#include "core/settings/SettingsKeys.h"

namespace korvel {

namespace {

const QString PageKey = QStringLiteral("SSTab1");
const QString LogCycleKey = QStringLiteral("Logtim");
const QString ContinueSaveKey = QStringLiteral("Check2");
const QString LogFileNameKey = QStringLiteral("Log_Filename");

void store(SettingsStore& settings, const QString& key, qint64 value)
{
    settings.set(SettingsSection, key, QString::number(value));
}

} // namespace

QString unitLogKey(int unit)
{
    return QStringLiteral("LogName %1").arg(unit);
}

QString alarmColorKey(int alarm)
{
    return QStringLiteral("Alm%1color").arg(alarm);
}

WindowState readWindowState(const SettingsStore& settings, int maxUnitIndex)
{
    WindowState state;
    state.page = SettingNumber(settings, PageKey, 0, 0, PageCount - 1);
    state.logCycle = SettingNumber(settings, LogCycleKey, 0, 0, LogCycleCount - 1);
    state.continueSave = SettingNumber(settings, ContinueSaveKey, 1, 0, 1) == 1;
    // The bound is inclusive: maxUnitIndex 3 gives four entries. Each is appended in unit order,
    // so the list position is the unit number that writing puts in the key.
    for (int u = 0; u <= maxUnitIndex; ++u)
        state.unitLogged.append(SettingNumber(settings, unitLogKey(u), 0, 0, 1) == 1);
    // Alarms count from 1 and the array from 0, so Alm1color fills alarmColors[0].
    for (int n = 1; n <= 4; ++n)
        state.alarmColors[n - 1] =
            SettingNumber(settings, alarmColorKey(n), DefaultAlarmColor, 0, 0xFFFFFF);
    return state;
}

void writeWindowState(SettingsStore& settings, const WindowState& state)
{
    const SettingsBurst burst(settings);
    store(settings, PageKey, state.page);
    store(settings, LogCycleKey, state.logCycle);
    store(settings, ContinueSaveKey, state.continueSave ? 1 : 0);
    settings.set(SettingsSection, LogFileNameKey, state.logFileName);
    // Runs over the list's own size, so an empty list writes no unit keys.
    for (int u = 0; u < state.unitLogged.size(); ++u)
        store(settings, unitLogKey(u), state.unitLogged[u] ? 1 : 0);
    for (int n = 1; n <= 4; ++n)
        store(settings, alarmColorKey(n), state.alarmColors[n - 1]);
}

} // namespace korvel
