#include "core/logging/CsvLogging.h"

#include "core/DataModel.h"
#include "core/logging/LogFileName.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/WriteFailureText.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace korvel {

CsvLogging::CsvLogging(const DataModel& model, SettingsStore& settings, const Strings& strings,
                       const Clock& clock, ProgramFolder folder, MonitorView& view,
                       LoggingControls& controls)
    : model_(model), settings_(settings), strings_(strings), clock_(clock),
      folder_(std::move(folder)), view_(view), controls_(controls), rows_(model, strings, clock)
{
}

void CsvLogging::Chk_VKD_Click(int unit)
{
    if (controls_.unitBoxTicked(unit))
        ++tickCount_;
    else if (tickCount_ > 0)
        --tickCount_;
    if (tickCount_ > MaxLoggedUnits && !tickGuard_) {
        view_.messageBox(strings_.text(259_sid));
        tickGuard_ = true;
        // The untick runs this handler again and brings the count back.
        controls_.setUnitBoxTicked(unit, false);
        return;
    }
    tickGuard_ = false;
}

void CsvLogging::Command1_Click(int index)
{
    prepareFolders();
    switch (index) {
    case 0:
        start();
        break;
    case 1:
        stop();
        break;
    case 2:
        browse();
        break;
    default:
        break;
    }
}

void CsvLogging::prepareFolders() const
{
    QDir::setCurrent(folder_.path());
    // A folder that cannot be made is passed over: the write that needs it fails and says so.
    makeLogFolders(folder_, clock_.now().date());
}

QString CsvLogging::DefaultLogFileName() const
{
    QDir::setCurrent(folder_.path());
    return korvel::DefaultLogFileName(folder_, clock_.now());
}

QList<int> CsvLogging::loggedUnits() const
{
    QList<int> units;
    for (int u = 0; u <= model_.MaxUnitIndex; ++u) {
        if (model_.UnitPresent(u) != 0 && controls_.unitBoxTicked(u))
            units.append(u);
    }
    return units;
}

bool CsvLogging::running() const
{
    return view_.timerEnabled(MonitorTimer::Timer2);
}

void CsvLogging::start()
{
    // Start while logging runs: no question, no dialog, the file stays as it is.
    if (running())
        return;
    const QList<int> units = loggedUnits();
    if (units.isEmpty()) {
        view_.showMessage(strings_.text(679_sid));
        return;
    }
    if (!settleFileName())
        return;

    settings_.set(SettingsSection, LogStartKey, QStringLiteral("1"));
    view_.setStatusPanel(2, strings_.text(19_sid));
    ScheduleLogging();
    if (const std::optional<QString> failure = writeHeadersAndRow(units)) {
        // Standby first: the panel never says "Logging" beside the failure.
        standBy();
        view_.showMessage(*failure);
        return;
    }
    armNextRow();
    controls_.setStartControlsEnabled(false);
    view_.setTimerEnabled(MonitorTimer::Timer2, true);
}

bool CsvLogging::settleFileName()
{
    const bool named = !controls_.fileNameText().isEmpty();
    const bool append = controls_.continueSave();
    if (named && append)
        return true;
    if (!named && append) {
        controls_.setFileNameText(DefaultLogFileName());
        return true;
    }
    if (named) {
        const View::Answer answer = view_.messageBox(strings_.text(516_sid), View::Buttons::YesNo,
                                                     View::Icon::Question);
        if (answer == View::Answer::Yes)
            return true;
    }
    view_.messageBox(strings_.text(508_sid));
    return chooseNewFile();
}

bool CsvLogging::chooseNewFile()
{
    // The file is started afresh: one that exists loses its rows only when
    // the user says so.
    for (;;) {
        const std::optional<QString> chosen = askForFile();
        if (!chosen)
            return false;
        if (QFileInfo(*chosen).isFile()) {
            const View::Answer answer = view_.messageBox(
                strings_.text(516_sid), View::Buttons::YesNoCancel, View::Icon::Question);
            if (answer == View::Answer::No)
                continue;
            if (answer != View::Answer::Yes)
                return false;
        }
        controls_.setFileNameText(*chosen);
        return true;
    }
}

std::optional<QString> CsvLogging::askForFile()
{
    LogFileDialog dialog;
    dialog.proposedName = DefaultLogFileName();
    dialog.initialFolder = logRootFolder(folder_);
    dialog.defaultSuffix = QStringLiteral("csv");
    dialog.filter = QStringLiteral("*.csv");
    const std::optional<QString> chosen = controls_.chooseLogFile(dialog);
    QDir::setCurrent(folder_.path());
    return chosen;
}

std::optional<QString> CsvLogging::writeHeadersAndRow(const QList<int>& units) const
{
    if (std::optional<QString> failure =
            writeToLog(rows_.headerRows(units), controls_.continueSave() ? Open::Append : Open::Afresh))
        return failure;
    return appendRow(units);
}

std::optional<QString> CsvLogging::appendRow(const QList<int>& units) const
{
    return writeToLog({rows_.dataRow(units)}, Open::Append);
}

std::optional<QString> CsvLogging::writeToLog(const QStringList& lines, Open open) const
{
    const QString name = controls_.fileNameText();
    const LogPath log = checkLogPath(folder_, name);
    if (!log.ok())
        return RefusedLogNameText(strings_, name, log.fault);
    const AnsiText file(codePageFor(strings_.language()));
    // A channel name the code page cannot hold (written while the program
    // ran in the other language) becomes '?': the log goes on. The name was
    // looked at before; the open itself refuses what has become a FIFO or
    // device since, without waiting in it.
    const WriteResult written =
        open == Open::Append
            ? file.appendLines(log.path, lines, Flush::Disk, Target::RegularFile)
            : file.writeLines(log.path, lines, Flush::Disk, Target::RegularFile);
    if (written.ok())
        return std::nullopt;
    if (written.status == FileStatus::NotRegularFile)
        return RefusedLogNameText(strings_, name, LogNameFault::NotRegularFile);
    return RecordWriteFailureText(strings_, 945_sid, 555_sid, written.status);
}

void CsvLogging::stop()
{
    // Stop while standing by changes nothing.
    if (running())
        standBy();
}

void CsvLogging::browse()
{
    if (const std::optional<QString> chosen = askForFile())
        controls_.setFileNameText(*chosen);
}

void CsvLogging::standBy()
{
    QDir::setCurrent(folder_.path());
    view_.setTimerEnabled(MonitorTimer::Timer2, false);
    view_.setTimerEnabled(MonitorTimer::Timer4, false);
    settings_.set(SettingsSection, LogStartKey, QStringLiteral("0"));
    view_.setStatusPanel(2, strings_.text(18_sid));
    controls_.setStartControlsEnabled(true);
}

int32_t CsvLogging::secondOfDay(const QDateTime& at)
{
    const QTime t = at.time();
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

QDateTime CsvLogging::wholeSecond(const QDateTime& at)
{
    return at.addMSecs(-at.time().msec());
}

int32_t CsvLogging::LogNextSec() const
{
    return secondOfDay(logDue_);
}

void CsvLogging::ScheduleLogging()
{
    const int position = controls_.cyclePosition();
    if (position >= 0 && position < int(LogCycleTable.size())) {
        logCycleSec_ = LogCycleTable[std::size_t(position)];
    } else {
        controls_.setCyclePosition(0);
        logCycleSec_ = LogCycleTable[0];
    }
    lastLook_ = wholeSecond(clock_.now());
    logDue_ = lastLook_.addSecs(logCycleSec_);
}

void CsvLogging::Timer2_Timer()
{
    const QDateTime now = wholeSecond(clock_.now());
    // A clock set back by more than a cycle would hold every row until the
    // old due time came round again: the next row is due one cycle from now.
    const bool setBack = now < lastLook_.addSecs(-logCycleSec_);
    lastLook_ = now;
    if (setBack) {
        armNextRow();
        return;
    }
    // The due time is a whole date and time: a clock set forward past it,
    // over midnight too, finds the row due at once.
    if (now < logDue_) {
        logDone_ = 0;
        return;
    }
    if (logDone_ != 0)
        return;
    armNextRow();
    const std::optional<QString> failure = appendRow(loggedUnits());
    if (!failure)
        return;
    // Logging goes on, the rows too while the box waits for OK; the next
    // attempt comes one cycle later.
    view_.showMessage(*failure);
    ScheduleLogging();
}

void CsvLogging::armNextRow()
{
    logCountdown_ = logCycleSec_;
    view_.setTimerEnabled(MonitorTimer::Timer4, true);
    logDue_ = lastLook_.addSecs(logCycleSec_);
    logDone_ = 1;
}

void CsvLogging::Timer4_Timer()
{
    if (logCountdown_ > 0) {
        --logCountdown_;
    } else if (logDone_ == 1) {
        logDone_ = 0;
        view_.setTimerEnabled(MonitorTimer::Timer4, false);
    }
}

} // namespace korvel
