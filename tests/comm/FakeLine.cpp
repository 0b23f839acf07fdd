#include "FakeLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <poll.h>

namespace korveltest {

namespace {
// The operations are a table of plain functions: they reach the line in use.
FakeLine* line = nullptr;
constexpr int kFd = 7;
} // namespace

FakeLine::FakeLine()
{
    line = this;
}

FakeLine::~FakeLine()
{
    line = nullptr;
}

void FakeLine::sleepUntil(korvel::Millis deadline)
{
    now_ = std::max(now_, deadline);
}

void FakeLine::deliverDue()
{
    while (!coming_.empty() && coming_.front().at <= now_) {
        arrived_ += coming_.front().bytes;
        coming_.pop_front();
    }
}

void FakeLine::written(const std::string& frame)
{
    const WriteHoldUp hold = holdUpInWrite_ ? holdUpInWrite_(frame) : WriteHoldUp{};
    if (hold.lost) {
        now_ += hold.ms;
        return;
    }
    const size_t index = frames_.size();
    frames_.push_back(frame);
    writeTimes_.push_back(now_);
    // The first chunk's delay counts from the write, but it never overtakes
    // the answers still coming.
    korvel::Millis at = now_;
    for (const Chunk& c : responder_ ? responder_(index, frame) : std::vector<Chunk>{}) {
        at += c.delayMs;
        if (!coming_.empty())
            at = std::max(at, coming_.back().at);
        coming_.push_back({at, c.bytes});
    }
    now_ += hold.ms;
}

int FakeLine::wait(short events, int timeoutMs)
{
    // poll() would take a negative time-out for no limit at all: a failure,
    // waited out here as a long wait so that the test ends.
    if (timeoutMs < 0) {
        ADD_FAILURE() << "a wait without limit";
        timeoutMs = 3600 * 1000;
    }
    if (events & POLLOUT)
        return POLLOUT;
    deliverDue();
    if (arrived_.empty()) {
        const korvel::Millis until = now_ + timeoutMs;
        now_ = coming_.empty() ? until : std::min(until, coming_.front().at);
        deliverDue();
    }
    return arrived_.empty() ? 0 : POLLIN;
}

const korvel::PortOps& FakeLine::ops()
{
    static const korvel::PortOps table{
        [](const char*) { return kFd; },
        [](int, const korvel::LineSettings&) { return 0; },
        [](int) {},
        [](int) { return true; },
        [](int) {
            line->deliverDue();
            return static_cast<int>(line->arrived_.size());
        },
        [](int) { return 0; },
        [](int, void* buf, size_t count) {
            line->deliverDue();
            const size_t n = std::min(count, line->arrived_.size());
            std::memcpy(buf, line->arrived_.data(), n);
            line->arrived_.erase(0, n);
            return static_cast<ssize_t>(n);
        },
        [](int, const void* buf, size_t count) {
            line->written(std::string(static_cast<const char*>(buf), count));
            return static_cast<ssize_t>(count);
        },
        [](int, bool input) {
            if (!input)
                return;
            line->deliverDue();
            line->arrived_.clear();
            if (line->holdUpAtDiscard_)
                line->now_ += line->holdUpAtDiscard_();
        },
        [](int, short events, int timeoutMs) { return line->wait(events, timeoutMs); },
    };
    return table;
}

} // namespace korveltest
