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
};

// The reply frame, the check-error marker, or an empty text on time-out.
// Raises the not-open error on a closed port.
std::string runAttempt(const AttemptContext& ctx, const Frame& frame);

// MEWTOCOL-COM and Modbus, whose replies name no item: after an exchange in
// which `timedOut` attempts timed out, waits one more time-out for their late
// replies and drops them, so that none answers the next request.
void dropLateReplies(const AttemptContext& ctx, const Frame& frame, int timedOut);

} // namespace korvel
