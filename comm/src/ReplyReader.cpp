#include "ReplyReader.h"

#include "CheckCode.h"

#include <algorithm>

namespace korvel {

namespace {
constexpr char ACK = 6;
constexpr char NAK = 21;
constexpr char ETX = 3;
// Modbus RTU: the longest frame, and how much of what was received is kept
// to look for a reply in.
constexpr size_t kRtuLongest = 5 + 255;
constexpr size_t kRtuKept = 2 * kRtuLongest;

int byteOf(const std::string& s, size_t at)
{
    return static_cast<uint8_t>(s[at]);
}

} // namespace

bool standardCheckMatches(const std::string& reply)
{
    const size_t l = reply.size();
    return l >= 4 && calcSum(reply.substr(1, l - 4)) == reply.substr(l - 3, 2);
}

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

void ReplyReader::restart()
{
    reply_.clear();
    started_ = false;
    rtu_.clear();
    rtuFirst_ = 0;
    rtuCount_ = 0;
}

bool ReplyReader::feedStandard(char ch)
{
    if (ch == ACK || ch == NAK) {
        reply_.assign(1, ch);
        started_ = true;
        return false;
    }
    reply_ += ch;
    return ch == ETX && started_;
}

bool ReplyReader::feedMewtocol(char ch)
{
    if (ch == '%') {
        reply_ = "%";
        started_ = true;
        return false;
    }
    reply_ += ch;
    return ch == '\r' && started_;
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
    return started_ && ch == '\n' && afterCr;
}

size_t ReplyReader::rtuLengthAt(size_t at) const
{
    const size_t have = rtu_.size() - at;
    if (have < 2)
        return 0;
    switch (byteOf(rtu_, at + 1)) {
    case 3:
        // 5 bytes besides the data, whose length is the third byte.
        return have < 3 ? 0 : 5 + static_cast<size_t>(byteOf(rtu_, at + 2));
    case 6:
        return 8;
    }
    return 5;
}

// The request's address and function, or its exception (the function's top bit set).
bool ReplyReader::rtuNamesRequest(size_t at) const
{
    const int asked = byteOf(request_.echoRest, 0);
    const int function = byteOf(rtu_, at + 1);
    return byteOf(rtu_, at) == byteOf(request_.echoAddress, 0) && (function == asked || function == (asked | 0x80));
}

bool ReplyReader::rtuCrcMatches(size_t at, size_t length) const
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(rtu_.data() + at);
    const uint16_t crc = crc16(bytes, length - 2);
    return bytes[length - 2] == (crc & 0xFF) && bytes[length - 1] == (crc >> 8);
}

bool ReplyReader::takeRtuFrame(size_t at, size_t length)
{
    std::copy_n(rtu_.begin() + static_cast<std::ptrdiff_t>(at), length, recv_.begin());
    rtuCount_ = length;
    // Rebuilt to look like a Modbus ASCII reply, so that the data words come
    // out the same way; the check code is replaced by two 0xFF characters.
    reply_ = ":";
    for (size_t i = 0; i + 2 < length; ++i)
        reply_ += hex2(recv_[i]);
    reply_ += "\xFF\xFF\r\n";
    return true;
}

// The frame that the first byte starts ends at its length; but noise before
// a reply would hide it, so a frame of the request's address and function
// with a good CRC that ends here is looked for wherever it starts. Whose
// reply it is, this request's or an earlier one's, is for the caller to tell.
bool ReplyReader::feedModbusRtu(char ch)
{
    rtu_ += ch;
    started_ = true;
    if (rtu_.size() > kRtuKept) {
        const size_t dropped = rtu_.size() - kRtuLongest;
        rtu_.erase(0, dropped);
        rtuFirst_ = rtuFirst_ > dropped ? rtuFirst_ - dropped : 0;
    }
    const size_t n = rtu_.size();
    for (size_t at = 0; at + 5 <= n; ++at) {
        if (rtuNamesRequest(at) && rtuLengthAt(at) == n - at && rtuCrcMatches(at, n - at))
            return takeRtuFrame(at, n - at);
    }
    const size_t length = rtuLengthAt(rtuFirst_);
    if (length == 0 || n - rtuFirst_ < length)
        return false;
    // It names this request, so its CRC is wrong: a check failure. Any other
    // is passed over, its bytes kept for a reply that they may hide.
    if (rtuNamesRequest(rtuFirst_))
        return takeRtuFrame(rtuFirst_, length);
    rtuFirst_ += length;
    return false;
}

bool ReplyReader::checkMatches() const
{
    const size_t l = reply_.size();
    switch (request_.protocol) {
    case Protocol::Standard:
        return standardCheckMatches(reply_);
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
