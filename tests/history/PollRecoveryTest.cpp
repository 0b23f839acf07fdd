// The alarm history as the running monitor writes it: the real poll step,
// edge detector, history and recovery tick against the simulated units.
#include "HistoryFixture.h"
#include "SimPoll.h"

namespace korvel::test {
namespace {

constexpr int PhasePV = 0;
constexpr int PhaseStatus = 1;

class PollRecoveryTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        model->ChannelName(0, 1) = QStringLiteral("Zone 1");
        model->ChannelName(0, 2) = QStringLiteral("Zone 2");
        ASSERT_NO_FATAL_FAILURE(line.start());
        ASSERT_EQ(history.HistRow(), 1) << "the start-up read wrote history";
    }

    void pollAt(int16_t ch, int phase)
    {
        poll.PollUnit = 0;
        poll.PollCh = ch;
        poll.PollPhase = int16_t(phase);
        seq.PollStep();
    }

    // Timer6 ticks, each only while the timer is on.
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i)
            if (monitor.timerEnabled(MonitorTimer::Timer6))
                recovery.Timer6_Timer();
    }

    SimPoll line{*model, settings, strings, history};
    sim::SimBus& bus = line.bus;
    PollState& poll = line.poll;
    RecordingMonitorView& monitor = line.monitor;
    Sequencer& seq = line.seq;
    Recovery& recovery = line.recovery;
};

TEST_F(PollRecoveryTest, AlarmEdgesAndACommunicationErrorInTheFile)
{
    bus.setItem(0, 2, sim::kItemStatus, 0x0004);
    pollAt(2, PhaseStatus);
    EXPECT_EQ(history.text(4, 1), "Alarm 1 was turned on.");

    sim::Fault silent = sim::FaultAt(sim::Target::Read, 0, 1, -1, sim::Action::Silent);
    bus.addFault(silent);
    pollAt(1, PhasePV);
    pollAt(1, PhasePV); // still silent: no second line
    EXPECT_EQ(poll.ErrChCount, 1);
    EXPECT_TRUE(monitor.timerEnabled(MonitorTimer::Timer6));
    seconds(5); // the poll keeps failing: nothing is tried
    EXPECT_EQ(model->ChCommError(0, 1), -1);

    bus.clearFaults();
    bus.setItem(0, 2, sim::kItemStatus, 0x0000);
    pollAt(2, PhaseStatus);
    pollAt(1, PhasePV); // answered again: the countdown starts
    bus.clearLog();
    seconds(2);
    EXPECT_EQ(model->ChCommError(0, 1), -1);
    EXPECT_EQ(bus.logSize(), 0u);
    seconds(1);
    EXPECT_EQ(bus.logSize(), 1u);
    EXPECT_EQ(model->ChCommError(0, 1), 0);
    EXPECT_EQ(poll.ErrChCount, 0);
    EXPECT_FALSE(monitor.timerEnabled(MonitorTimer::Timer6));
    EXPECT_FALSE(monitor.commErrorBox);
    EXPECT_EQ(model->PV(0, 1), 251);

    EXPECT_EQ(fileBytes(historyPath()),
              QByteArray("\"9:5:7 AM\",\"Ch00\",\"Zone 2\",\"Alarm 1 was turned on.\"\r\n"
                         "\"9:5:7 AM\",\"Ch00\",\"Zone 1\",\"Communication error has occurred.\"\r\n"
                         "\"9:5:7 AM\",\"Ch00\",\"Zone 2\",\"Alarm 1 was turned off.\"\r\n"
                         "\"9:5:7 AM\",\"Ch00\",\"Zone 1\",\"Communication error has been released.\"\r\n"));

    // A new failure of the same channel is a new error with its own line.
    bus.addFault(silent);
    pollAt(1, PhasePV);
    EXPECT_EQ(poll.ErrChCount, 1);
    EXPECT_EQ(history.HistRow(), 6);
    EXPECT_EQ(history.text(4, 5), "Communication error has occurred.");
}

// The "released" line's write fails and its box stays open while the poll
// finds the channel silent again: that new error is counted and gets its own
// line, and the channel recovers later as any other.
TEST_F(PollRecoveryTest, ErrorAfterTheReleasedLinesWriteFailedGetsItsLine)
{
    const sim::Fault silent = sim::FaultAt(sim::Target::Read, 0, 1, -1, sim::Action::Silent);
    bus.addFault(silent);
    pollAt(1, PhasePV);
    bus.clearFaults();
    pollAt(1, PhasePV);

    history.setAlarmHistoryPath(dir.path() + QStringLiteral("/Missing/His_2006_7_4_9_5.txt"));
    seconds(3);
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, "Cannot write in the file. Check if the alarm history file is open.");
    bus.addFault(silent);
    pollAt(1, PhasePV);
    EXPECT_EQ(history.text(4, 2), "Communication error has been released.");
    EXPECT_EQ(history.text(4, 3), "Communication error has occurred.");
    EXPECT_EQ(model->ChCommError(0, 1), -1);
    EXPECT_EQ(poll.ErrLogged(0, 1), -1);
    EXPECT_EQ(poll.ErrChCount, 1);
    EXPECT_TRUE(monitor.timerEnabled(MonitorTimer::Timer6));
    EXPECT_TRUE(monitor.commErrorBox);

    history.setAlarmHistoryPath(historyPath());
    bus.clearFaults();
    pollAt(1, PhasePV);
    seconds(3);
    EXPECT_EQ(model->ChCommError(0, 1), 0);
    EXPECT_EQ(poll.ErrChCount, 0);
    EXPECT_EQ(history.text(4, 4), "Communication error has been released.");
    EXPECT_EQ(fileBytes(historyPath()),
              QByteArray("\"9:5:7 AM\",\"Ch00\",\"Zone 1\",\"Communication error has occurred.\"\r\n"
                         "\"9:5:7 AM\",\"Ch00\",\"Zone 1\",\"Communication error has been released.\"\r\n"));
}

// The recovery read answered with a NAK or a wrong sum: the channel stays in
// error with its countdown re-armed, the poll's answered read still counts,
// and the next try three seconds later releases it.
TEST_F(PollRecoveryTest, RecoveryReadAnsweredWithNakOrBadSumLeavesTheChannelPending)
{
    const struct {
        sim::Action action;
        const char* line;
    } cases[] = {
        {sim::Action::Nak, "Negative acknowledgement was returned from controller."},
        {sim::Action::BadSum, "Checksum error occurred."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bus.addFault(sim::FaultAt(sim::Target::Read, 0, 1, -1, sim::Action::Silent));
        pollAt(1, PhasePV);
        bus.clearFaults();
        pollAt(1, PhasePV);
        sim::Fault refused = sim::FaultAt(sim::Target::Read, 0, 1, sim::kItemPV, c.action, '2');
        refused.times = 1;
        bus.addFault(refused);
        const int row = history.HistRow();
        bus.clearLog();
        seconds(3);
        EXPECT_EQ(bus.logSize(), 1u);
        EXPECT_EQ(history.text(4, row), c.line);
        EXPECT_EQ(model->ChCommError(0, 1), -1);
        EXPECT_EQ(poll.RetryCountdown(0, 1), 3);
        EXPECT_EQ(poll.RetryPending(0, 1), 0);
        EXPECT_EQ(poll.ErrLogged(0, 1), -1);
        EXPECT_EQ(poll.ErrChCount, 1);
        EXPECT_TRUE(monitor.timerEnabled(MonitorTimer::Timer6));

        seconds(3);
        EXPECT_EQ(bus.logSize(), 2u);
        EXPECT_EQ(model->ChCommError(0, 1), 0);
        EXPECT_EQ(poll.ErrChCount, 0);
        EXPECT_EQ(history.text(4, row + 1), "Communication error has been released.");
    }
}

// The reopen of state 7 closes the port and opens it again, and the window
// gets control on the way (closing yields while output drains): a recovery
// tick in there waits, so that no exchange runs while the port closes or opens.
TEST_F(PollRecoveryTest, RecoveryWaitsWhileState7ReopensThePort)
{
    bus.addFault(sim::FaultAt(sim::Target::Read, 0, 1, -1, sim::Action::Silent));
    pollAt(1, PhasePV);
    bus.clearFaults();
    pollAt(1, PhasePV);
    seconds(2);
    ASSERT_EQ(poll.RetryCountdown(0, 1), 1);

    bus.clearLog();
    model->SeqState = 7;
    int ticksInside = 0;
    monitor.onTimeoutMenuItem = [&] {
        recovery.Timer6_Timer();
        ++ticksInside;
    };
    seq.Timer1_Timer();
    ASSERT_EQ(ticksInside, 1);
    EXPECT_EQ(model->SeqState, 0);
    EXPECT_EQ(poll.RetryCountdown(0, 1), 1);
    EXPECT_EQ(model->ChCommError(0, 1), -1);
    const std::vector<sim::LogEntry> log = bus.log();
    ASSERT_EQ(log.size(), 1u) << "only the probe";
    EXPECT_EQ(log[0].item, "0000");

    monitor.onTimeoutMenuItem = nullptr;
    seconds(1);
    EXPECT_EQ(model->ChCommError(0, 1), 0);
}

} // namespace
} // namespace korvel::test
