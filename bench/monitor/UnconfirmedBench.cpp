// What an item whose reads stay lost, or a channel that stops answering,
// costs the poll of the other channels, against simulated units at 9600 baud
// wire time with the default 3 attempts of 300 ms each:
// - the pace of the other channels' poll while one item's reads stay lost,
//   against their pace without it;
// - the longest gap in the poll of the other channels during a move into a
//   silent channel, a write to every channel with one silent, and a data
//   clear with one silent, against the longest while that channel is only
//   polled;
// - how long after its unit answers again, with NAK "0" to its probes, a unit
//   item whose write was lost is read;
// - how long after the refusals of an item's reads end the controller's
//   value is in the parameter image.
// The poll runs on a 1 ms Qt timer as in the program; times are wall times.
//
// unconfirmed_bench [seconds an item waits = 60]
#include "BenchParts.h"
#include "SimBus.h"
#include "core/DataModel.h"
#include "core/MonitorContext.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Sequencer.h"
#include "core/program/SteadyElapsedTime.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "transfer/DataClear.h"
#include "transfer/ParamWriter.h"
#include "transfer/Reread.h"
#include "tests/support/FiledWrite.h"
#include "transfer/Setdata_read.h"

#include <korvel/KorvelComm10.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace korvel;
using namespace korvel::bench;

namespace {

constexpr int Baud = 9600;
constexpr int TurnaroundMs = 2;
// Unit 0: family 0 with 16 channels; unit 1: family 2 with 4 (the data
// clear); unit 2: family 0 with 1 (its own items).
constexpr int PlantUnit = 0;
constexpr int ClearUnit = 1;
constexpr int LoggerUnit = 2;
constexpr int Channels[] = {16, 4, 1};
constexpr int Families[] = {0, 2, 0};
// 24 setting items that the write rules let through for families 0 and 2
// without options: a move writes each of them.
constexpr int Items[] = {1, 2, 4, 6, 7, 8, 18, 19, 20, 21, 23, 24,
                         25, 26, 27, 28, 29, 30, 45, 46, 47, 48, 49, 50};
constexpr int WaitingCh = 3; // its SV's reads stay lost
constexpr int SilentCh = 5;  // of unit 0; channel 2 of unit 1

// The poll on the sequencer's timer; after each tick `afterTick` runs.
class Plant {
public:
    Plant(QCoreApplication& app) : app_(app)
    {
        for (int u : {PlantUnit, ClearUnit, LoggerUnit}) {
            bus.addUnit(u, Channels[u]);
            for (int ch = 1; ch <= Channels[u]; ++ch)
                for (int i : Items)
                    bus.setItem(u, ch, i, 100 * ch + i);
        }
        bus.setProbeAnswer(LoggerUnit, 0, sim::Probe::Write, {sim::ProbeAnswer::Kind::Nak, '0'});
        bus.start();
        settings.set("Ports", "COM1", QString::fromStdString(bus.devicePath()));
        choice.SpeedIndex = 0; // 9600
        model.RetryCount = 3;
        model.TimeoutIndex = 2; // 300 ms
        model.MaxUnitIndex = LoggerUnit;
        for (int u : {PlantUnit, ClearUnit, LoggerUnit}) {
            model.ModelType(u) = int16_t(Families[u]);
            model.ChCountM1(u) = int16_t(Channels[u] - 1);
            for (int i : Items)
                model.ItemValid(u, i) = QStringLiteral("1");
        }
        timer1.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer1, &QTimer::timeout, [this] {
            seq.Timer1_Timer();
            if (afterTick)
                afterTick();
        });
        view.sequencer = &timer1;
    }

    bool start()
    {
        // The start-up read without wire timing: only the poll is measured.
        port.communicate();
        seq.Timer1_Timer();
        bus.setWireTiming(Baud, TurnaroundMs);
        return model.SeqState == 1;
    }

    void run(double seconds)
    {
        timer1.start();
        runFor(app_, seconds);
        timer1.stop();
    }
    // Runs until `done` holds or `seconds` have gone by.
    void runUntil(const std::function<bool()>& done, double seconds)
    {
        afterTick = [&] {
            if (done())
                app_.quit();
        };
        run(seconds);
        afterTick = nullptr;
    }

    // One item to (u, ch), or to all channels of u, as the entry files it.
    void file(int u, int ch, int item, int16_t value, int state)
    {
        test::FileItemWrite(model, u, ch, item, value, state);
    }
    void silence(int u, int ch, int item = -1, sim::Target target = sim::Target::Any)
    {
        bus.addFault(sim::FaultAt(target, u, ch, item, sim::Action::Silent));
    }

    QCoreApplication& app_;
    sim::SimBus bus;
    STDCommPtr com = createSTDComm();
    DataModel model;
    PollState poll;
    MemoryStore settings;
    StringTable strings{Language::English};
    BenchView view;
    NoHistory history;
    NoAlarms alarms;
    SteadyElapsedTime elapsed;
    MonitorContext ctx{model, poll, *com, settings, strings, view, history, alarms, elapsed};
    SerialChoice choice;
    PortSetup port{ctx, choice};
    StartupRead startup{ctx};
    Reread reread{ctx};
    ParamWriter writer{ctx};
    Sequencer seq{ctx, port, startup, reread, &writer};
    DataClear clear{ctx, reread};
    QTimer timer1;
    std::function<void()> afterTick;
};

bool isPollProbe(const sim::LogEntry& e)
{
    return e.cmd == 'P' && e.item == "0000" && e.data.empty() && e.channel >= 1;
}

// The poll's channel probes in [fromUs, toUs), but those of (u, ch).
std::vector<int64_t> pollOfOthers(const sim::SimBus& bus, int64_t fromUs, int64_t toUs, int u, int ch)
{
    std::vector<int64_t> at;
    for (const sim::LogEntry& e : bus.log())
        if (isPollProbe(e) && e.receivedUs >= fromUs && e.receivedUs < toUs && !(e.unit == u && e.channel == ch))
            at.push_back(e.receivedUs);
    return at;
}

double perSecond(const std::vector<int64_t>& at, int64_t fromUs, int64_t toUs)
{
    return double(at.size()) * 1e6 / double(toUs - fromUs);
}

double longestGapS(const std::vector<int64_t>& at, int64_t fromUs, int64_t toUs)
{
    int64_t gap = 0;
    int64_t last = fromUs;
    for (int64_t t : at) {
        gap = std::max(gap, t - last);
        last = t;
    }
    return double(std::max(gap, toUs - last)) / 1e6;
}

int count(const sim::SimBus& bus, int64_t fromUs, const std::function<bool(const sim::LogEntry&)>& what)
{
    int n = 0;
    for (const sim::LogEntry& e : bus.log())
        n += e.receivedUs >= fromUs && what(e);
    return n;
}

int64_t nowUs(const sim::SimBus& bus)
{
    return bus.nowMs() * 1000;
}

void paceWhileAnItemWaits(Plant& p, double waitS)
{
    const int64_t t0 = nowUs(p.bus);
    p.run(20);
    const int64_t t1 = nowUs(p.bus);
    const double before = perSecond(pollOfOthers(p.bus, t0, t1, PlantUnit, WaitingCh), t0, t1);

    // The SV written is taken, but every read of it is lost.
    p.silence(PlantUnit, WaitingCh, 1, sim::Target::Read);
    p.file(PlantUnit, WaitingCh, 1, 333, 4);
    p.run(waitS);
    const int64_t t2 = nowUs(p.bus);
    const double waiting = perSecond(pollOfOthers(p.bus, t1, t2, PlantUnit, WaitingCh), t1, t2);
    const int reads = count(p.bus, t1, [](const sim::LogEntry& e) {
        return e.unit == PlantUnit && e.channel == WaitingCh && e.cmd == ' ' && e.item == "0001";
    });
    const int dataReads = count(p.bus, t1, [](const sim::LogEntry& e) {
        return e.unit == PlantUnit && e.channel == WaitingCh && e.cmd == 'P' && e.item == "0070";
    });
    p.bus.clearFaults();
    p.run(3);

    std::printf("One item's reads lost for %.0f s (SV of channel %d, written and acknowledged):\n", waitS,
                WaitingCh);
    std::printf("  poll of the other channels, without it:  %7.2f channels/s\n", before);
    std::printf("  poll of the other channels, while lost:  %7.2f channels/s (x%.2f)\n", waiting,
                waiting / before);
    std::printf("  requests reading the item: %d (%d attempts each); item-112 writes to its channel: %d\n",
                reads, int(p.model.RetryCount), dataReads);
}

void gapsOfBatches(Plant& p)
{
    std::printf("Longest gap in the poll of the other channels:\n");
    // Only polled: the silent channel's own step costs its two exchanges.
    p.silence(PlantUnit, SilentCh);
    int64_t t0 = nowUs(p.bus);
    p.run(10);
    std::printf("  channel %d silent, only polled:                %6.1f s\n", SilentCh,
                longestGapS(pollOfOthers(p.bus, t0, nowUs(p.bus), PlantUnit, SilentCh), t0, nowUs(p.bus)));

    // "Move-->" from channel 4 into the silent channel.
    for (int i : Items)
        p.model.Param(PlantUnit, SilentCh, i) = p.model.Param(PlantUnit, 4, i);
    p.model.ReqUnit = PlantUnit;
    p.model.ReqCh = SilentCh;
    p.model.SeqState = 5;
    t0 = nowUs(p.bus);
    const int boxes = p.view.messagesShown;
    p.run(30);
    std::printf("  move into it (24 items):                       %6.1f s (%d write requests, %d boxes)\n",
                longestGapS(pollOfOthers(p.bus, t0, nowUs(p.bus), PlantUnit, SilentCh), t0, nowUs(p.bus)),
                count(p.bus, t0,
                      [](const sim::LogEntry& e) {
                          return e.unit == PlantUnit && e.channel == SilentCh && e.cmd == 'P' && !e.data.empty();
                      }),
                p.view.messagesShown - boxes);

    // The SV of channel 4 to every channel of the unit.
    p.file(PlantUnit, 4, 1, 444, 6);
    t0 = nowUs(p.bus);
    p.run(15);
    std::printf("  write to every channel:                        %6.1f s\n",
                longestGapS(pollOfOthers(p.bus, t0, nowUs(p.bus), PlantUnit, SilentCh), t0, nowUs(p.bus)));
    p.bus.clearFaults();
    p.run(5);

    // The data clear of unit 1 while its channel 2 is silent.
    p.silence(ClearUnit, 2);
    p.run(5);
    t0 = nowUs(p.bus);
    double clearS = 0;
    QTimer::singleShot(1000, [&p, &clearS] {
        const int64_t from = p.bus.nowMs();
        p.clear.mnuClear_Click(ClearUnit);
        clearS = double(p.bus.nowMs() - from) / 1e3;
    });
    p.run(45);
    std::printf("  data clear of a unit of 4, channel 2 silent:   %6.1f s (the clear took %.1f s)\n",
                longestGapS(pollOfOthers(p.bus, t0, nowUs(p.bus), ClearUnit, 2), t0, nowUs(p.bus)), clearS);
    p.bus.clearFaults();
    p.run(5);
}

void unitItemAfterNakProbes(Plant& p)
{
    // The logging item "MV1 logging" written while the whole unit is silent.
    p.silence(LoggerUnit, -1);
    p.run(3);
    p.file(LoggerUnit, 0, 3, 1, 4);
    p.run(3);
    p.bus.clearFaults();
    const int64_t t0 = nowUs(p.bus);
    p.runUntil(
        [&p, t0] {
            return count(p.bus, t0, [](const sim::LogEntry& e) {
                return e.unit == LoggerUnit && e.channel == 0 && e.cmd == ' ' && e.item == "0003";
            }) > 0;
        },
        180);
    int64_t answered = -1;
    int64_t read = -1;
    for (const sim::LogEntry& e : p.bus.log()) {
        if (e.receivedUs < t0 || e.unit != LoggerUnit)
            continue;
        if (answered < 0 && e.answer != sim::Answer::Silent)
            answered = e.receivedUs;
        if (read < 0 && e.channel == 0 && e.cmd == ' ' && e.item == "0003")
            read = e.receivedUs;
    }
    std::printf("A unit item whose write was lost, the unit answering its probes with NAK 0:\n");
    if (read < 0)
        std::printf("  not read within 180 s of the unit answering\n");
    else
        std::printf("  read %.1f s after the unit answered\n", double(read - answered) / 1e6);
}

void valueAfterRefusals(Plant& p)
{
    constexpr int Ch = 7;
    constexpr int RefusedS = 20;
    p.silence(PlantUnit, Ch);
    p.file(PlantUnit, Ch, 1, 350, 4);
    p.run(2);
    p.bus.clearFaults();
    // Reads of the SV refused for 20 s; meanwhile it is changed at the keys.
    sim::Fault refused = sim::FaultAt(sim::Target::Read, PlantUnit, Ch, 1, sim::Action::Nak, '2');
    refused.toMs = p.bus.nowMs() + RefusedS * 1000;
    p.bus.addFault(refused);
    p.bus.setItem(PlantUnit, Ch, 1, 355);
    bool entered = false;
    p.runUntil(
        [&p, &entered] {
            entered = entered || p.model.Param(PlantUnit, Ch, 1) == 350;
            return p.model.Param(PlantUnit, Ch, 1) == 355;
        },
        RefusedS + 120);
    std::printf("An SV entered while its channel was silent, its reads refused for %d s:\n", RefusedS);
    std::printf("  the value entered shown meanwhile: %s\n", entered ? "yes" : "no");
    if (p.model.Param(PlantUnit, Ch, 1) == 355)
        std::printf("  the controller's value %.1f s after the refusals ended\n",
                    double(p.bus.nowMs() - refused.toMs) / 1e3);
    else
        std::printf("  the controller's value not there %d s after the refusals ended\n", 120);
}

} // namespace

int main(int argc, char** argv)
{
    const double waitS = argc > 1 ? std::atof(argv[1]) : 60.0;
    QCoreApplication app(argc, argv);
    Plant plant(app);
    if (!plant.start()) {
        std::fprintf(stderr, "start-up did not reach polling\n");
        return 1;
    }
    std::printf("Units of 16, 4 and 1 channels at %d baud wire time, turnaround %d ms; 3 attempts of "
                "300 ms\n",
                Baud, TurnaroundMs);
    paceWhileAnItemWaits(plant, waitS);
    gapsOfBatches(plant);
    unitItemAfterNakProbes(plant);
    valueAfterRefusals(plant);
    return 0;
}
