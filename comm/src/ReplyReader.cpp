#include "ReplyReader.h"

#include "CheckCode.h"

#include <algorithm>

namespace korvel {

namespace {
constexpr char ACK = 6;
constexpr char NAK = 21;
constexpr char ETX = 3;
} // namespace

ReplyReader::ReplyReader(Protocol protocol, const std::string& lastCmdType, const std::string& lastItem,
                         RecvBytes& recvBytes)
    : protocol_(protocol), lastCmdType_(lastCmdType), lastItem_(lastItem), recv_(recvBytes)
{
}

bool ReplyReader::feed(char ch)
{
    switch (protocol_) {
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
    if (ch != ETX || !started_)
        return false;
    if (lastCmdType_ != " " && lastCmdType_ != "\"")
        return true;
    // A read is answered by the reply that echoes its item; another unit's
    // late reply is dropped and the wait goes on.
    const std::string echo = reply_.size() > 4 ? reply_.substr(4, 4) : std::string();
    if (reply_[0] == NAK || echo == lastItem_)
        return true;
    reply_.clear();
    started_ = false;
    return false;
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
    // Rebuilt to look like a Modbus ASCII reply, so that the data words come
    // out the same way; the check code is replaced by two 0xFF characters.
    reply_ = ":";
    for (size_t i = 0; i + 2 < length; ++i)
        reply_ += hex2(recv_[i]);
    reply_ += "\xFF\xFF\r\n";
    return true;
}

bool ReplyReader::checkMatches() const
{
    const size_t l = reply_.size();
    switch (protocol_) {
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
