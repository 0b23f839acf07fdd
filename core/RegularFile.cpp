/*
 * Reads a whole regular file into memory and turns each refusal into a status with a text. The
 * type is checked by name before the open and again on the descriptor, since the name may come to
 * stand for something else in between.
 */
#include "core/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

RegularFileRead failure(const QString& path, int error)
{
    RegularFileRead result;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        result.status = FileStatus::NotFound;
        break;
    case EACCES:
    case EPERM:
        result.status = FileStatus::PermissionDenied;
        break;
    default:
        result.status = FileStatus::Failed;
    }
    result.error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return result;
}

RegularFileRead notRegular(const QString& path, mode_t mode)
{
    if (S_ISDIR(mode))
        return {FileStatus::Folder, {}, path + QStringLiteral(": a folder")};
    return {FileStatus::NotRegularFile, {}, path + QStringLiteral(": not a regular file")};
}

} // namespace

RegularFileRead ReadRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // stat follows links, so a link to a regular file passes.
    if (::stat(name.constData(), &info) != 0)
        return failure(path, errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(path, info.st_mode);
    // O_NONBLOCK keeps the open from waiting on a FIFO that took the name; O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failure(path, errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular(path, info.st_mode);
    }
    RegularFileRead result;
    for (;;) {
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, since close may change errno; the bytes read so far are dropped.
            const int error = errno;
            ::close(fd);
            return failure(path, error);
        }
        result.bytes.append(buffer, n);
    }
    ::close(fd);
    result.status = FileStatus::Ok;
    return result;
}

} // namespace korvel
