// The recovery tick against the simulated units on a pseudo-terminal.
#include "core/history/AlarmChk.h"
#include "core/poll/PollState.h"
#include "core/MonitorContext.h"
#include "core/poll/Recovery.h"
#include "HistoryFixture.h"
#include "tests/support/FakeElapsedTime.h"
#include "tests/support/RecordingMonitorView.h"

#include "SimBus.h"

#include <korvel/KorvelComm10.h>

namespace korvel::test {
namespace {

using sim::Action;
using sim::Fault;
using sim::Target;

class RecoveryTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        bus.addUnit(0, 4);
        bus.addUnit(1, 2);
        for (int ch = 1; ch <= 4; ++ch)
            bus.setItem(0, ch, sim::kItemPV, 300 + ch);
        bus.setItem(1, 2, sim::kItemPV, -5);
        bus.start();
        comm->setComDevice(1, bus.devicePath());
        comm->setPort("COM1");
        // Generous: a loaded machine must not turn a late answer into silence.
        comm->setTimeOut(1000);
        comm->setEventsCheck(true);
        ASSERT_TRUE(comm->PortOpen());

        model->MaxUnitIndex = 1;
        model->UnitPresent(0) = -1;
        model->UnitPresent(1) = -1;
        model->ChCountM1(0) = 3;
        model->ChCountM1(1) = 1;
        model->RetryCount = 1;
        for (int ch = 1; ch <= 4; ++ch)
            model->ChannelName(0, ch) = QStringLiteral("Zone %1").arg(ch);
        monitor.setTimerEnabled(MonitorTimer::Timer6, true);
        monitor.setCommErrorBoxVisible(true);
    }

    void TearDown() override { comm->PortClose(); }

    // What the poll step does when a channel read goes unanswered.
    void pollFails(int16_t u, int16_t ch)
    {
        if (model->ChCommError(u, ch) == 0)
            ++poll.ErrChCount;
        model->ChCommError(u, ch) = -1;
        poll.RetryPending(u, ch) = -1;
        poll.RetryCountdown(u, ch) = 3;
        if (poll.ErrLogged(u, ch) == 0) {
            history.History_Write(QString(), u, ch, 0);
            poll.ErrLogged(u, ch) = -1;
        }
    }
    // What the poll step does when a channel read is answered.
    void pollAnswers(int16_t u, int16_t ch) { poll.RetryPending(u, ch) = 0; }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            recovery.Timer6_Timer();
    }

    // The PV reads the units received for a channel.
    int pvReads(int u, int ch) const
    {
        int n = 0;
        for (const sim::LogEntry& e : bus.log())
            n += e.unit == u && e.channel == ch && e.cmd == ' ' && e.item == "0080";
        return n;
    }

    bool inError(int16_t u, int16_t ch) const { return model->ChCommError(u, ch) == -1; }

    sim::SimBus bus;
    STDCommPtr comm = createSTDComm();
    PollState poll;
    RecordingMonitorView monitor;
    AlarmEdgeDetector detector{*model, history};
    FakeElapsedTime elapsed;
    MonitorContext ctx{*model, poll, *comm, settings, strings, monitor, history, detector, elapsed};
    Recovery recovery{ctx};
};

TEST_F(RecoveryTest, ReleasedThreeSecondsAfterThePollAnswersAgain)
{
    pollFails(0, 2);
    ticks(5); // the poll keeps failing: the countdown stands still
    EXPECT_EQ(poll.RetryCountdown(0, 2), 3);
    pollAnswers(0, 2);
    ticks(2);
    EXPECT_EQ(poll.RetryCountdown(0, 2), 1);
    EXPECT_EQ(bus.logSize(), 0u);

    ticks(1);
    const std::vector<sim::LogEntry> log = bus.log();
    ASSERT_EQ(log.size(), 1u);
    // A read of the process value, addressed to unit 0 channel 2.
    EXPECT_TRUE(log[0].frame.starts_with("\x02 \" 0080")) << sim::printable(log[0].frame);
    EXPECT_TRUE(log[0].sumOk);
    EXPECT_EQ(log[0].unit, 0);
    EXPECT_EQ(log[0].channel, 2);
    EXPECT_EQ(log[0].cmd, ' ');
    EXPECT_EQ(log[0].item, "0080");
    EXPECT_TRUE(log[0].data.empty());
    EXPECT_EQ(model->PV(0, 2), 302);
    EXPECT_EQ(monitor.plain.panel(1), "OK");
    EXPECT_FALSE(inError(0, 2));
    EXPECT_EQ(poll.ErrLogged(0, 2), 0);
    EXPECT_EQ(poll.ErrChCount, 0);
    EXPECT_FALSE(monitor.timerEnabled(MonitorTimer::Timer6));
    EXPECT_FALSE(monitor.commErrorBox);
    EXPECT_EQ(model->CommErrFlag, 0);
    EXPECT_EQ(ringRow(2), QStringList({"2006/07/04", "9:5:7 AM", "Ch00", "Zone 2", "Communication error has been released."}));
    EXPECT_EQ(fileBytes(historyPath()),
              QByteArray("\"9:5:7 AM\",\"Ch00\",\"Zone 2\",\"Communication error has occurred.\"\r\n"
                         "\"9:5:7 AM\",\"Ch00\",\"Zone 2\",\"Communication error has been released.\"\r\n"));

    ticks(10);
    EXPECT_EQ(bus.logSize(), 1u);
    EXPECT_EQ(history.HistRow(), 3);
}

TEST_F(RecoveryTest, AnotherChannelInErrorKeepsTheTimerAndTheBox)
{
    pollFails(0, 1);
    pollFails(1, 2);
    ASSERT_EQ(poll.ErrChCount, 2);
    pollAnswers(1, 2);
    ticks(3);
    EXPECT_FALSE(inError(1, 2));
    EXPECT_EQ(model->PV(1, 2), -5);
    EXPECT_EQ(poll.ErrChCount, 1);
    EXPECT_TRUE(monitor.timerEnabled(MonitorTimer::Timer6));
    EXPECT_TRUE(monitor.commErrorBox);
    EXPECT_TRUE(inError(0, 1));
    EXPECT_EQ(poll.RetryCountdown(0, 1), 3);
    EXPECT_EQ(pvReads(0, 1), 0);

    pollAnswers(0, 1);
    ticks(3);
    EXPECT_FALSE(inError(0, 1));
    EXPECT_EQ(poll.ErrChCount, 0);
    EXPECT_FALSE(monitor.timerEnabled(MonitorTimer::Timer6));
    EXPECT_FALSE(monitor.commErrorBox);
}

// A recovery read that fails is tried again three seconds later, until the
// channel answers; it never leaves the channel in error for good. (The ticks
// follow each other at once here: reads left unanswered may still be
// answered, late, when the next case's NAK comes, which then is not taken.
// So the case of no reply comes last.)
TEST_F(RecoveryTest, FailedRecoveryIsRetriedEveryThreeSeconds)
{
    const struct {
        const char* name;
        Action action;
        const char* line; // the history line of the failed try, if any
        const char* panel;
    } cases[] = {
        {"NAK", Action::Nak, "Negative acknowledgement was returned from controller.", "NG"},
        {"check error", Action::BadSum, "Checksum error occurred.", ""},
        {"no reply", Action::Silent, nullptr, ""},
    };
    int16_t ch = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus.clearFaults();
        Fault fault;
        fault.target = Target::Read;
        fault.unit = 0;
        fault.channel = ch;
        fault.item = sim::kItemPV;
        fault.action = c.action;
        fault.code = '3';
        fault.times = 2;
        bus.addFault(fault);
        monitor.plain.clear();

        pollFails(0, ch);
        pollAnswers(0, ch);
        const int rowBefore = history.HistRow();
        ticks(3);
        EXPECT_EQ(pvReads(0, ch), 1);
        EXPECT_TRUE(inError(0, ch));
        EXPECT_EQ(poll.RetryCountdown(0, ch), 3);
        EXPECT_EQ(poll.ErrChCount, 1);
        EXPECT_EQ(poll.ErrLogged(0, ch), -1);
        EXPECT_EQ(monitor.plain.panel(1), c.panel);
        if (c.line) {
            EXPECT_EQ(history.HistRow(), rowBefore + 1);
            EXPECT_EQ(history.text(4, rowBefore), c.line);
        } else {
            EXPECT_EQ(history.HistRow(), rowBefore);
        }

        ticks(2);
        EXPECT_EQ(pvReads(0, ch), 1);
        ticks(1); // fails again
        EXPECT_EQ(pvReads(0, ch), 2);
        EXPECT_TRUE(inError(0, ch));
        ticks(3); // answers
        EXPECT_EQ(pvReads(0, ch), 3);
        EXPECT_FALSE(inError(0, ch));
        EXPECT_EQ(model->PV(0, ch), 300 + ch);
        EXPECT_EQ(poll.ErrChCount, 0);
        EXPECT_EQ(history.text(4, history.HistRow() - 1), "Communication error has been released.");
        ++ch;
    }
}

// The poll failing again during the countdown holds it at 3 and writes no
// second "occurred" line.
TEST_F(RecoveryTest, PollFailingAgainHoldsTheCountdown)
{
    pollFails(0, 4);
    pollAnswers(0, 4);
    ticks(2);
    pollFails(0, 4);
    ticks(4);
    EXPECT_EQ(poll.RetryCountdown(0, 4), 3);
    EXPECT_EQ(poll.ErrChCount, 1);
    EXPECT_EQ(history.HistRow(), 2);
    EXPECT_EQ(bus.logSize(), 0u);
    pollAnswers(0, 4);
    ticks(3);
    EXPECT_FALSE(inError(0, 4));
}

// A closed port fails every operation of the tick: the tick goes on, and the
// channels are tried again once the port is back.
TEST_F(RecoveryTest, ClosedPortDoesNotStopTheTick)
{
    pollFails(0, 1);
    pollFails(0, 3);
    pollAnswers(0, 1);
    pollAnswers(0, 3);
    comm->PortClose();
    ASSERT_NO_THROW(ticks(3));
    EXPECT_EQ(poll.RetryCountdown(0, 1), 3);
    EXPECT_EQ(poll.RetryCountdown(0, 3), 3);
    EXPECT_TRUE(inError(0, 1));
    ASSERT_TRUE(comm->PortOpen());
    ticks(3);
    EXPECT_FALSE(inError(0, 1));
    EXPECT_FALSE(inError(0, 3));
    EXPECT_EQ(poll.ErrChCount, 0);
}

TEST_F(RecoveryTest, AbsentUnitsAndChannelsBeyondTheCountAreLeftAlone)
{
    model->UnitPresent(1) = 0;
    poll.RetryCountdown(1, 1) = 2;
    poll.RetryCountdown(0, 5) = 2;  // unit 0 has four channels
    poll.RetryCountdown(2, 1) = 2;  // beyond MaxUnitIndex
    ticks(4);
    EXPECT_EQ(poll.RetryCountdown(1, 1), 2);
    EXPECT_EQ(poll.RetryCountdown(0, 5), 2);
    EXPECT_EQ(poll.RetryCountdown(2, 1), 2);
    EXPECT_EQ(bus.logSize(), 0u);
}

} // namespace
} // namespace korvel::test
