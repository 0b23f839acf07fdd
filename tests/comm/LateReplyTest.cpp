// A reply that comes after its time-out, in each protocol, and a host held up
// while a reply comes: each costs one exchange at most, and every later reply
// answers its own request.
#include "CommFixture.h"
#include "Peers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace korveltest;

namespace {

constexpr int kTimeOutMs = 200;
constexpr int kLateMs = 300; // past the time-out, before the next exchange would end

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

INSTANTIATE_TEST_SUITE_P(Protocols, LateReply, testing::ValuesIn(peers()),
                         [](const testing::TestParamInfo<Peer>& info) { return std::string(info.param.name); });

// On a fake line (time-out 300 ms): the first attempt's reply comes 400 ms
// late and answers the retry; the retry's own reply comes after it, and must
// not answer the next request.
class LateReplyOnFakeLine : public CommOnFakeLine, public testing::WithParamInterface<Peer> {
protected:
    void SetUp() override
    {
        CommOnFakeLine::SetUp();
        comm->setSelectProtocol(GetParam().protocol);
        comm->setModRTUspeed(0);
    }

    std::string readRegister(unsigned r, int16_t tries)
    {
        const Peer& p = GetParam();
        const std::string reply = comm->RWcomm(p.addr, p.sub, p.cmd, p.item(r), "", tries);
        return reply.empty() ? std::string() : comm->GetNData(reply, 1);
    }
};

TEST_P(LateReplyOnFakeLine, RetrysOwnReplyAnswersNoLaterRequest)
{
    const Peer peer = GetParam();
    line.answer([peer](size_t index, const std::string& request) {
        const int delay = index == 0 ? 400 : index == 1 ? 250 : 0;
        return std::vector<Chunk>{{peer.reply(request, valueAt(peer.regOf(request))), delay}};
    });
    EXPECT_EQ(readRegister(0x80, 2), hex4(valueAt(0x80)));
    EXPECT_EQ(readRegister(0x81, 1), hex4(valueAt(0x81)));
    EXPECT_EQ(readRegister(0x82, 1), hex4(valueAt(0x82)));
}

INSTANTIATE_TEST_SUITE_P(Protocols, LateReplyOnFakeLine, testing::ValuesIn(peers()),
                         [](const testing::TestParamInfo<Peer>& info) { return std::string(info.param.name); });

// Standard protocol on a fake line (time-out 300 ms, one attempt): a NAK names
// only its unit, so after time-outs at a unit as many NAKs as it still owes
// are passed over.
class LateNak : public CommOnFakeLine {
protected:
    // Replies to the k-th request: NAKs late by the given delays for the
    // first requests, then the request's own ACK at once (behind them).
    void serve(std::vector<int> nakDelays)
    {
        line.answer([nakDelays](size_t index, const std::string& request) {
            if (index < nakDelays.size())
                return std::vector<Chunk>{{stdReply(NAK, " 2"), nakDelays[index]}};
            return std::vector<Chunk>{{stdReply(ACK, request.substr(1, 7) + "00FA")}};
        });
    }

    std::string readItem(unsigned item) { return comm->RWcomm(" ", "!", " ", hex4(item), "", 1); }
    static std::string ownReply(unsigned item) { return stdReply(ACK, " ! " + hex4(item) + "00FA"); }
};

// The NAK of a request that timed out comes 400 ms late, within the next
// read, and its unit's reply to that read follows it.
TEST_F(LateNak, YieldsToTheReplyThatFollowsIt)
{
    serve({400});
    EXPECT_EQ(readItem(0x80), "");
    EXPECT_EQ(readItem(0x81), ownReply(0x81));
}

// Two requests in a row time out, their NAKs come 640 and 850 ms late: the
// first during a read that then times out (its reply is held behind the
// second NAK), the second during the read after it. Neither is taken.
TEST_F(LateNak, TwoInARowArePassedOver)
{
    serve({640, 850});
    EXPECT_EQ(readItem(0x80), "");
    EXPECT_EQ(readItem(0x81), "");
    EXPECT_EQ(readItem(0x82), "");
    EXPECT_EQ(readItem(0x83), ownReply(0x83));
    EXPECT_EQ(readItem(0x84), ownReply(0x84));
}

// A unit silent for two requests, then NAKing each: it owes two replies, so
// the third NAK of a read is its own and ends the wait at once. The next
// NAK, with nothing owed, is taken at once too.
TEST_F(LateNak, OnlyAsManyAsTheUnitOwesArePassedOver)
{
    line.answer([](size_t index, const std::string&) {
        if (index < 2)
            return std::vector<Chunk>{};
        return std::vector<Chunk>{{stdReply(NAK, " 2")}, {stdReply(NAK, " 3")}, {stdReply(NAK, " 4")}};
    });
    EXPECT_EQ(readItem(0x80), "");
    EXPECT_EQ(readItem(0x81), "");
    korvel::Millis start = line.now();
    EXPECT_EQ(readItem(0x82), stdReply(NAK, " 4"));
    EXPECT_LT(line.now() - start, 300);
    start = line.now();
    EXPECT_EQ(readItem(0x83), stdReply(NAK, " 2"));
    EXPECT_LT(line.now() - start, 300);
}

// A unit silent for many requests, then back and NAKing each: a unit working
// off late replies would send them one after another, so after two reads
// that each got one NAK and then nothing, the NAK is taken; and at once after.
TEST_F(LateNak, UnitBackAfterALongSilenceIsHeardAgainSoon)
{
    constexpr size_t kSilent = 10;
    line.answer([](size_t index, const std::string&) {
        return index < kSilent ? std::vector<Chunk>{} : std::vector<Chunk>{{stdReply(NAK, " 2")}};
    });
    for (unsigned item = 0; item < kSilent; ++item)
        EXPECT_EQ(readItem(item), "");
    EXPECT_EQ(readItem(0x80), "");
    EXPECT_EQ(readItem(0x81), stdReply(NAK, " 2"));
    const korvel::Millis start = line.now();
    EXPECT_EQ(readItem(0x82), stdReply(NAK, " 2"));
    EXPECT_LT(line.now() - start, 300);
}

// After a time-out, a NAK and then silence: the unit owed no more than came,
// so the NAK answers this read.
TEST_F(LateNak, FollowedBySilenceAnswersTheRead)
{
    line.answer([](size_t index, const std::string&) {
        return index == 0 ? std::vector<Chunk>{} : std::vector<Chunk>{{stdReply(NAK, " 2")}};
    });
    EXPECT_EQ(readItem(0x80), "");
    EXPECT_EQ(readItem(0x81), stdReply(NAK, " 2"));
    EXPECT_EQ(readItem(0x82), stdReply(NAK, " 2"));
}

} // namespace
