/*
 * Names the run's alarm history file from the date and minute of the start and begins it with a
 * title line and a line of column captions. The path and the outcome of the write go back
 * together, so the caller has the path even when the header could not be written.
 */
#include "core/history/HistoryFile.h"

#include "core/text/QuotedComma.h"
#include "core/history/ShortDate.h"

namespace korvel {

QString HistoryFileName(const QDateTime& start)
{
    const QDate d = start.date();
    const QTime t = start.time();
    return QStringLiteral("His_%1_%2_%3_%4_%5.txt")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute());
}

HistoryFileStart CreateHistoryFile(const ProgramFolder& folder, const Clock& clock, Language language)
{
    // One reading of the clock serves both the name and the header's date, so a start around
    // midnight cannot give them different days.
    const QDateTime now = clock.now();
    HistoryFileStart start;
    start.path = folder.filePath(QStringLiteral("History/") + HistoryFileName(now));
    const QStringList header = {
        CommaRecord()
            .text(QStringLiteral("VKD-100 Alarm history"))
            .text(QStringLiteral("    Data  : "))
            .text(ShortDateText(clock, now.date()))
            .line(),
        CommaRecord()
            .text(QStringLiteral("Time"))
            .text(QStringLiteral("Connect No"))
            .text(QStringLiteral("Channel"))
            .text(QStringLiteral("Contain"))
            .line(),
    };
    start.written = AnsiText(codePageFor(language)).appendLines(start.path, header, Flush::Cache, Target::RegularFile);
    return start;
}

} // namespace korvel
