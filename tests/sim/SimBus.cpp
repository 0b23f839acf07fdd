#include "SimBus.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace korvel::sim {

namespace {
constexpr long kIdleCheckMs = 500;
} // namespace

SimBus::SimBus()
    : start_(Clock::now())
    , lineFree_(start_)
{
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

SimBus::~SimBus()
{
    stop();
    ::close(wake_);
}

void SimBus::start()
{
    if (thread_.joinable())
        return;
    uint64_t drained = 0;
    while (::read(wake_, &drained, sizeof drained) > 0) {
    }
    {
        std::lock_guard lock(mutex_);
        start_ = Clock::now();
        lineFree_ = start_;
    }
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

int64_t SimBus::usSince(Clock::time_point t) const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(t - start_).count();
}

int64_t SimBus::nowMs() const
{
    std::lock_guard lock(mutex_);
    return usSince(Clock::now()) / 1000;
}

void SimBus::serve()
{
    FrameReader reader;
    std::deque<Pending> out;
    bool blocked = false;
    for (;;) {
        // Idle, the bus wakes now and then to free a device left exclusive.
        timespec wait{kIdleCheckMs / 1000, (kIdleCheckMs % 1000) * 1000000L};
        timespec* timeout = out.empty() ? &wait : nullptr;
        if (!out.empty() && !blocked) {
            const auto left = std::max(out.front().due - Clock::now(), Clock::duration::zero());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            wait.tv_sec = static_cast<time_t>(ns / 1000000000);
            wait.tv_nsec = static_cast<long>(ns % 1000000000);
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
                if (auto frame = reader.push(buf[i]))
                    handle(*frame, out);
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

void SimBus::handle(const Frame& frame, std::deque<Pending>& out)
{
    const auto now = Clock::now();
    LogEntry copy;
    std::function<void(const LogEntry&)> callback;
    {
        std::lock_guard lock(mutex_);
        Plan plan = responder_.answer(frame, usSince(now));
        const std::size_t serial = logBase_ + log_.size();
        // One line: an answer waits until the one before it is out.
        const std::vector<int64_t> due = piecesDue(plan, usSince(now), usSince(lineFree_));
        for (std::size_t k = 0; k < due.size(); ++k) {
            lineFree_ = start_ + std::chrono::microseconds(due[k]);
            out.push_back({lineFree_, std::move(plan.chunks[k].bytes), serial});
        }
        log_.push_back(plan.entry);
        trimLog();
        copy = plan.entry;
        callback = onLog_;
    }
    logged_.notify_all();
    if (callback)
        callback(copy);
}

void SimBus::flush(std::deque<Pending>& out, bool& blocked)
{
    while (!out.empty() && !blocked) {
        Pending& p = out.front();
        const auto now = Clock::now();
        if (p.due > now)
            return;
        {
            std::lock_guard lock(mutex_);
            if (p.entry >= logBase_ && p.entry - logBase_ < log_.size())
                log_[p.entry - logBase_].sentUs = usSince(now);
        }
        const ssize_t n = ::write(pty_.master(), p.bytes.data(), p.bytes.size());
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                blocked = errno == EAGAIN;
                continue;
            }
            out.pop_front(); // the line is gone; drop what it cannot take
            continue;
        }
        p.bytes.erase(0, static_cast<std::size_t>(n));
        if (p.bytes.empty())
            out.pop_front();
        else
            blocked = true;
    }
}

// ---- configuration -------------------------------------------------------

void SimBus::addUnit(int unit, int channels)
{
    if (channels < 0 || channels > kChannels)
        throw std::out_of_range("channel count " + std::to_string(channels) + " outside 0..16");
    std::lock_guard lock(mutex_);
    UnitImage& u = responder_.units().unit(unit);
    u.present = true;
    u.channels = channels;
}

void SimBus::removeUnit(int unit)
{
    std::lock_guard lock(mutex_);
    responder_.units().unit(unit).present = false;
}

bool SimBus::unitPresent(int unit) const
{
    std::lock_guard lock(mutex_);
    return responder_.units().unit(unit).present;
}

int SimBus::channelCount(int unit) const
{
    std::lock_guard lock(mutex_);
    return responder_.units().unit(unit).channels;
}

void SimBus::setSpecialAddress(int unit, const std::string& address)
{
    if (!address.empty() && address != "FBAC" && address != "FBB0")
        throw std::invalid_argument("special address must be FBAC or FBB0");
    std::lock_guard lock(mutex_);
    responder_.units().unit(unit).specialAddress = address;
}

void SimBus::setItem(int unit, int channel, int item, int value)
{
    if (value < -32768 || value > 65535)
        throw std::out_of_range("value " + std::to_string(value) + " is not 16 bits");
    SimUnits::checkItem(item);
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).items[static_cast<std::size_t>(item)] =
        static_cast<uint16_t>(value);
}

uint16_t SimBus::item(int unit, int channel, int item) const
{
    SimUnits::checkItem(item);
    std::lock_guard lock(mutex_);
    return responder_.units().channel(unit, channel).items[static_cast<std::size_t>(item)];
}

void SimBus::setScript(int unit, int channel, int item, ValueScript script)
{
    SimUnits::checkItem(item);
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).scripts.insert_or_assign(item, std::move(script));
}

void SimBus::clearScript(int unit, int channel, int item)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).scripts.erase(item);
}

void SimBus::setProbeAnswer(int unit, int channel, Probe probe, ProbeAnswer answer)
{
    std::lock_guard lock(mutex_);
    ChannelImage& c = responder_.units().channel(unit, channel);
    (probe == Probe::Read ? c.readProbe : c.writeProbe) = answer;
}

void SimBus::setSpecialWord(int unit, int channel, uint16_t word)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).specialWord = word;
}

bool SimBus::accessOpen(int unit, int channel) const
{
    std::lock_guard lock(mutex_);
    return responder_.units().channel(unit, channel).accessOpen;
}

void SimBus::holdKeys(int unit, int channel, bool inUse)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).keys.hold(inUse);
}

void SimBus::addKeyWindow(int unit, int channel, int64_t fromMs, int64_t toMs)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).keys.addWindow(fromMs, toMs);
}

void SimBus::setKeyEndCode(int unit, int channel, char code)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).keys.setEndCode(code);
}

void SimBus::addFault(const Fault& fault)
{
    std::lock_guard lock(mutex_);
    responder_.faults().add(fault);
}

void SimBus::clearFaults()
{
    std::lock_guard lock(mutex_);
    responder_.faults().clear();
}

void SimBus::setSeed(uint32_t seed)
{
    std::lock_guard lock(mutex_);
    responder_.faults().seed(seed);
}

void SimBus::setWireTiming(int baud, int turnaroundMs)
{
    if (baud < 0 || turnaroundMs < 0)
        throw std::out_of_range("baud rate and turnaround must not be negative");
    std::lock_guard lock(mutex_);
    responder_.setWire({baud, turnaroundMs});
}

void SimBus::setAccessCode(const std::string& code)
{
    std::lock_guard lock(mutex_);
    responder_.setAccessCode(code);
}

void SimBus::setClearCode(const std::string& code)
{
    std::lock_guard lock(mutex_);
    responder_.setClearCode(code);
}

std::string SimBus::accessCode() const
{
    std::lock_guard lock(mutex_);
    return responder_.accessCode();
}

std::string SimBus::clearCode() const
{
    std::lock_guard lock(mutex_);
    return responder_.clearCode();
}

// ---- log -------------------------------------------------------------------

std::vector<LogEntry> SimBus::log() const
{
    std::lock_guard lock(mutex_);
    return {log_.begin(), log_.end()};
}

std::size_t SimBus::logSize() const
{
    std::lock_guard lock(mutex_);
    return log_.size();
}

void SimBus::clearLog()
{
    std::lock_guard lock(mutex_);
    logBase_ += log_.size();
    log_.clear();
}

void SimBus::trimLog()
{
    while (logLimit_ > 0 && log_.size() > logLimit_) {
        log_.pop_front();
        ++logBase_;
    }
}

void SimBus::setLogLimit(std::size_t entries)
{
    std::lock_guard lock(mutex_);
    logLimit_ = entries;
    trimLog();
}

bool SimBus::waitForLog(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return logged_.wait_for(lock, timeout, [&] { return log_.size() >= count; });
}

void SimBus::onLog(std::function<void(const LogEntry&)> callback)
{
    std::lock_guard lock(mutex_);
    onLog_ = std::move(callback);
}

} // namespace korvel::sim
