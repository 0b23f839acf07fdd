// What the user is told of a file that could not be written: the message of
// the place, and on a line of its own the cause where it is known (a full
// disk, a write that is not permitted, an old file that cannot be read, a
// folder, special file or link to no file in the file's place).
#pragma once

#include "core/text/AnsiText.h"
#include "core/Services.h"

#include <QString>

namespace korvel {

// The message, and the cause on a line of its own when there is one.
QString WithCause(const QString& message, const QString& cause);

// The cause in the running language; an empty text when it is not known.
QString WriteFailureCause(const Strings& strings, FileStatus status);

// For a file read or written: a folder, or a pipe, device or other special
// file, in its place; an empty text for any other status.
QString NotAFileCause(const Strings& strings, FileStatus status);

// For a whole file (WriteWholeFile): the message, then the cause when it is
// known, a missing folder among them.
QString WithWriteFailureCause(const Strings& strings, const QString& message, FileStatus status);

// For a record file (history, log): the text of id whenKnown with the cause
// when it is known; otherwise the text of id whenUnknown, which names the
// likeliest cause, the file held open by another program.
QString RecordWriteFailureText(const Strings& strings, int whenKnown, int whenUnknown, FileStatus status);

} // namespace korvel
