// How long an exchange waits, on a fake line and its clock: the wait for a
// late reply is paid once per exchange, and each attempt's time-out runs from
// the moment its frame has gone out.
#include "CommFixture.h"
#include "Peers.h"

using namespace korveltest;

namespace {

constexpr int kTimeOutMs = 300;

class TimeOut : public CommOnFakeLine, public testing::WithParamInterface<Peer> {
protected:
    void SetUp() override
    {
        CommOnFakeLine::SetUp();
        comm->setSelectProtocol(GetParam().protocol);
        comm->setTimeOut(kTimeOutMs);
    }

    std::string readRegister(unsigned r, int16_t tries)
    {
        const Peer& p = GetParam();
        return comm->RWcomm(p.addr, p.sub, p.cmd, p.item(r), "", tries);
    }

    // The silent intervals a Modbus RTU attempt keeps around its frame.
    int gapsPerAttempt() { return GetParam().protocol == 3 ? 2 * comm->getModRTUspeed() : 0; }
};

TEST_P(TimeOut, SilentDeviceCostsOneTimeOutMoreThanItsAttemptsAtMost)
{
    for (const int16_t tries : {1, 3}) {
        SCOPED_TRACE("attempts " + std::to_string(tries));
        const size_t framesBefore = line.frames().size();
        const korvel::Millis start = line.now();
        EXPECT_EQ(readRegister(0x80, tries), "");
        EXPECT_EQ(line.frames().size() - framesBefore, static_cast<size_t>(tries));
        EXPECT_LE(line.now() - start, (tries + 1) * kTimeOutMs + tries * gapsPerAttempt());
    }
}

// The host is held up between the discard and the write for most of the
// time-out; the reply comes shortly before the time-out counted from the
// write (and, in Modbus RTU, the silent interval after it).
TEST_P(TimeOut, HoldUpBeforeTheWriteLeavesTheWholeTimeOut)
{
    comm->setModRTUspeed(100);
    line.holdUpAtDiscard(250);
    const Peer peer = GetParam();
    const int delay = (peer.protocol == 3 ? 100 : 0) + kTimeOutMs - 20;
    line.answer([peer, delay](size_t, const std::string& request) {
        return std::vector<Chunk>{{peer.reply(request, valueAt(peer.regOf(request))), delay}};
    });
    const std::string reply = readRegister(0x80, 1);
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(comm->GetNData(reply, 1), hex4(valueAt(0x80)));
}

INSTANTIATE_TEST_SUITE_P(Protocols, TimeOut, testing::ValuesIn(peers()),
                         [](const testing::TestParamInfo<Peer>& info) { return std::string(info.param.name); });

// The longest time-out there is: a standard read times out and the next one
// meets a NAK that may be the first read's, so it waits its whole window, two
// such time-outs: longer than one poll() can wait. The wait is cut into waits
// poll() can take (the fake line fails a wait without limit), and ends.
using LongTimeOut = CommOnFakeLine;

TEST_F(LongTimeOut, IsWaitedOutInWaitsThatPollCanTake)
{
    comm->setTimeOut(INT32_MAX);
    line.answer([](size_t index, const std::string&) {
        return index == 0 ? std::vector<Chunk>{} : std::vector<Chunk>{{stdReply(NAK, " 2"), 5}};
    });
    EXPECT_EQ(read(1, "007F"), "");
    const korvel::Millis start = line.now();
    EXPECT_EQ(read(1, "0080"), "");
    EXPECT_EQ(line.now() - start, 2LL * INT32_MAX);
}

} // namespace
