#include "core/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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
FileStatus openStatusOf(const QFileDevice& file, const QString& path)
{
    const QFileInfo old(path);
    const QFileInfo folder(old.absolutePath());
    if (!folder.isDir())
        return FileStatus::NotFound;
    if ((old.exists() && !old.isWritable()) || !folder.isWritable())
        return FileStatus::PermissionDenied;
    return statusOf(file.error());
}

FileStatus writeStatusOf(const QFileDevice& file)
{
    return file.error() == QFileDevice::PermissionsError ? FileStatus::PermissionDenied : FileStatus::NoSpace;
}

FileStatus statusOfErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return FileStatus::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileStatus::NoSpace;
    default:
        return FileStatus::Failed;
    }
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

// Never written in place: a failure would leave half of the old file.
WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes, const WholeFileCheck& check)
{
    const QFileInfo link(path);
    const QFileInfo old(link.isSymLink() && link.exists() ? link.canonicalFilePath() : path);
    // The rename would take the place of a FIFO or device, and fail on a
    // folder: neither is a file this writes.
    if (old.isDir())
        return {FileStatus::Folder, QStringLiteral("%1 is a folder").arg(old.filePath())};
    if (old.exists() && !old.isFile())
        return {FileStatus::NotRegularFile, QStringLiteral("%1 is not a regular file").arg(old.filePath())};
    if (old.exists() && !old.isWritable())
        return {FileStatus::PermissionDenied, QStringLiteral("%1 is read-only").arg(old.filePath())};
    QTemporaryFile file(old.dir().filePath(u'.' + old.fileName() + QStringLiteral(".XXXXXX")));
    if (!file.open())
        return {openStatusOf(file, old.filePath()), file.errorString()};
    // A full disk may take part of the bytes without an error: the size on
    // the disk is checked, after they reached it.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size())
        return {writeStatusOf(file), file.errorString()};
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return {statusOfErrno(errno), qt_error_string(errno)};
    // The temporary file is made for the user alone: the file keeps the old
    // one's rights, or takes those of any new file.
    if (old.exists())
        file.setPermissions(old.permissions());
    else
        ::fchmod(file.handle(), 0666 & ~currentUmask());
    if (check) {
        if (const FileStatus checked = check(file.fileName()); checked != FileStatus::Ok)
            return {checked, QStringLiteral("%1 does not read back as written").arg(file.fileName())};
    }
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(old.filePath()).constData())
        != 0)
        return {statusOfErrno(errno), qt_error_string(errno)};
    file.setAutoRemove(false);
    return {FileStatus::Ok, {}};
}

} // namespace korvel
