// The write steps of the sequencer against the simulated units: one item
// (state 4), a whole channel under the write rules (state 5), one item to
// every channel (state 6), their replies and read-backs.
#include "SimFixture.h"

#include "core/poll/CmdCode.h"
#include "core/settings/SettingsKeys.h"
#include "tests/support/FiledWrite.h"
#include "transfer/WriteRules.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace korvel::test {
namespace {

// The usual path of a test is to configure and start the units, empty the request log with
// takeRequests(), file a request by setting model fields, and let a Timer1_Timer() tick carry it
// out. What went over the line, what the simulated unit holds and what Param holds are then
// compared separately. Filing sends nothing by itself, so a test may still change the model
// between filing and the tick.
class WriteTest : public FakeLineFixture {
protected:
    // A one-item request as the setting entry files it.
    void fileItem(int u, int ch, int item, int16_t value, int state = 4)
    {
        FileItemWrite(model, u, ch, item, value, state);
    }
    // A whole-channel request names only the unit and channel. The values sent are those staged in
    // model.Param, so a test fills Param before the tick.
    void fileChannel(int u, int ch)
    {
        model.ReqUnit = int16_t(u);
        model.ReqCh = int16_t(ch);
        model.SeqState = 5;
    }
    // Every controller option fitted, so that only the rule under test can refuse.
    void allOptions(int u, int ch)
    {
        for (int k = 0; k < OptionFlagCount; ++k)
            model.OptionFlag(u, ch, k) = QStringLiteral("1");
    }
    // Validity is kept per unit, not per channel. A whole-channel write leaves out items that are
    // not valid, so without this call the write rules would not be the only reason for an item to
    // be missing.
    void allValid(int u)
    {
        for (int i = 1; i <= 127; ++i)
            model.ItemValid(u, i) = QStringLiteral("1");
    }
    // Keeps just the write commands ('P') and returns their item codes in the order sent, as four
    // hex digits: item 68 appears as "0044".
    std::vector<std::string> writtenItems() const
    {
        std::vector<std::string> out;
        for (const Req& r : requests())
            if (r.cmd == 'P')
                out.push_back(r.item);
        return out;
    }
    // The two strings are joined with CR LF because the message box text is compared as a whole.
    QString refusalText() const { return strings.text(66) + "\r\n" + strings.text(67); }
};

// The order matters because a whole-channel write walks through this table from front to back.
TEST(WriteOrder, EveryItemOnceInputTypeAndAlarmTypesFirstAutoTuningLast)
{
    const auto& order = AllsetParaOrder();
    // A sorted copy has to read 1, 2, .. 127. A repeated item shifts those behind it, so a second
    // 5 would stand where 6 is expected, and a missing item leaves a gap that shows in the same
    // way.
    std::vector<int> sorted(order.begin(), order.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 1; i <= 127; ++i)
        ASSERT_EQ(sorted[std::size_t(i - 1)], i);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 7),
              (std::vector<int>{68, 24, 25, 35, 36, 73, 74}));
    EXPECT_EQ(order.back(), 3);
    // Between the seven leading items and item 3 at the end, the other 119 items go in ascending
    // order.
    EXPECT_TRUE(std::is_sorted(order.begin() + 7, order.end() - 1));
}

TEST_F(WriteTest, OneItemIsSentAsFourHexDigitsAndReadBack)
{
    configure({{0, 0, 2, 2}});
    startMonitor();
    struct Row {
        int16_t value;
        const char* word;
    };
    // The word is the 16-bit two's complement of the value: -1 gives FFFF and -32768 gives 8000,
    // while 26 is padded to 001A.
    for (const Row& r : {Row{-1, "FFFF"}, Row{255, "00FF"}, Row{26, "001A"}, Row{-32768, "8000"}}) {
        // Emptied for each row, since requests() is compared as a whole and would otherwise still
        // hold the write and read-back of the row before.
        takeRequests();
        fileItem(0, 2, 1, r.value);
        seq.Timer1_Timer();
        EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 2, "0001", r.word), Read(0, 2, "0001")})) << r.word;
        // The unit holds the raw word, so the comparison is unsigned: -1 is found there as 65535.
        EXPECT_EQ(bus.item(0, 2, 1), uint16_t(r.value));
        EXPECT_EQ(model.Param(0, 2, 1), r.value) << "read back from the controller";
        EXPECT_EQ(model.SeqState, 1);
        EXPECT_EQ(view.panel(1), "");
    }
}

TEST_F(WriteTest, ReadBackTakesTheControllersValue)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    // The controller answers the read-back with a value of its own (it clamped the write).
    bus.addFault(sim::FaultAt(sim::Target::Write, 0, 1, 1, sim::Action::Silent));
    // The write of 900 is lost, so the unit keeps this 500. It is set after the start-up, so it
    // can reach Param only through the read-back.
    bus.setItem(0, 1, 1, 500);
    fileItem(0, 1, 1, 900);
    seq.Timer1_Timer();
    EXPECT_EQ(model.Param(0, 1, 1), 500);
    EXPECT_TRUE(view.commErrorBox) << "the unanswered write showed the box";
}

TEST_F(WriteTest, ItemOfTheRequestNotTheSettingPage)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    takeRequests();
    fileItem(0, 1, 35, 4);
    // The request carries its own item, 35 (hex 23). Were the selected item used at the tick, 777
    // would go to item 1, which must still be 0 in the unit afterwards.
    model.SelItem = 1; // the user changed the setting page's item before the tick
    model.Param(0, 1, 1) = 777;
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0023", "0004"), Read(0, 1, "0023")}));
    EXPECT_EQ(bus.item(0, 1, 1), 0);
}

TEST_F(WriteTest, DisabledChannelGetsNothing)
{
    configure({{0, 0, 2, 2}});
    startMonitor();
    takeRequests();
    model.ChEnabled(0, 2) = 0;
    view.setStatusPanel(1, "OK");
    fileItem(0, 2, 1, 10);
    seq.Timer1_Timer();
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(view.panel(1), "OK") << "panel 1 left as it was";
    // The same disabled channel is named again, now in a write to every channel. The request is
    // not dropped: the value 10 (000A) goes to channel 1, which is enabled, and channel 2 is
    // passed over.
    fileItem(0, 2, 1, 10, 6);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0001", "000A"), Read(0, 1, "0001")}));
}

TEST_F(WriteTest, AlarmHoldResetIsWrittenOnlyToAChannelAndReadBackFromTheUnit)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    takeRequests();
    // Item 81 is hex 51. Written to a channel it is not read back, so a single request is
    // expected; written to channel 0, the unit itself, it is read back like other items.
    fileItem(0, 1, 81, 1);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0051", "0001")}));
    takeRequests();
    fileItem(0, 0, 81, 2);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 0, "0051", "0002"), Read(0, 0, "0051")}));
}

TEST_F(WriteTest, KeyOperationAtTheControllerAlertsAndStillReadsBack)
{
    configure({{0, 0, 1, 1}});
    valid(0, {1});
    // Set before startMonitor() so that the start-up read brings 250 into Param. With both the
    // write and its read-back refused below, this is the value Param has to fall back to.
    bus.setItem(0, 1, 1, 250);
    startMonitor();
    takeRequests();
    bus.holdKeys(0, 1, true);
    // holdKeys() refuses the write; this fault refuses the read-back too, so no answer on the line
    // can supply the value expected in Param.
    bus.addFault(sim::FaultAt(sim::Target::Read, 0, 1, 1, sim::Action::Nak, '5'));
    fileItem(0, 1, 1, 300);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0001", "012C"), Read(0, 1, "0001")}));
    EXPECT_TRUE(view.keyBoxes);
    EXPECT_TRUE(view.timers.value(MonitorTimer::Timer3));
    EXPECT_EQ(view.plain.beeps(), 1);
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"NAK", 0, 1, 0}}))
        << "the refused write writes no line; the refused read-back does";
    EXPECT_TRUE(view.plain.panelLog().contains({1, "NG"}));
    EXPECT_EQ(view.panel(1), "");
    EXPECT_EQ(model.Param(0, 1, 1), 250) << "refused: the controller's value shows, not the one entered";
    EXPECT_TRUE(model.Unconfirmed.owes(0, 1, 1));

    // The tick of Timer3 hides the boxes and also stops the timer, so it does not keep firing
    // until the next alert.
    seq.Timer3_Timer();
    EXPECT_FALSE(view.keyBoxes);
    EXPECT_FALSE(view.timers.value(MonitorTimer::Timer3));
}

TEST_F(WriteTest, EveryKeyOperationAlertStartsTheHideCountDownAfresh)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    takeRequests();
    bus.holdKeys(0, 1, true);
    fileItem(0, 1, 1, 300);
    seq.Timer1_Timer();
    EXPECT_EQ(view.timerStarts.value(MonitorTimer::Timer3), 1);
    // Filed while the boxes of the first alert are still up: the timer has to be started again,
    // not merely left running.
    fileItem(0, 1, 1, 310);
    seq.Timer1_Timer();
    EXPECT_EQ(view.plain.beeps(), 2);
    EXPECT_EQ(view.timerStarts.value(MonitorTimer::Timer3), 2)
        << "the boxes stay 2 s after the last alert, not the first";
    EXPECT_TRUE(view.keyBoxes);
}

TEST_F(WriteTest, NakRulesByWriteKind)
{
    configure({{0, 0, 1, 1}});
    // Item 1 has to be valid for the whole-channel row, whose write sends valid items only;
    // otherwise the fault on item 1 would never be met.
    valid(0, {1});
    startMonitor();
    struct Row {
        const char* what;
        int ch;
        int state;
        char code;
        int boxes, beeps;
        std::vector<HistoryLine> lines;
    };
    // Code 5 beeps and writes no history line for a one-item write or a write to all channels, but
    // in a whole-channel write it is logged like other refusals, without a beep. Code 4 brings up
    // the refusal box only when the unit itself (channel 0) is addressed; for a channel it is just
    // logged.
    const Row rows[] = {
        {"channel, 4", 1, 4, '4', 0, 0, {{"NAK", 0, 1, 0}}},
        {"channel, 2", 1, 4, '2', 0, 0, {{"NAK", 0, 1, 0}}},
        {"unit, 4", 0, 4, '4', 1, 0, {}},
        {"unit, 5", 0, 4, '5', 0, 1, {}},
        {"unit, 1", 0, 4, '1', 0, 0, {{"NAK", 0, 0, 0}}},
        {"all channels, 4", 1, 6, '4', 0, 0, {{"NAK", 0, 1, 0}}},
        {"all channels, 5", 1, 6, '5', 0, 1, {}},
        {"whole channel, 5", 1, 5, '5', 0, 0, {{"NAK", 0, 1, 0}}},
    };
    for (const Row& r : rows) {
        history.lines.clear();
        view.plain.clear();
        takeRequests();
        // A fault stays in force until cleared. The second row targets the same item as the first
        // and would otherwise still find code 4 waiting there.
        bus.clearFaults();
        bus.addFault(sim::FaultAt(sim::Target::Write, 0, r.ch, 1, sim::Action::Nak, r.code));
        fileItem(0, r.ch, 1, 5, r.state);
        seq.Timer1_Timer();
        EXPECT_EQ(history.lines, r.lines) << r.what;
        EXPECT_EQ(view.plain.beeps(), r.beeps) << r.what;
        ASSERT_EQ(view.plain.boxes().size(), r.boxes) << r.what;
        if (r.boxes) {
            EXPECT_EQ(view.plain.boxes()[0].text, refusalText());
            EXPECT_FALSE(view.plain.boxes()[0].waited) << "the poll goes on behind the box";
        }
        EXPECT_TRUE(view.plain.panelLog().contains({1, "NG"})) << r.what;
        // State 5 is left out because a whole-channel write has no read-backs.
        if (r.state != 5) {
            EXPECT_EQ(requests().back(), Read(0, r.ch, "0001")) << r.what << ": read back all the same";
        }
    }
}

TEST_F(WriteTest, CheckErrorAndNoReplyOfAWrite)
{
    configure({{0, 0, 1, 1}});
    valid(0, {4});
    bus.setItem(0, 1, 4, 7);
    startMonitor();
    // Only the reply to the write is damaged. The read-back is answered normally, so the check
    // error is logged but CommErrFlag ends at 0.
    bus.addFault(sim::FaultAt(sim::Target::Write, 0, 1, 2, sim::Action::BadSum));
    fileItem(0, 1, 2, 5);
    seq.Timer1_Timer();
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"CHKSUM", 0, 1, 0}}));
    EXPECT_EQ(model.CommErrFlag, 0);

    history.lines.clear();
    // Target::Any silences the write and its read-back alike, which is what leaves CommErrFlag at
    // -1. Item 4 is used because the earlier fault still applies to item 2.
    bus.addFault(sim::FaultAt(sim::Target::Any, 0, 1, 4, sim::Action::Silent));
    fileItem(0, 1, 4, 1);
    seq.Timer1_Timer();
    EXPECT_TRUE(view.commErrorBox);
    EXPECT_EQ(model.CommErrFlag, -1) << "the read-back went unanswered too";
    EXPECT_TRUE(history.lines.empty());
    EXPECT_EQ(model.Param(0, 1, 4), 7) << "not confirmed: the controller's value shows, not the one entered";
    EXPECT_TRUE(model.Unconfirmed.owes(0, 1, 4));
}

TEST_F(WriteTest, WriteThatAsksForARereadContinuesWithIt)
{
    configure({{0, 1, 1, 1}});
    valid(0, {1, 2, 35});
    startMonitor();
    // Changed after the start-up read, so Param does not know the 44 yet; only the re-read of the
    // whole channel can bring it in.
    bus.setItem(0, 1, 2, 44); // changed by the controller with the alarm type
    takeRequests();
    fileItem(0, 1, 35, 3);
    // This flag makes the finished write go on to state 2 instead of 1, and ChReread marks the
    // channel to read. The first tick does the write and its read-back, the second the re-read:
    // item 112 (hex 70) is written with 1, then the valid items 1, 2 and 35 are read. Both flags
    // are 0 again afterwards.
    model.RereadAfterWrite = -1;
    model.ChReread(0, 1) = -1;
    seq.Timer1_Timer();
    EXPECT_EQ(model.SeqState, 2);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0023", "0003"), Read(0, 1, "0023"),
                                            Write(0, 1, "0070", "0001"), Read(0, 1, "0001"),
                                            Read(0, 1, "0002"), Read(0, 1, "0023")}));
    EXPECT_EQ(model.Param(0, 1, 2), 44);
    EXPECT_EQ(model.RereadAfterWrite, 0);
    EXPECT_EQ(model.ChReread(0, 1), 0);
    EXPECT_EQ(model.SeqState, 1);
}

TEST_F(WriteTest, AllChannelsSkipsDisabledOnesAndReadsEachBack)
{
    configure({{0, 0, 8, 8}});
    startMonitor();
    model.ChEnabled(0, 3) = 0;
    model.ChEnabled(0, 5) = 0;
    for (int ch = 1; ch <= 8; ++ch)
        bus.setItem(0, ch, 1, 0);
    bus.setItem(0, 7, 1, 0);
    // The refusal comes in the middle of the round: channel 7 must still be read back, and channel
    // 8 must still get its write.
    bus.addFault(sim::FaultAt(sim::Target::Write, 0, 7, 1, sim::Action::Nak, '2'));
    takeRequests();
    fileItem(0, 2, 1, 250, 6);
    model.RereadAfterWrite = -1;
    seq.Timer1_Timer();
    std::vector<Req> expected;
    // Each channel is written and read back before the next one is touched, starting at channel 1
    // although the request names channel 2. Channels 3 and 5 are disabled, which leaves six pairs.
    for (int ch : {1, 2, 4, 6, 7, 8}) {
        expected.push_back(Write(0, ch, "0001", "00FA"));
        expected.push_back(Read(0, ch, "0001"));
    }
    EXPECT_EQ(requests(), expected);
    for (int ch : {1, 2, 4, 6, 8})
        EXPECT_EQ(model.Param(0, ch, 1), 250) << ch;
    EXPECT_EQ(model.Param(0, 7, 1), 0) << "refused: the read-back brings the controller's value";
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"NAK", 0, 7, 0}}));
    EXPECT_EQ(model.SeqState, 1) << "state 6 does not continue with a re-read";
    EXPECT_EQ(model.RereadAfterWrite, -1);

    takeRequests();
    fileItem(0, 2, 81, 1, 6);
    seq.Timer1_Timer();
    EXPECT_EQ(requests().size(), 6u) << "item 81: the writes only";
}

TEST_F(WriteTest, UnitItemWithTheAllChannelBoxGoesToTheUnitOnly)
{
    configure({{0, 0, 4, 4}});
    startMonitor();
    takeRequests();
    // Channel 0 outweighs state 6: the request is done as one write and one read-back at the unit,
    // without a round of the four channels.
    fileItem(0, 0, 5, 1, 6);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 0, "0005", "0001"), Read(0, 0, "0005")}));
    for (int ch = 1; ch <= 4; ++ch)
        EXPECT_EQ(bus.item(0, ch, 5), 0) << ch;
}

TEST_F(WriteTest, DemonstrationSendsNothingAndKeepsTheStagedValues)
{
    configure({{0, 0, 2, 2}});
    model.DemoMode = -1;
    bus.start();
    port.communicate();
    // Ticks until the sequencer reaches monitoring (state 1), but three times at most, so a
    // start-up that gets stuck fails the assertion below instead of looping forever.
    for (int i = 0; i < 3 && model.SeqState != 1; ++i)
        seq.Timer1_Timer();
    ASSERT_EQ(model.SeqState, 1);
    allValid(0);
    for (int state : {4, 5, 6}) {
        view.setStatusPanel(1, "x");
        view.setStatusPanel(3, "y");
        // Outside the demonstration a whole-channel write sets this to 0, so -1 shows whether that
        // step was passed over.
        writer.BatchLoadToggle = -1;
        fileItem(0, 1, 1, 42, state);
        seq.Timer1_Timer();
        EXPECT_EQ(view.panel(1), "") << state;
        EXPECT_EQ(view.panel(3), "") << state;
        EXPECT_EQ(model.Param(0, 1, 1), 42);
        EXPECT_EQ(writer.BatchLoadToggle, -1) << "kept as it was";
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(WriteTest, WholeChannelWritesEveryItemInOrder)
{
    configure({{0, 1, 1, 1}});
    startMonitor();
    allValid(0);
    allOptions(0, 1);
    // Every item gets a different value, from 3 up to 381, so a value sent under the wrong item
    // code shows up.
    for (int i = 1; i <= 127; ++i)
        model.Param(0, 1, i) = int16_t(i * 3);
    // Item 4 keeps the 12 given by the loop, which meets the P4 > 0 part of the rule.
    model.Param(0, 1, 6) = 0; // item 10's rule: P6 = 0, P4 > 0, P7 >= 0
    model.Param(0, 1, 7) = 0;
    // 0x5000 sets bits 12 and 14, which items 56 and 57 need together. Bit 11 (0x800) has to stay
    // clear, or item 3 would be skipped as during auto-tuning.
    model.Status85(0, 1) = 0x5000; // items 56 and 57 of family 1
    takeRequests();
    fileChannel(0, 1);
    writer.BatchLoadToggle = -1;
    view.setStatusPanel(3, "Data is being changed now.");
    seq.Timer1_Timer();

    const std::vector<Req> got = requests();
    // 127 requests for 127 items: writes only, no read-backs.
    ASSERT_EQ(got.size(), 127u);
    const auto& order = AllsetParaOrder();
    for (std::size_t n = 0; n < got.size(); ++n) {
        const int i = order[n];
        EXPECT_EQ(got[n], Write(0, 1, CmdCode(i), DataWord(model.Param(0, 1, i)))) << n;
        EXPECT_EQ(bus.item(0, 1, i), uint16_t(model.Param(0, 1, i))) << i;
    }
    EXPECT_EQ(got.front().item, "0044") << "the input type first";
    EXPECT_EQ(got.back().item, "0003") << "auto-tuning last";
    EXPECT_EQ(view.panel(3), "");
    EXPECT_EQ(writer.BatchLoadToggle, 0);
    EXPECT_EQ(model.SeqState, 1);
}

// Asks the rule function directly on a model of its own, with no line traffic. Each row changes a
// permissive starting state and lists the items that must then be held back.
TEST_F(WriteTest, WholeChannelRulesSkipItems)
{
    struct Row {
        const char* what;
        int family;
        std::function<void(DataModel&)> stage;
        std::vector<int> skipped;
    };
    // Items 56 and 57 are missing in the rows of families 0, 3 and 4 that leave bits 12 and 14 of
    // Status85 clear; 0x800 is only bit 11. With 0x5000 both pass, with 0x1000 alone neither does.
    // Family 2 holds back 57 but not 56, and adds 26, 74 and 81.
    const Row rows[] = {
        {"auto-tuning running", 0, [](DataModel& m) { m.Status85(0, 1) = 0x800; }, {3, 56, 57}},
        {"no options", 0,
         [](DataModel& m) {
             for (int k = 0; k < OptionFlagCount; ++k)
                 m.OptionFlag(0, 1, k) = "0";
         },
         {5, 9, 22, 31, 32, 33, 34, 11, 35, 37, 41, 64, 66, 12, 36, 38, 42, 65, 67, 13, 39, 43, 75, 73,
          14, 40, 44, 76, 16, 17, 15, 77, 56, 57}},
        {"family 2 without options", 2,
         [](DataModel& m) {
             for (int k = 0; k < OptionFlagCount; ++k)
                 m.OptionFlag(0, 1, k) = "0";
             m.Param(0, 1, 81) = 0;
         },
         {5, 9, 22, 31, 32, 33, 34, 11, 35, 37, 41, 64, 66, 12, 36, 38, 42, 65, 67, 13, 39, 43, 75, 73,
          14, 40, 44, 76, 74, 16, 17, 15, 77, 26, 57, 81}},
        {"item 10 with P6 = 1", 3, [](DataModel& m) { m.Param(0, 1, 6) = 1; }, {10, 56, 57}},
        {"item 10 with P4 = 0", 4, [](DataModel& m) { m.Param(0, 1, 4) = 0; }, {10, 56, 57}},
        {"family 4, bits 12 and 14", 4, [](DataModel& m) { m.Status85(0, 1) = 0x5000; }, {}},
        {"family 1, bit 12 only", 1, [](DataModel& m) { m.Status85(0, 1) = 0x1000; }, {56, 57}},
    };
    for (const Row& r : rows) {
        // A new model for each row keeps one row's staged values from affecting the next.
        auto owned = std::make_unique<DataModel>();
        DataModel& m = *owned;
        m.ModelType(0) = int16_t(r.family);
        for (int k = 0; k < OptionFlagCount; ++k)
            m.OptionFlag(0, 1, k) = "1";
        // Together with items 6 and 7 left at 0, this lets item 10 through, so it is skipped only
        // where a row breaks one of its conditions.
        m.Param(0, 1, 4) = 50;
        m.Param(0, 1, 81) = 1;
        // Runs last so that a row can override the starting values, such as item 4 or item 81.
        r.stage(m);
        std::vector<int> skipped;
        for (int i : AllsetParaOrder())
            if (!WriteRuleAllows(m, 0, 1, i))
                skipped.push_back(i);
        std::vector<int> expected = r.skipped;
        std::vector<int> sortedSkipped = skipped;
        std::sort(expected.begin(), expected.end());
        std::sort(sortedSkipped.begin(), sortedSkipped.end());
        EXPECT_EQ(sortedSkipped, expected) << r.what;
    }
}

TEST_F(WriteTest, WholeChannelSendsOnlyValidItemsOfAnEnabledChannel)
{
    configure({{0, 0, 2, 2}});
    valid(0, {1, 3, 68});
    startMonitor();
    takeRequests();
    model.Param(0, 1, 68) = 2;
    fileChannel(0, 1);
    seq.Timer1_Timer();
    // Item 68 leads and item 3 closes, as in the write order, not in the order of their numbers.
    EXPECT_EQ(writtenItems(), (std::vector<std::string>{"0044", "0001", "0003"}));

    takeRequests();
    model.ChEnabled(0, 2) = 0;
    // Nothing is sent to the disabled channel, yet the request still has to end by clearing this
    // message, or it would stay on the panel.
    view.setStatusPanel(3, "Data is being changed now.");
    fileChannel(0, 2);
    seq.Timer1_Timer();
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(view.panel(3), "");
}

TEST_F(WriteTest, FamilyTwoKeepsTheDecimalPointInsteadOfSendingIt)
{
    configure({{0, 2, 2, 2}});
    valid(0, {26, 81});
    startMonitor();
    takeRequests();
    model.Param(0, 1, 26) = 2;
    model.Param(0, 1, 81) = 0;
    fileChannel(0, 1);
    seq.Timer1_Timer();
    EXPECT_TRUE(requests().empty()) << "neither item 26 nor item 81 at 0";
    EXPECT_EQ(model.DecimalPoint(0, 1), 2);
    // The key's number is one above the channel here: channel 1 is stored under 002, channel 2
    // would be under 003.
    EXPECT_EQ(settings.get(SettingsSection, "Decimalpoint002", "none"), "2");

    // A staged value that is no decimal point keeps the one held and writes no key.
    model.Param(0, 2, 26) = 7;
    model.Param(0, 2, 81) = 1;
    // A held value different from the staged 7 shows that the 7 was rejected and not stored. Item
    // 81 at 1 is sent this time, as family 2 withholds it only at 0.
    model.DecimalPoint(0, 2) = 1;
    fileChannel(0, 2);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 2, "0051", "0001")}));
    EXPECT_EQ(model.DecimalPoint(0, 2), 1);
    EXPECT_EQ(settings.get(SettingsSection, "Decimalpoint003", "none"), "none");
}

TEST_F(WriteTest, UnitRereadAfterAKeyOperationRacingAWrite)
{
    configure({{0, 0, 1, 1}});
    valid(0, {1});
    startMonitor();
    // Keys in use at the unit: its write is refused with the alert.
    bus.holdKeys(0, 0, true);
    fileItem(0, 0, 5, 1);
    seq.Timer1_Timer();
    EXPECT_TRUE(view.keyBoxes);
    EXPECT_EQ(bus.item(0, 0, 5), 0);
    // The poll notes the keys, then their end: the unit re-read is requested.
    seq.Timer1_Timer();
    // Releasing the keys is noticed only because the tick before saw them in use; without that
    // tick there would be no end of a key operation to react to.
    bus.holdKeys(0, 0, false);
    seq.Timer1_Timer();
    ASSERT_EQ(model.SeqState, 3);
    ASSERT_EQ(model.UnitReread(0), -1);
    // A write filed before the next tick takes the one slot; the re-read waits
    // with its flag set and is done by no one until the unit asks again.
    fileItem(0, 0, 5, 1);
    takeRequests();
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 0, "0005", "0001"), Read(0, 0, "0005")}));
    EXPECT_EQ(model.Param(0, 0, 5), 1);
    EXPECT_EQ(model.UnitReread(0), -1);
    EXPECT_EQ(model.SeqState, 1);
    // Without a write in between, the re-read runs on the next tick.
    model.SeqState = 3;
    takeRequests();
    seq.Timer1_Timer();
    // The flag was still set from before, so state 3 finds its work: item 112 (hex 70) is written
    // with 1, the channel's one valid item is read, and only then is the flag cleared.
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0070", "0001"), Read(0, 1, "0001")}));
    EXPECT_EQ(model.UnitReread(0), 0);
}

} // namespace
} // namespace korvel::test
