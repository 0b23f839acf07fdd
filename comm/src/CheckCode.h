// Check codes of the four protocols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace korvel {

// Standard protocol: two's complement of the byte sum, two hex digits.
std::string calcSum(const std::string& text);
// MEWTOCOL-COM: exclusive OR of all bytes, two hex digits.
std::string calcBcc(const std::string& text);
// Modbus ASCII: LRC over the hex pairs of the body; empty for a body of 2
// characters or fewer.
std::string calcLrc(const std::string& body);
// CRC-16 as used by Modbus RTU (initial FFFF, reflected polynomial A001).
uint16_t crc16(const uint8_t* bytes, size_t count);
// The CRC as two characters, low byte first.
std::string crcText(uint16_t crc);

// Two upper-case hex digits of the low byte.
std::string hex2(unsigned value);
// Value of one hex digit, or -1.
int hexDigit(char c);
// The two characters from `at` read as a hex number up to the first that is
// not a hex digit ("1G" is 1); none when the text ends before `at` or holds
// no hex digit there.
std::optional<uint8_t> hexPairAt(const std::string& text, size_t at);

} // namespace korvel
