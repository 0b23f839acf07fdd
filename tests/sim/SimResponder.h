// Decides what the simulated units send for one request: the answer, shaped
// by faults and by the wire time, and the log line. No input or output here.
#pragma once

#include "SimFault.h"
#include "SimFrame.h"
#include "SimLog.h"
#include "SimUnits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::sim {

// NAK codes of the simulated units.
inline constexpr char kNakCommand = '1';  // unknown command type
inline constexpr char kNakItem = '2';     // item or data not acceptable
inline constexpr char kNakAccess = '3';   // "a" without the access code before it
inline constexpr char kNakRefused = '4';  // a unit write that the unit refuses (by fault)
inline constexpr char kNakKeys = '5';     // keys in use

// Optional wire timing: every answer goes out when its bytes, and the
// request's, would have crossed a real line (10 bits a character), plus the
// turnaround. baud 0: answers go out at once.
struct WireTiming {
    int baud = 0;
    int turnaroundMs = 0;
    int64_t charsUs(std::size_t chars) const;
};

// A piece of an answer and the wait before it (after the piece before).
struct Chunk {
    int64_t delayUs = 0;
    std::string bytes;
};

struct Plan {
    std::vector<Chunk> chunks; // empty: silence
    LogEntry entry;
    // The first piece's delay counts from the request rather than from when
    // the answer ahead is out (a slow unit that works on requests at once).
    bool fromRequest = false;
};

// When each piece of the answer goes out, in microseconds on the bus's clock:
// its delay after the request or after the answer ahead (`lineFreeUs`), as
// the plan says, and never before the answer ahead.
std::vector<int64_t> piecesDue(const Plan& plan, int64_t requestUs, int64_t lineFreeUs);

class SimResponder {
public:
    SimUnits& units() { return units_; }
    const SimUnits& units() const { return units_; }
    FaultSet& faults() { return faults_; }
    void setWire(const WireTiming& w) { wire_ = w; }
    const WireTiming& wire() const { return wire_; }
    // The fixed data words of "P" to "0000": access code and data-clear code.
    void setAccessCode(std::string code) { accessCode_ = std::move(code); }
    void setClearCode(std::string code) { clearCode_ = std::move(code); }
    const std::string& accessCode() const { return accessCode_; }
    const std::string& clearCode() const { return clearCode_; }

    Plan answer(const Frame& frame, int64_t nowUs);

private:
    enum class Kind { ReadProbe, Read, WriteProbe, Write, Access, Clear, SpecialRead, SpecialEnd, Unknown };
    Kind classify(const Request& req) const;
    static Target targetOf(Kind kind);
    std::string plainAnswer(const Request& req, Kind kind, int unit, ChannelImage& img, int64_t nowMs,
                            std::string& note);
    std::vector<Chunk> shape(const std::string& reply, const Fault* fault);
    uint16_t valueOf(ChannelImage& img, int item, int64_t nowMs);

    SimUnits units_;
    FaultSet faults_;
    WireTiming wire_;
    std::string accessCode_ = "A55A";
    std::string clearCode_ = "1234";
};

} // namespace korvel::sim
