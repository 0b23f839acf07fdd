// The main window's state kept between runs: read at start (regRead) and
// written at the end (Form_Unload) in the program's section of the settings
// store. A stored text that is not a number, or lies outside its range,
// reads as the default.
#pragma once

#include "core/Services.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace korvel {

inline constexpr int PageCount = 6;         // pages of SSTab1
inline constexpr int LogCycleCount = 12;    // entries of Logging_time
inline constexpr int32_t DefaultAlarmColor = 255; // pure red

struct WindowState {
    int page = 0;             // "SSTab1": page shown, 0..5
    int logCycle = 0;         // "Logtim": position in Logging_time, 0..11
    bool continueSave = true; // "Check2": "Continue to save data" ticked
    QString logFileName;      // "Log_Filename": text of Savename_text (written only)
    QList<bool> unitLogged;   // "LogName u": Chk_VKD(u) ticked, u = 0..MaxUnitIndex
    std::array<int32_t, 4> alarmColors{DefaultAlarmColor, DefaultAlarmColor, DefaultAlarmColor,
                                       DefaultAlarmColor}; // "Alm1color" .. "Alm4color", RGB
};

// "LogName", a blank and the unit.
QString unitLogKey(int unit);
// "Alm1color" .. "Alm4color" for alarm 1..4.
QString alarmColorKey(int alarm);

// What regRead takes from the store for units 0..maxUnitIndex.
WindowState readWindowState(const SettingsStore& settings, int maxUnitIndex);
// What Form_Unload stores, before it asks anything.
void writeWindowState(SettingsStore& settings, const WindowState& state);

} // namespace korvel
