// CSV logging of the process values of up to five units: the unit ticks, the
// Start, Stop and Browse buttons, the row writer (Timer2, 200 ms) and the
// cycle countdown (Timer4, 1 s). Each row is written by opening the file,
// appending and closing it, so another program may read the log meanwhile.
// The state "log_start" survives the end, and the next start resumes. A
// failure box does not wait for OK: the rows go on behind it.
#pragma once

#include "core/text/AnsiText.h"
#include "core/logging/CsvLogRows.h"
#include "core/logging/LoggingControls.h"
#include "core/MonitorView.h"
#include "core/ProgramFolder.h"

#include <QDateTime>
#include <QList>
#include <array>
#include <cstdint>
#include <optional>

namespace korvel {

struct DataModel;

inline constexpr int MaxLoggedUnits = 5;
// Seconds of the cycle by position in Logging_time.
inline constexpr std::array<int16_t, 12> LogCycleTable = {10,  15,  20,  30,   60,   120,
                                                          300, 600, 900, 1200, 1800, 3600};

class CsvLogging {
public:
    CsvLogging(const DataModel& model, SettingsStore& settings, const Strings& strings,
               const Clock& clock, ProgramFolder folder, MonitorView& view,
               LoggingControls& controls);

    // Chk_VKD(unit) changed, by the user or by the program.
    void Chk_VKD_Click(int unit);
    // Command1(0) Start, (1) Stop, (2) Browse.
    void Command1_Click(int index);
    void Timer2_Timer(); // the row writer
    void Timer4_Timer(); // the cycle countdown

    // Also makes the program folder current.
    QString DefaultLogFileName() const;
    // The cycle from Logging_time and the time at which the next row is due.
    void ScheduleLogging();

    // Rows are being written (Timer2 runs).
    bool running() const;

    int16_t TickCount() const { return tickCount_; }
    int16_t LogCycleSec() const { return logCycleSec_; }
    // The second of the day at which the next row is due.
    int32_t LogNextSec() const;
    int16_t LogDone() const { return logDone_; }
    int16_t LogCountdown() const { return logCountdown_; }

private:
    void start();
    void stop();
    void browse();
    // What every button does first: the program folder current, this month's folders made.
    void prepareFolders() const;
    // The name of the file from Savename_text and Check2; false when the dialog was cancelled.
    bool settleFileName();
    // The dialog for a file to start afresh, asking before an existing one is
    // overwritten; false when cancelled.
    bool chooseNewFile();
    // The file dialog's path, or nothing when it was cancelled.
    std::optional<QString> askForFile();
    QList<int> loggedUnits() const;
    // Each gives nothing when written, else the text of the box that says why not.
    std::optional<QString> writeHeadersAndRow(const QList<int>& units) const;
    std::optional<QString> appendRow(const QList<int>& units) const;
    enum class Open { Afresh, Append };
    std::optional<QString> writeToLog(const QStringList& lines, Open open) const;
    // Timers off, "log_start" 0, panel 2 "Logging standby", the controls enabled.
    void standBy();
    static int32_t secondOfDay(const QDateTime& at);
    static QDateTime wholeSecond(const QDateTime& at);
    // The next row one cycle after the second of the last look at the clock:
    // after a row, or after the clock was set back.
    void armNextRow();

    const DataModel& model_;
    SettingsStore& settings_;
    const Strings& strings_;
    const Clock& clock_;
    ProgramFolder folder_;
    MonitorView& view_;
    LoggingControls& controls_;
    CsvLogRows rows_;

    int16_t tickCount_ = 0;
    bool tickGuard_ = false;
    int16_t logCycleSec_ = LogCycleTable[0];
    // Whole date and time, so that a due time past midnight or beyond a
    // change of daylight saving compares as it should.
    QDateTime logDue_;
    QDateTime lastLook_; // the clock's second at the last look, to see it set back
    int16_t logDone_ = 0;
    int16_t logCountdown_ = 0;
};

} // namespace korvel
