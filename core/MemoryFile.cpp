#include "core/MemoryFile.h"

#include "core/WriteAll.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

// The inode number as the modification time: the kernel gives each memory
// file a new one, so two files share a time only 2^32 files apart (a time
// that every reader takes, up to the year 2106).
bool timeOfItsOwn(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(info.st_ino & 0xFFFFFFFFu), 0}};
    return ::futimens(fd, times) == 0;
}

} // namespace

MemoryFile::MemoryFile(const QByteArray& bytes) : fd_(::memfd_create("korvel", MFD_CLOEXEC))
{
    if (fd_ < 0 || !WriteAll(fd_, bytes) || !timeOfItsOwn(fd_))
        return;
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    if (::access(QFile::encodeName(name).constData(), R_OK) == 0)
        name_ = name;
}

MemoryFile::~MemoryFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace korvel
