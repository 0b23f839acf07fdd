// The poll and its recovery against units that answer late now and then:
// each late reply costs its own exchange, the channel recovers, and every
// other reply answers its own request. No NAK or check-code line appears
// that the units did not cause.
#include "SimFixture.h"

#include "core/poll/Recovery.h"

#include <algorithm>
#include <functional>

namespace korvel::test {
namespace {

using sim::Action;
using sim::Answer;
using sim::Fault;
using sim::Target;

constexpr int kItemPV = 128;
constexpr int64_t kTimeOutUs = 100000; // the fixture's time-out

class PollLateReplyTest : public FakeLineFixture {
protected:
    void SetUp() override
    {
        FakeLineFixture::SetUp();
        bus.setLogLimit(100000);
        configure({{0, 0, 4, 4}, {1, 0, 2, 2}});
        for (int u = 0; u <= 1; ++u) {
            for (int ch = 0; ch <= 4; ++ch) {
                // Units of the field refuse the write probe, which carries no
                // data: a NAK that answers it but could answer any read.
                bus.setProbeAnswer(u, ch, sim::Probe::Write, {sim::ProbeAnswer::Kind::Nak, '2'});
                if (ch > 0)
                    bus.setItem(u, ch, kItemPV, pvOf(u, ch));
            }
        }
    }

    static int pvOf(int u, int ch) { return 100 * (u + 1) + ch; }

    // Poll steps, with a recovery tick every tenth.
    void run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            seq.Timer1_Timer();
            if (i % 10 == 9)
                recovery.Timer6_Timer();
        }
    }

    // Steps until every channel is out of communication error, bounded.
    void recoverAll()
    {
        for (int i = 0; i < 40 && poll.ErrChCount != 0; ++i)
            run(10);
    }

    int lines(const QString& kind, int state) const
    {
        return int(std::count_if(history.lines.begin(), history.lines.end(),
                                 [&](const HistoryLine& l) { return l.kind == kind && l.state == state; }));
    }

    // Item reads (not probes) that the units answered so.
    int reads(const std::function<bool(const sim::LogEntry&)>& answered) const
    {
        int n = 0;
        for (const sim::LogEntry& e : bus.log())
            n += e.cmd == ' ' && e.item != "0000" && answered(e);
        return n;
    }

    int readsNoted(const std::string& note) const
    {
        return reads([&](const sim::LogEntry& e) { return e.note.find(note) != std::string::npos; });
    }

    // Reads that got no reply by the time-out: unanswered, or answered late
    // (a late answer holds the ones after it back, as a real unit would).
    // A reply at the time-out itself is in time.
    int readsLost() const
    {
        return reads([](const sim::LogEntry& e) {
            return e.answer == Answer::Silent || e.sentUs - e.receivedUs > kTimeOutUs;
        });
    }

    void expectEveryValueRead()
    {
        for (int u = 0; u <= 1; ++u)
            for (int ch = 1; ch <= (u == 0 ? 4 : 2); ++ch) {
                SCOPED_TRACE("unit " + std::to_string(u) + " ch " + std::to_string(ch));
                EXPECT_EQ(model.ChCommError(u, ch), 0);
                EXPECT_EQ(model.PV(u, ch), pvOf(u, ch));
            }
    }

    static Fault late(Target target, int unit, int ch, int item, int ms)
    {
        Fault f = sim::FaultAt(target, unit, ch, item, Action::Late);
        f.ms = ms;
        f.times = 1;
        return f;
    }

    Recovery recovery{ctx, &seq};
};

// A PV read answered after its time-out; the next exchange is the next
// step's unit probe, a write that once took whatever reply came first.
TEST_F(PollLateReplyTest, OneLateReadCostsOneExchange)
{
    startMonitor();
    bus.addFault(late(Target::Read, 0, 1, kItemPV, 150)); // time-out 100 ms
    run(60);
    recoverAll();
    EXPECT_EQ(lines(QString(), 0), 1) << "one communication-error edge";
    EXPECT_EQ(lines(QString(), -1), 1) << "and its end";
    EXPECT_EQ(lines(QStringLiteral("NAK"), 0), 0);
    EXPECT_EQ(lines(QStringLiteral("CHKSUM"), 0), 0);
    expectEveryValueRead();
    run(30);
    EXPECT_EQ(history.lines.size(), 2u) << "nothing more once the reply is past";
}

// A unit probe answered late: its reply comes while the channel probe waits.
TEST_F(PollLateReplyTest, LateProbeReplyAnswersNoLaterRequest)
{
    startMonitor();
    bus.addFault(late(Target::WriteProbe, 1, 0, 0, 150));
    run(60);
    EXPECT_TRUE(history.lines.empty());
    expectEveryValueRead();
}

// Two probes of one unit answered late in a row, with one attempt of 300 ms:
// the unit probe `first` ms after it, the channel probe `second` ms after
// that answer. The unit answers in order and NAKs no read, so neither NAK
// answers a read: no NAK line, and every communication error ends.
struct LateProbes {
    const char* name;
    int first;
    int second;
};

void PrintTo(const LateProbes& c, std::ostream* os)
{
    *os << c.name;
}

class TwoLateProbeReplies : public PollLateReplyTest, public ::testing::WithParamInterface<LateProbes> {};

TEST_P(TwoLateProbeReplies, InARowAnswerNoRead)
{
    model.TimeoutIndex = 2;
    startMonitor();
    bus.addFault(late(Target::WriteProbe, 0, -1, 0, GetParam().first));
    bus.addFault(late(Target::WriteProbe, 0, -1, 0, GetParam().second));
    run(60);
    recoverAll();
    EXPECT_EQ(lines(QStringLiteral("NAK"), 0), 0);
    EXPECT_EQ(lines(QString(), -1), lines(QString(), 0)) << "every error ended";
    expectEveryValueRead();
}

INSTANTIATE_TEST_SUITE_P(
    Delays, TwoLateProbeReplies,
    ::testing::Values(
        // Each NAK within two time-outs of its request: both still owed.
        LateProbes{"At450And400MsWithinTheirWindows", 450, 400},
        // 640 ms, and 1240 ms after its request: both past their windows,
        // the limit of what a window tells. They are paired by order, since
        // the unit was heard within the last seconds (a stall, not silence):
        // the reads that wait behind them time out (a communication error
        // that ends), and no NAK answers them.
        LateProbes{"At640And900MsPastTheirWindows", 640, 900}),
    [](const ::testing::TestParamInfo<LateProbes>& info) { return std::string(info.param.name); });

// A unit that answers every request 350 ms after it, with a time-out of
// 300 ms and 3 attempts: its probes' NAKs come while later requests wait,
// and none of them is taken for a read's answer. Each read gets its own
// value from the attempt that heard the first attempt's late reply.
TEST_F(PollLateReplyTest, UnitSlowerThanTheTimeOutGivesNoNakForARead)
{
    model.TimeoutIndex = 2;
    model.RetryCount = 3;
    startMonitor();
    Fault slow = sim::FaultAt(Target::Any, 0, -1, -1, Action::Slow);
    slow.ms = 350;
    bus.addFault(slow);
    run(18);
    EXPECT_GT(readsNoted("fault slow"), 8);
    EXPECT_EQ(lines(QStringLiteral("NAK"), 0), 0);
    EXPECT_EQ(lines(QStringLiteral("CHKSUM"), 0), 0);
    expectEveryValueRead();
}

// Late replies of reads and probes mixed with the other faults of a line:
// only the exchanges that met a fault are lost, every channel recovers, and
// the history holds no NAK or check-code line the units did not send.
TEST_F(PollLateReplyTest, MixedFaultsSoak)
{
    bus.setSeed(7);
    startMonitor();
    const auto add = [&](Target target, Action action, int ms, int count, double probability, char code = '2') {
        Fault f;
        f.target = target;
        f.action = action;
        f.ms = ms;
        f.count = count;
        f.code = code;
        f.probability = probability;
        bus.addFault(f);
    };
    add(Target::Read, Action::Late, 150, 0, 0.03);
    add(Target::Read, Action::Late, 400, 0, 0.01);
    add(Target::WriteProbe, Action::Late, 150, 0, 0.02);
    add(Target::Read, Action::Nak, 0, 0, 0.02);
    add(Target::Read, Action::BadSum, 0, 0, 0.02);
    add(Target::Read, Action::Silent, 0, 0, 0.02);
    add(Target::Read, Action::Noise, 0, 8, 0.03);
    add(Target::Read, Action::Split, 20, 3, 0.03);
    add(Target::Read, Action::WrongEchoThenRight, 0, 0, 0.03);
    add(Target::Any, Action::SecondAck, 0, 0, 0.02);
    run(600);
    bus.clearFaults();
    recoverAll();
    run(20);
    const std::vector<sim::LogEntry> log = bus.log();

    // A NAK names only its unit: one held back behind a late answer may be
    // taken by a later exchange with that unit, or by a probe, which writes
    // no line. Every NAK line stands for a NAK the units sent to a read, or
    // sent after the time-out of its own request.
    const int naksLate = int(std::count_if(log.begin(), log.end(), [](const sim::LogEntry& e) {
        return e.answer == Answer::Nak && e.sentUs - e.receivedUs > kTimeOutUs;
    }));
    EXPECT_LE(lines(QStringLiteral("NAK"), 0), readsNoted("fault nak") + naksLate);
    EXPECT_GT(lines(QStringLiteral("NAK"), 0), 0);
    // A wrong sum held back behind a late answer comes after its time-out.
    EXPECT_LE(lines(QStringLiteral("CHKSUM"), 0), readsNoted("fault badsum"));
    EXPECT_GT(lines(QStringLiteral("CHKSUM"), 0), 0);
    // An edge needs a read that got no reply in time.
    const int lost = readsLost();
    EXPECT_GT(readsNoted("fault late"), 0);
    EXPECT_GT(lines(QString(), 0), 0);
    EXPECT_LE(lines(QString(), 0), lost);
    EXPECT_EQ(lines(QString(), -1), lines(QString(), 0)) << "every error ended";
    expectEveryValueRead();
}

// Half an hour of polling at a time-out of 300 ms against units that NAK
// their probes, stall for 0.6 to 1.8 s now and then, are 350 ms slow for a
// few minutes, lose requests, and refuse a read now and then. However late
// a NAK comes, it answers no other read: every NAK line stands for a read
// that the units refused. Once the faults stop, every channel recovers.
TEST_F(PollLateReplyTest, HalfAnHourOfStallsAndSlownessWritesNoNakLineTheUnitsDidNotSend)
{
    model.TimeoutIndex = 2;
    bus.setLogLimit(0);
    for (const int16_t tries : {1, 3}) {
        SCOPED_TRACE(std::to_string(tries) + " attempts");
        model.RetryCount = tries;
        bus.clearFaults();
        bus.clearLog();
        history.lines.clear();
        bus.setSeed(11 + uint32_t(tries));
        if (tries == 1)
            startMonitor();
        const int64_t start = bus.nowMs();
        const auto add = [&](Target target, Action action, int ms, double probability, int64_t from = 0,
                             int64_t minutes = 30) {
            Fault f;
            f.target = target;
            f.action = action;
            f.ms = ms;
            f.code = '2';
            f.probability = probability;
            f.fromMs = start + from;
            f.toMs = start + minutes * 60000;
            bus.addFault(f);
        };
        for (const int stall : {600, 900, 1200, 1500, 1800})
            add(Target::WriteProbe, Action::Late, stall, 0.002);
        add(Target::Any, Action::Slow, 350, 1.0, 10 * 60000, 13);
        add(Target::Any, Action::Silent, 0, 0.005);
        add(Target::Read, Action::Nak, 0, 0.003);
        const int64_t end = clockMs() + 30 * 60000;
        while (clockMs() < end) {
            pollFor(1000);
            recovery.Timer6_Timer();
        }
        bus.clearFaults();
        recoverAll();
        run(20);
        const std::vector<sim::LogEntry> log = bus.log();
        const auto noted = [&](const char* note) {
            return std::count_if(log.begin(), log.end(), [&](const sim::LogEntry& e) { return e.note == note; });
        };
        EXPECT_GT(noted("fault late"), 20) << "stalls";
        EXPECT_GT(noted("fault slow"), 300);
        EXPECT_GT(lines(QStringLiteral("NAK"), 0), 50);
        for (int u = 0; u <= 1; ++u) {
            for (int ch = 1; ch <= 4; ++ch) {
                SCOPED_TRACE("unit " + std::to_string(u) + " ch " + std::to_string(ch));
                const auto here = [&](int unit, int channel) { return unit == u && channel == ch; };
                const int nakLines = int(std::count_if(history.lines.begin(), history.lines.end(), [&](const HistoryLine& l) {
                    return l.kind == QStringLiteral("NAK") && l.state == 0 && here(l.unit, l.ch);
                }));
                EXPECT_LE(nakLines, reads([&](const sim::LogEntry& e) {
                              return e.answer == Answer::Nak && here(e.unit, e.channel);
                          }));
            }
        }
        EXPECT_EQ(lines(QStringLiteral("CHKSUM"), 0), 0);
        EXPECT_EQ(lines(QString(), -1), lines(QString(), 0)) << "every error ended";
        expectEveryValueRead();
    }
}

} // namespace
} // namespace korvel::test
