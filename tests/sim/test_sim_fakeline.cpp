// The simulated units on a fake line, driven from the host's end of the line
// alone: when an answer arrives, how far a wait moves the clock, and that the
// scripts run on the line's clock.
#include "SimFakeLine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>

using namespace korvel::sim;

namespace {
const std::string STX(1, '\x02');
const std::string ETX(1, '\x03');
const std::string ACK(1, '\x06');
const std::string NAK(1, '\x15');
const std::string PV_READ = STX + " ! 0080D7" + ETX;
const std::string PV_READ_REPLY = ACK + " ! 0080001E01" + ETX;
const std::string UNIT_PROBE = STX + "  P0000B0" + ETX;
const std::string UNIT_PROBE_REPLY = ACK + "  P0000B0" + ETX;
const std::string CH2_WRITE_PROBE = STX + " \"P0000AE" + ETX;

class FakeLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        line.addUnit(0, 2);
        line.setItem(0, 1, kItemPV, 30);
        line.start();
        ASSERT_GE(line.open(SimFakeLine::devicePath()), 0);
    }

    // What has arrived, read away.
    std::string arrived() { return line.read(1024); }

    // A wait for input: whether input came, and the milliseconds it took.
    struct Waited {
        bool input;
        int64_t ms;
    };
    Waited wait(int timeoutMs)
    {
        const int64_t before = line.clockMs();
        const bool input = line.waitInput(timeoutMs);
        return {input, line.clockMs() - before};
    }

    std::string exchange(const std::string& frame)
    {
        line.write(frame);
        wait(1000);
        return arrived();
    }

    SimFakeLine line;
};

TEST_F(FakeLine, AnAnswerAtOnceIsThereWithoutWaiting)
{
    line.write(PV_READ);
    EXPECT_EQ(line.waiting(), PV_READ_REPLY.size());
    const Waited w = wait(300);
    EXPECT_EQ(w.input, true);
    EXPECT_EQ(w.ms, 0);
    EXPECT_EQ(arrived(), PV_READ_REPLY);
    ASSERT_EQ(line.logSize(), 1u);
    EXPECT_EQ(line.log()[0].frame, PV_READ);
    EXPECT_EQ(line.log()[0].sentUs, line.log()[0].receivedUs);
}

TEST_F(FakeLine, AWaitWithNothingComingEndsAtItsDeadline)
{
    const int64_t start = line.clockMs();
    const Waited w = wait(250);
    EXPECT_EQ(w.input, false);
    EXPECT_EQ(w.ms, 250);
    EXPECT_EQ(line.clockMs(), start + 250);
    EXPECT_EQ(line.nowMs(), 250) << "the scripts' clock is the line's";
}

// A late answer: a wait shorter than its delay times out; the next wait ends
// when it arrives, not at its own deadline.
TEST_F(FakeLine, AWaitEndsWhenTheAnswerArrives)
{
    line.addFault(OnEveryRead(Action::Late, 0, 300));
    line.write(PV_READ);
    Waited w = wait(100);
    EXPECT_EQ(w.input, false);
    EXPECT_EQ(w.ms, 100);
    EXPECT_EQ(arrived(), "");
    w = wait(1000);
    EXPECT_EQ(w.input, true);
    EXPECT_EQ(w.ms, 200);
    EXPECT_EQ(arrived(), PV_READ_REPLY);
    const LogEntry e = line.log()[0];
    EXPECT_EQ(e.sentUs - e.receivedUs, 300000);
}

TEST_F(FakeLine, ASplitAnswerArrivesInPiecesAtItsPauses)
{
    line.addFault(OnEveryRead(Action::Split, 3, 80));
    line.write(PV_READ);
    std::string got = arrived();
    EXPECT_EQ(got.size(), PV_READ_REPLY.size() / 3);
    EXPECT_EQ(wait(1000).ms, 80);
    EXPECT_EQ(wait(1000).ms, 0) << "the second piece waits to be read";
    got += arrived();
    EXPECT_EQ(wait(1000).ms, 80);
    got += arrived();
    EXPECT_EQ(got, PV_READ_REPLY);
}

TEST_F(FakeLine, AnswersArriveInTheOrderOfTheirRequests)
{
    Fault late = OnEveryRead(Action::Late, 0, 200);
    late.times = 1;
    line.addFault(late);
    line.write(PV_READ);
    line.write(UNIT_PROBE);
    EXPECT_EQ(wait(1000).ms, 200);
    EXPECT_EQ(arrived(), PV_READ_REPLY + UNIT_PROBE_REPLY);
}

// 11 request and 15 reply characters at 10 bits each, plus the turnaround.
TEST_F(FakeLine, WireTimingHoldsTheAnswerToTheLine)
{
    line.setWireTiming(9600, 2);
    const int64_t wireUs = 26 * 10 * 1000000LL / 9600 + 2000;
    for (int i = 0; i < 3; ++i) {
        line.write(PV_READ);
        EXPECT_TRUE(wait(1000).input);
        EXPECT_EQ(arrived(), PV_READ_REPLY);
    }
    EXPECT_EQ(line.nowMs(), 3 * wireUs / 1000) << "each wait ended at its arrival";
    for (const LogEntry& e : line.log())
        EXPECT_EQ(e.sentUs - e.receivedUs, wireUs);
}

TEST_F(FakeLine, TheHostsSleepAndItsOwnTimeMoveTheClock)
{
    line.addFault(OnEveryRead(Action::Late, 0, 300));
    line.write(PV_READ);
    line.sleepUntil(line.clockMs() + 200);
    EXPECT_EQ(line.waiting(), 0u);
    line.advance(100);
    EXPECT_EQ(line.nowMs(), 300);
    EXPECT_EQ(arrived(), PV_READ_REPLY) << "due now";
}

TEST_F(FakeLine, DiscardDropsWhatArrivedOnly)
{
    Fault late = OnEveryRead(Action::Late, 0, 50);
    late.skip = 1;
    line.addFault(late);
    line.write(PV_READ);
    line.write(PV_READ);
    line.discardInput();
    EXPECT_EQ(arrived(), "");
    EXPECT_EQ(wait(1000).ms, 50);
    EXPECT_EQ(arrived(), PV_READ_REPLY);
}

TEST_F(FakeLine, KeyWindowsAndScriptsRunOnTheLinesClock)
{
    line.addKeyWindow(0, 2, 0, 600);
    line.setScript(0, 1, kItemPV, ValueScript::steps({{0, 30}, {60000, 31}}));
    EXPECT_EQ(exchange(CH2_WRITE_PROBE), NAK + " 5AB" + ETX);
    EXPECT_EQ(exchange(PV_READ), PV_READ_REPLY);
    line.advance(600);
    EXPECT_EQ(exchange(CH2_WRITE_PROBE), NAK + " 0B0" + ETX);
    EXPECT_EQ(exchange(CH2_WRITE_PROBE), ACK + " \"P0000AE" + ETX);
    line.advance(59400);
    EXPECT_EQ(exchange(PV_READ), ACK + " ! 0080001F00" + ETX) << "a minute on";
}

TEST_F(FakeLine, OpensItsOwnPathForOnePortAtATime)
{
    errno = 0;
    EXPECT_EQ(line.open(SimFakeLine::devicePath()), -1);
    EXPECT_EQ(errno, EBUSY);
    line.close();
    errno = 0;
    EXPECT_EQ(line.open("/dev/ttyS0"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_GE(line.open(SimFakeLine::devicePath()), 0);
}

// A wait for ever waits for what is on its way, and for nothing else.
TEST_F(FakeLine, AWaitForEverEndsAtTheNextArrivalOrAtOnce)
{
    line.addFault(OnEveryRead(Action::Late, 0, 700));
    EXPECT_FALSE(wait(-1).input);
    EXPECT_EQ(line.nowMs(), 0);
    line.write(PV_READ);
    const Waited w = wait(-1);
    EXPECT_TRUE(w.input);
    EXPECT_EQ(w.ms, 700);
}

TEST_F(FakeLine, OneLineAtATime)
{
    EXPECT_THROW(SimFakeLine(), std::logic_error);
}

// Frames written before the units serve wait for them; an answer on its way
// when they stop is lost, as the pseudo-terminal's would be.
TEST_F(FakeLine, StartAndStop)
{
    line.addFault(OnEveryRead(Action::Late, 0, 100));
    line.write(PV_READ);
    line.stop();
    EXPECT_FALSE(line.running());
    EXPECT_FALSE(wait(500).input);
    EXPECT_EQ(arrived(), "");
    line.clearFaults();
    line.write(UNIT_PROBE);
    EXPECT_EQ(line.logSize(), 1u) << "not taken while stopped";
    line.start();
    EXPECT_EQ(line.nowMs(), 0) << "the scripts' clock starts again";
    EXPECT_EQ(line.logSize(), 2u);
    EXPECT_EQ(line.log()[1].receivedUs, 0);
    EXPECT_EQ(arrived(), UNIT_PROBE_REPLY);
}

} // namespace
