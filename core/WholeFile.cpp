#include "core/WholeFile.h"

#include <QFileInfo>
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

// Qt does not tell why an open was refused: a missing folder, and an old
// file or a folder that the program may not write (a disk that takes no
// writes among them), are the causes it can see.
FileStatus openStatusOf(const QSaveFile& file, const QString& path)
{
    const QFileInfo old(path);
    const QFileInfo folder(old.absolutePath());
    if (!folder.isDir())
        return FileStatus::NotFound;
    if ((old.exists() && !old.isWritable()) || !folder.isWritable())
        return FileStatus::PermissionDenied;
    return statusOf(file.error());
}

} // namespace

WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Never write into the old file in place: a failure would leave half of it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return {openStatusOf(file, path), file.errorString()};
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
