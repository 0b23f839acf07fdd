// The simulated units behind one line: their setup, what they answer, and the
// request log. A transport carries the bytes and keeps the clock: SimBus on a
// pseudo-terminal in real time, SimFakeLine on a fake line and clock.
//
// Units are 0..94 (address unit + 32); channel 0 is the unit itself, 1..16 its
// controllers (sub-address channel + 32). An absent unit, or a channel above
// the unit's count, stays silent. See SimResponder.h for the NAK codes and
// SimScenario.h for the text form of all of this.
//
// Every member may be called from any thread at any time; changes take effect
// from the next request on.
#pragma once

#include "SimFault.h"
#include "SimFrame.h"
#include "SimLog.h"
#include "SimResponder.h"
#include "SimScript.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace korvel::sim {

enum class Probe { Read, Write }; // " " of "0000", "P" to "0000" without data

class SimStation {
public:
    SimStation() = default;
    virtual ~SimStation() = default;
    SimStation(const SimStation&) = delete;
    SimStation& operator=(const SimStation&) = delete;

    // Milliseconds on the scripts' clock, which starts at 0 when the
    // transport starts serving.
    virtual int64_t nowMs() const = 0;

    // Units and their images. Out-of-range arguments throw std::out_of_range.
    void addUnit(int unit, int channels);
    void removeUnit(int unit);
    bool unitPresent(int unit) const;
    int channelCount(int unit) const;
    // "FBAC" or "FBB0": the only special-read address the unit takes.
    void setSpecialAddress(int unit, const std::string& address);
    // value: -32768..65535, stored as 16 bits.
    void setItem(int unit, int channel, int item, int value);
    uint16_t item(int unit, int channel, int item) const;
    void setScript(int unit, int channel, int item, ValueScript script);
    void clearScript(int unit, int channel, int item);
    void setProbeAnswer(int unit, int channel, Probe probe, ProbeAnswer answer);
    // The data word of the "a" read; bits 9 and 10 carry the CT rating.
    void setSpecialWord(int unit, int channel, uint16_t word);
    bool accessOpen(int unit, int channel) const;

    // Front keys: held by hand, or in use inside a window of the clock.
    void holdKeys(int unit, int channel, bool inUse);
    void addKeyWindow(int unit, int channel, int64_t fromMs, int64_t toMs);
    void setKeyEndCode(int unit, int channel, char code);

    void addFault(const Fault& fault);
    void clearFaults();
    void setSeed(uint32_t seed);
    // baud 0 switches the wire timing off.
    void setWireTiming(int baud, int turnaroundMs);
    void setAccessCode(const std::string& code);
    void setClearCode(const std::string& code);
    std::string accessCode() const;
    std::string clearCode() const;

    // Request log, oldest first; times on the scripts' clock.
    std::vector<LogEntry> log() const;
    std::size_t logSize() const;
    void clearLog();
    // Keep only the newest `entries` (0: all, the default). For long runs such
    // as the standalone program's, which would otherwise grow without end.
    void setLogLimit(std::size_t entries);
    // True once the log holds `count` entries; false after the timeout.
    bool waitForLog(std::size_t count, std::chrono::milliseconds timeout) const;
    // Called for each new entry, where the transport takes the request (the
    // pseudo-terminal's serving thread), outside the units' lock.
    void onLog(std::function<void(const LogEntry&)> callback);

protected:
    // A piece of an answer, due on the line at `dueUs` on the scripts' clock.
    struct Piece {
        int64_t dueUs;
        std::string bytes;
        std::size_t entry; // serial number of its log entry
    };

    // The line is free from `nowUs` on: the transport starts serving.
    void lineFreeFrom(int64_t nowUs);
    // One request that came in at `nowUs`: logged, answered, and the pieces
    // of its answer in the order they go out. One line: an answer waits until
    // the one before it is out.
    std::vector<Piece> take(const Frame& frame, int64_t nowUs);
    // The last byte of the answer of log entry `entry` went out at `atUs`.
    void sent(std::size_t entry, int64_t atUs);

private:
    void trimLog(); // the caller holds mutex_

    mutable std::mutex mutex_;
    mutable std::condition_variable logged_;
    SimResponder responder_;
    std::deque<LogEntry> log_;
    std::size_t logBase_ = 0; // serial number of log_[0]
    std::size_t logLimit_ = 0;
    int64_t lineFreeUs_ = 0;
    std::function<void(const LogEntry&)> onLog_;
};

} // namespace korvel::sim
