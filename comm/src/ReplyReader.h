// The reading rules of the four protocols, applied one character at a time,
// and the check-code test of a complete reply. Every reply that ends by its
// protocol's rule is handed on (Modbus RTU: every frame of the request's
// address and function): the caller tells whose reply it is.
#pragma once

#include "Frame.h"

#include <array>
#include <cstdint>
#include <string>

namespace korvel {

// Modbus RTU reply bytes: room for the longest function-3 reply.
using RecvBytes = std::array<uint8_t, 260>;

// Whether a complete standard reply's sum matches.
bool standardCheckMatches(const std::string& reply);

class ReplyReader {
public:
    ReplyReader(const Frame& request, RecvBytes& recvBytes);

    // Applies the reading rule to one character; true when a reply is complete.
    bool feed(char ch);
    const std::string& reply() const { return reply_; }
    // True when the complete reply's check code matches. A reply too short to
    // hold a check code does not match.
    bool checkMatches() const;
    // After a complete reply: reading goes on for the next.
    void restart();

private:
    bool feedStandard(char ch);
    bool feedMewtocol(char ch);
    bool feedModbusAscii(char ch);
    bool feedModbusRtu(char ch);
    // Modbus RTU: the length of the frame that starts at `at` of the bytes
    // received, 0 while it cannot be told yet.
    size_t rtuLengthAt(size_t at) const;
    bool rtuNamesRequest(size_t at) const;
    bool rtuCrcMatches(size_t at, size_t length) const;
    bool takeRtuFrame(size_t at, size_t length);

    const Frame& request_;
    RecvBytes& recv_;
    std::string reply_;
    bool started_ = false;
    // Modbus RTU: the bytes received, where the frame that the first byte
    // started begins, and the length of the frame taken.
    std::string rtu_;
    size_t rtuFirst_ = 0;
    size_t rtuCount_ = 0;
};

} // namespace korvel
