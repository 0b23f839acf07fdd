// The reading rules of the four protocols, applied one character at a time,
// and the check-code test of a complete reply. A reply that ends by its
// protocol's rule but echoes another request (a late reply to an earlier
// exchange) is dropped, and reading goes on for this request's own.
#pragma once

#include "Frame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace korvel {

// Modbus RTU reply bytes: room for the longest function-3 reply.
using RecvBytes = std::array<uint8_t, 256>;

class ReplyReader {
public:
    ReplyReader(const Frame& request, RecvBytes& recvBytes);

    // Applies the reading rule to one character; true when the reply is complete.
    bool feed(char ch);
    const std::string& reply() const { return reply_; }
    // True when the complete reply's check code matches. A reply too short to
    // hold a check code does not match.
    bool checkMatches() const;
    // A standard NAK: it names only the unit, not the request it answers.
    bool isNak() const;
    // Standard protocol: replies of the request's unit passed over because
    // they echo another of its requests.
    int passedFromUnit() const { return passedFromUnit_; }

private:
    bool feedStandard(char ch);
    bool feedMewtocol(char ch);
    bool feedModbusAscii(char ch);
    bool feedModbusRtu(char ch);
    size_t rtuExpectedLength() const;
    // Whether the reply just ended answers the request; if not, starts over.
    bool endsForRequest();
    bool echoesAnother() const;
    bool modbusEchoesAnother(std::optional<uint8_t> address, std::optional<uint8_t> function) const;

    const Frame& request_;
    RecvBytes& recv_;
    std::string reply_;
    bool started_ = false;
    size_t rtuCount_ = 0;
    int passedFromUnit_ = 0;
};

} // namespace korvel
