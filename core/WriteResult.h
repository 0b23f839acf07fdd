// How a file write ended, with a description for a log or a message.
#pragma once

#include "core/FileStatus.h"

#include <QString>

namespace korvel {

struct WriteResult {
    FileStatus status = FileStatus::Failed;
    QString error; // empty when ok
    bool ok() const { return status == FileStatus::Ok; }
};

} // namespace korvel
