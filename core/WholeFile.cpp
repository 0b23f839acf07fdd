#include "core/WholeFile.h"

#include <QSaveFile>

namespace korvel {

namespace {

FileStatus statusOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::PermissionsError:
        return FileStatus::PermissionDenied;
    case QFileDevice::ResourceError:
        return FileStatus::NoSpace;
    default:
        return FileStatus::Failed;
    }
}

} // namespace

WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Never write into the old file in place: a failure would leave half of it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return {statusOf(file.error()), file.errorString()};
    // A full disk may take part of the bytes without an error, and commit()
    // can succeed after a failed flush: the size on the disk is checked first.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const FileStatus status = file.error() == QFileDevice::PermissionsError
                                      ? FileStatus::PermissionDenied
                                      : FileStatus::NoSpace;
        const QString error = file.errorString();
        file.cancelWriting();
        return {status, error};
    }
    if (!file.commit())
        return {statusOf(file.error()), file.errorString()};
    return {FileStatus::Ok, {}};
}

} // namespace korvel
