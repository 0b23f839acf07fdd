// The alarm history file of a run: named after the minute of the start in the
// History folder, begun with two header lines.
#pragma once

#include "core/text/AnsiText.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"

#include <QDateTime>
#include <QString>

namespace korvel {

// His_<year>_<month>_<day>_<hour>_<minute>.txt without leading zeros
// (His_2006_7_4_9_5.txt).
QString HistoryFileName(const QDateTime& start);

struct HistoryFileStart {
    QString path;        // AlarmHistoryPath of the run
    WriteResult written; // the header lines; a failure is reported by the first event
};

// Appends the two header lines to History/<name of now>. A second start in
// the same minute adds its header after the lines of the first: the file is
// never emptied.
HistoryFileStart CreateHistoryFile(const ProgramFolder& folder, const Clock& clock, Language language);

} // namespace korvel
