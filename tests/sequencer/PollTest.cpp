// The poll step against the simulated units: the phase table over full
// cycles, the key-operation and status-word re-read requests, absent units,
// disabled channels and channels that stop answering.
#include "SimFixture.h"

#include "core/poll/CmdCode.h"

namespace korvel::test {
namespace {

using sim::Probe;
using sim::ProbeAnswer;

// Drives the poll one step at a time against simulated units on a fake line, then compares the
// requests the units received with the model's flags, the view and the history. A test configures
// the units, calls startMonitor, which already polls one step at phase 0, and usually drops the
// requests so far with takeRequests before the steps it checks. Steps come from the Timer1
// handler, which moves the cursor and also carries out a pending re-read, or from PollStep called
// directly at a chosen phase. Flags in the model and the poll are -1 when set and 0 when clear.
class PollTest : public FakeLineFixture {
protected:
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            seq.Timer1_Timer();
    }

    // One poll step at the given phase (the cursor stays where it is).
    void pollAtPhase(int phase)
    {
        // PollStep is called past the Timer1 handler, so a re-read that an earlier step asked for
        // is not carried out here. Tests that poll on after such a request put SeqState and
        // ChReread back by hand.
        poll.PollPhase = int16_t(phase);
        seq.PollStep();
    }

    sim::Fault silentReads(int unit, int ch)
    {
        // Item -1 leaves the item open, so the fault holds for whichever item the phase reads. It
        // is aimed at reads, so the write probes before them are left alone.
        return sim::FaultAt(sim::Target::Read, unit, ch, -1, sim::Action::Silent);
    }
};

TEST_F(PollTest, PhaseTableOverTwoFullCycles)
{
    configure({{0, 4, 1, 1}});
    // Items 134 and 135 must be valid for this unit, since phases 7 and 9 of the table below read
    // them.
    valid(0, {5, 134, 135});
    startMonitor();
    takeRequests();
    ASSERT_EQ(poll.PollPhase, 1) << "the start-up step polled phase 0";

    // Item of each phase for a family-4 unit with output 2 and both CT inputs;
    // negative: the unit's own item.
    const int table[52] = {128, 133, 128, 129, 128, 130, 128, 134, 128, 135, 128, -10, 128, 133,
                           128, -1,  128, 129, 128, -2,  128, 130, 128, -3,  128, 134, 128, -4,
                           128, 135, 128, -5,  128, 133, 128, -6,  128, 129, 128, -7,  128, 130,
                           128, -8,  128, 134, 128, -9,  128, 135, 128, -11};
    std::vector<Req> expected;
    for (int step = 0; step < 104; ++step) {
        // Phase 0 is already polled, so step 0 expects table[1], the status word 133. Step 51
        // wraps to table[0], and step 103 to table[104 % 52], again phase 0, which leaves
        // PollPhase at 1 after two cycles.
        const int item = table[(1 + step) % 52];
        expected.push_back(WriteProbe(0, 0));
        expected.push_back(WriteProbe(0, 1));
        // Each step sends both probes before its read. A negative entry is read from channel 0
        // with the sign dropped: phase 11 holds -10 and becomes a read of item 000A on the unit
        // itself.
        expected.push_back(item > 0 ? Read(0, 1, CmdCode(item)) : Read(0, 0, CmdCode(-item)));
    }
    const int refreshesBefore = view.refreshes;
    tick(104);
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(poll.PollPhase, 1);
    EXPECT_EQ(view.refreshes - refreshesBefore, 104);
    EXPECT_EQ(model.SeqState, 1);
    EXPECT_EQ(view.chartMaxCh.back(), 80);
}

TEST_F(PollTest, OnePassReadsOnePhaseOnEveryChannel)
{
    configure({{0, 0, 2, 2}, {1, 0, 2, 2}});
    startMonitor();
    takeRequests();
    // The start-up step has used unit 0 channel 1, so three of the four channels are left in pass
    // 0. The phase moves on after the last channel of the last unit, not after each step.
    ASSERT_EQ(poll.PollUnit, 0);
    ASSERT_EQ(poll.PollCh, 2);

    tick(3); // the rest of pass 0
    EXPECT_EQ(poll.PollPhase, 1);
    tick(4); // pass 1: the status word
    EXPECT_EQ(poll.PollPhase, 2);
    tick(1); // pass 2 begins
    const std::vector<Req> expected = {
        WriteProbe(0, 0), WriteProbe(0, 2), Read(0, 2, "0080"),
        WriteProbe(1, 0), WriteProbe(1, 1), Read(1, 1, "0080"),
        WriteProbe(1, 0), WriteProbe(1, 2), Read(1, 2, "0080"),
        WriteProbe(0, 0), WriteProbe(0, 1), Read(0, 1, "0085"),
        WriteProbe(0, 0), WriteProbe(0, 2), Read(0, 2, "0085"),
        WriteProbe(1, 0), WriteProbe(1, 1), Read(1, 1, "0085"),
        WriteProbe(1, 0), WriteProbe(1, 2), Read(1, 2, "0085"),
        WriteProbe(0, 0), WriteProbe(0, 1), Read(0, 1, "0080"),
    };
    EXPECT_EQ(requests(), expected);
}

TEST_F(PollTest, UnitItemPassReadsTheUnitOncePerChannel)
{
    configure({{0, 0, 2, 2}, {1, 0, 1, 1}});
    bus.setItem(1, 0, 10, 3);
    startMonitor();
    // Three channels make a pass and the start-up step took the first, so two ticks end it.
    // Setting the phase in mid-pass would give the later channels a different item from the first
    // ones.
    tick(2); // to the end of pass 0
    takeRequests();
    poll.PollPhase = 11;
    tick(3);
    // Phase 11 stands for item 10 of the unit. The cursor still walks the channels, so unit 0 with
    // two channels is asked twice for the same item and unit 1 once.
    const std::vector<Req> expected = {
        WriteProbe(0, 0), WriteProbe(0, 1), Read(0, 0, "000A"),
        WriteProbe(0, 0), WriteProbe(0, 2), Read(0, 0, "000A"),
        WriteProbe(1, 0), WriteProbe(1, 1), Read(1, 0, "000A"),
    };
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(model.Param(1, 0, 10), 3);
    EXPECT_EQ(poll.PollPhase, 12);
}

TEST_F(PollTest, AbsentUnitAndDisabledChannel)
{
    // The last number of each entry makes the difference: 0 of 2 leaves unit 1 absent, and 1 of 2
    // leaves channel 2 of unit 2 disabled.
    configure({{0, 0, 1, 1}, {1, 0, 2, 0}, {2, 0, 2, 1}});
    startMonitor();
    takeRequests();
    ASSERT_EQ(poll.PollUnit, 1);
    ASSERT_EQ(poll.PollPhase, 0);

    tick(1);
    EXPECT_EQ(model.CommErrFlag, -1) << "the absent unit's probe";
    EXPECT_TRUE(view.commErrorBox);
    tick(3);
    EXPECT_EQ(poll.PollPhase, 1) << "the pass ends on a disabled last channel";
    tick(1);
    // An absent unit still takes one step per channel, each ending after the unit probe. The
    // disabled channel 2 of unit 2 also costs one unit probe. Five ticks thus give 1 + 1 + 3 + 1 +
    // 3 = 9 requests, the last three already at phase 1.
    const std::vector<Req> expected = {
        WriteProbe(1, 0),
        WriteProbe(1, 0),
        WriteProbe(2, 0), WriteProbe(2, 1), Read(2, 1, "0080"),
        WriteProbe(2, 0),
        WriteProbe(0, 0), WriteProbe(0, 1), Read(0, 1, "0085"),
    };
    EXPECT_EQ(requests(), expected);
    EXPECT_TRUE(history.lines.empty());
    // A unit that fails its probe is not a channel in error: nothing is counted, marked or written
    // to the history.
    EXPECT_EQ(poll.ErrChCount, 0);
    EXPECT_EQ(model.ChCommError(1, 1), 0);
}

TEST_F(PollTest, KeyOperationEndRereadsTheChannel)
{
    configure({{0, 1, 1, 1}});
    valid(0, {1, 55, 56, 57, 81, 112, 127, 128});
    startMonitor();

    bus.holdKeys(0, 1, true);
    // Two ticks with the keys held show that the state lasts without asking for a re-read; the
    // request comes when the operation ends.
    tick(2);
    EXPECT_EQ(poll.ChKeyOp(0, 1), -1);
    EXPECT_EQ(model.SeqState, 1);
    bus.holdKeys(0, 1, false);
    tick(1); // the probe answers NAK with the end code
    EXPECT_EQ(poll.ChKeyOp(0, 1), 0);
    EXPECT_EQ(model.SeqState, 2);
    EXPECT_EQ(model.ReqUnit, 0);
    EXPECT_EQ(model.ReqCh, 1);
    EXPECT_EQ(model.ChReread(0, 1), -1);

    takeRequests();
    tick(1);
    // The re-read takes the place of a poll step, so no probe is sent. It writes 1 to item 112
    // (0070), then reads items 1, 55 and 127, and leaves out 56, 57, 81 and 128 although they are
    // valid.
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0070", "0001"), Read(0, 1, "0001"),
                                            Read(0, 1, "0037"), Read(0, 1, "007F")}));
    EXPECT_EQ(model.SeqState, 1);
    EXPECT_EQ(model.ChReread(0, 1), 0);
    EXPECT_TRUE(view.plain.panelLog().contains({3, "Data is being read now."}));
    EXPECT_EQ(view.panel(3), "");
    EXPECT_TRUE(history.lines.empty()) << "probes write no history";
}

TEST_F(PollTest, AckBetweenKeyNaksChangesNothing)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    bus.setProbeAnswer(0, 1, Probe::Write, {ProbeAnswer::Kind::Nak, '3'});
    tick(1);
    EXPECT_EQ(model.SeqState, 1) << "a NAK without a key operation before it";
    // Code 5 sets the key-operation flag and code 3 ends it. The ACK between them must leave the
    // flag set, or the end code that follows would be ignored like the first one above.
    bus.setProbeAnswer(0, 1, Probe::Write, {ProbeAnswer::Kind::Nak, '5'});
    tick(1);
    bus.setProbeAnswer(0, 1, Probe::Write, {ProbeAnswer::Kind::Ack, '0'});
    tick(1);
    EXPECT_EQ(poll.ChKeyOp(0, 1), -1);
    EXPECT_EQ(model.SeqState, 1);
    bus.setProbeAnswer(0, 1, Probe::Write, {ProbeAnswer::Kind::Nak, '3'});
    tick(1);
    EXPECT_EQ(model.SeqState, 2);
    EXPECT_EQ(model.ChReread(0, 1), -1);
}

TEST_F(PollTest, UnitKeyOperationEndRereadsEveryChannel)
{
    configure({{0, 1, 2, 2}});
    valid(0, {1, 55, 57, 81, 127});
    startMonitor();

    // Channel 0 stands for the unit itself, so the unit probe meets the NAK and the flag is kept
    // per unit. Its end asks for state 3 with RereadUnit, not state 2 with a channel.
    bus.holdKeys(0, 0, true);
    tick(1);
    EXPECT_EQ(poll.UnitKeyOp(0), -1);
    bus.holdKeys(0, 0, false);
    tick(1);
    EXPECT_EQ(poll.UnitKeyOp(0), 0);
    EXPECT_EQ(model.SeqState, 3);
    EXPECT_EQ(model.RereadUnit, 0);
    EXPECT_EQ(model.UnitReread(0), -1);

    takeRequests();
    tick(1);
    std::vector<Req> expected;
    // Both channels are re-read within one tick. Item 81 (0051) is read here, unlike in the
    // re-read of a single channel, while the valid item 57 is left out again.
    for (int ch : {1, 2}) {
        expected.push_back(Write(0, ch, "0070", "0001"));
        for (const char* item : {"0001", "0037", "0051", "007F"})
            expected.push_back(Read(0, ch, item));
    }
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(model.UnitReread(0), 0);
    EXPECT_EQ(model.SeqState, 1);
}

TEST_F(PollTest, StatusBit15AndTheEndOfAutoTuning)
{
    configure({{0, 0, 1, 1}});
    startMonitor();

    // Bit 15 acts by its level: each status word that carries it asks for a re-read. Phases 1, 13
    // and 33 all read the status word.
    bus.setItem(0, 1, 133, 0x8000);
    pollAtPhase(1);
    EXPECT_EQ(model.SeqState, 2);
    EXPECT_EQ(model.ChReread(0, 1), -1);
    EXPECT_EQ(model.ReqCh, 1);
    model.SeqState = 1;
    model.ChReread(0, 1) = 0;
    pollAtPhase(13);
    EXPECT_EQ(model.SeqState, 2) << "every time the bit is read";
    model.SeqState = 1;

    // Bit 11 acts by its fall: while set it is only remembered in ATSeen, and the first word
    // without it asks for the re-read and clears the memory. The last poll reads 0 again and so
    // asks for nothing.
    bus.setItem(0, 1, 133, 0x0800);
    pollAtPhase(1);
    EXPECT_EQ(poll.ATSeen(0, 1), -1);
    EXPECT_EQ(model.SeqState, 1);
    pollAtPhase(13);
    EXPECT_EQ(model.SeqState, 1);
    bus.setItem(0, 1, 133, 0);
    pollAtPhase(33);
    EXPECT_EQ(poll.ATSeen(0, 1), 0);
    EXPECT_EQ(model.SeqState, 2);
    EXPECT_EQ(model.ChReread(0, 1), -1);
    model.SeqState = 1;
    pollAtPhase(1);
    EXPECT_EQ(model.SeqState, 1);
    // The six status polls above give the last six values; the leading 0 was noted during
    // start-up. The cast is needed because 0x8000 does not fit an int16_t and braces refuse the
    // narrowing.
    EXPECT_EQ(statusChecks(0, 1), (std::vector<int16_t>{0, int16_t(0x8000), int16_t(0x8000), 0x800, 0x800, 0, 0}));
}

TEST_F(PollTest, UnansweredStatusReadRaisesNothing)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    // 0x8800 sets bits 15 and 11 together. With reads then silent, reusing the old word would ask
    // for a re-read by bit 15, and taking the missing word as 0 would look like the end of
    // auto-tuning.
    bus.setItem(0, 1, 133, 0x8800);
    pollAtPhase(1);
    model.SeqState = 1;
    model.ChReread(0, 1) = 0;
    ASSERT_EQ(poll.ATSeen(0, 1), -1);

    bus.addFault(silentReads(0, 1));
    pollAtPhase(1);
    pollAtPhase(13);
    EXPECT_EQ(model.SeqState, 1) << "a stale status word starts no re-read";
    EXPECT_EQ(model.ChReread(0, 1), 0);
    EXPECT_EQ(poll.ATSeen(0, 1), -1);
}

TEST_F(PollTest, ChannelThatStopsAnswering)
{
    configure({{0, 0, 1, 1}});
    bus.setItem(0, 1, 128, 30);
    startMonitor();
    ASSERT_EQ(model.PV(0, 1), 30);

    bus.addFault(silentReads(0, 1));
    pollAtPhase(0);
    EXPECT_EQ(model.ChCommError(0, 1), -1);
    EXPECT_EQ(poll.RetryPending(0, 1), -1);
    EXPECT_EQ(poll.RetryCountdown(0, 1), 3);
    EXPECT_EQ(poll.ErrChCount, 1);
    EXPECT_EQ(model.PV(0, 1), 0);
    EXPECT_TRUE(view.errorMarks.contains(1));
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer6));
    EXPECT_TRUE(view.commErrorBox);
    EXPECT_EQ(model.CommErrFlag, -1);
    EXPECT_EQ(poll.ErrLogged(0, 1), -1);

    // The countdown is moved off 3 so that a restart by the next failed read can be told from a
    // value left alone. Phase 3 reads item 129, so the error belongs to the channel and not to one
    // item.
    poll.RetryCountdown(0, 1) = 1;
    pollAtPhase(3);
    EXPECT_EQ(poll.ErrChCount, 1) << "counted once";
    EXPECT_EQ(poll.RetryCountdown(0, 1), 3) << "restarted";
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"", 0, 1, 0}})) << "one line per error";

    bus.clearFaults();
    // A good read restores the value and clears RetryPending, but leaves ChCommError and
    // ErrChCount as they are.
    pollAtPhase(0);
    EXPECT_EQ(poll.RetryPending(0, 1), 0);
    EXPECT_EQ(model.ChCommError(0, 1), -1) << "the recovery tick ends the error";
    EXPECT_EQ(model.PV(0, 1), 30);
    seq.Timer5_Timer();
    EXPECT_TRUE(view.commErrorBox) << "stays while a channel is in error";
    // No recovery tick runs in this test, so the count is cleared by hand to let Timer5 hide the
    // box.
    poll.ErrChCount = 0;
    seq.Timer5_Timer();
    EXPECT_FALSE(view.commErrorBox);
}

TEST_F(PollTest, PortLostUnderThePollCountsAsNoReply)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    com->PortClose(); // every exchange now raises the library's error
    pollAtPhase(0);
    // The second step finds the channel already in error, so the count and the history stay at
    // one.
    pollAtPhase(1);
    EXPECT_EQ(model.ChCommError(0, 1), -1);
    EXPECT_EQ(poll.ErrChCount, 1);
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"", 0, 1, 0}}));
    EXPECT_TRUE(view.commErrorBox);
    EXPECT_EQ(model.SeqState, 1);
}

TEST_F(PollTest, RefusedAndCorruptedReads)
{
    configure({{0, 0, 1, 1}});
    bus.setItem(0, 1, 128, 30);
    startMonitor();

    sim::Fault nak = sim::FaultAt(sim::Target::Read, 0, 0, 10, sim::Action::Nak, '2');
    bus.addFault(nak);
    pollAtPhase(11);
    EXPECT_EQ(view.panel(1), "NG");

    sim::Fault badSum = sim::FaultAt(sim::Target::Read, 0, 1, 128, sim::Action::BadSum);
    bus.addFault(badSum);
    // The item changes to 45 together with the fault, so a value taken from the corrupted reply
    // would show in place of 30.
    bus.setItem(0, 1, 128, 45);
    pollAtPhase(0);

    // The refused read was addressed to the unit, so its line carries channel 0. Either reply
    // proves that the unit is there, hence no communication error.
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"NAK", 0, 0, 0}, {"CHKSUM", 0, 1, 0}}));
    EXPECT_EQ(model.PV(0, 1), 30) << "a corrupted reply stores nothing";
    EXPECT_EQ(model.ChCommError(0, 1), 0);
}

TEST_F(PollTest, SilentUnitProbeStillPollsTheChannel)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    sim::Fault f = sim::FaultAt(sim::Target::WriteProbe, 0, 0, -1, sim::Action::Silent);
    bus.addFault(f);
    takeRequests();
    view.commErrorBox = false;
    pollAtPhase(0);
    // A present unit whose probe goes unanswered does not end the step, unlike an absent one: the
    // channel probe and the read still follow.
    EXPECT_EQ(requests(), (std::vector<Req>{WriteProbe(0, 0), WriteProbe(0, 1), Read(0, 1, "0080")}));
    EXPECT_TRUE(view.commErrorBox);
    EXPECT_EQ(model.CommErrFlag, 0) << "the channel read answered after it";
    EXPECT_EQ(view.panel(1), "OK");
}

TEST_F(PollTest, PanelOneShowsTheLastExchangeOfTheStep)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    // Clears the panel log of the start-up step, so that the list below holds one step's entries.
    view.plain.clear();
    pollAtPhase(0);
    QStringList panel1;
    for (const auto& e : view.plain.panelLog())
        if (e.first == 1)
            panel1 << e.second;
    // unit probe, cleared; channel probe, cleared; cleared before the read; the read
    EXPECT_EQ(panel1, (QStringList{"OK", "", "OK", "", "", "OK"}));
}

TEST_F(PollTest, SilentChannelProbeShowsNoErrorBox)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    sim::Fault f = sim::FaultAt(sim::Target::WriteProbe, 0, 1, -1, sim::Action::Silent);
    bus.addFault(f);
    takeRequests();
    // Comparing the number of shows also catches a box that was shown and hidden again within the
    // step.
    const int shows = view.commErrorBoxShows;
    pollAtPhase(0);
    EXPECT_EQ(requests(), (std::vector<Req>{WriteProbe(0, 0), WriteProbe(0, 1), Read(0, 1, "0080")}));
    EXPECT_EQ(view.commErrorBoxShows, shows);
    EXPECT_EQ(model.CommErrFlag, 0);
    EXPECT_EQ(model.ChCommError(0, 1), 0);
    EXPECT_TRUE(history.lines.empty());
}

TEST_F(PollTest, SilentUnitItemMarksNoChannel)
{
    configure({{0, 0, 1, 1}});
    bus.setItem(0, 1, 128, 30);
    startMonitor();
    bus.addFault(silentReads(0, 0));
    view.commErrorBox = false;
    // Phase 11 reads item 10 from channel 0. Its silence raises the box and CommErrFlag, but no
    // channel is to blame, so no retry, mark or count follows and the old PV stays.
    pollAtPhase(11);
    EXPECT_TRUE(view.commErrorBox);
    EXPECT_EQ(model.CommErrFlag, -1);
    EXPECT_EQ(model.ChCommError(0, 1), 0);
    EXPECT_EQ(poll.ErrChCount, 0);
    EXPECT_EQ(poll.RetryCountdown(0, 1), 0);
    EXPECT_EQ(model.PV(0, 1), 30);
    EXPECT_TRUE(view.errorMarks.isEmpty());
    EXPECT_FALSE(view.timerEnabled(MonitorTimer::Timer6));
    EXPECT_TRUE(history.lines.empty());
}

// Ten minutes of polling at the line's own pace (9600 baud): the units'
// scripts run on the line's clock, so a process value that changes on the
// controller at five and at nine minutes is shown after each change and not
// before.
TEST_F(PollTest, ValuesChangeOnTheUnitsClockOverMinutesOfPolling)
{
    configure({{0, 0, 4, 4}, {1, 0, 4, 4}});
    bus.setWireTiming(9600, 2);
    bus.setScript(0, 3, 128, sim::ValueScript::steps({{0, 250}, {5 * 60000, 300}, {9 * 60000, 350}}));
    startMonitor();
    // Takes a time on the line's clock and polls for what is left until then, so the calls must go
    // forward in time.
    const auto pollUntil = [&](int64_t ms) { pollFor(ms - bus.nowMs()); };
    // The checks keep ten seconds from each change, which gives the poll time to come round to
    // this channel; item 128 is read at every second phase of a pass over eight channels.
    pollUntil(5 * 60000 - 10000);
    EXPECT_EQ(model.PV(0, 3), 250);
    pollUntil(5 * 60000 + 10000);
    EXPECT_EQ(model.PV(0, 3), 300);
    pollUntil(9 * 60000 - 10000);
    EXPECT_EQ(model.PV(0, 3), 300);
    pollUntil(10 * 60000);
    EXPECT_EQ(model.PV(0, 3), 350);
    EXPECT_EQ(model.CommErrFlag, 0);
}

} // namespace
} // namespace korvel::test
