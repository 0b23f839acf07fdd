// The reading rules of the four protocols, applied one character at a time,
// and the check-code test of a complete reply. In MEWTOCOL-COM and Modbus a
// reply that ends by its protocol's rule but does not answer the request (a
// late reply to an earlier exchange) is passed over, and reading goes on for
// this request's own. In the standard protocol every reply is handed on: the
// caller tells from what each unit still owes whose reply it is.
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
    // After a complete reply that was passed over: reading goes on for the next.
    void restart();

private:
    bool feedStandard(char ch);
    bool feedMewtocol(char ch);
    bool feedModbusAscii(char ch);
    bool feedModbusRtu(char ch);
    // Whether the reply just ended answers the request; if not, starts over.
    bool endsForRequest();
    bool answersRequest() const;
    bool modbusAsciiAnswers() const;
    bool mewtocolAnswers() const;
    // Modbus RTU: the length of the frame that starts at `at` of the bytes
    // received, 0 while it cannot be told yet.
    size_t rtuLengthAt(size_t at) const;
    bool rtuNamesRequest(size_t at) const;
    bool rtuAnswers(size_t at) const;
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
