// One attempt of a request/reply exchange: send the frame, read the reply
// until its end rule or the attempt's deadline, test its check code.
#pragma once

#include "Clock.h"
#include "Frame.h"
#include "OwedReplies.h"
#include "ReplyReader.h"
#include "SerialPort.h"

#include <functional>
#include <string>

namespace korvel {

// The reply of an attempt whose check code did not match.
inline const std::string kCheckErrorMarker(1, '\x1b');

struct AttemptContext {
    SerialPort& port;
    Clock& clock;
    int32_t timeoutMs;
    bool eventsCheck;                   // true: never yield while waiting
    const std::function<void()>& yield; // may be empty
    int16_t rtuSpeedMs;                 // Modbus RTU silent interval
    std::string& outputBuffer;          // receives the frame sent
    RecvBytes& recvBytes;
    const std::string& lastItem; // MEWTOCOL-COM: drains after one item
    OwedReplies& owed;           // standard protocol; kept up to date by the attempt
    bool lastAttempt;            // of the exchange
};

struct Attempt {
    // The reply frame, the check-error marker, or an empty text on time-out.
    std::string reply;
    // Whether the frame went out.
    bool sent = false;
    // MEWTOCOL-COM and Modbus: the good replies to the request that came,
    // those read away after the reply included.
    int came = 0;
    // When a reply to the frame is no longer waited for: one time-out after
    // the attempt's own.
    Millis closes = 0;
};

// Raises the not-open error on a closed port.
Attempt runAttempt(const AttemptContext& ctx, const Frame& frame);

// MEWTOCOL-COM and Modbus, whose replies cannot say which attempt they
// answer: after an exchange whose attempts still owe `owed` replies, reads
// and drops them until they have come or `until`, the last window's close.
void dropLateReplies(const AttemptContext& ctx, const Frame& frame, int owed, Millis until);

// Discards the input not yet read. Standard replies in it count first for
// what their units owe.
void discardWaiting(SerialPort& port, OwedReplies& owed);

} // namespace korvel
