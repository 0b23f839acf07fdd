#include "tests/support/DeathAtCopyRead.h"

#include <QFile>

#include <cstdarg>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::test {

namespace {

// The C library's functions are called from its own stand-ins below, which
// have no object to ask: the one file watched now is described here.
struct Watch {
    const QByteArray* bytes = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
};
Watch watched;

template <class Function>
Function* real(const char* name)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

bool holdsTheBytes(int fd, const QByteArray& bytes)
{
    QByteArray read(bytes.size(), '\0');
    return ::pread(fd, read.data(), read.size(), 0) == read.size() && read == bytes;
}

// An open for reading of another file with the watched one's bytes ends the
// process there.
int watchedOpen(int fd, int flags)
{
    struct stat info {};
    if (fd < 0 || !watched.bytes || (flags & O_ACCMODE) != O_RDONLY || ::fstat(fd, &info) != 0)
        return fd;
    const bool itself = info.st_dev == watched.device && info.st_ino == watched.inode;
    if (!itself && S_ISREG(info.st_mode) && info.st_size == watched.bytes->size()
        && holdsTheBytes(fd, *watched.bytes))
        ::kill(::getpid(), SIGKILL);
    return fd;
}

using Open = int(const char*, int, ...);

// The C library's open, then the watch; the mode is there only for a file
// that the open may make.
int openWatched(Open* function, const char* path, int flags, va_list arguments)
{
    const bool makes = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return watchedOpen(makes ? function(path, flags, va_arg(arguments, mode_t)) : function(path, flags), flags);
}

} // namespace

DeathAtCopyRead::DeathAtCopyRead(const QString& path)
{
    QFile file(path);
    struct stat info {};
    if (!file.open(QIODevice::ReadOnly) || ::fstat(file.handle(), &info) != 0)
        return;
    bytes_ = file.readAll();
    watched = {&bytes_, info.st_dev, info.st_ino};
    ready_ = true;
}

DeathAtCopyRead::~DeathAtCopyRead()
{
    if (ready_)
        watched = {};
}

} // namespace korvel::test

extern "C" {

int open(const char* path, int flags, ...)
{
    static auto* const function = korvel::test::real<korvel::test::Open>("open");
    va_list arguments;
    va_start(arguments, flags);
    const int fd = korvel::test::openWatched(function, path, flags, arguments);
    va_end(arguments);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    static auto* const function = korvel::test::real<korvel::test::Open>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const int fd = korvel::test::openWatched(function, path, flags, arguments);
    va_end(arguments);
    return fd;
}

} // extern "C"
