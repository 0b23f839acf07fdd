/*
 * Opens a pseudo-terminal pair and holds both ends until destruction. The master must be granted
 * and unlocked before the slave is opened by name; the slave then serves to set the line raw and,
 * later, to check the exclusive flag.
 */
#include "SimPty.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace korvel::sim {

namespace {
[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}
} // namespace

SimPty::SimPty()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0)
        fail("posix_openpt");
    char name[PATH_MAX];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
        // The destructor does not run when the constructor throws, so the master is closed here.
        // close may change errno, which fail reads.
        const int err = errno;
        ::close(master_);
        errno = err;
        fail("pseudo-terminal slave");
    }
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        const int err = errno;
        ::close(master_);
        errno = err;
        fail(name);
    }
    termios tio{};
    if (tcgetattr(slave_, &tio) == 0) {
        // Raw mode stops echo and signal characters, so 0x03 passes as data.
        cfmakeraw(&tio);
        tcsetattr(slave_, TCSANOW, &tio);
    }
}

SimPty::~SimPty()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

void SimPty::releaseStaleExclusive()
{
    int exclusive = 0;
    if (::ioctl(slave_, TIOCGEXCL, &exclusive) != 0 || !exclusive)
        return;
    // A living owner holds the lock for as long as the flag is its own.
    if (::flock(slave_, LOCK_EX | LOCK_NB) != 0)
        return;
    ::ioctl(slave_, TIOCNXCL);
    ::flock(slave_, LOCK_UN);
}

} // namespace korvel::sim
