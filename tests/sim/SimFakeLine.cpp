/*
 * Puts the simulated units behind the library's port operations, on a clock that moves only by
 * calls. Bytes the library writes go through takeWritten() to the units, whose answers queue in
 * coming_ with their due times. deliverDue() moves them to arrived_ once the clock has reached
 * them, and the calls that look at the input run it first. Due times count from start(), while
 * clockUs_ runs on across restarts; originUs_ links the two.
 */
#include "SimFakeLine.h"

// The library's internals: its port operations and clock, which the line
// stands in for. No header of the monitor comes here: it has a Clock of its own.
#include "Clock.h"
#include "PortOps.h"
#include "STDCommClass.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>

namespace korvel::sim {

namespace {
// The port operations and the clock reach the line that lives.
SimFakeLine* live = nullptr;
// Just a number for the library to hold: the operations ignore it and no system call gets it.
constexpr int kFd = 7;

class LineClock final : public korvel::Clock {
public:
    korvel::Millis now() override { return live ? live->clockMs() : 0; }
    void sleepUntil(korvel::Millis deadline) override
    {
        if (live)
            live->sleepUntil(deadline);
    }
};

// Each operation copes with no line being alive, so a library object may outlive its line:
// opening, reading and writing then fail with errno set, and closing does nothing.
const korvel::PortOps& lineOps()
{
    static const korvel::PortOps table{
        [](const char* path) {
            if (!live) {
                errno = ENODEV;
                return -1;
            }
            return live->open(path);
        },
        [](int, const korvel::LineSettings&) { return 0; },
        [](int) {
            if (live)
                live->close();
        },
        [](int) { return true; },
        [](int) { return live ? static_cast<int>(live->waiting()) : 0; },
        [](int) { return 0; },
        [](int, void* buf, size_t count) -> ssize_t {
            if (!live) {
                errno = EIO;
                return -1;
            }
            // At most count bytes come back, so the copy fits the buffer. With nothing there the
            // result is 0.
            const std::string bytes = live->read(count);
            std::memcpy(buf, bytes.data(), bytes.size());
            return static_cast<ssize_t>(bytes.size());
        },
        [](int, const void* buf, size_t count) -> ssize_t {
            if (!live) {
                errno = EIO;
                return -1;
            }
            live->write(std::string_view(static_cast<const char*>(buf), count));
            return static_cast<ssize_t>(count);
        },
        [](int, bool input) {
            if (live && input)
                live->discardInput();
        },
        [](int, short events, int timeoutMs) {
            if (!live)
                return -1;
            // Output is answered first and leaves the clock alone; only a wait for input moves it.
            if (events & POLLOUT)
                return int(POLLOUT); // the line takes every byte at once
            return live->waitInput(timeoutMs) ? int(POLLIN) : 0;
        },
    };
    return table;
}
} // namespace

SimFakeLine::SimFakeLine()
{
    if (live)
        throw std::logic_error("one fake line at a time");
    live = this;
}

SimFakeLine::~SimFakeLine()
{
    live = nullptr;
}

const std::string& SimFakeLine::devicePath()
{
    static const std::string path = "/dev/fake-line";
    return path;
}

STDCommPtr SimFakeLine::newLibrary()
{
    // Static, as the table of operations is, so both stay valid for as long as a library object
    // may use them.
    static LineClock clock;
    return STDCommPtr(new korvel::STDComm(lineOps(), clock));
}

void SimFakeLine::start()
{
    if (running_)
        return;
    running_ = true;
    // The origin is set before the waiting frames are taken, so these count as arriving at script
    // time 0.
    originUs_ = clockUs_;
    lineFreeFrom(0);
    takeWritten();
}

void SimFakeLine::stop()
{
    // Bytes that had already arrived remain readable.
    running_ = false;
    coming_.clear();
}

int64_t SimFakeLine::nowMs() const
{
    return scriptUs() / 1000;
}

void SimFakeLine::sleepUntil(int64_t ms)
{
    clockUs_ = std::max(clockUs_, ms * 1000);
}

void SimFakeLine::advance(int64_t ms)
{
    clockUs_ += std::max<int64_t>(ms, 0) * 1000;
}

int SimFakeLine::open(std::string_view path)
{
    if (path != devicePath()) {
        errno = ENOENT;
        return -1;
    }
    if (open_) {
        errno = EBUSY; // taken for one port alone, as a real device is
        return -1;
    }
    open_ = true;
    return kFd;
}

void SimFakeLine::close()
{
    open_ = false;
}

void SimFakeLine::write(std::string_view bytes)
{
    unread_ += bytes;
    if (running_)
        takeWritten();
}

void SimFakeLine::takeWritten()
{
    for (const char c : unread_) {
        if (auto frame = reader_.push(c)) {
            for (Piece& p : take(*frame, scriptUs()))
                coming_.push_back(std::move(p));
        }
    }
    unread_.clear();
}

void SimFakeLine::deliverDue()
{
    // The queue is in due order, so the first piece not yet due ends the loop.
    while (!coming_.empty() && coming_.front().dueUs <= scriptUs()) {
        Piece& p = coming_.front();
        // Reports the due time, not the current one: after advance(50), a piece due at 20 ms still
        // counts as sent at 20 ms.
        sent(p.entry, p.dueUs);
        arrived_ += p.bytes;
        coming_.pop_front();
    }
}

std::size_t SimFakeLine::waiting()
{
    deliverDue();
    return arrived_.size();
}

std::string SimFakeLine::read(std::size_t max)
{
    deliverDue();
    std::string out = arrived_.substr(0, max);
    arrived_.erase(0, out.size());
    return out;
}

void SimFakeLine::discardInput()
{
    // Pieces already due are delivered first so that they are discarded too. Later ones still
    // arrive.
    deliverDue();
    arrived_.clear();
}

bool SimFakeLine::waitInput(int timeoutMs)
{
    deliverDue();
    if (arrived_.empty()) {
        // With the clock at 1000000 µs, a time-out of 100 ms gives 1100000. A piece due at script
        // time 30000 with the origin at 1000000 arrives at 1030000, so the clock stops there and
        // the piece is delivered. The clock can't go back, as pieces already due were delivered
        // above.
        int64_t until = timeoutMs < 0 ? clockUs_ : clockUs_ + int64_t{timeoutMs} * 1000;
        if (!coming_.empty()) {
            const int64_t next = coming_.front().dueUs + originUs_;
            until = timeoutMs < 0 ? next : std::min(until, next);
        }
        clockUs_ = until;
        deliverDue();
    }
    return !arrived_.empty();
}

} // namespace korvel::sim
