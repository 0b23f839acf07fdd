/*
 * Holds one table row for each of four protocols, so that a test can run the same case in all of
 * them. A row gives the fields for a request and three functions that fit together: one writes a
 * register number into the item, one finds it again in the request sent, and one wraps a value in
 * a valid reply. The table is built on the first call and shared after that.
 */
#include "Peers.h"

#include "FakeDevice.h"

#include <cstdio>

namespace korveltest {

namespace {

unsigned hexValue(const std::string& text)
{
    return static_cast<unsigned>(std::stoul(text, nullptr, 16));
}

} // namespace

std::string hex4(unsigned v)
{
    // Four digits and the closing null. The mask keeps larger values within the buffer: 0x12345
    // gives "2345".
    char out[5];
    std::snprintf(out, sizeof out, "%04X", v & 0xFFFF);
    return out;
}

const std::vector<Peer>& peers()
{
    static const std::vector<Peer> all{
        {"Standard", 0, " ", "!", " ", '\x03', 0, [](unsigned r) { return hex4(r); },
         [](const std::string& q) { return hexValue(q.substr(4, 4)); },
         [](const std::string& q, unsigned v) { return stdReply(ACK, q.substr(1, 7) + hex4(v)); }},
        {"Mewtocol", 1, "01", "", "RD", '\r', 0,
         [](unsigned r) {
             char out[11];
             // First and last item are the same, so one word is read: 7 gives "0000700007". These
             // are decimal digits, and the request is parsed back in base 10.
             std::snprintf(out, sizeof out, "%05u%05u", r, r);
             return std::string(out);
         },
         [](const std::string& q) { return static_cast<unsigned>(std::stoul(q.substr(7, 5))); },
         [](const std::string&, unsigned v) {
             // Words travel low byte first.
             const std::string word = hex4(v);
             // A value of 0x1007 is sent as "0710".
             const std::string body = "%01$RD" + word.substr(2, 2) + word.substr(0, 2);
             return body + bcc(body) + "\r";
         }},
        {"ModbusAscii", 2, "01", "", "03", '\n', 0, [](unsigned r) { return hex4(r) + "0001"; },
         [](const std::string& q) { return hexValue(q.substr(5, 4)); },
         [](const std::string&, unsigned v) {
             const std::string body = "010302" + hex4(v);
             return ":" + body + lrc(body) + "\r\n";
         }},
        {"ModbusRtu", 3, "01", "", "03", '\0', 8, [](unsigned r) { return hex4(r) + "0001"; },
         [](const std::string& q) {
             // Going through uint8_t keeps bytes from 0x80 up from turning negative where char is
             // signed.
             return static_cast<unsigned>(static_cast<uint8_t>(q[2])) * 256 + static_cast<uint8_t>(q[3]);
         },
         [](const std::string&, unsigned v) {
             std::string bytes{'\x01', '\x03', '\x02', static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
             const uint16_t crc = crc16(bytes);
             // Modbus RTU sends the low byte of the CRC first.
             return bytes + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
         }},
    };
    return all;
}

} // namespace korveltest
