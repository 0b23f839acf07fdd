// One line of the simulated bus's request log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::sim {

enum class Answer { Ack, Nak, Silent };

struct LogEntry {
    int64_t receivedUs = 0; // when the request's ETX came in, since the bus started
    int64_t sentUs = -1;    // when the last byte of the answer went out; -1 none
    std::string frame;      // the request as received, STX .. ETX
    bool sumOk = false;
    int unit = -1;    // -1: not a unit address
    int channel = -1; // 0 the unit itself; -1: not a sub-address
    char cmd = 0;
    std::string item;
    std::string data;
    Answer answer = Answer::Silent;
    char nakCode = 0;
    std::string reply; // every byte sent for this request, faults included
    std::string note;  // why it was answered so: fault, keys, absent unit...
};

// Control characters shown as <STX>, <ETX>, <ACK>, <NAK>, <xx>.
std::string printable(std::string_view bytes);
// One readable line: time, unit, channel, command, item, data, answer.
std::string describe(const LogEntry& e);

} // namespace korvel::sim
