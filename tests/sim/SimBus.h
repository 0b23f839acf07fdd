// A simulated bus of logging units and their controllers on a pseudo-terminal.
//
// The units speak the standard protocol on the master side; the program under
// test opens devicePath() as it would open a serial adapter. start() serves on
// a thread of its own until stop() or the destructor (both return promptly).
// Every member may be called from any thread at any time; changes take effect
// from the next request on.
//
// Units are 0..94 (address unit + 32); channel 0 is the unit itself, 1..16 its
// controllers (sub-address channel + 32). An absent unit, or a channel above
// the unit's count, stays silent. See SimResponder.h for the NAK codes and
// SimScenario.h for the text form of all of this.
#pragma once

#include "SimFault.h"
#include "SimLog.h"
#include "SimPty.h"
#include "SimResponder.h"
#include "SimScript.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvel::sim {

enum class Probe { Read, Write }; // " " of "0000", "P" to "0000" without data

class SimBus {
public:
    SimBus(); // opens the pseudo-terminal; throws std::system_error
    ~SimBus();
    SimBus(const SimBus&) = delete;
    SimBus& operator=(const SimBus&) = delete;

    const std::string& devicePath() const { return pty_.slavePath(); }

    // Starts serving; the scripts' clock starts at 0 here.
    void start();
    void stop();
    bool running() const;
    // Milliseconds on the scripts' clock.
    int64_t nowMs() const;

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

    // Request log, oldest first.
    std::vector<LogEntry> log() const;
    std::size_t logSize() const;
    void clearLog();
    // Keep only the newest `entries` (0: all, the default). For long runs such
    // as the standalone program's, which would otherwise grow without end.
    void setLogLimit(std::size_t entries);
    // True once the log holds `count` entries; false after the timeout.
    bool waitForLog(std::size_t count, std::chrono::milliseconds timeout) const;
    // Called on the serving thread for each new entry, outside the bus's lock.
    void onLog(std::function<void(const LogEntry&)> callback);

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point due;
        std::string bytes;
        std::size_t entry; // serial number of its log entry
    };

    void serve();
    void handle(const Frame& frame, std::deque<Pending>& out);
    void flush(std::deque<Pending>& out, bool& blocked);
    int64_t usSince(Clock::time_point t) const;
    void trimLog(); // the caller holds mutex_

    SimPty pty_;
    int wake_ = -1; // eventfd that stops the serving thread

    mutable std::mutex mutex_;
    mutable std::condition_variable logged_;
    SimResponder responder_;
    std::deque<LogEntry> log_;
    std::size_t logBase_ = 0; // serial number of log_[0]
    std::size_t logLimit_ = 0;
    Clock::time_point start_;
    Clock::time_point lineFree_;
    std::function<void(const LogEntry&)> onLog_;
    std::thread thread_;
};

} // namespace korvel::sim
