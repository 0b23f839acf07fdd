// What a complete reply repeats of its request, read against a frame sent:
// the device it comes from, and whether it can be that frame's reply. The
// layouts of the four protocols' replies are read here and nowhere else.
//
// - Standard: ACK or NAK, the unit's address; an ACK then echoes the
//   sub-address, command type and item. A NAK names its unit only.
// - MEWTOCOL-COM: "%", the address, "$" and the command with its data, or
//   "!" and an error code. A read's reply carries as many data characters as
//   the read asked; a write's none.
// - Modbus (ASCII, and RTU rebuilt as ASCII): ":", the address and the
//   function; a read's byte count, or a write's register and value (start
//   and count); an exception sets the function's top bit.
//
// A reply too short to hold what it would repeat cannot be told apart: it
// may be any frame's of the device it may come from.
#pragma once

#include "Frame.h"

#include <optional>
#include <string>

namespace korvel {

struct WhoseReply {
    // It comes from the frame's device, or is too short to tell.
    bool fromDevice = false;
    // It names its device: long enough to tell, and that device.
    bool namesDevice = false;
    // It names no request of its device: a NAK, an error or exception
    // reply, or one too short to tell.
    bool namesNoRequest = false;
    // It may be the frame's reply: from the frame's device, naming no
    // request or this one.
    bool mayAnswer = false;
    // The channel of the device that it shows to be answering, when it
    // names one: a standard ACK's sub-address; the device itself ("") for
    // any reply of the other protocols that names its device.
    std::optional<std::string> channel;
};

WhoseReply whoseReply(const Frame& frame, const std::string& reply);

} // namespace korvel
