// One attempt of a request/reply exchange: send the frame, read the reply
// until its end rule or the attempt's deadline, test its check code.
#pragma once

#include "Frame.h"
#include "ReplyReader.h"
#include "SerialPort.h"

#include <functional>
#include <string>

namespace korvel {

// The reply of an attempt whose check code did not match.
inline const std::string kCheckErrorMarker(1, '\x1b');

struct AttemptContext {
    SerialPort& port;
    int32_t timeoutMs;
    bool eventsCheck;                   // true: never yield while waiting
    const std::function<void()>& yield; // may be empty
    int16_t rtuSpeedMs;                 // Modbus RTU silent interval
    std::string& outputBuffer;          // receives the frame sent
    RecvBytes& recvBytes;
    const std::string& lastItem; // MEWTOCOL-COM: drains after one item
    // Standard protocol: the address whose reply may still come after its
    // time-out; kept up to date by the attempt.
    std::string& lateAddress;
};

// The reply frame, the check-error marker, or an empty text on time-out.
// Raises the not-open error on a closed port.
std::string runAttempt(const AttemptContext& ctx, const Frame& frame);

} // namespace korvel
