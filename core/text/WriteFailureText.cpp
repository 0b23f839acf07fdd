/*
 * Maps a FileStatus to a cause text and joins it to a message. WriteFailureCause is the shared
 * mapping and passes folders and special files on to NotAFileCause. An empty string means that no
 * cause is known; WithWriteFailureCause then leaves the message alone, while
 * RecordWriteFailureText switches to its second text.
 */
#include "core/text/WriteFailureText.h"

namespace korvel {

QString WithCause(const QString& message, const QString& cause)
{
    return cause.isEmpty() ? message : message + u'\n' + cause;
}

QString WriteFailureCause(const Strings& strings, FileStatus status)
{
    switch (status) {
    case FileStatus::NoSpace:
        return strings.text(941_sid);
    case FileStatus::PermissionDenied:
        return strings.text(942_sid);
    case FileStatus::Unreadable:
        return strings.text(990_sid);
    case FileStatus::NotRegularFile:
    case FileStatus::Folder:
        return NotAFileCause(strings, status);
    case FileStatus::BrokenLink:
        return strings.text(957_sid);
    // These end in the empty text. With no default label, a compiler can warn when a new
    // FileStatus value is not handled.
    case FileStatus::Ok:
    case FileStatus::NotFound:
    case FileStatus::Unrepresentable:
    case FileStatus::Failed:
        break;
    }
    return QString();
}

QString NotAFileCause(const Strings& strings, FileStatus status)
{
    if (status == FileStatus::Folder)
        return strings.text(953_sid);
    if (status == FileStatus::NotRegularFile)
        return strings.text(954_sid);
    return QString();
}

QString WithWriteFailureCause(const Strings& strings, const QString& message, FileStatus status)
{
    // A whole file is made new, so nothing found can only be its folder.
    const QString cause =
        status == FileStatus::NotFound ? strings.text(960_sid) : WriteFailureCause(strings, status);
    return WithCause(message, cause);
}

QString RecordWriteFailureText(const Strings& strings, int whenKnown, int whenUnknown, FileStatus status)
{
    // NotFound has no cause here, unlike in WithWriteFailureCause, so it leads to whenUnknown.
    const QString cause = WriteFailureCause(strings, status);
    return cause.isEmpty() ? strings.text(whenUnknown) : WithCause(strings.text(whenKnown), cause);
}

} // namespace korvel
