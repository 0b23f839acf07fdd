#include "tests/support/DeathAtLockMaking.h"

#include <QFile>

#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::test {

namespace {

// The C library's flock is called from its own stand-in below, which has no
// object to ask: the one lock watched now is described here.
struct Watch {
    const char* path = nullptr;
    DeathAtLockMaking::When when = DeathAtLockMaking::When::BeforeItsFlock;
};
Watch watched;

// Whether the descriptor stands for the watched lock file.
bool isWatched(int fd)
{
    struct stat file {};
    struct stat lock {};
    return watched.path && ::fstat(fd, &file) == 0 && ::fstatat(AT_FDCWD, watched.path, &lock, 0) == 0
           && file.st_dev == lock.st_dev && file.st_ino == lock.st_ino;
}

} // namespace

DeathAtLockMaking::DeathAtLockMaking(const QString& lockPath, When when) : path_(QFile::encodeName(lockPath))
{
    watched = {path_.constData(), when};
}

DeathAtLockMaking::~DeathAtLockMaking()
{
    watched = {};
}

} // namespace korvel::test

extern "C" {

int flock(int fd, int operation) noexcept
{
    using korvel::test::DeathAtLockMaking;
    static auto* const function = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    const bool watched = korvel::test::isWatched(fd);
    if (watched && korvel::test::watched.when == DeathAtLockMaking::When::BeforeItsFlock)
        ::kill(::getpid(), SIGKILL);
    const int result = function(fd, operation);
    if (watched)
        ::kill(::getpid(), SIGKILL);
    return result;
}

} // extern "C"
