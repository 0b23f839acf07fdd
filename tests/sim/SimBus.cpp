/*
 * Serves the simulated units on the master side of a pseudo-terminal from one thread. serve()
 * feeds incoming bytes to a frame reader, hands each complete frame to take() and queues the timed
 * pieces of the answer, which flush() writes once they are due. The reader and the queue belong to
 * that thread, so both start empty after each start(). stop() ends the thread through an eventfd.
 */
#include "SimBus.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace korvel::sim {

namespace {
constexpr long kIdleCheckMs = 500;
} // namespace

SimBus::SimBus()
{
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

SimBus::~SimBus()
{
    // The thread polls wake_ and has to be joined before the descriptor is closed.
    stop();
    ::close(wake_);
}

void SimBus::start()
{
    if (thread_.joinable())
        return;
    uint64_t drained = 0;
    // serve() returns without reading the eventfd, so the last stop() left it readable. Unless
    // emptied, it would end the new thread at once.
    while (::read(wake_, &drained, sizeof drained) > 0) {
    }
    // The clock is reset before the thread exists, so its first frame is already timed from 0.
    start_ = Clock::now();
    lineFreeFrom(0);
    thread_ = std::thread([this] { serve(); });
}

void SimBus::stop()
{
    if (!thread_.joinable())
        return;
    const uint64_t one = 1;
    while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
}

bool SimBus::running() const
{
    return thread_.joinable();
}

int64_t SimBus::usNow() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_.load()).count();
}

int64_t SimBus::nowMs() const
{
    return usNow() / 1000;
}

void SimBus::serve()
{
    FrameReader reader;
    std::deque<Piece> out;
    bool blocked = false;
    for (;;) {
        // Idle, the bus wakes now and then to free a device left exclusive.
        timespec wait{kIdleCheckMs / 1000, (kIdleCheckMs % 1000) * 1000000L};
        // With output waiting on a full line there is no time limit: only POLLOUT, input or the
        // wake-up can help then.
        timespec* timeout = out.empty() ? &wait : nullptr;
        if (!out.empty() && !blocked) {
            // An overdue piece gives 0 and no wait. 1500000 µs become 1 s and 500000000 ns.
            const int64_t leftUs = std::max<int64_t>(out.front().dueUs - usNow(), 0);
            wait.tv_sec = static_cast<time_t>(leftUs / 1000000);
            wait.tv_nsec = static_cast<long>(leftUs % 1000000 * 1000);
            timeout = &wait;
        }
        pollfd fds[2] = {{pty_.master(), static_cast<short>(POLLIN | (blocked ? POLLOUT : 0)), 0},
                         {wake_, POLLIN, 0}};
        const int ready = ppoll(fds, 2, timeout, nullptr);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready == 0 && out.empty()) {
            pty_.releaseStaleExclusive();
            continue;
        }
        if (fds[1].revents & POLLIN)
            return;
        if (fds[0].revents & POLLIN) {
            char buf[256];
            const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i) {
                if (auto frame = reader.push(buf[i])) {
                    for (Piece& p : take(*frame, usNow()))
                        out.push_back(std::move(p));
                }
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Not expected while the slave is held open; never spin on it.
            poll(&fds[1], 1, 10);
        }
        if (fds[0].revents & POLLOUT)
            blocked = false;
        flush(out, blocked);
    }
}

void SimBus::flush(std::deque<Piece>& out, bool& blocked)
{
    while (!out.empty() && !blocked) {
        Piece& p = out.front();
        const int64_t now = usNow();
        if (p.dueUs > now)
            return;
        // Called before the write, so it is done by the time the client can read the bytes.
        sent(p.entry, now);
        const ssize_t n = ::write(pty_.master(), p.bytes.data(), p.bytes.size());
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // EINTR tries again at once. EAGAIN ends the loop and keeps the piece in front
                // until POLLOUT.
                blocked = errno == EAGAIN;
                continue;
            }
            out.pop_front(); // the line is gone; drop what it cannot take
            continue;
        }
        // After a partial write the remainder stays first in the queue, so the order of bytes
        // holds.
        p.bytes.erase(0, static_cast<std::size_t>(n));
        if (p.bytes.empty())
            out.pop_front();
        else
            blocked = true;
    }
}

} // namespace korvel::sim
