// The sequencer's states: reopening the port, the demonstration, the start-up
// step with logging and chart, the write states, the re-entry guard.
#include "SimFixture.h"

#include "core/ParamWrites.h"
#include "core/StartupLogging.h"

#include <functional>

namespace korvel::test {
namespace {

class SequencerStatesTest : public FakeLineFixture {};

// An attempt that finds no unit sends one probe and shows the serial dialog once, so communicate()
// and the first tick make two of both. The third attempt finds the unit added meanwhile, shows no
// dialog and leads to state 0.
TEST_F(SequencerStatesTest, ReopensUntilAUnitAnswers)
{
    configure({{0, 0, 1, 0}});
    bus.start();
    port.communicate();
    ASSERT_EQ(model.SeqState, 7);
    EXPECT_EQ(view.serialDialogs, 1);

    seq.Timer1_Timer();
    EXPECT_EQ(model.SeqState, 7);
    EXPECT_EQ(view.serialDialogs, 2);
    EXPECT_EQ(requests(), (std::vector<Req>{ReadProbe(0, 0), ReadProbe(0, 0)}));

    bus.addUnit(0, 1);
    seq.Timer1_Timer();
    EXPECT_EQ(model.SeqState, 0);
    EXPECT_EQ(view.serialDialogs, 2);
    seq.Timer1_Timer();
    EXPECT_EQ(model.SeqState, 1);
    EXPECT_EQ(model.ChEnabled(0, 1), -1);
    EXPECT_EQ(view.splashClosed, 1);
}

TEST_F(SequencerStatesTest, DemonstrationChosenAfterNoUnitAnswered)
{
    configure({{0, 0, 2, 0}, {1, 0, 1, 0}});
    // The choice is made inside the dialog, after the probe has already failed; the state
    // therefore stays 7 and the next tick puts the demonstration into effect.
    view.onSerialDialog = [&] { model.DemoMode = -1; };
    bus.start();
    port.communicate();
    ASSERT_EQ(model.SeqState, 7);
    takeRequests();

    seq.Timer1_Timer();
    EXPECT_EQ(model.SeqState, 0);
    EXPECT_EQ(view.intervals.value(MonitorTimer::Timer1), 16);
    // Presence is set for the whole range of units, not just for the two configured, and neither
    // of those is on the line.
    for (int u = 0; u < UnitCount; ++u)
        ASSERT_EQ(model.UnitPresent(u), -1);
    seq.Timer1_Timer();
    EXPECT_EQ(model.ChEnabled(0, 2), -1);
    EXPECT_EQ(model.ChEnabled(1, 1), -1);
    EXPECT_EQ(model.PV(0, 1), 30);
    seq.Timer1_Timer();
    // Covers all three ticks since the log was emptied: the reopening, the start-up step and a
    // poll step.
    EXPECT_TRUE(requests().empty());
}

TEST_F(SequencerStatesTest, DemonstrationSendsNothing)
{
    configure({{0, 0, 1, 1}});
    model.DemoMode = -1;
    bus.start();
    port.communicate();
    for (int i = 0; i < 20; ++i)
        seq.Timer1_Timer();
    EXPECT_EQ(model.SeqState, 1);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(view.refreshes, 19) << "the start-up step and 18 poll steps refresh the page";
    EXPECT_EQ(poll.PollPhase, 0) << "the cursor does not move";
    EXPECT_EQ(view.panel(1), "");
    EXPECT_EQ(view.panel(3), "");
    EXPECT_EQ(view.chartMaxCh.size(), 19);

    // The re-reads leave their flags for later.
    model.ChReread(0, 1) = -1;
    model.ReqUnit = 0;
    model.ReqCh = 1;
    model.SeqState = 2;
    seq.Timer1_Timer();
    model.UnitReread(0) = -1;
    model.SeqState = 3;
    seq.Timer1_Timer();
    EXPECT_EQ(model.ChReread(0, 1), -1);
    EXPECT_EQ(model.UnitReread(0), -1);
    EXPECT_EQ(model.SeqState, 1);
    EXPECT_TRUE(requests().empty());
}

// The logging part of the start-up step as the sequencer sees it: one poll
// step per unit that it was told is ticked.
class RecordingStartupLogging : public StartupLogging {
public:
    // Runs onCall before the poll steps, so that a test can mark the moment at which the logging
    // was entered.
    void atStartup(const std::function<void()>& pollOnce) override
    {
        ++calls;
        if (onCall)
            onCall();
        for (int i = 0; i < polls; ++i)
            pollOnce();
    }
    // Poll steps asked for in one call; 0 stands for no unit ticked.
    int polls = 0;
    int calls = 0;
    std::function<void()> onCall;
};

TEST_F(SequencerStatesTest, StartupStepRunsLoggingAndChart)
{
    configure({{0, 0, 1, 1}, {1, 0, 1, 0}});
    RecordingStartupLogging logging;
    logging.polls = 1;
    view.chartWasRunning = true;
    // The fixture's own sequencer has no logging attached, so this one is built on the same
    // context and parts.
    Sequencer q{ctx, port, startup, reread, &writer, &logging};
    bus.start();
    port.communicate();
    takeRequests();
    q.Timer1_Timer();

    EXPECT_EQ(logging.calls, 1);
    EXPECT_EQ(view.chartAutoRuns, 1);
    EXPECT_EQ(view.refreshes, 2) << "one poll step for the logging, one more";
    // Two poll steps after the read: unit 0 channel 1, then the absent unit.
    const auto all = requests();
    // Guards the step back of four from the end. The start-up read's own requests come earlier and
    // are not compared; unit 0 accounts for three of the last four and the absent unit 1 for a
    // single unanswered probe.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::vector<Req>(all.end() - 4, all.end()),
              (std::vector<Req>{WriteProbe(0, 0), WriteProbe(0, 1), Read(0, 1, "0080"), WriteProbe(1, 0)}));
    EXPECT_EQ(model.SeqState, 1);
}

// The logging is called even when it asks for no poll step, and the start-up step still polls once
// itself: one refresh here against two with a ticked unit. The chart is not started, as it was not
// marked as running before.
TEST_F(SequencerStatesTest, StartupStepWithoutLoggingPolls)
{
    configure({{0, 0, 1, 1}});
    RecordingStartupLogging logging;
    Sequencer q{ctx, port, startup, reread, &writer, &logging};
    bus.start();
    port.communicate();
    q.Timer1_Timer();
    EXPECT_EQ(logging.calls, 1);
    EXPECT_EQ(view.chartAutoRuns, 0);
    EXPECT_EQ(view.refreshes, 1);
    EXPECT_EQ(model.SeqState, 1);
}

// Notes the number of the state that should lead to each method, so one list proves both the
// choice and the order of the calls.
class RecordingWrites : public ParamWrites {
public:
    void OnesetPara() override { calls.push_back(4); }
    void AllsetPara() override { calls.push_back(5); }
    void AllsetPara2() override { calls.push_back(6); }
    std::vector<int> calls;
};

TEST_F(SequencerStatesTest, WriteStatesAndUnknownStates)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    takeRequests();
    RecordingWrites writes;
    Sequencer withWrites(ctx, port, startup, reread, &writes);

    struct Row {
        int state;
        int rereadAfterWrite;
        int next;
    };
    // Only state 4 looks at RereadAfterWrite: with -1 it goes on to the channel re-read in state
    // 2, while 5 and 6 return to 1 with the same flag. States 8 and -3 return to 1 without a call,
    // so six rows give four calls.
    const Row rows[] = {{4, 0, 1}, {4, -1, 2}, {5, -1, 1}, {6, -1, 1}, {8, 0, 1}, {-3, 0, 1}};
    for (const Row& r : rows) {
        model.SeqState = int16_t(r.state);
        model.RereadAfterWrite = int16_t(r.rereadAfterWrite);
        withWrites.Timer1_Timer();
        EXPECT_EQ(model.SeqState, r.next) << "state " << r.state;
    }
    EXPECT_EQ(writes.calls, (std::vector<int>{4, 4, 5, 6}));

    // Without the write steps, states 4 to 6 do nothing.
    for (int state : {4, 5, 6}) {
        model.SeqState = int16_t(state);
        model.RereadAfterWrite = 0;
        seq.Timer1_Timer();
        EXPECT_EQ(model.SeqState, 1);
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(SequencerStatesTest, TickDuringAStepReturnsAtOnce)
{
    configure({{0, 0, 1, 0}});
    bus.start();
    port.communicate();
    ASSERT_EQ(model.SeqState, 7);
    // Any value but 0 will do: if the dialog hook never ran, the check for 0 below would fail
    // instead of passing unnoticed.
    std::size_t inner = 99;
    // Ticks from inside the dialog, while the outer step is still on the stack, as a timer may
    // fire while a dialog is open. Without the guard the inner ticks would probe again and open
    // further dialogs.
    view.onSerialDialog = [&] {
        const std::size_t before = bus.logSize();
        EXPECT_TRUE(seq.stepRunning());
        seq.Timer1_Timer();
        seq.Timer1_Timer();
        inner = bus.logSize() - before;
    };
    seq.Timer1_Timer();
    EXPECT_EQ(inner, 0u) << "no exchange from the ticks inside the dialog";
    EXPECT_EQ(view.serialDialogs, 2);
    EXPECT_FALSE(seq.stepRunning());
    seq.Timer1_Timer();
    EXPECT_EQ(view.serialDialogs, 3) << "the next tick runs again";
}

// The handler also switches its own timer off, so hiding happens once per start of the timer.
TEST_F(SequencerStatesTest, KeyOperationBoxesHideOnce)
{
    view.keyBoxes = true;
    view.setTimerEnabled(MonitorTimer::Timer3, true);
    seq.Timer3_Timer();
    EXPECT_FALSE(view.keyBoxes);
    EXPECT_FALSE(view.timerEnabled(MonitorTimer::Timer3));
}

TEST_F(SequencerStatesTest, CommunicationErrorBoxHidesWhenAllIsWell)
{
    struct Row {
        int commErrFlag;
        int errChannels;
        bool visibleAfter;
    };
    // Either sign of trouble alone keeps the box up; it hides only with the flag at 0 and no
    // channel in error.
    for (const Row& r : {Row{0, 0, false}, Row{-1, 0, true}, Row{0, 2, true}, Row{-1, 1, true}}) {
        view.commErrorBox = true;
        model.CommErrFlag = int16_t(r.commErrFlag);
        poll.ErrChCount = int16_t(r.errChannels);
        seq.Timer5_Timer();
        EXPECT_EQ(view.commErrorBox, r.visibleAfter) << r.commErrFlag << " " << r.errChannels;
    }
}

// Records when, counted in requests on the line, the start-up step closed the
// splash, refreshed the page, called the logging and started the chart.
class OrderView : public RecordingMonitorView {
public:
    explicit OrderView(const sim::SimStation& bus) : bus_(bus) {}
    void closeSplashAndShowMain() override { mark("splash"); }
    void refreshPage() override { mark("refresh"); }
    void chartAutoRun() override { mark("chart"); }
    // The length of the request log serves as the clock: two events with the same count had no
    // exchange between them.
    void mark(const std::string& what) { events.push_back({what, bus_.logSize()}); }
    std::vector<std::pair<std::string, std::size_t>> events;

private:
    const sim::SimStation& bus_;
};

TEST_F(SequencerStatesTest, StartupStepOrder)
{
    configure({{0, 0, 1, 1}, {1, 0, 1, 1}});
    OrderView order(bus);
    order.chartWasRunning = true;
    RecordingStartupLogging logging;
    logging.polls = 1;
    logging.onCall = [&] { order.mark("logging"); };
    // The parts are built anew on a context that holds the ordering view, since the fixture's own
    // report to its recording view. Model, line and poll state stay shared.
    MonitorContext c{model, poll, *com, settings, strings, order, history, alarms, elapsed};
    PortSetup p{c, choice};
    StartupRead s{c};
    Reread r{c};
    Sequencer q{c, p, s, r, nullptr, &logging};
    bus.start();
    p.communicate();
    ASSERT_EQ(model.SeqState, 0);
    q.Timer1_Timer();

    // The read first, then the logging with its poll step for a ticked unit,
    // one more poll step, and the chart last.
    ASSERT_EQ(order.events.size(), 5u);
    // The count at the splash is the base, so the test does not depend on how many requests the
    // start-up read takes. Both units answer here, and a poll step costs three requests: the
    // logging's step ends at read + 3 and the sequencer's own at read + 6.
    const std::size_t read = order.events[0].second;
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"splash", read}, {"logging", read}, {"refresh", read + 3}, {"refresh", read + 6}, {"chart", read + 6}};
    EXPECT_EQ(order.events, expected);
    EXPECT_EQ(bus.logSize(), read + 6);
    EXPECT_EQ(model.SeqState, 1);
}

} // namespace
} // namespace korvel::test
