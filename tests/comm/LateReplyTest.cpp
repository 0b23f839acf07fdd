// A reply that comes after its time-out, in each protocol, and a host held up
// while a reply comes: each costs one exchange at most, and every later reply
// answers its own request. On a fake line, so that no load of the machine
// moves a reply across a time-out.
#include "CommFixture.h"
#include "Peers.h"

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace korveltest;

namespace {

constexpr int kTimeOutMs = 200;
constexpr int kLateMs = 300; // past the time-out, before the next exchange would end

class LateReply : public CommOnFakeLine, public testing::WithParamInterface<Peer> {
protected:
    void SetUp() override
    {
        CommOnFakeLine::SetUp();
        comm->setSelectProtocol(GetParam().protocol);
        comm->setTimeOut(kTimeOutMs);
    }

    // The peer answers every request with the value it asks for, `delayMs`
    // after it; the requests whose index is in `late` kLateMs after it.
    void serve(std::vector<size_t> late, int delayMs = 0)
    {
        const Peer peer = GetParam();
        line.answer([peer, late, delayMs](size_t index, const std::string& request) {
            const bool isLate = std::find(late.begin(), late.end(), index) != late.end();
            return std::vector<Chunk>{{peer.reply(request, valueAt(peer.regOf(request))), isLate ? kLateMs : delayMs}};
        });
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

// The host's window holds it up, from the first look at the line until past
// the deadline, while the reply comes in time (50 ms after the frame): the
// reply is taken, not left to answer the next request.
TEST_P(LateReply, HeldUpHostStillTakesAReplyThatCameInTime)
{
    serve({}, 50);
    int yields = 0;
    comm->setEventsCheck(false);
    comm->setYieldCallback([&] {
        if (++yields == 1)
            line.sleepUntil(line.now() + kTimeOutMs + 150);
    });
    for (unsigned r = 0x80; r < 0x84; ++r) {
        SCOPED_TRACE("register " + hex4(r));
        EXPECT_EQ(readRegister(r), hex4(valueAt(r)));
    }
    EXPECT_EQ(line.frames().size(), 4u);
    EXPECT_GE(line.writeTimes()[1] - line.writeTimes()[0], kTimeOutMs + 150) << "the first read was held up";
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

// A device that answers every request between one and two time-outs after
// it, with 3 attempts: the first attempt times out, the retry takes its late
// reply, and the retry's own reply, owed as much, is waited for and dropped.
// Every read gets its own value, never the one read before it.
TEST_P(LateReplyOnFakeLine, DeviceSlowerThanTheTimeOutGivesEachReadItsOwnValue)
{
    const Peer peer = GetParam();
    line.holdUpAtDiscard(2); // a real host takes a moment between attempts
    for (const int timeOut : {100, 300}) {
        for (int tenths = 11; tenths <= 19; ++tenths) {
            const int delay = timeOut * tenths / 10;
            SCOPED_TRACE("time-out " + std::to_string(timeOut) + " ms, replies " + std::to_string(delay) +
                         " ms after their request");
            comm->setTimeOut(timeOut);
            line.sleepUntil(line.now() + 4 * timeOut); // what the case before left comes and goes
            line.answer([peer, delay](size_t, const std::string& request) {
                return std::vector<Chunk>{{peer.reply(request, valueAt(peer.regOf(request))), delay}};
            });
            for (unsigned r = 0x80; r < 0x86; ++r)
                EXPECT_EQ(readRegister(r, 3), hex4(valueAt(r))) << "register " << hex4(r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Protocols, LateReplyOnFakeLine, testing::ValuesIn(peers()),
                         [](const testing::TestParamInfo<Peer>& info) { return std::string(info.param.name); });

// MEWTOCOL-COM reads the line empty after the reply to a read of register
// 100 alone ("0010000100"). A device answers every request 112 ms after it
// (time-out 100 ms, 2 attempts): the retry takes the first attempt's reply,
// and its own reply comes while the line is read empty. It is not waited
// for again: the exchange ends when the line has been quiet for 200 ms.
using MewtocolDrain = CommOnFakeLine;

TEST_F(MewtocolDrain, TakesTheRetrysOwnReplyWithIt)
{
    const Peer peer = peers()[1];
    comm->setSelectProtocol(peer.protocol);
    comm->setTimeOut(100);
    line.answer([peer](size_t, const std::string& request) {
        return std::vector<Chunk>{{peer.reply(request, valueAt(peer.regOf(request))), 112}};
    });
    const korvel::Millis start = line.now();
    const std::string reply = comm->RWcomm(peer.addr, peer.sub, peer.cmd, peer.item(100), "", 2);
    EXPECT_EQ(comm->GetNData(reply, 1), hex4(valueAt(100)));
    ASSERT_EQ(line.frames().size(), 2u);
    EXPECT_EQ(line.now() - start, line.writeTimes()[1] - start + 112 + 200);
}

// Standard protocol on a fake line (time-out 300 ms, one attempt): a NAK names
// only its unit, so after time-outs at a unit a NAK that may be the late
// reply of an earlier request is not taken while a later reply can follow.
class LateNak : public CommOnFakeLine {
protected:
    // Replies to the k-th request: NAKs with the codes 2, 3, .. late by the
    // given delays for the first requests, then the request's own ACK at
    // once (behind them).
    void serve(std::vector<int> nakDelays)
    {
        line.answer([nakDelays](size_t index, const std::string& request) {
            if (index < nakDelays.size())
                return std::vector<Chunk>{{nak(index), nakDelays[index]}};
            return std::vector<Chunk>{{stdReply(ACK, request.substr(1, 7) + "00FA")}};
        });
    }

    std::string readItem(unsigned item) { return comm->RWcomm(" ", "!", " ", hex4(item), "", 1); }
    static std::string ownReply(unsigned item) { return stdReply(ACK, " ! " + hex4(item) + "00FA"); }
    static std::string nak(size_t index) { return stdReply(NAK, " " + std::string(1, char('2' + index))); }
};

// The NAK of a request that timed out comes 400 ms late, within the next
// read, and its unit's reply to that read follows it.
TEST_F(LateNak, YieldsToTheReplyThatFollowsIt)
{
    serve({400});
    EXPECT_EQ(readItem(0x80), "");
    EXPECT_EQ(readItem(0x81), ownReply(0x81));
}

// Two requests in a row time out, their NAKs come 480 and 570 ms late: the
// first during the second read, whose own NAK comes while its reply could
// still come. Each NAK answers its own request only.
TEST_F(LateNak, TwoInARowAnswerTheirOwnRequestsOnly)
{
    serve({480, 570});
    EXPECT_EQ(readItem(0x80), "");
    EXPECT_EQ(readItem(0x81), nak(1));
    EXPECT_EQ(readItem(0x82), ownReply(0x82));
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

// A unit silent for many requests, then back and NAKing each: the frames
// it let pass without a word had no reply, so its first NAK is heard at once.
TEST_F(LateNak, UnitBackAfterALongSilenceIsHeardAtOnce)
{
    constexpr size_t kSilent = 10;
    line.answer([](size_t index, const std::string&) {
        return index < kSilent ? std::vector<Chunk>{} : std::vector<Chunk>{{stdReply(NAK, " 2")}};
    });
    for (unsigned item = 0; item < kSilent; ++item)
        EXPECT_EQ(readItem(item), "");
    for (unsigned item = 0x80; item < 0x82; ++item) {
        const korvel::Millis start = line.now();
        EXPECT_EQ(readItem(item), stdReply(NAK, " 2"));
        EXPECT_LT(line.now() - start, 300);
    }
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
