// A batch write to a channel that stops answering ends at the first item
// that the channel leaves unanswered: what was not written keeps the
// controller's value, the items not confirmed stay owed, and a box that the
// poll does not wait for says that the transfer failed.
#include "UnconfirmedFixture.h"

#include "transfer/DataClear.h"

#include <vector>

namespace korvel::test {
namespace {

constexpr int SilentCh = 2;

class SilentBatchTest : public UnconfirmedFixture {
protected:
    // Unit 0 of three channels of family 2 with 24 setting items each; the
    // controllers hold 100 + item on channel 1, 200 + item on 2, 300 + item on 3.
    void startThreeChannels()
    {
        configure({{0, 2, 3, 3}});
        for (int i : items())
            model.ItemValid(0, i) = QStringLiteral("1");
        for (int ch = 1; ch <= 3; ++ch)
            for (int i : items())
                bus.setItem(0, ch, i, 100 * ch + i);
        startMonitor();
    }
    static std::vector<int> items()
    {
        std::vector<int> out;
        for (int i = 1; i <= 24; ++i)
            out.push_back(i == 3 ? 25 : i); // item 3 (auto-tuning) left out
        return out;
    }
    int requestsTo(int ch) const
    {
        int n = 0;
        for (const Req& r : requests())
            n += r.unit == 0 && r.ch == ch;
        return n;
    }
    // Boxes shown without waiting, as the poll goes on behind them.
    QStringList messagesShown() const
    {
        QStringList out;
        for (const auto& b : view.plain.boxes())
            if (!b.waited)
                out.append(b.text);
        return out;
    }
    QStringList transferFailed() const { return {strings.text(502)}; }
    // "Move-->" from channel src to dst: the values staged, then written.
    void move(int src, int dst)
    {
        for (int i : items())
            model.Param(0, dst, i) = model.Param(0, src, i);
        model.ReqUnit = 0;
        model.ReqCh = int16_t(dst);
        model.SeqState = 5;
        seq.Timer1_Timer();
    }
    // Every item of channel ch as its controller holds it.
    void expectControllersValues(int ch)
    {
        for (int i : items())
            EXPECT_EQ(model.Param(0, ch, i), 100 * ch + i) << "channel " << ch << " item " << i;
    }
};

TEST_F(SilentBatchTest, MoveIntoASilentChannelEndsAtItsFirstItem)
{
    startThreeChannels();
    move(1, 3);
    EXPECT_EQ(bus.item(0, 3, 1), 101);
    EXPECT_TRUE(messagesShown().isEmpty()) << "a move answered tells nothing";
    silence(SilentCh);
    takeRequests();
    move(1, SilentCh);

    EXPECT_EQ(requestsTo(SilentCh), 1) << "one write of 24 sent";
    expectControllersValues(SilentCh);
    EXPECT_TRUE(model.Unconfirmed.owes(0, SilentCh, 24)) << "the item sent may have been taken";
    EXPECT_FALSE(model.Unconfirmed.owes(0, SilentCh, 1)) << "the items not sent are what the controller holds";
    EXPECT_EQ(messagesShown(), transferFailed());
    EXPECT_EQ(model.SeqState, 1);

    answerAgainAndPoll();
    expectControllersValues(SilentCh);
    EXPECT_FALSE(model.Unconfirmed.owes(0, SilentCh));
}

TEST_F(SilentBatchTest, WriteToEveryChannelEndsAtTheSilentOne)
{
    startThreeChannels();
    silence(SilentCh);
    takeRequests();
    fileItem(3, 1, 999, 6); // entered on channel 3, "1 to 16 channel selection" ticked
    seq.Timer1_Timer();

    EXPECT_EQ(bus.item(0, 1, 1), 999);
    EXPECT_EQ(model.Param(0, 1, 1), 999);
    EXPECT_EQ(requestsTo(SilentCh), 1) << "its write, not its read-back";
    EXPECT_EQ(requestsTo(3), 0) << "the batch ended before channel 3";
    EXPECT_EQ(model.Param(0, SilentCh, 1), 201);
    EXPECT_EQ(model.Param(0, 3, 1), 301) << "not written: the controller's value shows";
    EXPECT_EQ(messagesShown(), transferFailed());
}

TEST_F(SilentBatchTest, DataClearEndsAtTheSilentChannel)
{
    startThreeChannels();
    silence(SilentCh);
    for (int ch = 1; ch <= 3; ++ch)
        bus.setItem(0, ch, 1, 0); // as the controllers hold it after a clear
    takeRequests();
    DataClear clear{ctx, reread};
    clear.mnuClear_Click(0);

    EXPECT_EQ(requestsTo(1), 1) << "cleared; its items are read as it answers the poll";
    EXPECT_EQ(requestsTo(SilentCh), 1) << "its clear, unanswered";
    EXPECT_EQ(requestsTo(3), 0) << "not cleared";
    EXPECT_TRUE(model.Unconfirmed.owes(0, 1, 1));
    EXPECT_TRUE(model.Unconfirmed.owes(0, SilentCh, 1)) << "its clear may have been taken";
    EXPECT_FALSE(model.Unconfirmed.owes(0, 3)) << "not cleared";
    EXPECT_EQ(messagesShown(), transferFailed());

    for (int i = 0; i < 6; ++i)
        seq.Timer1_Timer();
    EXPECT_EQ(model.Param(0, 1, 1), 0) << "read once the poll came to it";
    EXPECT_FALSE(model.Unconfirmed.owes(0, 1));
    EXPECT_EQ(model.Param(0, 3, 1), 301);
}

// A re-read of a channel whose reads stop being answered ends there too; the
// items it did not read are read once the channel answers again.
TEST_F(SilentBatchTest, RereadOfAChannelThatFallsSilentEndsAtItsFirstLostRead)
{
    startThreeChannels();
    bus.setItem(0, SilentCh, 10, 777); // changed at the controller's keys
    silence(SilentCh);
    takeRequests();
    model.ChReread(0, SilentCh) = -1;
    model.ReqUnit = 0;
    model.ReqCh = SilentCh;
    model.SeqState = 2;
    seq.Timer1_Timer();
    EXPECT_EQ(requestsTo(SilentCh), 1) << "its first read, lost";
    EXPECT_TRUE(model.Unconfirmed.owes(0, SilentCh, 10));

    answerAgainAndPoll();
    EXPECT_EQ(model.Param(0, SilentCh, 10), 777);
    EXPECT_FALSE(model.Unconfirmed.owes(0, SilentCh));
}

} // namespace
} // namespace korvel::test
