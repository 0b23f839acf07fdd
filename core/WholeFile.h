// Replacing a whole file: the bytes go to a temporary file beside it, which
// takes the old one's place only once every byte is known to be on the disk.
// Anything less leaves the old file as it was.
#pragma once

#include "core/WriteResult.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace korvel {

// With a `check`, before the new file takes the old one's place, the check
// reads it under its temporary name; a status other than Ok from it leaves
// the old file and is the write's result. A link is followed: the file it
// names is replaced. The file keeps the old one's permissions, or takes
// those of any new file. A folder, FIFO or device in the file's place is
// refused (Folder, NotRegularFile) and left as it is.
using WholeFileCheck = std::function<FileStatus(const QString& newFile)>;
WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes, const WholeFileCheck& check = {});

} // namespace korvel
