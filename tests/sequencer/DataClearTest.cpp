// The data clear of a family-2 unit and the re-read that follows it, against
// the simulated units.
#include "SimFixture.h"

#include "core/poll/CmdCode.h"
#include "transfer/DataClear.h"
#include "core/settings/SettingsKeys.h"

namespace korvel::test {
namespace {

// Sets up the data clear on top of the simulated line, using the fixture's context and its re-read
// object. Tests call the menu handler and then compare the requests the line received.
class DataClearTest : public FakeLineFixture {
protected:
    // A clear goes out as an ordinary write to item 0000 with a fixed code as its data.
    Req Clear(int u, int ch) { return Write(u, ch, "0000", DataClearCode); }
    // Picks the clears out of all requests in the order sent, leaving out the reads that follow
    // them.
    std::vector<Req> clearsSent() const
    {
        std::vector<Req> out;
        for (const Req& r : requests())
            if (r.cmd == 'P' && r.item == "0000" && !r.data.empty())
                out.push_back(r);
        return out;
    }
    DataClear clear{ctx, reread};
};

TEST_F(DataClearTest, ClearsEveryConnectedChannelThenReadsTheUnitAgain)
{
    configure({{0, 0, 1, 1}, {1, 2, 3, 3}});
    // Items 26, 57, 81, 112 and 160 are valid too, so their absence from the expected reads is due
    // to the re-read leaving them out.
    valid(1, {1, 26, 55, 56, 57, 68, 81, 112, 133, 160, 161, 162, 170});
    bus.setItem(1, 1, 68, 31);
    bus.setItem(1, 2, 68, 10);
    startMonitor();
    // Switched off only after monitoring has started; channel 3 then gets neither a clear nor a
    // read.
    model.ChEnabled(1, 3) = 0;
    model.Param(1, 3, 68) = 33; // not connected: its decimal point is reloaded all the same
    settings.set(SettingsSection, DecimalPointKey(1), "2");
    settings.set(SettingsSection, DecimalPointKey(3), "3");
    bus.setItem(1, 1, 1, 77); // as the controller holds it after the clear
    // Drops the traffic of the start, so that requests() below holds only what the clear sends.
    takeRequests();

    clear.mnuClear_Click(1);

    ASSERT_EQ(view.plain.boxes().size(), 1);
    EXPECT_EQ(view.plain.boxes()[0].text, "Data will be cleared. Is this OK?");
    EXPECT_EQ(view.plain.boxes()[0].buttons, View::Buttons::YesNo);
    EXPECT_EQ(view.plain.boxes()[0].icon, View::Icon::Question);
    EXPECT_EQ(model.CurViewUnit, 1);

    // All clears go out before the first read, and the reads then run channel by channel.
    std::vector<Req> expected = {Clear(1, 1), Clear(1, 2)};
    for (int ch : {1, 2}) {
        for (int i : {133, 161, 162, 1, 55, 56, 68, 133, 161, 162, 170})
            expected.push_back(Read(1, ch, CmdCode(i)));
    }
    EXPECT_EQ(requests(), expected) << "no 26, 57, 81, 112 or 160; the words twice";
    EXPECT_EQ(model.Param(1, 1, 1), 77);
    EXPECT_EQ(model.DecimalPoint(1, 1), 2);
    // The reloaded point is written to item 26 as well as DecimalPoint, although item 26 is not
    // read from the controller.
    EXPECT_EQ(model.Param(1, 1, 26), 2);
    EXPECT_EQ(model.DecimalPoint(1, 3), 3);
    EXPECT_EQ(model.DecimalPoint(1, 2), 0) << "input type 10 keeps its decimal point";
    EXPECT_EQ(model.SeqState, 1) << "the sequencer is not involved";
}

TEST_F(DataClearTest, OtherFamiliesAndTheAnswerNoSendNothing)
{
    configure({{0, 0, 1, 1}, {1, 2, 1, 1}});
    startMonitor();
    takeRequests();
    clear.mnuClear_Click(0);
    EXPECT_TRUE(view.plain.boxes().isEmpty()) << "nothing asked";
    EXPECT_EQ(model.CurViewUnit, 0);

    // The answer has to be queued before the click, since the question is asked inside it. The
    // viewed unit changes even when the answer is No.
    view.plain.scriptAnswers({View::Answer::No});
    clear.mnuClear_Click(1);
    EXPECT_EQ(view.plain.boxes().size(), 1);
    EXPECT_EQ(model.CurViewUnit, 1);
    EXPECT_TRUE(requests().empty());
}

TEST_F(DataClearTest, DemonstrationOnlyClearsThePanels)
{
    configure({{0, 2, 1, 1}});
    // -1 switches the demonstration on. No question is asked and nothing is sent, and calling the
    // re-read directly sends nothing either.
    model.DemoMode = -1;
    view.setStatusPanel(1, "OK");
    view.setStatusPanel(3, "x");
    clear.mnuClear_Click(0);
    EXPECT_TRUE(view.plain.boxes().isEmpty());
    EXPECT_EQ(view.panel(1), "");
    EXPECT_EQ(view.panel(3), "");
    reread.Setdata_read2();
    EXPECT_TRUE(requests().empty());
}

TEST_F(DataClearTest, RepliesOfTheClear)
{
    configure({{0, 2, 3, 3}});
    startMonitor();
    // Two refusals with different codes and one silence. Together they leave one beep and one
    // history line, so not every failure is recorded there.
    bus.addFault(sim::FaultAt(sim::Target::Clear, 0, 1, -1, sim::Action::Nak, '5'));
    bus.addFault(sim::FaultAt(sim::Target::Clear, 0, 2, -1, sim::Action::Nak, '2'));
    bus.addFault(sim::FaultAt(sim::Target::Clear, 0, 3, -1, sim::Action::Silent));
    clear.mnuClear_Click(0);
    EXPECT_EQ(clearsSent(), (std::vector<Req>{Clear(0, 1), Clear(0, 2), Clear(0, 3)}))
        << "every channel is tried";
    EXPECT_TRUE(view.keyBoxes);
    EXPECT_EQ(view.plain.beeps(), 1);
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"NAK", 0, 2, 0}}));
    EXPECT_TRUE(view.commErrorBox);
}

TEST_F(DataClearTest, ClearWaitsLongerAndTheChosenTimeoutComesBack)
{
    configure({{0, 2, 1, 1}});
    model.TimeoutIndex = 3; // 400 ms, chosen by the user
    startMonitor();
    // The clear is answered after 450 ms (inside 500 ms, not inside the user's
    // 400 ms); the status word after it after 250 ms (inside the user's 400 ms,
    // not a fixed 100 ms); the second status word after 450 ms (not inside
    // 400 ms, so 500 ms was not kept).
    auto late = [&](sim::Target target, int item, int ms) {
        sim::Fault f = sim::FaultAt(target, 0, 1, item, sim::Action::Late);
        f.ms = ms;
        // Each delay applies once, so it hits a single request.
        f.times = 1;
        bus.addFault(f);
    };
    late(sim::Target::Clear, -1, 450);
    late(sim::Target::Read, 133, 250);
    late(sim::Target::Read, 162, 450);
    bus.setItem(0, 1, 133, 0x0004);
    bus.setItem(0, 1, 162, 0x0010);
    // Zeroed so that the values checked below can come only from the reads after the clear.
    model.Status85(0, 1) = 0;
    model.StatusA2(0, 1) = 0;
    takeRequests();
    view.plain.clear();
    clear.mnuClear_Click(0);
    // The clear and one read each of 133, 161 and 162. The last comes too late, so StatusA2 keeps
    // its 0 and the communication error flag is set.
    EXPECT_EQ(requests().size(), 4u);
    EXPECT_EQ(view.plain.panelLog().first(), qMakePair(1, QStringLiteral("OK"))) << "the clear answered";
    EXPECT_EQ(model.Status85(0, 1), 0x0004);
    EXPECT_EQ(model.StatusA2(0, 1), 0);
    EXPECT_EQ(model.CommErrFlag, -1);
}

TEST_F(DataClearTest, RereadOfAUnitOutsideTheConfigurationReadsNothing)
{
    configure({{0, 2, 1, 1}});
    startMonitor();
    takeRequests();
    // The re-read goes by CurViewUnit, here a unit beyond the single configured one.
    model.CurViewUnit = 3;
    reread.Setdata_read2();
    EXPECT_TRUE(requests().empty());
}

TEST_F(DataClearTest, ItemsNotReadAfterTheClearAreReadOnceTheChannelAnswers)
{
    configure({{0, 2, 1, 1}});
    valid(0, {1, 68});
    bus.setItem(0, 1, 1, 500);
    startMonitor();
    ASSERT_EQ(model.Param(0, 1, 1), 500);
    bus.setItem(0, 1, 1, 0); // as the controller holds it after the clear
    // The clear is answered; the reads after it are lost.
    bus.addFault(sim::FaultAt(sim::Target::Read, 0, 1, -1, sim::Action::Silent));
    clear.mnuClear_Click(0);
    ASSERT_EQ(clearsSent(), (std::vector<Req>{Clear(0, 1)}));
    // The channel answers again from here on. Param still holds the 500 from the start, and
    // becomes 0 only if the sequencer repeats the lost read within these four timer ticks.
    bus.clearFaults();
    for (int i = 0; i < 4; ++i)
        seq.Timer1_Timer();
    EXPECT_EQ(model.Param(0, 1, 1), 0);
}

} // namespace
} // namespace korvel::test
