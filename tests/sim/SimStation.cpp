/*
 * Guards the units, faults, codes and request log with one mutex, so that setup calls and a
 * serving transport can run on different threads. A transport first sets when the line is free,
 * then passes each request to take(), sends the returned pieces at their due times and reports the
 * end through sent(). Pieces refer to their log entry by a serial number that stays valid while
 * the log is trimmed or cleared. Setup calls change the responder's state under the same mutex.
 */
#include "SimStation.h"

#include <stdexcept>
#include <string>

namespace korvel::sim {

void SimStation::lineFreeFrom(int64_t nowUs)
{
    std::lock_guard lock(mutex_);
    lineFreeUs_ = nowUs;
}

// Planning, timing and logging happen under one lock, so requests are queued on the line in the
// order they are logged. The callback runs on copies after the lock is released; it may therefore
// call members of this class, which would otherwise deadlock on the mutex.
std::vector<SimStation::Piece> SimStation::take(const Frame& frame, int64_t nowUs)
{
    std::vector<Piece> pieces;
    LogEntry copy;
    std::function<void(const LogEntry&)> callback;
    {
        std::lock_guard lock(mutex_);
        Plan plan = responder_.answer(frame, nowUs);
        // Taken before the entry is appended: with logBase_ 10 and 5 entries held, the new one
        // gets serial 15. Trimming moves the base but not the serial.
        const std::size_t serial = logBase_ + log_.size();
        const std::vector<int64_t> due = piecesDue(plan, nowUs, lineFreeUs_);
        for (std::size_t k = 0; k < due.size(); ++k) {
            // Ends up at the due time of the last piece, from which the next answer is timed. An
            // answer without pieces leaves it unchanged.
            lineFreeUs_ = due[k];
            pieces.push_back({due[k], std::move(plan.chunks[k].bytes), serial});
        }
        log_.push_back(plan.entry);
        trimLog();
        copy = plan.entry;
        callback = onLog_;
    }
    logged_.notify_all();
    if (callback)
        callback(copy);
    return pieces;
}

void SimStation::sent(std::size_t entry, int64_t atUs)
{
    std::lock_guard lock(mutex_);
    // An entry that has been trimmed or cleared meanwhile is ignored. The first test also keeps
    // the unsigned subtraction from wrapping.
    if (entry >= logBase_ && entry - logBase_ < log_.size())
        log_[entry - logBase_].sentUs = atUs;
}

// ---- configuration -------------------------------------------------------

void SimStation::addUnit(int unit, int channels)
{
    if (channels < 0 || channels > kChannels)
        throw std::out_of_range("channel count " + std::to_string(channels) + " outside 0..16");
    std::lock_guard lock(mutex_);
    // Declaring a unit again changes only its presence and channel count; its items, scripts and
    // keys stay.
    UnitImage& u = responder_.units().unit(unit);
    u.present = true;
    u.channels = channels;
}

void SimStation::removeUnit(int unit)
{
    std::lock_guard lock(mutex_);
    // The image is kept, so a later addUnit() brings the unit back with its old values.
    responder_.units().unit(unit).present = false;
}

bool SimStation::unitPresent(int unit) const
{
    std::lock_guard lock(mutex_);
    return responder_.units().unit(unit).present;
}

int SimStation::channelCount(int unit) const
{
    std::lock_guard lock(mutex_);
    return responder_.units().unit(unit).channels;
}

void SimStation::setSpecialAddress(int unit, const std::string& address)
{
    if (!address.empty() && address != "FBAC" && address != "FBB0")
        throw std::invalid_argument("special address must be FBAC or FBB0");
    std::lock_guard lock(mutex_);
    responder_.units().unit(unit).specialAddress = address;
}

void SimStation::setItem(int unit, int channel, int item, int value)
{
    // Signed and unsigned readings share the 16 bits: -1 and 65535 are both stored as 0xFFFF.
    if (value < -32768 || value > 65535)
        throw std::out_of_range("value " + std::to_string(value) + " is not 16 bits");
    // channel() checks only unit and channel, so the item must be checked before it indexes the
    // array.
    SimUnits::checkItem(item);
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).items[static_cast<std::size_t>(item)] =
        static_cast<uint16_t>(value);
}

uint16_t SimStation::item(int unit, int channel, int item) const
{
    SimUnits::checkItem(item);
    std::lock_guard lock(mutex_);
    // The stored image value, even where a script is set for the item.
    return responder_.units().channel(unit, channel).items[static_cast<std::size_t>(item)];
}

void SimStation::setScript(int unit, int channel, int item, ValueScript script)
{
    SimUnits::checkItem(item);
    std::lock_guard lock(mutex_);
    // A script already set for the item is replaced, along with its count of reads.
    responder_.units().channel(unit, channel).scripts.insert_or_assign(item, std::move(script));
}

void SimStation::clearScript(int unit, int channel, int item)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).scripts.erase(item);
}

void SimStation::setProbeAnswer(int unit, int channel, Probe probe, ProbeAnswer answer)
{
    std::lock_guard lock(mutex_);
    ChannelImage& c = responder_.units().channel(unit, channel);
    (probe == Probe::Read ? c.readProbe : c.writeProbe) = answer;
}

void SimStation::setSpecialWord(int unit, int channel, uint16_t word)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).specialWord = word;
}

bool SimStation::accessOpen(int unit, int channel) const
{
    std::lock_guard lock(mutex_);
    return responder_.units().channel(unit, channel).accessOpen;
}

void SimStation::holdKeys(int unit, int channel, bool inUse)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).keys.hold(inUse);
}

void SimStation::addKeyWindow(int unit, int channel, int64_t fromMs, int64_t toMs)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).keys.addWindow(fromMs, toMs);
}

void SimStation::setKeyEndCode(int unit, int channel, char code)
{
    std::lock_guard lock(mutex_);
    responder_.units().channel(unit, channel).keys.setEndCode(code);
}

void SimStation::addFault(const Fault& fault)
{
    std::lock_guard lock(mutex_);
    responder_.faults().add(fault);
}

void SimStation::clearFaults()
{
    std::lock_guard lock(mutex_);
    responder_.faults().clear();
}

void SimStation::setSeed(uint32_t seed)
{
    std::lock_guard lock(mutex_);
    responder_.faults().seed(seed);
}

void SimStation::setWireTiming(int baud, int turnaroundMs)
{
    if (baud < 0 || turnaroundMs < 0)
        throw std::out_of_range("baud rate and turnaround must not be negative");
    std::lock_guard lock(mutex_);
    responder_.setWire({baud, turnaroundMs});
}

void SimStation::setAccessCode(const std::string& code)
{
    std::lock_guard lock(mutex_);
    responder_.setAccessCode(code);
}

void SimStation::setClearCode(const std::string& code)
{
    std::lock_guard lock(mutex_);
    responder_.setClearCode(code);
}

std::string SimStation::accessCode() const
{
    std::lock_guard lock(mutex_);
    return responder_.accessCode();
}

std::string SimStation::clearCode() const
{
    std::lock_guard lock(mutex_);
    return responder_.clearCode();
}

// ---- log -------------------------------------------------------------------

std::vector<LogEntry> SimStation::log() const
{
    std::lock_guard lock(mutex_);
    // A copy, so the caller can walk it while new requests are logged.
    return {log_.begin(), log_.end()};
}

std::size_t SimStation::logSize() const
{
    std::lock_guard lock(mutex_);
    return log_.size();
}

void SimStation::clearLog()
{
    std::lock_guard lock(mutex_);
    // Serials move on past the cleared entries, so a late sent() cannot stamp a newer entry: base
    // 10 with 5 entries becomes 15.
    logBase_ += log_.size();
    log_.clear();
}

void SimStation::trimLog()
{
    // The base rises with each entry dropped from the front, which keeps it the serial of log_[0].
    // A limit of 0 drops nothing.
    while (logLimit_ > 0 && log_.size() > logLimit_) {
        log_.pop_front();
        ++logBase_;
    }
}

void SimStation::setLogLimit(std::size_t entries)
{
    std::lock_guard lock(mutex_);
    logLimit_ = entries;
    trimLog();
}

bool SimStation::waitForLog(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Counts the entries held now, not all ever logged: clearLog() starts the count over, and
    // under a nonzero log limit smaller than `count` the wait can only time out.
    return logged_.wait_for(lock, timeout, [&] { return log_.size() >= count; });
}

void SimStation::onLog(std::function<void(const LogEntry&)> callback)
{
    std::lock_guard lock(mutex_);
    // take() copies the callback under the lock, so the old one may still be called once for a
    // request already taken.
    onLog_ = std::move(callback);
}

} // namespace korvel::sim
