// The re-reads of one channel and of one unit, by the sequencer's states 2 and 3.
#include "SimFixture.h"

#include "core/poll/CmdCode.h"

namespace korvel::test {
namespace {

// Sets a re-read request in the model, gives the sequencer one tick and compares the requests that
// reach the simulated units with the item codes expected. A case configures units on the fake
// line, marks valid items, runs the start-up tick and empties the log, so that the log then holds
// the re-read's own requests. The request travels through shared model fields: the numbers of the
// unit and channel, a flag of -1 for a read owed, and state 2 for a channel or 3 for a unit.
// Numbers and flag must be in place before the tick, which ends in state 1.
class RereadTest : public FakeLineFixture {
protected:
    void requestChannel(int u, int ch, bool flagged)
    {
        model.ReqUnit = int16_t(u);
        model.ReqCh = int16_t(ch);
        if (flagged)
            model.ChReread(u, ch) = -1;
        model.SeqState = 2;
    }
    void requestUnit(int u)
    {
        model.RereadUnit = int16_t(u);
        model.UnitReread(u) = -1;
        model.SeqState = 3;
    }

    // Keeps the order given, because the comparison with the log is by order as well as by
    // content.
    std::vector<Req> reads(int u, int ch, std::initializer_list<int> items)
    {
        std::vector<Req> out;
        for (int i : items)
            out.push_back(Read(u, ch, CmdCode(i)));
        return out;
    }
};

// The flag that counts is the requested channel's own: channel 2 has none, so nothing is read, and
// channel 1 keeps its -1.
TEST_F(RereadTest, ChannelNotFlaggedReadsNothing)
{
    configure({{0, 0, 2, 2}});
    valid(0, {1, 2});
    startMonitor();
    takeRequests();
    model.RereadAfterWrite = -1;
    model.ChReread(0, 1) = -1; // from an earlier request for another channel
    requestChannel(0, 2, false);
    seq.Timer1_Timer();
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(model.RereadAfterWrite, 0);
    EXPECT_EQ(model.ChReread(0, 2), 0);
    EXPECT_EQ(model.ChReread(0, 1), -1);
    EXPECT_EQ(view.panel(3), "");
    // The panel's log is checked too, since a text shown and blanked within the same tick would
    // leave the panel empty.
    EXPECT_FALSE(view.plain.panelLog().contains({3, "Data is being read now."}));
    EXPECT_EQ(model.SeqState, 1);
}

// Unit 0 has channels 1 and 2 and is the highest unit, so 0/0, 0/3 and 1/1 fall outside the
// configuration and 95/1, 0/17 and -1/1 outside the flag's ranges as well.
TEST_F(RereadTest, RequestOutsideTheConfiguredChannelsReadsNothing)
{
    configure({{0, 0, 2, 2}});
    valid(0, {1});
    startMonitor();
    takeRequests();
    struct Row {
        int unit, ch;
    };
    for (const Row& r : {Row{0, 0}, Row{0, 3}, Row{1, 1}, Row{95, 1}, Row{0, 17}, Row{-1, 1}}) {
        model.RereadAfterWrite = -1;
        model.ReqUnit = int16_t(r.unit);
        model.ReqCh = int16_t(r.ch);
        // Only 0/3 and 1/1 have a flag that can be set; the tick must clear it although nothing is
        // read, or the request would stay owed.
        if (r.ch >= 1 && r.ch <= 16 && r.unit >= 0 && r.unit <= 94)
            model.ChReread(r.unit, r.ch) = -1;
        model.SeqState = 2;
        seq.Timer1_Timer();
        EXPECT_EQ(model.RereadAfterWrite, 0) << r.unit << "/" << r.ch;
        EXPECT_EQ(model.SeqState, 1);
        if (r.ch >= 1 && r.ch <= 16 && r.unit >= 0 && r.unit <= 94) {
            EXPECT_EQ(model.ChReread(r.unit, r.ch), 0);
        }
    }
    model.RereadUnit = 5;
    model.UnitReread(5) = -1;
    model.SeqState = 3;
    seq.Timer1_Timer();
    EXPECT_EQ(model.UnitReread(5), 0);
    EXPECT_TRUE(requests().empty());
}

// Family 2 gets no write ahead of its reads, and items 57 and 81 are left out although they are
// marked valid.
TEST_F(RereadTest, FamilyTwoChannelHasNoDataReadWrite)
{
    configure({{0, 2, 1, 1}});
    valid(0, {26, 55, 56, 57, 81, 68});
    bus.setItem(0, 1, 26, 2);
    bus.setItem(0, 1, 68, 30);
    // The stored 1 differs from the 2 that the controller holds as item 26, so the checks can tell
    // which of them ended up where.
    settings.set("TQV-VKD01M_R103", "Decimalpoint002", "1");
    startMonitor();
    ASSERT_EQ(model.DecimalPoint(0, 1), 1);
    takeRequests();
    requestChannel(0, 1, true);
    model.RereadAfterWrite = -1;
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), reads(0, 1, {26, 55, 56, 68}));
    EXPECT_EQ(model.Param(0, 1, 26), 2) << "item 26 read from the controller";
    EXPECT_EQ(model.DecimalPoint(0, 1), 1) << "the kept decimal point is not changed";
    EXPECT_EQ(model.ChReread(0, 1), 0);
    EXPECT_EQ(model.RereadAfterWrite, 0);
}

// The same units are asked both ways, and the unit request reads more: family 0 goes from no item
// to 55 and 81, family 4 from 55 and 81 to 55, 57 and 81. Item 56 is valid on unit 1 but read in
// neither case.
TEST_F(RereadTest, UnitAndChannelRulesDiffer)
{
    configure({{0, 0, 1, 1}, {1, 4, 1, 1}});
    valid(0, {55, 57, 81});
    valid(1, {55, 56, 57, 81});
    bus.setItem(1, 1, 133, 0x4000);
    startMonitor();
    takeRequests();

    requestChannel(0, 1, true);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0070", "0001")})) << "family 0: neither 55 nor 81";
    takeRequests();
    requestUnit(0);
    seq.Timer1_Timer();
    std::vector<Req> expected = {Write(0, 1, "0070", "0001")};
    for (const Req& r : reads(0, 1, {55, 81}))
        expected.push_back(r);
    EXPECT_EQ(requests(), expected);
    takeRequests();

    requestChannel(1, 1, true);
    seq.Timer1_Timer();
    expected = {Write(1, 1, "0070", "0001")};
    for (const Req& r : reads(1, 1, {55, 81}))
        expected.push_back(r);
    EXPECT_EQ(requests(), expected) << "family 4, only bit 14: no 57 for the channel";
    takeRequests();
    requestUnit(1);
    seq.Timer1_Timer();
    expected = {Write(1, 1, "0070", "0001")};
    for (const Req& r : reads(1, 1, {55, 57, 81}))
        expected.push_back(r);
    EXPECT_EQ(requests(), expected);
}

TEST_F(RereadTest, UnitRereadAlreadyDoneReadsNothing)
{
    configure({{0, 0, 1, 1}});
    valid(0, {1});
    startMonitor();
    takeRequests();
    // Set by hand, because requestUnit would flag the unit as owing a read.
    model.RereadUnit = 0;
    model.UnitReread(0) = 0;
    model.RereadAfterWrite = -1;
    model.SeqState = 3;
    seq.Timer1_Timer();
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(model.RereadAfterWrite, 0);
    EXPECT_EQ(view.panel(3), "");
}

// Channel 2 is configured but the simulated unit has only channel 1, so start-up does not enable
// it. The request is still used up: the text appears, goes, and the flag is cleared.
TEST_F(RereadTest, DisabledChannelShowsTheTextAndReadsNothing)
{
    configure({{0, 0, 2, 1}});
    valid(0, {1});
    startMonitor();
    takeRequests();
    view.plain.clear();
    requestChannel(0, 2, true);
    seq.Timer1_Timer();
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(view.plain.panelLog(),
              (QList<QPair<int, QString>>{{3, "Data is being read now."}, {3, ""}}));
    EXPECT_EQ(model.ChReread(0, 2), 0);
}

TEST_F(RereadTest, RepliesFollowTheReadRule)
{
    configure({{0, 1, 1, 1}});
    valid(0, {1, 2});
    startMonitor();
    // Changed after the start-up tick, so an 11 in the model can only come from the re-read.
    bus.setItem(0, 1, 1, 11);
    sim::Fault nak = sim::FaultAt(sim::Target::Read, 0, 1, 2, sim::Action::Nak, '2');
    bus.addFault(nak);
    sim::Fault refused = nak;
    refused.target = sim::Target::Write;
    // 112 is hexadecimal 70, the item written as 0070 ahead of the reads in the family 0 and 4
    // cases. Of the two refusals only that of the read gives a history line.
    refused.item = 112;
    bus.addFault(refused);
    requestChannel(0, 1, true);
    seq.Timer1_Timer();
    EXPECT_EQ(model.Param(0, 1, 1), 11);
    EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"NAK", 0, 1, 0}})) << "the refused item-112 write is dropped";
}

} // namespace
} // namespace korvel::test
