// The poll's pace while values wait for the controller's confirmation, and
// its gaps during batches into a channel that stops answering, on the fake
// line at 9600 baud wire time with 3 attempts of 300 ms: every time here is
// the line's, so no load of the machine moves it.
#include "SimFixture.h"

#include "core/poll/CmdCode.h"
#include "tests/support/FiledWrite.h"
#include "transfer/DataClear.h"
#include "transfer/SetValueTransfer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace korvel::test {
namespace {

// Unit 0: family 0 with 16 channels; unit 1: family 2 with 4 (the data
// clear); unit 2: family 0 with 1, answering its probes with NAK "0".
constexpr int Plant = 0;
constexpr int Cleared = 1;
constexpr int Logger = 2;
constexpr int LastItem = 110; // items 1..110 valid, as a model file has them

class UnconfirmedPaceTest : public FakeLineFixture {
protected:
    void SetUp() override
    {
        FakeLineFixture::SetUp();
        model.RetryCount = 3;
        model.TimeoutIndex = 2; // 300 ms
        configure({{Plant, 0, 16, 16}, {Cleared, 2, 4, 4}, {Logger, 0, 1, 1}});
        for (int u : {Plant, Cleared, Logger}) {
            for (int i = 1; i <= LastItem; ++i)
                model.ItemValid(u, i) = QStringLiteral("1");
            for (int ch = 1; ch <= bus.channelCount(u); ++ch)
                for (int i = 1; i <= LastItem; ++i)
                    bus.setItem(u, ch, i, 100 * ch + i);
        }
        bus.setProbeAnswer(Logger, 0, sim::Probe::Write, {sim::ProbeAnswer::Kind::Nak, '0'});
        startMonitor();
        bus.setWireTiming(9600, 2);
    }

    void silence(int u, int ch, int item = -1, sim::Target target = sim::Target::Any)
    {
        bus.addFault(sim::FaultAt(target, u, ch, item, sim::Action::Silent));
    }
    void fileItem(int u, int ch, int item, int16_t value, int state)
    {
        FileItemWrite(model, u, ch, item, value, state);
    }

    // Times (ms of the units' clock) of the poll's channel probes from
    // `fromMs` on, but those of the channels `left` leaves out.
    std::vector<int64_t> pollOfOthers(int64_t fromMs, const std::function<bool(int, int)>& left) const
    {
        std::vector<int64_t> at;
        for (const sim::LogEntry& e : bus.log())
            if (e.cmd == 'P' && e.item == "0000" && e.data.empty() && e.channel >= 1
                && e.receivedUs >= fromMs * 1000 && !left(e.unit, e.channel))
                at.push_back(e.receivedUs / 1000);
        return at;
    }
    static int64_t longestGap(const std::vector<int64_t>& at, int64_t fromMs, int64_t toMs)
    {
        int64_t gap = 0;
        int64_t last = fromMs;
        for (int64_t t : at) {
            gap = std::max(gap, t - last);
            last = t;
        }
        return std::max(gap, toMs - last);
    }
    // The first request to `unit` at or after `fromMs` that `what` picks, or -1.
    int64_t firstAt(int64_t fromMs, const std::function<bool(const sim::LogEntry&)>& what) const
    {
        for (const sim::LogEntry& e : bus.log())
            if (e.receivedUs >= fromMs * 1000 && what(e))
                return e.receivedUs / 1000;
        return -1;
    }

    DataClear clear{ctx, reread};
};

TEST_F(UnconfirmedPaceTest, OtherChannelsKeepAtLeastHalfTheirPaceWhileAnItemWaits)
{
    const auto waiting = [](int u, int ch) { return u == Plant && ch == 3; };
    const int64_t t0 = bus.nowMs();
    pollFor(20000);
    const int64_t t1 = bus.nowMs();
    const double before = double(pollOfOthers(t0, waiting).size()) / double(t1 - t0);

    // The SV written to channel 3 is taken, but every read of it stays lost.
    silence(Plant, 3, 1, sim::Target::Read);
    fileItem(Plant, 3, 1, 333, 4);
    pollFor(60000);
    const int64_t t2 = bus.nowMs();
    const double meanwhile = double(pollOfOthers(t1, waiting).size()) / double(t2 - t1);

    EXPECT_GE(meanwhile, before / 2) << "channels a second: " << 1000 * before << " before, "
                                     << 1000 * meanwhile << " while the item waits";
    EXPECT_EQ(model.Param(Plant, 3, 1), 333);
}

class BatchIntoSilence;

// One batch into a channel that has stopped answering.
struct SilentBatch {
    const char* name;
    int unit;
    int ch;
    std::function<void(BatchIntoSilence&)> start;
};

// The file dialogs of the set-value dialogs, always on one file.
class OneFile : public SetValueDialogView {
public:
    explicit OneFile(QString path) : path_(std::move(path)) {}
    std::optional<QString> chooseSaveFile(const QString&) override { return path_; }
    std::optional<QString> chooseOpenFile(const QString&) override { return path_; }
    void showLoading(bool) override {}
    void showWritingChannel(const QString&) override {}

private:
    QString path_;
};

void PrintTo(const SilentBatch& b, std::ostream* os)
{
    *os << b.name;
}

class BatchIntoSilence : public UnconfirmedPaceTest, public ::testing::WithParamInterface<SilentBatch> {
public:
    // "Move-->" from channel 4 of unit 0 into channel 5.
    void move()
    {
        for (int i = 1; i <= 127; ++i)
            model.Param(Plant, 5, i) = model.Param(Plant, 4, i);
        model.ReqUnit = Plant;
        model.ReqCh = 5;
        model.SeqState = 5;
    }
    void dataClear() { clear.mnuClear_Click(Cleared); }
    // The unit file saved before the channel fell silent, loaded back.
    void loadUnit() { transfer.loadUnit(Cleared, file); }

protected:
    void SetUp() override
    {
        UnconfirmedPaceTest::SetUp();
        transfer.saveUnit(Cleared, file);
    }

    QTemporaryDir dir;
    OneFile file{dir.filePath(QStringLiteral("unit.dat"))};
    SetValueTransfer transfer{ctx, writer, seq, dir.path()};
};

TEST_P(BatchIntoSilence, ThePollOfTheOtherChannelsGoesOnWithinFiveSeconds)
{
    const SilentBatch& b = GetParam();
    silence(b.unit, b.ch);
    pollFor(5000); // the channel's error is known
    const int64_t t0 = bus.nowMs();
    b.start(*this);
    pollFor(60000);
    const int64_t gap =
        longestGap(pollOfOthers(t0, [&](int u, int ch) { return u == b.unit && ch == b.ch; }), t0, bus.nowMs());
    EXPECT_LE(gap, 5000) << "ms without a poll of another channel";
    ASSERT_FALSE(view.plain.boxes().isEmpty());
    EXPECT_EQ(view.plain.boxes().back().text, strings.text(502)) << "the transfer failed";
    EXPECT_FALSE(view.plain.boxes().back().waited) << "the poll goes on behind the box";
}

INSTANTIATE_TEST_SUITE_P(
    Batches, BatchIntoSilence,
    ::testing::Values(SilentBatch{"MoveIntoASilentChannel", Plant, 5, [](auto& t) { t.move(); }},
                      SilentBatch{"UnitLoadWithASilentChannel", Cleared, 2, [](auto& t) { t.loadUnit(); }},
                      SilentBatch{"DataClearWithASilentChannel", Cleared, 3, [](auto& t) { t.dataClear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnconfirmedPaceTest, UnitItemIsReadWithinThreeSecondsOfItsUnitAnsweringWithNaks)
{
    silence(Logger, -1);
    pollFor(5000);
    fileItem(Logger, 0, 3, 1, 4); // "MV1 logging": "Effective"
    pollFor(5000);
    ASSERT_EQ(bus.item(Logger, 0, 3), 0) << "the silent unit took nothing";
    bus.clearFaults();
    bus.setItem(Logger, 0, 3, 1); // set at the unit's own keys meanwhile
    const int64_t t0 = bus.nowMs();
    pollFor(10000);
    const int64_t answered = firstAt(t0, [](const sim::LogEntry& e) {
        return e.unit == Logger && e.answer != sim::Answer::Silent;
    });
    const int64_t read = firstAt(t0, [](const sim::LogEntry& e) {
        return e.unit == Logger && e.channel == 0 && e.cmd == ' ' && e.item == CmdCode(3);
    });
    ASSERT_GE(answered, 0);
    ASSERT_GE(read, 0) << "not read within 10 s";
    EXPECT_LE(read - answered, 3000) << "ms after the unit answered";
    EXPECT_EQ(model.Param(Logger, 0, 3), 1);
}

TEST_F(UnconfirmedPaceTest, ControllersValueShowsWithinAMinuteOfItsItemAnsweringAgain)
{
    constexpr int Ch = 7;
    silence(Plant, Ch);
    pollFor(3000);
    fileItem(Plant, Ch, 1, 350, 4);
    pollFor(3000);
    bus.clearFaults();
    // The channel answers again, but refuses reads of its SV for 20 s; the SV
    // is changed at its keys meanwhile.
    sim::Fault refused = sim::FaultAt(sim::Target::Read, Plant, Ch, 1, sim::Action::Nak, '2');
    refused.toMs = bus.nowMs() + 20000;
    bus.addFault(refused);
    bus.setItem(Plant, Ch, 1, 355);
    while (model.Param(Plant, Ch, 1) != 355 && bus.nowMs() < refused.toMs + 120000) {
        pollFor(100);
        ASSERT_NE(model.Param(Plant, Ch, 1), 350) << "the value entered is not the controller's";
    }
    EXPECT_EQ(model.Param(Plant, Ch, 1), 355);
    EXPECT_LE(bus.nowMs() - refused.toMs, 60000) << "ms after the refusals ended";
}

} // namespace
} // namespace korvel::test
