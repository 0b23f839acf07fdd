// Names and folders of the CSV logs: Logging/yyyy/mm below the program
// folder, and the default file name from the date and time of the start.
#pragma once

#include "core/ProgramFolder.h"
#include "core/Services.h"

#include <QDateTime>
#include <QString>

namespace korvel {

// DefaultLogFileName(): <program folder>/Logging/yyyy/mm/y_m_d_h_m_s.csv, the
// numbers of the name unpadded (2026_2_3_9_5_7.csv).
QString DefaultLogFileName(const ProgramFolder& folder, const QDateTime& now);

// <program folder>/Logging/, where the file dialog opens.
QString logRootFolder(const ProgramFolder& folder);

// Creates Logging, its year and its month folder where missing. False when
// they could not be made; the write that needs them reports it.
bool makeLogFolders(const ProgramFolder& folder, const QDate& date);

// Why a name cannot be a log file.
enum class LogNameFault {
    None,
    Nul,            // a NUL character
    ParentPart,     // ".." standing alone between slashes
    NoFileName,     // empty, or ending in '/' or "."
    Folder,         // an existing folder, or a link to one
    NotRegularFile, // a FIFO, a device or a socket
};

struct LogPath {
    QString path; // the file's path; empty when refused
    LogNameFault fault = LogNameFault::None;
    bool ok() const { return fault == LogNameFault::None; }
};

// The path that the text of the file name label addresses: an absolute path
// as it is, a relative one below the program folder. Refused when it cannot
// name a regular file safely; a missing file is one to be created. Looks at
// the disk without opening anything.
LogPath checkLogPath(const ProgramFolder& folder, const QString& text);

// "The logging file name cannot be used: <name>", and why on a line of its own.
QString RefusedLogNameText(const Strings& strings, const QString& name, LogNameFault fault);

} // namespace korvel
