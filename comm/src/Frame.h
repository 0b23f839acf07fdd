// Request frames of the four protocols.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvel {

enum class Protocol { Standard, Mewtocol, ModbusAscii, ModbusRtu };

struct Frame {
    Protocol protocol = Protocol::Standard;
    // The frame; for Modbus RTU the eight request bytes as characters.
    std::string text;
    // Modbus RTU request bytes, CRC included.
    std::array<uint8_t, 8> rtuBytes{};
    // False when a Modbus RTU address does not fit one byte: nothing is sent.
    bool sendable = true;
    // What a reply repeats of the request, so that a reply to another request
    // is never taken for this one: the address the reply must carry, then
    // what else it echoes (standard: sub-address, command type and item;
    // MEWTOCOL-COM: the command; Modbus: the address and function bytes).
    std::string echoAddress;
    std::string echoRest;
    // Standard protocol: the sub-address, the channel the frame goes to.
    std::string channel;
    // Modbus writes: the four bytes after the function that the reply
    // repeats (register and value, or start and count); empty when the
    // request does not hold them.
    std::string echoTail;
    // The length of the data a normal reply carries: the byte count of a
    // Modbus read, the data characters of a MEWTOCOL-COM read (none for a
    // write); -1 when the request does not tell.
    int dataLength = -1;
};

// Picks the protocol from the selection and the command type (exact case)
// and builds the frame. Fields are used as given, without checks.
Frame makeFrame(int selectProtocol, const std::string& addr, const std::string& subAddr,
                const std::string& cmdType, const std::string& item, const std::string& data);

} // namespace korvel
