// The start-up read: the exact requests of a start, the channels it enables,
// the special read, the family-2 decimal point, the demonstration.
#include "SimFixture.h"

#include "core/poll/CmdCode.h"
#include "core/poll/OptionFlags.h"
#include "core/settings/SettingsKeys.h"

#include <algorithm>

namespace korvel::test {
namespace {

// Runs a start of the monitor against simulated units and checks the requests sent and what ends
// up in the model, the view and the history. A test describes its units with configure and valid,
// puts values and faults on the bus, then calls startMonitor, so everything the start should meet
// has to be in place before that call. The demonstration test ticks the sequencer itself instead,
// and the parameterized suite repeats one start with three ways of failing the special read.
class StartupReadTest : public FakeLineFixture {};

// Keeps the order in which the items are listed, and that order counts, because the expected
// requests are compared element by element. CmdCode gives an item as four hex digits, so 26
// becomes 001A.
std::vector<Req> itemReads(int unit, int ch, std::initializer_list<int> items)
{
    std::vector<Req> out;
    for (int i : items)
        out.push_back(Read(unit, ch, CmdCode(i)));
    return out;
}

void append(std::vector<Req>& to, const std::vector<Req>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

TEST_F(StartupReadTest, RequestsOfAStart)
{
    // Unit 0: family 0, two channels, channel 1 with the heater-burnout option.
    // Unit 1: configured but silent. Unit 2: family 4, three channels
    // configured, the third silent.
    configure({{0, 0, 2, 2}, {1, 1, 1, 0}, {2, 4, 3, 2}});
    // Items 112 and 160 are marked valid here, yet no expected list below contains them: validity
    // alone does not get an item read.
    const std::initializer_list<int> common = {1, 26, 55, 56, 57, 81, 112, 128, 133, 160, 161, 162, 191};
    valid(0, common);
    valid(0, {5});
    valid(1, common);
    valid(2, common);
    bus.setItem(0, 1, 161, 0x0040);
    bus.setSpecialWord(0, 1, 0x0600);
    bus.setItem(0, 1, 133, 0x1000);
    bus.setItem(2, 1, 161, 0x0040); // family 4: no special read
    bus.setItem(2, 1, 133, 0x5000);
    bus.setItem(2, 2, 133, 0x4000);
    bus.setItem(0, 0, 1, 7);
    bus.setItem(0, 0, 128, 250);
    bus.setItem(0, 1, 191, 1234);

    startMonitor();

    std::vector<Req> expected = {ReadProbe(0, 0), ReadProbe(1, 0), ReadProbe(2, 0)};
    // Channel 0 is asked for items 1 to 11 whether or not they are marked valid; the test marks
    // only 1 and, on unit 0, 5 among them. Unit 1 gets all eleven reads too, although it is
    // silent.
    for (int u : {0, 1, 2})
        for (int i = 1; i <= 11; ++i)
            expected.push_back(Read(u, 0, CmdCode(i)));
    for (int u : {0, 1, 2})
        expected.push_back(Read(u, 0, "0080"));
    // unit 0 channel 1
    expected.push_back(ReadProbe(0, 1));
    // These three have to come before the rest: the status word in 133 decides which of 55, 56 and
    // 57 are read, and bit 0x0040 of 161 leads to the special read.
    append(expected, itemReads(0, 1, {133, 161, 162}));
    // The special read takes three requests: the access code write, the 'a' read at the address,
    // and 'q', after which the ordinary items follow.
    expected.push_back(Write(0, 1, "0000", "A55A"));
    expected.push_back({0, 1, 'a', "FBAC", ""});
    expected.push_back({0, 1, 'q', "0000", "0000"});
    append(expected, itemReads(0, 1, {1, 5, 26, 128, 191}));
    // unit 0 channel 2
    expected.push_back(ReadProbe(0, 2));
    append(expected, itemReads(0, 2, {133, 161, 162, 1, 5, 26, 128, 191}));
    // unit 1 is passed over; unit 2 channel 1 (B12 and B14), channel 2 (B14)
    expected.push_back(ReadProbe(2, 1));
    // Status 0x5000 has bits 12 and 14 set, which on family 4 lets 56 and 57 through and holds 55
    // back. Channel 2 below has 0x4000, bit 14 alone, and the result is the reverse: 55 is read,
    // 56 and 57 are not.
    append(expected, itemReads(2, 1, {133, 161, 162, 1, 26, 56, 57, 81, 128, 191}));
    expected.push_back(ReadProbe(2, 2));
    append(expected, itemReads(2, 2, {133, 161, 162, 1, 26, 55, 81, 128, 191}));
    expected.push_back(ReadProbe(2, 3));
    // the first poll step of the start-up step
    append(expected, {WriteProbe(0, 0), WriteProbe(0, 1), Read(0, 1, "0080")});
    EXPECT_EQ(requests(), expected);

    EXPECT_EQ(model.ChEnabled(0, 1), -1);
    EXPECT_EQ(model.ChEnabled(0, 2), -1);
    EXPECT_EQ(model.ChEnabled(2, 1), -1);
    EXPECT_EQ(model.ChEnabled(2, 2), -1);
    EXPECT_EQ(model.ChEnabled(2, 3), 0);
    for (int k = 3; k <= 16; ++k)
        ASSERT_EQ(model.ChEnabled(0, k), 0);
    // 0x0040 from item 161 combined with 0x0600 from the special word gives 0x0640. Unit 2 keeps
    // its plain 0x0040, as no special read is made there.
    EXPECT_EQ(model.OptionA1(0, 1), 0x0640) << "CT rating bits merged from the special read";
    EXPECT_EQ(model.OptionFlag(0, 1, 6), "1");
    EXPECT_EQ(model.OptionA1(2, 1), 0x0040);
    EXPECT_EQ(model.Param(0, 0, 1), 7);
    EXPECT_EQ(model.PV(0, 0), 250);
    EXPECT_EQ(model.Param(0, 1, 191), 1234);
    EXPECT_EQ(statusChecks(0, 1), (std::vector<int16_t>{0x1000}));
    EXPECT_EQ(statusChecks(2, 1), (std::vector<int16_t>{0x5000}));
    EXPECT_EQ(statusChecks(2, 2), (std::vector<int16_t>{0x4000}));

    EXPECT_EQ(view.progressMax, 7);
    EXPECT_EQ(view.progressValues, (QList<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(view.splashClosed, 1);
    EXPECT_TRUE(history.lines.empty()) << "silence writes no history in the start-up read";
    EXPECT_TRUE(view.commErrorBox);
}

TEST_F(StartupReadTest, RepliesOtherThanAckDuringTheRead)
{
    configure({{0, 1, 1, 1}});
    valid(0, {1, 2, 3, 161});
    sim::Fault nak = sim::FaultAt(sim::Target::Read, 0, 1, 2, sim::Action::Nak, '2');
    bus.addFault(nak);
    sim::Fault badSum = nak;
    badSum.item = 3;
    badSum.action = sim::Action::BadSum;
    bus.addFault(badSum);
    sim::Fault unitNak = nak;
    unitNak.channel = 0;
    unitNak.item = 4;
    bus.addFault(unitNak);
    bus.setItem(0, 1, 2, 99);
    bus.setItem(0, 1, 161, 0x0040); // special read with its access-code write refused
    sim::Fault refused = sim::FaultAt(sim::Target::Special, -1, -1, -1, sim::Action::Nak, '2');
    bus.addFault(refused);

    startMonitor();

    // The line for channel 0 comes first because the unit items are read before those of a
    // channel. The refused access code adds no line; only the two NAKs and the bad checksum of
    // ordinary reads are recorded.
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"NAK", 0, 0, 0}, {"NAK", 0, 1, 0}, {"CHKSUM", 0, 1, 0}}));
    EXPECT_EQ(model.Param(0, 1, 2), 0) << "a refused read keeps the value";
    EXPECT_EQ(model.OptionA1(0, 1), 0x0040);
    EXPECT_TRUE(view.plain.panelLog().contains({1, "NG"}));
}

TEST_F(StartupReadTest, FamilyTwoDecimalPointFromTheSettings)
{
    configure({{0, 2, 3, 1}});
    valid(0, {26, 68});
    bus.setItem(0, 1, 68, 30);
    bus.setItem(0, 1, 26, 3);
    // The input type in item 68 decides: 30 and 31 load the stored decimal point, 29 leaves item
    // 26 at 5. Channel 1 holds 3 in its own item 26, which must give way to the stored 2.
    model.Param(0, 2, 68) = 31; // channel 2 does not answer: its value from before
    model.Param(0, 3, 68) = 29;
    model.Param(0, 3, 26) = 5;
    settings.set(SettingsSection, "Decimalpoint002", "2");
    settings.set(SettingsSection, "Decimalpoint003", "1");
    settings.set(SettingsSection, "Decimalpoint004", "2");

    startMonitor();

    for (const Req& r : requests())
        ASSERT_NE(r.item, "001A") << "family 2 reads no item 26";
    EXPECT_EQ(model.DecimalPoint(0, 1), 2);
    EXPECT_EQ(model.Param(0, 1, 26), 2);
    EXPECT_EQ(model.DecimalPoint(0, 2), 1) << "loaded also for a channel that did not answer";
    EXPECT_EQ(model.Param(0, 2, 26), 1);
    EXPECT_EQ(model.DecimalPoint(0, 3), 0) << "input type 29: nothing loaded";
    EXPECT_EQ(model.Param(0, 3, 26), 5);
}

TEST_F(StartupReadTest, DecimalPointAsStored)
{
    struct Row {
        const char* stored;
        int16_t loaded;
    };
    // A decimal point is 0 to 3: another stored number keeps the one held
    // (2 here); a text that is no number reads as the default 0.
    const Row rows[] = {{"two", 0}, {"5", 2}, {"-1", 2}, {"70000", 2}, {"3", 3}};
    configure({{0, 2, 5, 5}});
    valid(0, {68});
    for (int ch = 1; ch <= 5; ++ch) {
        bus.setItem(0, ch, 68, 35);
        settings.set(SettingsSection, DecimalPointKey(ch), rows[ch - 1].stored);
        // Different starting values tell the two fields apart: for a stored 5 both must end at 2,
        // so the decimal point held is also copied over the 1 in item 26.
        model.Param(0, ch, 26) = 1;
        model.DecimalPoint(0, ch) = 2;
    }
    startMonitor();
    for (int ch = 1; ch <= 5; ++ch) {
        EXPECT_EQ(model.DecimalPoint(0, ch), rows[ch - 1].loaded) << rows[ch - 1].stored;
        EXPECT_EQ(model.Param(0, ch, 26), rows[ch - 1].loaded) << rows[ch - 1].stored;
    }
}

// A NAK to the probe is enough to enable channel 1, while silence leaves channel 2 off; neither is
// written to the history.
TEST_F(StartupReadTest, ChannelProbeAnsweredByNakEnablesTheChannel)
{
    configure({{0, 0, 2, 2}});
    bus.setProbeAnswer(0, 1, sim::Probe::Read, {sim::ProbeAnswer::Kind::Nak, '2'});
    bus.setProbeAnswer(0, 2, sim::Probe::Read, {sim::ProbeAnswer::Kind::Silent, '0'});
    startMonitor();
    EXPECT_EQ(model.ChEnabled(0, 1), -1);
    EXPECT_EQ(model.ChEnabled(0, 2), 0);
    EXPECT_TRUE(history.lines.empty());
}

TEST_F(StartupReadTest, DemonstrationFillsFromTheModelTables)
{
    configure({{0, 0, 2, 1}, {1, 4, 1, 1}});
    // The texts become 16-bit numbers: 36.5 and -2.5 round to the even neighbours 36 and -2, 99999
    // is limited to 32767, and a text that is no number gives 0.
    model.ItemDefault(0, 0) = "  36.5";
    model.ItemDefault(0, 5) = "  -2.5";
    model.ItemDefault(0, 6) = " 99999";
    model.ItemDefault(0, 7) = "  abc ";
    model.ItemDefault(1, 0) = "     4";
    model.DemoMode = -1;
    bus.start();
    port.communicate();
    seq.Timer1_Timer(); // state 7: demonstration, to state 0
    ASSERT_EQ(model.SeqState, 0);
    seq.Timer1_Timer(); // start-up step
    ASSERT_EQ(model.SeqState, 1);

    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(view.progressMax, -1) << "the progress bar keeps its initial state";
    EXPECT_TRUE(view.progressValues.isEmpty());
    EXPECT_EQ(model.ChEnabled(0, 1), -1);
    EXPECT_EQ(model.ChEnabled(0, 2), -1);
    EXPECT_EQ(model.ChEnabled(0, 3), 0);
    EXPECT_EQ(model.ChEnabled(1, 1), -1);
    EXPECT_EQ(model.Param(0, 1, 0), 36) << "ties to even";
    EXPECT_EQ(model.Param(0, 2, 5), -2);
    EXPECT_EQ(model.Param(0, 1, 6), 32767) << "held inside 16 bits";
    EXPECT_EQ(model.Param(0, 1, 7), 0);
    EXPECT_EQ(model.PV(0, 2), 30);
    EXPECT_EQ(model.PvReceived(0, 2), -1) << "the pages, the log and the chart show it";
    EXPECT_EQ(model.MV1(1, 1), 1000);
    // Item 0 also becomes the option word: 36 is 0x0024, with bits 2 and 5 set. Bit 2 sets flag 0
    // on family 0 but flag 6 on family 4, where the word is 4.
    EXPECT_EQ(model.OptionA1(0, 1), 36);
    EXPECT_EQ(model.OptionFlag(0, 1, 0), "1") << "bit 2 of 36 on family 0";
    EXPECT_EQ(model.OptionFlag(0, 1, 6), "0");
    EXPECT_EQ(model.OptionFlag(1, 1, 6), "1") << "family 4 with bit 2";
    EXPECT_EQ(view.panel(1), "");
    EXPECT_EQ(view.panel(3), "");
}

TEST_F(StartupReadTest, FamilyOneSpecialReadTakesOnlyTheRatingBits)
{
    configure({{0, 1, 1, 1}});
    bus.setSpecialAddress(0, "FBB0");
    bus.setItem(0, 1, 161, 0x0040);
    bus.setSpecialWord(0, 1, 0xFFFF);
    startMonitor();

    const std::vector<Req> all = requests();
    const auto access = std::find(all.begin(), all.end(), Write(0, 1, "0000", "A55A"));
    ASSERT_NE(access, all.end());
    // Has to hold before access[1] and access[2] are used, which could otherwise lie past the end
    // of the list.
    ASSERT_GE(all.end() - access, 3);
    EXPECT_EQ(access[1], (Req{0, 1, 'a', "FBB0", ""}));
    EXPECT_EQ(access[2], (Req{0, 1, 'q', "0000", "0000"}));
    EXPECT_FALSE(bus.accessOpen(0, 1));
    EXPECT_EQ(model.OptionA1(0, 1), 0x0640) << "bits 9 and 10 only";

    DataModel unpacked;
    unpacked.ModelType(0) = 1;
    // The reference is unpacked from 0x0040 alone, so the flags must come out as if the rating
    // bits had not been merged.
    unpacked.OptionA1(0, 1) = 0x0040;
    UnpackOptionFlags(unpacked, 0, 1);
    for (int k = 0; k < OptionFlagCount; ++k)
        EXPECT_EQ(model.OptionFlag(0, 1, k), unpacked.OptionFlag(0, 1, k)) << "flag " << k;
    EXPECT_TRUE(history.lines.empty());
}

// The "a" read of the special read not answered with ACK.
struct SpecialReply {
    sim::Action action;
    // True only for silence: a NAK or a bad checksum is still a reply, so no communication error
    // box is expected for them.
    bool errorBox;
};

class SpecialReadReplies : public FakeLineFixture, public ::testing::WithParamInterface<SpecialReply> {};

TEST_P(SpecialReadReplies, OptionWordKeptAndNoHistory)
{
    configure({{0, 0, 1, 1}});
    bus.setItem(0, 1, 161, 0x0040);
    bus.setSpecialWord(0, 1, 0x0600);
    sim::Fault f = sim::FaultAt(sim::Target::Special, -1, -1, -1, GetParam().action, '2');
    // The fault matches the access code write as well, so it must skip one request to reach the
    // 'a' read; times = 1 then spends it there, and the closing 'q' is not struck.
    f.skip = 1; // the access code passes
    f.times = 1;
    bus.addFault(f);
    startMonitor();

    EXPECT_EQ(model.OptionA1(0, 1), 0x0040);
    EXPECT_TRUE(history.lines.empty());
    EXPECT_EQ(view.commErrorBoxShows > 0, GetParam().errorBox);
    const std::vector<Req> all = requests();
    EXPECT_NE(std::find(all.begin(), all.end(), Req{0, 1, 'q', "0000", "0000"}), all.end())
        << "the special read goes on to its end";
}

INSTANTIATE_TEST_SUITE_P(Replies, SpecialReadReplies,
                         ::testing::Values(SpecialReply{sim::Action::Nak, false},
                                           SpecialReply{sim::Action::BadSum, false},
                                           SpecialReply{sim::Action::Silent, true}));

} // namespace
} // namespace korvel::test
