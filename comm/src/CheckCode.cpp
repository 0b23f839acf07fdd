/*
 * Stateless helpers that compute the check codes of frames and read hex digits. The sum, BCC and
 * LRC go through hex2() and come out as printable characters, while the CRC becomes two raw bytes,
 * either of which may be NUL.
 */
#include "CheckCode.h"

namespace korvel {

std::string hex2(unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    value &= 0xFF;
    return {digits[value >> 4], digits[value & 0xF]};
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<uint8_t> hexPairAt(const std::string& text, size_t at)
{
    const int hi = at < text.size() ? hexDigit(text[at]) : -1;
    if (hi < 0)
        return std::nullopt;
    // A missing second digit does not shift the first: "2F" gives 47, but "F" at the end of the
    // text gives 15.
    const int lo = at + 1 < text.size() ? hexDigit(text[at + 1]) : -1;
    return static_cast<uint8_t>(lo < 0 ? hi : hi * 16 + lo);
}

std::string calcSum(const std::string& text)
{
    unsigned s = 0;
    // Taking the bytes as unsigned keeps those above 0x7F from being added as negative numbers.
    for (unsigned char c : text)
        s = (s + c) & 0xFF;
    // "AB" sums to 131, and 256 - 131 is 125, so the result is "7D". The mask turns 256 into 0 for
    // a zero sum.
    return hex2((256 - s) & 0xFF);
}

std::string calcBcc(const std::string& text)
{
    unsigned x = 0;
    for (unsigned char c : text)
        x ^= c;
    return hex2(x);
}

std::string calcLrc(const std::string& body)
{
    if (body.size() <= 2)
        return {};
    unsigned s = 0;
    for (size_t i = 0; i < body.size(); i += 2) {
        // A character that is not a hex digit, and a missing last digit, count as 0.
        int hi = hexDigit(body[i]);
        int lo = i + 1 < body.size() ? hexDigit(body[i + 1]) : 0;
        s += (hi < 0 ? 0 : hi) * 16 + (lo < 0 ? 0 : lo);
    }
    // The body "0103" adds 1 and 3, and 256 - 4 gives "FC".
    return hex2((256 - (s & 0xFF)) & 0xFF);
}

uint16_t crc16(const uint8_t* bytes, size_t count)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

std::string crcText(uint16_t crc)
{
    // A CRC of 0x1234 is sent as the bytes 34 12.
    return {static_cast<char>(crc & 0xFF), static_cast<char>(crc >> 8)};
}

} // namespace korvel
