// A reply that comes after its time-out, in each protocol, and a host held up
// while a reply comes: each costs one exchange at most, and every later reply
// answers its own request.
#include "CommFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace korveltest;

namespace {

constexpr int kTimeOutMs = 200;
constexpr int kLateMs = 300; // past the time-out, before the next exchange would end

std::string hex4(unsigned v)
{
    char out[5];
    std::snprintf(out, sizeof out, "%04X", v & 0xFFFF);
    return out;
}

unsigned hexValue(const std::string& text)
{
    return static_cast<unsigned>(std::stoul(text, nullptr, 16));
}

std::string lrc(const std::string& hexBody)
{
    unsigned s = 0;
    for (size_t i = 0; i + 1 < hexBody.size(); i += 2)
        s += hexValue(hexBody.substr(i, 2));
    char out[3];
    std::snprintf(out, sizeof out, "%02X", (0x100 - (s & 0xFF)) & 0xFF);
    return out;
}

uint16_t crc16(const std::string& bytes)
{
    uint16_t crc = 0xFFFF;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// The value a peer holds at register (or item) r: tells every reply apart.
unsigned valueAt(unsigned r)
{
    return 0x1000 + r;
}

// One protocol as the library asks and as a peer answers: the item field of
// the k-th read, the register a request asks for, and the peer's reply.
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

void PrintTo(const Peer& p, std::ostream* os)
{
    *os << p.name;
}

const Peer kPeers[] = {
    {"Standard", 0, " ", "!", " ", '\x03', 0, [](unsigned r) { return hex4(r); },
     [](const std::string& q) { return hexValue(q.substr(4, 4)); },
     [](const std::string& q, unsigned v) { return stdReply(ACK, q.substr(1, 7) + hex4(v)); }},
    {"Mewtocol", 1, "01", "", "RD", '\r', 0,
     [](unsigned r) {
         char out[11];
         std::snprintf(out, sizeof out, "%05u%05u", r, r);
         return std::string(out);
     },
     [](const std::string& q) { return static_cast<unsigned>(std::stoul(q.substr(7, 5))); },
     [](const std::string&, unsigned v) {
         // Words travel low byte first.
         const std::string word = hex4(v);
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
         return static_cast<unsigned>(static_cast<uint8_t>(q[2])) * 256 + static_cast<uint8_t>(q[3]);
     },
     [](const std::string&, unsigned v) {
         std::string bytes{'\x01', '\x03', '\x02', static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
         const uint16_t crc = crc16(bytes);
         return bytes + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
     }},
};

class LateReply : public CommOnPty, public testing::WithParamInterface<Peer> {
protected:
    void SetUp() override
    {
        CommOnPty::SetUp();
        comm->setSelectProtocol(GetParam().protocol);
        comm->setTimeOut(kTimeOutMs);
    }

    // The peer answers every request with the value it asks for; the
    // requests whose index is in `late` are answered kLateMs late.
    void serve(std::vector<size_t> late)
    {
        const Peer peer = GetParam();
        answer(
            [peer, late](size_t index, const std::string& request) {
                const bool isLate = std::find(late.begin(), late.end(), index) != late.end();
                return std::vector<Chunk>{{peer.reply(request, valueAt(peer.regOf(request))), isLate ? kLateMs : 0}};
            },
            GetParam().terminator, GetParam().fixedLength);
    }

    // The data word of the reply to a read of register r, or "" for none.
    std::string readRegister(unsigned r, int16_t tries = 1)
    {
        const Peer& p = GetParam();
        const std::string reply = comm->RWcomm(p.addr, p.sub, p.cmd, p.item(r), "", tries);
        return reply.empty() ? std::string() : comm->GetNData(reply, 1);
    }
};

TEST_P(LateReply, CostsItsOwnExchangeOnly)
{
    serve({1});
    for (unsigned r = 0x80; r < 0x88; ++r) {
        SCOPED_TRACE("register " + hex4(r));
        EXPECT_EQ(readRegister(r), r == 0x81 ? "" : hex4(valueAt(r)));
    }
}

// The first attempt's reply comes while the retry waits: it answers the same
// request, and the retry's own reply never answers the next one.
TEST_P(LateReply, DuringARetryAnswersThatRequestOnly)
{
    serve({0});
    for (unsigned r = 0x80; r < 0x86; ++r) {
        SCOPED_TRACE("register " + hex4(r));
        EXPECT_EQ(readRegister(r, 2), hex4(valueAt(r)));
    }
}

// The host's window is held up past the deadline while the reply comes in
// time: the reply is taken, not left to answer the next request.
TEST_P(LateReply, HeldUpHostStillTakesAReplyThatCameInTime)
{
    serve({});
    int yields = 0;
    comm->setEventsCheck(false);
    comm->setYieldCallback([&] {
        if (++yields == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(kTimeOutMs + 150));
    });
    for (unsigned r = 0x80; r < 0x84; ++r) {
        SCOPED_TRACE("register " + hex4(r));
        EXPECT_EQ(readRegister(r), hex4(valueAt(r)));
    }
    EXPECT_EQ(device->requestCount(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Protocols, LateReply, testing::ValuesIn(kPeers),
                         [](const testing::TestParamInfo<Peer>& info) { return std::string(info.param.name); });

} // namespace
