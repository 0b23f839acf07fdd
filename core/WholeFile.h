// Replacing a whole file: the bytes go to a temporary file beside it, which
// takes the old one's place only once every byte is known to be on the disk.
// Anything less leaves the old file as it was.
#pragma once

#include "core/WriteResult.h"

#include <QByteArray>
#include <QString>

namespace korvel {

WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace korvel
