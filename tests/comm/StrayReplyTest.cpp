// MEWTOCOL-COM and Modbus on a fake line: a read's reply names no register,
// so a reply past its window could pass for the reply to a later read and,
// the device answering in order, shift every read after it by one. A device
// answers every frame 1.5 time-outs after it (inside the frame's window),
// but every attempt of one read 2.3 time-outs after it: past the window.
#include "CommFixture.h"
#include "Peers.h"

using namespace korveltest;

namespace {

constexpr unsigned kFirstRegister = 0x80;
constexpr unsigned kReads = 24;
constexpr unsigned kStrayRegister = kFirstRegister + 4;

struct StrayCase {
    Peer peer;
    int timeOutMs;
    int16_t tries;
};

void PrintTo(const StrayCase& c, std::ostream* os)
{
    *os << c.peer.name << ", " << c.timeOutMs << " ms, " << c.tries << " attempts";
}

class StrayReply : public CommOnFakeLine, public testing::WithParamInterface<StrayCase> {
protected:
    void SetUp() override
    {
        CommOnFakeLine::SetUp();
        comm->setSelectProtocol(GetParam().peer.protocol);
        comm->setTimeOut(GetParam().timeOutMs);
        comm->setModRTUspeed(0);
        const Peer peer = GetParam().peer;
        const int t = GetParam().timeOutMs;
        line.answer([peer, t](size_t, const std::string& request) {
            const unsigned r = peer.regOf(request);
            const int delay = r == kStrayRegister ? t * 23 / 10 : t * 15 / 10;
            return std::vector<Chunk>{{peer.reply(request, valueAt(r)), delay}};
        });
    }

    struct Reads {
        std::vector<unsigned> wrong; // registers whose read took another's value
        unsigned empty = 0;          // reads that got nothing
    };

    Reads readAll()
    {
        const StrayCase& c = GetParam();
        Reads out;
        for (unsigned r = kFirstRegister; r < kFirstRegister + kReads; ++r) {
            const std::string reply = comm->RWcomm(c.peer.addr, c.peer.sub, c.peer.cmd, c.peer.item(r), "", c.tries);
            if (reply.empty())
                ++out.empty;
            else if (comm->GetNData(reply, 1) != hex4(valueAt(r)))
                out.wrong.push_back(r);
        }
        return out;
    }
};

// Every read gets its own value (the read answered late at most nothing):
// the stray reply is paired with the read it answers, by order, and so is
// every reply after it.
TEST_P(StrayReply, ShiftsNoLaterRead)
{
    const Reads reads = readAll();
    EXPECT_EQ(reads.wrong, std::vector<unsigned>{});
    EXPECT_LE(reads.empty, 1u);
}

// The host is held up between the first two attempts of a read, past the
// first attempt's window: the retry's reply, and every one after it, still
// answer their own reads.
TEST_P(StrayReply, HostHeldUpBetweenAttemptsShiftsNoLaterRead)
{
    const Peer peer = GetParam().peer;
    const int t = GetParam().timeOutMs;
    constexpr unsigned kHeldUp = kStrayRegister + 2;
    bool heldUp = false;
    line.holdUpAtDiscard([&] {
        const std::vector<std::string>& frames = line.frames();
        if (heldUp || frames.empty() || peer.regOf(frames.back()) != kHeldUp)
            return 0;
        heldUp = true;
        return 3 * t;
    });
    const Reads reads = readAll();
    EXPECT_EQ(reads.wrong, std::vector<unsigned>{});
    EXPECT_LE(reads.empty, 1u);
    EXPECT_TRUE(heldUp);
}

std::vector<StrayCase> strayCases()
{
    std::vector<StrayCase> out;
    for (const Peer& p : {peers()[1], peers()[2], peers()[3]}) {
        for (const int16_t tries : {2, 3}) {
            out.push_back({p, 100, tries});
            if (p.protocol == 1)
                out.push_back({p, 300, tries});
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Protocols, StrayReply, testing::ValuesIn(strayCases()),
                         [](const testing::TestParamInfo<StrayCase>& info) {
                             return std::string(info.param.peer.name) + "_" +
                                    std::to_string(info.param.timeOutMs) + "ms_" +
                                    std::to_string(info.param.tries) + "tries";
                         });

} // namespace
