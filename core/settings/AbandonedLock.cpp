#include "core/settings/AbandonedLock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool emptyFileOfOurs(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_size == 0 && info.st_uid == ::geteuid();
}

// The number a /proc entry stands for, or -1 for an entry that names none.
long numberOf(const char* name)
{
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(name, &end, 10);
    return end != name && *end == '\0' && errno == 0 && number >= 0 ? number : -1;
}

// Whether a descriptor link of /proc may stand for a file named `name`: the
// link reads as the path by which the file was opened, which ends in the
// file's own name. Only those are looked at further, so that the files of
// other processes (a slow network disk among them) are not asked about.
bool mayBe(int folder, const char* link, const QByteArray& name)
{
    char target[PATH_MAX + 1];
    const ssize_t size = ::readlinkat(folder, link, target, sizeof target);
    if (size == ssize_t(sizeof target))
        return true; // too long to tell
    const qsizetype length = name.size();
    return size > length && target[size - length - 1] == '/'
           && std::memcmp(target + size - length, name.constData(), size_t(length)) == 0;
}

// Whether a descriptor in one process's fd folder but `own` stands for the file.
bool openIn(int folder, bool self, int own, const QByteArray& name, const struct stat& file)
{
    DIR* descriptors = ::fdopendir(folder);
    if (!descriptors) {
        ::close(folder);
        return false;
    }
    bool open = false;
    while (const dirent* entry = ::readdir(descriptors)) {
        const long fd = numberOf(entry->d_name);
        if (fd < 0 || (self && fd == own) || !mayBe(folder, entry->d_name, name))
            continue;
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, 0) == 0 && sameFile(info, file)) {
            open = true;
            break;
        }
    }
    ::closedir(descriptors);
    return open;
}

// Whether any process has the file open, this one's descriptor `own` aside;
// taken as open when no process can be looked at.
bool openElsewhere(const QByteArray& name, const struct stat& file, int own)
{
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return true;
    const long self = ::getpid();
    bool seen = false;
    bool open = false;
    while (!open) {
        const dirent* entry = ::readdir(processes);
        if (!entry)
            break;
        const long pid = numberOf(entry->d_name);
        if (pid < 0)
            continue;
        const QByteArray folderName = "/proc/" + QByteArray(entry->d_name) + "/fd";
        const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            continue; // gone, or not this user's to look into
        seen = seen || pid == self;
        open = openIn(folder, pid == self, own, name, file);
    }
    ::closedir(processes);
    // A /proc that does not show this process shows nothing to go by.
    return open || !seen;
}

} // namespace

bool RemoveAbandonedLock(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    struct stat before {};
    if (::lstat(encoded.constData(), &before) != 0 || !emptyFileOfOurs(before) || openElsewhere(name, before, -1))
        return false;
    // Another writer that removes the file, this program's or QLockFile's,
    // takes its flock first; once this one holds it, the file at the name can
    // go only here. A writer that opened it meanwhile, to make it, read it or
    // remove it, is seen and keeps it.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat held {};
    struct stat now {};
    const bool removed = ::fstat(fd, &held) == 0 && sameFile(held, before) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
                         && !openElsewhere(name, held, fd) && ::lstat(encoded.constData(), &now) == 0
                         && sameFile(now, held) && ::fstat(fd, &held) == 0 && emptyFileOfOurs(held)
                         && ::unlink(encoded.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace korvel
