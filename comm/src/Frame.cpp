#include "Frame.h"

#include "CheckCode.h"

#include <optional>

namespace korvel {

namespace {

Protocol chooseProtocol(int selectProtocol, const std::string& c)
{
    if (selectProtocol == 1 && (c == "RD" || c == "WD"))
        return Protocol::Mewtocol;
    if (selectProtocol == 2 && (c == "03" || c == "06" || c == "10"))
        return Protocol::ModbusAscii;
    if (selectProtocol == 3 && (c == "03" || c == "06"))
        return Protocol::ModbusRtu;
    return Protocol::Standard;
}

// Hex number up to the first character that is not a hex digit; saturates
// above 0xFFFF so that an oversized address stays recognisable.
unsigned hexPrefix(const std::string& text)
{
    unsigned v = 0;
    for (char c : text) {
        int d = hexDigit(c);
        if (d < 0)
            break;
        v = v * 16 + static_cast<unsigned>(d);
        if (v > 0xFFFF)
            return 0x10000;
    }
    return v;
}

// The k-th (0-based) pair of hex digits of a text; 0 when missing.
uint8_t hexPair(const std::string& text, size_t k)
{
    return hexPairAt(text, 2 * k).value_or(0);
}

// The bytes of the hex pairs first..first+count-1 of a body; empty when one
// of them has no value.
std::string hexBytes(const std::string& body, size_t first, size_t count)
{
    std::string bytes;
    for (size_t k = first; k < first + count; ++k) {
        const std::optional<uint8_t> b = hexPairAt(body, 2 * k);
        if (!b)
            return {};
        bytes += static_cast<char>(*b);
    }
    return bytes;
}

// A Modbus read reply's byte count: two per register asked.
int readByteCount(const std::string& startAndCount)
{
    if (startAndCount.size() != 4)
        return -1;
    return 2 * (static_cast<uint8_t>(startAndCount[2]) * 256 + static_cast<uint8_t>(startAndCount[3]));
}

// A MEWTOCOL-COM read of the words "SSSSSEEEEE" carries four characters
// for each; a write's reply carries none.
int mewtocolDataLength(const std::string& c, const std::string& i)
{
    if (c == "WD")
        return 0;
    if (i.size() != 10 || i.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int start = std::stoi(i.substr(0, 5));
    const int end = std::stoi(i.substr(5, 5));
    return end < start ? -1 : 4 * (end - start + 1);
}

std::string modbusAsciiBody(const std::string& a, const std::string& c, const std::string& i,
                            const std::string& d)
{
    if (c == "03")
        return a + c + i;
    if (c == "06")
        return a + c + i.substr(0, 4) + d;
    return a + c + i + hex2(static_cast<unsigned>(d.size() / 2)) + d;
}

} // namespace

Frame makeFrame(int selectProtocol, const std::string& a, const std::string& s, const std::string& c,
                const std::string& i, const std::string& d)
{
    Frame f;
    f.protocol = chooseProtocol(selectProtocol, c);
    switch (f.protocol) {
    case Protocol::Standard: {
        const std::string body = a + s + c + i + d;
        f.text = "\x02" + body + calcSum(body) + "\x03";
        f.echoAddress = a;
        f.echoRest = s + c + i;
        f.channel = s;
        break;
    }
    case Protocol::Mewtocol: {
        const std::string body = "%" + a + "#" + c + "D" + i + d;
        f.text = body + calcBcc(body) + "\r";
        f.echoAddress = a;
        f.echoRest = c;
        f.dataLength = mewtocolDataLength(c, i);
        break;
    }
    case Protocol::ModbusAscii: {
        const std::string body = modbusAsciiBody(a, c, i, d);
        f.text = ":" + body + calcLrc(body) + "\r\n";
        // The peer reads the address and function from the frame's first pairs.
        f.echoAddress.assign(1, static_cast<char>(hexPair(body, 0)));
        f.echoRest.assign(1, static_cast<char>(hexPair(body, 1)));
        if (c == "03")
            f.dataLength = readByteCount(hexBytes(body, 2, 4));
        else
            f.echoTail = hexBytes(body, 2, 4);
        break;
    }
    case Protocol::ModbusRtu: {
        const unsigned address = hexPrefix(a);
        f.sendable = address <= 0xFF;
        auto& b = f.rtuBytes;
        b[0] = static_cast<uint8_t>(address);
        b[1] = c == "03" ? 3 : 6;
        b[2] = hexPair(i, 0);
        b[3] = hexPair(i, 1);
        const std::string& tail = c == "03" ? i : d;
        const size_t first = c == "03" ? 2 : 0;
        b[4] = hexPair(tail, first);
        b[5] = hexPair(tail, first + 1);
        const uint16_t crc = crc16(b.data(), 6);
        b[6] = static_cast<uint8_t>(crc & 0xFF);
        b[7] = static_cast<uint8_t>(crc >> 8);
        f.text.assign(b.begin(), b.end());
        f.echoAddress.assign(1, static_cast<char>(b[0]));
        f.echoRest.assign(1, static_cast<char>(b[1]));
        const std::string after(b.begin() + 2, b.begin() + 6);
        if (c == "03")
            f.dataLength = readByteCount(after);
        else
            f.echoTail = after;
        break;
    }
    }
    return f;
}

} // namespace korvel
