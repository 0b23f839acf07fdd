// Names and folders of the CSV logs: Logging/yyyy/mm below the program
// folder, and the default file name from the date and time of the start.
#pragma once

#include "core/ProgramFolder.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvel {

// DefaultLogFileName(): <program folder>/Logging/yyyy/mm/y_m_d_h_m_s.csv, the
// numbers of the name unpadded (2026_2_3_9_5_7.csv).
QString DefaultLogFileName(const ProgramFolder& folder, const QDateTime& now);

// <program folder>/Logging/, where the file dialog opens.
QString logRootFolder(const ProgramFolder& folder);

// Creates Logging, its year and its month folder where missing. False when
// they could not be made; the write that needs them reports it.
bool makeLogFolders(const ProgramFolder& folder, const QDate& date);

// The path that the text of the file name label addresses: an absolute path
// as it is, a relative one below the program folder. Nothing when it cannot
// name a file safely: empty, a NUL, a ".." part, no file name at its end, or
// a folder ("." at its end, or a folder that exists).
std::optional<QString> checkedLogPath(const ProgramFolder& folder, const QString& text);

} // namespace korvel
