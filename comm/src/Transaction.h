// One attempt of a request/reply exchange: send the frame, read replies
// until the frame's own comes or the attempt's time is up, and tell with the
// frames still owed (OwedReplies) whose each reply is.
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
    OwedReplies& owed;
    // When the port's input was last seen empty: what is read after came no
    // earlier. Kept from one exchange to the next.
    Millis& quietSince;
    bool lastAttempt; // of the exchange
};

struct Attempt {
    // The reply frame, the check-error marker, or an empty text.
    std::string reply;
    // Whether the frame went out.
    bool sent = false;
};

// Raises the not-open error on a closed port.
Attempt runAttempt(const AttemptContext& ctx, const Frame& frame);

// Discards the input not yet read; the replies in it are read first for what
// they settle of the frames owed.
void discardWaiting(SerialPort& port, Clock& clock, OwedReplies& owed, Millis& quietSince);

} // namespace korvel
