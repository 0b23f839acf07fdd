// Writes that the controller never confirmed: a write or its read-back left
// unanswered or refused. Once the channel answers again its items are read
// again, so Param holds what the controller holds, not what was entered.
#include "SimFixture.h"

#include "core/poll/CmdCode.h"
#include "core/poll/Recovery.h"

#include <tuple>
#include <vector>

namespace korvel::test {
namespace {

constexpr int HeldSv = 320;    // what the controller holds
constexpr int EnteredSv = 350; // what the user entered

class UnconfirmedWriteTest : public FakeLineFixture {
protected:
    // Unit 0 of two channels and unit items; channel 1 holds the SV 320, channel 2 330.
    void startTwoChannels()
    {
        configure({{0, 0, 2, 2}});
        valid(0, {1, 2, 68});
        for (int ch = 1; ch <= 2; ++ch) {
            bus.setItem(0, ch, 1, HeldSv + 10 * (ch - 1));
            bus.setItem(0, ch, 2, 40);
            bus.setItem(0, ch, 68, 1);
        }
        bus.setItem(0, 0, 8, 3);
        startMonitor();
    }
    // Channel ch (0: the whole unit) answers nothing, and takes no write.
    void silence(int ch)
    {
        bus.addFault(sim::FaultAt(sim::Target::Any, 0, ch == 0 ? -1 : ch, -1, sim::Action::Silent));
    }
    void fileItem(int ch, int item, int16_t value, int state = 4)
    {
        model.Param(0, ch, item) = value;
        model.ReqUnit = 0;
        model.ReqCh = int16_t(ch);
        model.ReqItem = int16_t(item);
        model.ReqCode = CmdCode(item);
        model.SeqState = int16_t(state);
    }
    // A whole channel, as a set-value load or move stages it: the SV entered, others beside it.
    void fileChannel(int ch)
    {
        model.Param(0, ch, 1) = EnteredSv;
        model.Param(0, ch, 2) = 44;
        model.Param(0, ch, 68) = 3;
        model.ReqUnit = 0;
        model.ReqCh = int16_t(ch);
        model.SeqState = 5;
    }
    // The SV entered for channel ch and written while channel silentCh is silent.
    void writeSvWhileSilent(int silentCh, int ch)
    {
        silence(silentCh);
        fileItem(ch, 1, EnteredSv);
        seq.Timer1_Timer();
    }
    // Every channel answers again; the poll runs, and the recovery tick
    // releases the channels' errors on the way.
    void answerAgainAndPoll(int ticks = 16)
    {
        bus.clearFaults();
        for (int i = 0; i < ticks; ++i) {
            seq.Timer1_Timer();
            if (i % 2 == 1)
                recovery.Timer6_Timer();
        }
    }
    int readsOf(int ch, int item) const
    {
        int n = 0;
        for (const Req& r : requests())
            n += r.unit == 0 && r.ch == ch && r.cmd == ' ' && r.item == CmdCode(item);
        return n;
    }

    Recovery recovery{ctx, &seq};
};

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
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv) << "nothing read back yet";
    answerAgainAndPoll();
    EXPECT_EQ(model.Param(0, 1, 1), EnteredSv);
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
    takeRequests();
    // The channel answers the poll again, but the first re-read of the SV is lost.
    bus.clearFaults();
    bus.addFault([] {
        sim::Fault f = sim::FaultAt(sim::Target::Read, 0, 1, 1, sim::Action::Silent);
        f.times = 1;
        return f;
    }());
    for (int i = 0; i < 3; ++i)
        seq.Timer1_Timer();
    ASSERT_EQ(readsOf(1, 1), 1) << "read again once the channel answered";
    EXPECT_EQ(model.Param(0, 1, 1), EnteredSv);
    for (int i = 0; i < 8; ++i)
        seq.Timer1_Timer();
    EXPECT_EQ(readsOf(1, 1), 2) << "read again until answered, then no more";
    EXPECT_EQ(model.Param(0, 1, 1), HeldSv);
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

} // namespace
} // namespace korvel::test
