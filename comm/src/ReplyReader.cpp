#include "ReplyReader.h"

#include "CheckCode.h"

#include <algorithm>

namespace korvel {

namespace {
constexpr char ACK = 6;
constexpr char NAK = 21;
constexpr char ETX = 3;

} // namespace

ReplyReader::ReplyReader(const Frame& request, RecvBytes& recvBytes) : request_(request), recv_(recvBytes) {}

bool ReplyReader::feed(char ch)
{
    switch (request_.protocol) {
    case Protocol::Standard:
        return feedStandard(ch);
    case Protocol::Mewtocol:
        return feedMewtocol(ch);
    case Protocol::ModbusAscii:
        return feedModbusAscii(ch);
    case Protocol::ModbusRtu:
        return feedModbusRtu(ch);
    }
    return false;
}

bool ReplyReader::feedStandard(char ch)
{
    if (ch == ACK || ch == NAK) {
        reply_.assign(1, ch);
        started_ = true;
        return false;
    }
    reply_ += ch;
    return ch == ETX && started_ && endsForRequest();
}

bool ReplyReader::feedMewtocol(char ch)
{
    if (ch == '%') {
        reply_ = "%";
        started_ = true;
        return false;
    }
    reply_ += ch;
    return ch == '\r' && started_ && endsForRequest();
}

bool ReplyReader::feedModbusAscii(char ch)
{
    if (ch == ':') {
        reply_ = ":";
        started_ = true;
        return false;
    }
    const bool afterCr = !reply_.empty() && reply_.back() == '\r';
    reply_ += ch;
    return started_ && ch == '\n' && afterCr && endsForRequest();
}

size_t ReplyReader::rtuExpectedLength() const
{
    if (rtuCount_ < 2)
        return 0;
    switch (recv_[1]) {
    case 3:
        // 5 bytes besides the data, whose length is the third byte.
        if (rtuCount_ < 3)
            return 0;
        return std::min<size_t>(5 + recv_[2], recv_.size());
    case 6:
        return 8;
    }
    return 5;
}

bool ReplyReader::feedModbusRtu(char ch)
{
    recv_[rtuCount_++] = static_cast<uint8_t>(ch);
    started_ = true;
    const size_t length = rtuExpectedLength();
    if (length == 0 || rtuCount_ < length)
        return false;
    if (!endsForRequest())
        return false;
    // Rebuilt to look like a Modbus ASCII reply, so that the data words come
    // out the same way; the check code is replaced by two 0xFF characters.
    reply_ = ":";
    for (size_t i = 0; i + 2 < length; ++i)
        reply_ += hex2(recv_[i]);
    reply_ += "\xFF\xFF\r\n";
    return true;
}

bool ReplyReader::endsForRequest()
{
    if (!echoesAnother())
        return true;
    if (request_.protocol == Protocol::Standard && reply_.compare(1, request_.echoAddress.size(), request_.echoAddress) == 0)
        ++passedFromUnit_;
    reply_.clear();
    started_ = false;
    rtuCount_ = 0;
    return false;
}

bool ReplyReader::modbusEchoesAnother(std::optional<uint8_t> address, std::optional<uint8_t> function) const
{
    if (!address || !function)
        return false;
    const auto byte = [](const std::string& s) { return static_cast<int>(static_cast<uint8_t>(s[0])); };
    // An exception reply sets the function's top bit.
    const int asked = byte(request_.echoRest);
    return *address != byte(request_.echoAddress) || (*function != asked && *function != (asked | 0x80));
}

// A reply too short to hold the echo cannot be told apart: it goes on to the
// check-code test like any other.
bool ReplyReader::echoesAnother() const
{
    const std::string& address = request_.echoAddress;
    const std::string& rest = request_.echoRest;
    const size_t l = reply_.size();
    switch (request_.protocol) {
    case Protocol::Standard: {
        // A NAK holds the address and an error code; an ACK echoes the rest
        // too. Both end in a sum and ETX.
        const size_t echoed = reply_[0] == NAK ? address.size() : address.size() + rest.size();
        return l >= 1 + echoed + 3 && reply_.compare(1, echoed, address + rest, 0, echoed) != 0;
    }
    case Protocol::Mewtocol: {
        // "%", the address, then "$" and the command, or "!" and an error code.
        const size_t mark = 1 + address.size();
        if (l < mark + 1 + 3)
            return false;
        if (reply_.compare(1, address.size(), address) != 0)
            return true;
        return reply_[mark] != '!' && (reply_[mark] != '$' || reply_.compare(mark + 1, rest.size(), rest) != 0);
    }
    case Protocol::ModbusAscii:
        return modbusEchoesAnother(hexPairAt(reply_, 1), hexPairAt(reply_, 3));
    case Protocol::ModbusRtu:
        return rtuCount_ >= 2 && modbusEchoesAnother(recv_[0], recv_[1]);
    }
    return false;
}

bool ReplyReader::isNak() const
{
    return request_.protocol == Protocol::Standard && !reply_.empty() && reply_[0] == NAK;
}

bool ReplyReader::checkMatches() const
{
    const size_t l = reply_.size();
    switch (request_.protocol) {
    case Protocol::Standard:
        return l >= 4 && calcSum(reply_.substr(1, l - 4)) == reply_.substr(l - 3, 2);
    case Protocol::Mewtocol:
        return l >= 3 && calcBcc(reply_.substr(0, l - 3)) == reply_.substr(l - 3, 2);
    case Protocol::ModbusAscii:
        return l >= 5 && calcLrc(reply_.substr(1, l - 5)) == reply_.substr(l - 4, 2);
    case Protocol::ModbusRtu: {
        const size_t n = rtuCount_;
        if (n < 3)
            return false;
        const uint16_t crc = crc16(recv_.data(), n - 2);
        return recv_[n - 2] == (crc & 0xFF) && recv_[n - 1] == (crc >> 8);
    }
    }
    return false;
}

} // namespace korvel
