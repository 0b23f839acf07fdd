// Reading a file that must be a regular one. A name may stand for a FIFO,
// whose open waits for a writer, or for a device, whose open alone acts on
// it (a serial device raises its modem lines): neither is ever waited for.
#pragma once

#include "core/FileStatus.h"

#include <QByteArray>
#include <QString>

namespace korvel {

struct RegularFileRead {
    FileStatus status = FileStatus::Failed; // NotFound when there is no file
    QByteArray bytes;                       // the whole file when ok
    QString error;                          // a description for a log or a message, empty when ok
    bool ok() const { return status == FileStatus::Ok; }
};

// A file that is not a regular one is refused with NotRegularFile: a device
// is only looked at, never opened, and a file put in its place after that
// look is checked again on the opened descriptor, opened without waiting.
RegularFileRead ReadRegularFile(const QString& path);

} // namespace korvel
