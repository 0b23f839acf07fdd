/*
 * Opens pseudo-terminal pairs and copies bytes both ways between two master descriptors on a
 * background thread. A pair keeps its own descriptor of the device side, on which it makes the
 * line raw if asked. The relay only borrows its two masters, so they must stay open until its
 * destructor has written to the stop pipe and joined the thread.
 */
#include "PtyPair.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace korveltest {

PtyPair::PtyPair(bool raw)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("posix_openpt");
    path_ = ::ptsname(master_);
    holder_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (holder_ < 0)
        throw std::runtime_error("open " + path_);
    if (!raw)
        return;
    // No echo or line editing before the library sets the line up.
    termios t{};
    ::tcgetattr(holder_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(holder_, TCSANOW, &t);
}

PtyPair::~PtyPair()
{
    if (holder_ >= 0)
        ::close(holder_);
    closeMaster();
}

void PtyPair::closeMaster()
{
    if (master_ >= 0)
        ::close(master_);
    // The destructor calls this again after a test has hung up; without the reset it would close a
    // number that may by then belong to another descriptor.
    master_ = -1;
}

PtyRelay::PtyRelay(int masterA, int masterB) : a_(masterA), b_(masterB)
{
    if (::pipe2(stop_, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    thread_ = std::thread([this] { run(); });
}

PtyRelay::~PtyRelay()
{
    (void)!::write(stop_[1], "x", 1);
    thread_.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
}

void PtyRelay::run()
{
    char buf[4096];
    for (;;) {
        pollfd p[3] = {{a_, POLLIN, 0}, {b_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(p, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (p[2].revents)
            return;
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & POLLIN))
                continue;
            const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            if (n <= 0)
                continue;
            const int to = i == 0 ? b_ : a_;
            // A write may take less than it was given: if 60 of 100 bytes go, the next round sends
            // 40 from buf + 60.
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(to, buf + done, static_cast<size_t>(n - done));
                if (w <= 0)
                    break;
                done += w;
            }
        }
        // A side whose device is closed reports a hang-up; wait for it to reopen.
        if ((p[0].revents | p[1].revents) & POLLHUP)
            ::poll(&p[2], 1, 5);
    }
}

} // namespace korveltest
