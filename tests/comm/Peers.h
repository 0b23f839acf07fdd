// One peer of each protocol, as the library asks it and as it answers: the
// exchange tests run the same cases in every protocol.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korveltest {

std::string hex4(unsigned v);

// The value a peer holds at register (or item) r: tells every reply apart.
inline unsigned valueAt(unsigned r)
{
    return 0x1000 + r;
}

// The item field of the k-th read, the register a request asks for, and the
// peer's reply.
struct Peer {
    const char* name;
    int16_t protocol;
    const char* addr;
    const char* sub;
    const char* cmd;
    char terminator;
    size_t fixedLength;
    std::function<std::string(unsigned reg)> item;
    std::function<unsigned(const std::string& request)> regOf;
    std::function<std::string(const std::string& request, unsigned value)> reply;
};

inline void PrintTo(const Peer& p, std::ostream* os)
{
    *os << p.name;
}

// Standard, MEWTOCOL-COM, Modbus ASCII, Modbus RTU.
const std::vector<Peer>& peers();

} // namespace korveltest
