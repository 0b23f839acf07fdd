// Wire format of the units' standard protocol, as the simulated units see it.
//
// Written apart from the library's framing on purpose: each checks the other.
// Request:  STX, address, sub-address, command, item (4), data (0 or 4), sum (2), ETX.
// Reply:    ACK or NAK, address, sub-address, command, item, data, sum, ETX.
// NAK:      NAK, address, error character, sum over both, ETX.
// The sum is the two's complement of the byte sum of everything between the
// lead character and the sum, as two upper-case hexadecimal digits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::sim {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;

// Two upper-case hexadecimal digits: (256 - byte sum) mod 256.
std::string frameSum(std::string_view body);

// A frame from STX to ETX as it came off the line.
struct Frame {
    std::string raw;  // STX .. ETX inclusive
    std::string body; // address .. data (empty when the frame is too short)
    bool sumOk = false;
};

// Collects frames from a byte stream. Bytes outside STX..ETX are ignored; an
// STX drops a partial frame; a frame that grows past any request's size is
// dropped, so noise on the line cannot pile up.
class FrameReader {
public:
    std::optional<Frame> push(char c);

private:
    static constexpr std::size_t kMaxFrame = 64;
    std::string partial_;
    bool started_ = false;
};

// Fields of a request body. The command is one character.
struct Request {
    char addr = ' ';
    char sub = ' ';
    char cmd = ' ';
    std::string item;
    std::string data;
};

// nullopt when the body is shorter than address, sub-address, command and item.
std::optional<Request> decodeRequest(std::string_view body);

// lead + body + sum + ETX.
std::string replyFrame(char lead, std::string_view body);
// ACK reply echoing the request's address, sub-address, command and item.
std::string ackReply(const Request& req, std::string_view data);
// NAK reply: NAK, address, code, sum over address and code, ETX.
std::string nakReply(char addr, char code);

// Four upper-case hexadecimal digits of a 16-bit word.
std::string hex4(unsigned value);
// Value of exactly four hexadecimal digits (either case); nullopt otherwise.
std::optional<unsigned> parseHex4(std::string_view text);

} // namespace korvel::sim
