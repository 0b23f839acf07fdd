// Writes that the controller never confirmed: a write or its read-back left
// unanswered or refused. Once the channel answers again its items are read
// again, so Param holds what the controller holds, not what was entered.
#include "UnconfirmedFixture.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace korvel::test {
namespace {

class UnconfirmedWriteTest : public UnconfirmedFixture {};

// One request, filed while its channel (0: the whole unit) is silent.
enum class Filed { OneItem, OneItemAndItsReread, EveryChannel, WholeChannel };

struct SilentWrite {
    const char* name;
    int silentCh;
    Filed filed;
    int ch;     // the channel of the request (0: the unit itself)
    int item;   // of a one-item request
    int16_t entered;
    std::vector<std::tuple<int, int, int>> held; // channel, item, the controller's value
};

void PrintTo(const SilentWrite& w, std::ostream* os)
{
    *os << w.name;
}

class WrittenWhileSilentTest : public UnconfirmedWriteTest, public ::testing::WithParamInterface<SilentWrite> {
protected:
    void file(const SilentWrite& w)
    {
        switch (w.filed) {
        case Filed::OneItemAndItsReread:
            // As the option dialog files an input type.
            model.RereadAfterWrite = -1;
            model.ChReread(0, w.ch) = -1;
            [[fallthrough]];
        case Filed::OneItem:
            fileItem(w.ch, w.item, w.entered);
            break;
        case Filed::EveryChannel:
            fileItem(w.ch, w.item, w.entered, 6);
            break;
        case Filed::WholeChannel:
            fileChannel(w.ch);
            break;
        }
    }
};

TEST_P(WrittenWhileSilentTest, ParamTakesTheControllersValueOnceTheChannelAnswers)
{
    const SilentWrite& w = GetParam();
    startTwoChannels();
    silence(w.silentCh);
    seq.Timer1_Timer(); // the poll finds the silence
    file(w);
    seq.Timer1_Timer();
    seq.Timer1_Timer(); // the re-read asked for with the write, if any
    for (const auto& [ch, item, value] : w.held)
        ASSERT_EQ(bus.item(0, ch, item), value) << "the unit did not take the write";

    answerAgainAndPoll();
    for (const auto& [ch, item, value] : w.held)
        EXPECT_EQ(model.Param(0, ch, item), value) << "channel " << ch << " item " << item;
    EXPECT_EQ(model.ChCommError(0, w.silentCh == 0 ? 1 : w.silentCh), 0) << "the error was released";
    EXPECT_EQ(model.SeqState, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, WrittenWhileSilentTest,
    ::testing::Values(
        SilentWrite{"OneItem", 1, Filed::OneItem, 1, 1, EnteredSv, {{1, 1, HeldSv}}},
        SilentWrite{"OneItemAndItsReread", 1, Filed::OneItemAndItsReread, 1, 68, 0, {{1, 68, 1}}},
        SilentWrite{"EveryChannelFromTheSilentOne", 2, Filed::EveryChannel, 2, 1, EnteredSv,
                    {{1, 1, EnteredSv}, {2, 1, HeldSv + 10}}},
        SilentWrite{"WholeChannel", 1, Filed::WholeChannel, 1, 0, EnteredSv,
                    {{1, 1, HeldSv}, {1, 2, 40}, {1, 68, 1}}},
        SilentWrite{"UnitItem", 0, Filed::OneItem, 0, 8, 5, {{0, 8, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnconfirmedWriteTest, ReadBackLostOfAWriteTakenShowsWhatWasTaken)
{
    startTwoChannels();
    // Channel 1 takes the write to every channel, but its read-back is lost.
    bus.addFault(sim::FaultAt(sim::Target::Read, 0, 1, 1, sim::Action::Silent));
    fileItem(2, 1, EnteredSv, 6);
    seq.Timer1_Timer();
    ASSERT_EQ(bus.item(0, 1, 1), EnteredSv);
    EXPECT_EQ(model.Param(0, 1, 1), EnteredSv) << "acknowledged: the controller holds it";
    EXPECT_TRUE(model.Unconfirmed.owes(0, 1, 1)) << "not read back yet";
    answerAgainAndPoll();
    EXPECT_EQ(model.Param(0, 1, 1), EnteredSv);
    EXPECT_FALSE(model.Unconfirmed.owes(0, 1));
}

TEST_F(UnconfirmedWriteTest, RefusedWholeChannelWriteIsReadAgain)
{
    startTwoChannels();
    bus.holdKeys(0, 1, true); // every write refused with NAK "5"
    fileChannel(1);
    seq.Timer1_Timer();
    ASSERT_EQ(bus.item(0, 1, 1), HeldSv);
    answerAgainAndPoll(4);
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv);
}

TEST_F(UnconfirmedWriteTest, UnansweredRereadIsOwedUntilOneIsAnswered)
{
    startTwoChannels();
    writeSvWhileSilent(1, 1);
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv) << "not taken: the controller's value shows";
    takeRequests();
    // The channel answers the poll again, but the first read of the SV is
    // lost; meanwhile the SV is changed at the controller's keys.
    bus.clearFaults();
    bus.addFault([] {
        sim::Fault f = sim::FaultAt(sim::Target::Read, 0, 1, 1, sim::Action::Silent);
        f.times = 1;
        return f;
    }());
    bus.setItem(0, 1, 1, HeldSv + 5);
    for (int i = 0; i < 3; ++i)
        seq.Timer1_Timer();
    ASSERT_EQ(readsOf(1, 1), 1) << "read again once the channel answered";
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv);
    for (int i = 0; i < 8; ++i)
        seq.Timer1_Timer();
    EXPECT_EQ(readsOf(1, 1), 1) << "not again at once";
    advance(RereadSpacing::FirstSpaceMs);
    for (int i = 0; i < 8; ++i)
        seq.Timer1_Timer();
    EXPECT_EQ(readsOf(1, 1), 2) << "read again until answered, then no more";
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv + 5);
    EXPECT_EQ(readsOf(1, 2) + readsOf(1, 68), 0) << "only the item owed is read";
}

TEST_F(UnconfirmedWriteTest, SeveralChannelsWaitingAreEachReadAgain)
{
    startTwoChannels();
    writeSvWhileSilent(0, 1);
    fileItem(2, 1, EnteredSv);
    seq.Timer1_Timer();
    takeRequests();
    answerAgainAndPoll();
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv);
    EXPECT_EQ(model.Param(0, 2, 1), HeldSv + 10);
    EXPECT_EQ(readsOf(1, 1), 1);
    EXPECT_EQ(readsOf(2, 1), 1);
}

TEST_F(UnconfirmedWriteTest, AnsweredWritesAskForNothingMore)
{
    startTwoChannels();
    fileItem(1, 1, EnteredSv);
    seq.Timer1_Timer();
    model.Param(0, 2, 1) = 360;
    model.ReqCh = 2;
    model.SeqState = 5;
    seq.Timer1_Timer();
    takeRequests();
    for (int i = 0; i < 8; ++i)
        seq.Timer1_Timer();
    EXPECT_EQ(readsOf(1, 1) + readsOf(2, 1), 0) << "no re-read after confirmed writes";
    EXPECT_EQ(model.Param(0, 1, 1), EnteredSv);
    EXPECT_EQ(model.Param(0, 2, 1), 360);
}

TEST_F(UnconfirmedWriteTest, DemonstrationHasNothingToConfirm)
{
    configure({{0, 0, 2, 0}});
    model.DemoMode = -1;
    model.UnitPresent.fill(-1);
    model.SeqState = 0;
    seq.Timer1_Timer();
    fileItem(1, 1, EnteredSv);
    for (int i = 0; i < 6; ++i) {
        seq.Timer1_Timer();
        EXPECT_EQ(model.SeqState, 1) << "no re-read asked for";
    }
    EXPECT_EQ(model.Param(0, 1, 1), EnteredSv) << "the pages show the entered value";
    EXPECT_TRUE(requests().empty());
}

TEST_F(UnconfirmedWriteTest, ChannelDisabledMeanwhileIsNotReadAgain)
{
    startTwoChannels();
    writeSvWhileSilent(1, 1);
    model.ChEnabled(0, 1) = 0; // as after a start-up read without it
    takeRequests();
    answerAgainAndPoll();
    for (const Req& r : requests())
        EXPECT_NE(r.ch, 1) << "nothing is sent to a channel no longer connected";
    EXPECT_EQ(model.SeqState, 1);
}

// A refusal of the read is no confirmation: the item stays owed, read again
// at spaced times, and until the controller sends its value the pages and a
// save show the value it held, not the one entered.
TEST_F(UnconfirmedWriteTest, RefusedRereadKeepsTheItemOwedUntilTheControllerSendsIt)
{
    startTwoChannels();
    writeSvWhileSilent(1, 1);
    bus.clearFaults();
    // The unit refuses reads of the SV for a while; its keys change it meanwhile.
    bus.addFault([] {
        sim::Fault f = sim::FaultAt(sim::Target::Read, 0, 1, 1, sim::Action::Nak, '2');
        f.times = 3;
        return f;
    }());
    bus.setItem(0, 1, 1, HeldSv + 5);
    takeRequests();
    for (int i = 0; i < 4; ++i)
        seq.Timer1_Timer();
    ASSERT_EQ(readsOf(1, 1), 1);
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv) << "the pages show the controller's value";
    EXPECT_EQ(RecordOf(model, 0, 1)[0], HeldSv) << "and so does a save";
    EXPECT_TRUE(model.Unconfirmed.owes(0, 1, 1)) << "a refusal confirms nothing";

    // Long after the refusals stop, the controller's value is there.
    pollFor(60000);
    EXPECT_EQ(readsOf(1, 1), 4) << "three refused, the fourth answered, then no more";
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv + 5);
    EXPECT_FALSE(model.Unconfirmed.owes(0, 1));
}

// While an item's reads stay lost, it alone is read again, at doubling
// spaces up to half a minute, and item 112 is not written for it.
TEST_F(UnconfirmedWriteTest, OneLostItemIsReadAloneAtDoublingSpaces)
{
    startTwoChannels();
    // The SV written is taken, but every read of it is lost.
    bus.addFault(sim::FaultAt(sim::Target::Read, 0, 1, 1, sim::Action::Silent));
    fileItem(1, 1, 333);
    seq.Timer1_Timer();
    ASSERT_EQ(bus.item(0, 1, 1), 333);
    EXPECT_EQ(model.Param(0, 1, 1), 333) << "acknowledged: the controller holds it";
    takeRequests();
    pollFor(300000);

    std::vector<int64_t> readAt; // each read of the SV, in milliseconds of the line
    for (const sim::LogEntry& e : bus.log()) {
        if (e.unit == 0 && e.channel == 1 && e.cmd == ' ' && e.item == CmdCode(1))
            readAt.push_back(e.receivedUs / 1000);
        EXPECT_FALSE(e.cmd == 'P' && e.item == CmdCode(112)) << "no item 112 for one item";
        EXPECT_FALSE(e.unit == 0 && e.channel == 1 && e.cmd == ' '
                     && (e.item == CmdCode(2) || e.item == CmdCode(68)))
            << "the channel's other items are not read again";
    }
    ASSERT_GE(readAt.size(), 2u);
    // A read waits out its time-out, then the space; the poll comes to the
    // channel within a pass.
    const int64_t lost = TimeoutMs(model.TimeoutIndex);
    int64_t expected = RereadSpacing::FirstSpaceMs;
    for (std::size_t k = 1; k < readAt.size(); ++k) {
        const int64_t space = readAt[k] - readAt[k - 1] - lost;
        EXPECT_GE(space, expected) << "read " << k;
        EXPECT_LE(space, expected + 500) << "read " << k;
        expected = std::min<int64_t>(2 * expected, RereadSpacing::LongestSpaceMs);
    }
    // 0, 2, 6, 14, 30, 60, 90, .. 300 s.
    EXPECT_LE(readAt.size(), 14u) << "bounded: at most one read per half minute after the first";
}

// A unit that answers its probe with a NAK has answered: its own item, whose
// write was lost while it was silent, is read in the poll step whose probe is
// answered. (Silent for a moment only, the unit may have been stalled: the
// first NAK after it may be the lost write's late refusal, and is not taken
// for the probe's answer; the next step's is.)
TEST_F(UnconfirmedWriteTest, UnitItemIsReadSoonAfterItsProbeIsAnsweredWithANak)
{
    startTwoChannels();
    bus.setItem(0, 0, 3, 0); // MV1 logging "Not effective"
    model.Param(0, 0, 3) = 0;
    bus.setProbeAnswer(0, 0, sim::Probe::Write, {sim::ProbeAnswer::Kind::Nak, '0'});
    silence(0);
    fileItem(0, 3, 1); // "Effective"
    seq.Timer1_Timer();
    ASSERT_EQ(bus.item(0, 0, 3), 0);
    EXPECT_EQ(model.Param(0, 0, 3), 0) << "not taken: the unit's value shows";
    bus.setItem(0, 0, 3, 1); // set at the unit's own keys meanwhile
    bus.clearFaults();
    takeRequests();
    for (int step = 0; step < 2; ++step)
        seq.Timer1_Timer();
    EXPECT_EQ(readsOf(0, 3), 1) << "read once the unit's probe is answered with NAK 0";
    EXPECT_EQ(model.Param(0, 0, 3), 1);
    EXPECT_FALSE(model.Unconfirmed.owes(0, 0));
}

} // namespace
} // namespace korvel::test
