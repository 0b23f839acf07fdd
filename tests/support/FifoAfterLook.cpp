/*
 * Moves a regular file aside, puts a FIFO in its place, and steers later looks by name to the
 * moved file. The constructor fills the shared `swapped` once both steps succeed, the stat
 * functions consult it through looked() on each call, and the destructor empties it.
 */
#include "tests/support/FifoAfterLook.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::test {

namespace {

// The C library's functions are called from its own stand-ins below, which
// have no object to ask: the one path swapped now lives here.
struct Swap {
    const char* path = nullptr;
    const char* aside = nullptr;
};
Swap swapped;

const char* looked(const char* path)
{
    // The match is by spelling: with /t/a watched, /t/a becomes /t/a.looked-at, while /t/./a
    // passes through unchanged.
    return swapped.path && path && std::strcmp(path, swapped.path) == 0 ? swapped.aside : path;
}

template <class Function>
Function* real(const char* name)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

} // namespace

FifoAfterLook::FifoAfterLook(const QString& path)
    : path_(QFile::encodeName(path)), aside_(path_ + ".looked-at")
{
    if (std::rename(path_.constData(), aside_.constData()) != 0)
        return;
    if (::mkfifo(path_.constData(), 0600) != 0) {
        // Without a FIFO the file gets its name back, and ready_ stays false.
        std::rename(aside_.constData(), path_.constData());
        return;
    }
    // These pointers borrow the members' buffers, so they must be cleared before the object goes.
    swapped = {path_.constData(), aside_.constData()};
    ready_ = true;
}

FifoAfterLook::~FifoAfterLook()
{
    if (!ready_)
        return;
    swapped = {};
    // The rename replaces the FIFO in one step.
    std::rename(aside_.constData(), path_.constData());
}

} // namespace korvel::test

extern "C" {

int stat(const char* path, struct stat* buf) noexcept
{
    // RTLD_NEXT finds the definition after this one; a plain call would come back here.
    static auto* const function = korvel::test::real<int(const char*, struct stat*)>("stat");
    return function(korvel::test::looked(path), buf);
}

int stat64(const char* path, struct stat64* buf) noexcept
{
    static auto* const function = korvel::test::real<int(const char*, struct stat64*)>("stat64");
    return function(korvel::test::looked(path), buf);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* buf) noexcept
{
    static auto* const function = korvel::test::real<int(int, const char*, int, unsigned int, struct statx*)>("statx");
    return function(dirfd, korvel::test::looked(path), flags, mask, buf);
}

} // extern "C"
