/*
 * Mounts a size-limited tmpfs over a temporary folder and brings it to the full or read-only
 * state. The constructor ends with either a mount or a reason; filling writes one file until no
 * space is left, then trims it. The destructor unmounts before its folder member goes, which then
 * removes the bare folder.
 */
#include "tests/support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace korvel::test {

namespace {

const QString FillingFile = QStringLiteral(".filling");

} // namespace

SmallDisk::SmallDisk(int kilobytes) : options_(QStringLiteral("size=%1k,mode=0777").arg(kilobytes))
{
    if (!dir_.isValid()) {
        why_ = "no temporary folder";
        return;
    }
    mounted_ = ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options_.toLatin1().constData())
               == 0;
    if (!mounted_)
        why_ = std::string("a small disk cannot be mounted here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // Detached, so that a file a test left open does not keep it.
    if (mounted_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill(int leaveKilobytes)
{
    const int fd = ::open(QFile::encodeName(filePath(FillingFile)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    char page[4096];
    std::memset(page, 'x', sizeof page);
    bool full = false;
    off_t size = 0;
    while (!full) {
        const ssize_t n = ::write(fd, page, sizeof page);
        // A short write is not the end: the loop goes on until ENOSPC, and another error makes the
        // result false.
        full = n < 0 && errno == ENOSPC;
        if (n < 0 && !full)
            break;
        size += n > 0 ? n : 0;
    }
    // With 64 KB written and 4 to leave, the file is cut to 61440 bytes.
    const off_t leave = off_t(leaveKilobytes) * 1024;
    const bool left = leave == 0 || (leave <= size && ::ftruncate(fd, size - leave) == 0);
    ::close(fd);
    return full && left;
}

void SmallDisk::freeSpace()
{
    QFile::remove(filePath(FillingFile));
}

bool SmallDisk::makeReadOnly()
{
    // Refused with EBUSY while a file there is open for writing.
    return ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   options_.toLatin1().constData())
           == 0;
}

} // namespace korvel::test
