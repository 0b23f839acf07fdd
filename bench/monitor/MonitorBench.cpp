// The sequencer polling 4 units of 16 channels on simulated units that pace
// their replies at 19200 baud wire time, driven by a 1 ms Qt timer as in the
// program. Prints the poll steps per second against the most the line allows
// for the same exchanges, and the CPU share while polling and while the
// demonstration runs on its 16 ms timer.
//
// monitor_bench [polling seconds = 10] [demonstration seconds = 5] [turnaround ms = 0]
#include "BenchParts.h"
#include "SimBus.h"
#include "core/DataModel.h"
#include "core/MonitorContext.h"
#include "core/program/SteadyElapsedTime.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Sequencer.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "transfer/Reread.h"
#include "transfer/Setdata_read.h"

#include <korvel/KorvelComm10.h>

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace korvel;
using namespace korvel::bench;

namespace {

constexpr int BenchUnits = 4;
constexpr int ChannelsPerUnit = 16;
// Must match the speed chosen through SpeedIndex in main: both the simulated pacing and the
// computed line limit use this figure.
constexpr int Baud = 19200;

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// A reading of the wall clock and of the CPU time used so far, in seconds; only the difference
// between two readings means anything. The wall time is taken as the object is constructed, just
// ahead of the CPU figures.
struct CpuMark {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double process = 0;
    double thread = 0;

    static CpuMark now()
    {
        CpuMark m;
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        m.process = seconds(r.ru_utime) + seconds(r.ru_stime);
        // RUSAGE_THREAD is Linux's count for the calling thread alone, so now() has to be called
        // on the thread that runs the event loop. RUSAGE_SELF above sums all threads of the
        // process.
        getrusage(RUSAGE_THREAD, &r);
        m.thread = seconds(r.ru_utime) + seconds(r.ru_stime);
        return m;
    }
};

struct Share {
    double wallS, processPct, threadPct;
};

// Percentages are of one core: 0.5 s of CPU over 10 s of wall time gives 5 %. The process figure
// can pass 100 when several threads are busy.
Share since(const CpuMark& a)
{
    const CpuMark b = CpuMark::now();
    const double wall = std::chrono::duration<double>(b.wall - a.wall).count();
    return {wall, 100.0 * (b.process - a.process) / wall, 100.0 * (b.thread - a.thread) / wall};
}

} // namespace

int main(int argc, char** argv)
{
    const double pollSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double demoSeconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    const int turnaroundMs = argc > 3 ? std::atoi(argv[3]) : 0;
    QCoreApplication app(argc, argv);

    sim::SimBus bus;
    for (int u = 0; u < BenchUnits; ++u) {
        bus.addUnit(u, ChannelsPerUnit);
        for (int ch = 1; ch <= ChannelsPerUnit; ++ch)
            bus.setScript(u, ch, sim::kItemPV, sim::ValueScript::wave(-100, 900, 60000, 1000 * ch));
    }
    bus.start();

    STDCommPtr com = createSTDComm();
    DataModel model;
    PollState poll;
    MemoryStore settings;
    // Stored under "Ports/COM1", this puts the simulated bus's device path behind the port name.
    settings.set("Ports", "COM1", QString::fromStdString(bus.devicePath()));
    StringTable strings(Language::English);
    BenchView view;
    NoHistory history;
    NoAlarms alarms;
    SteadyElapsedTime elapsed;
    MonitorContext ctx{model, poll, *com, settings, strings, view, history, alarms, elapsed};
    SerialChoice choice;
    choice.SpeedIndex = 1; // 19200
    model.RetryCount = 3;
    model.TimeoutIndex = 2;
    // The highest unit index, not the count: 3 for four units. ChCountM1 below likewise holds 15
    // for 16 channels.
    model.MaxUnitIndex = BenchUnits - 1;
    for (int u = 0; u < BenchUnits; ++u) {
        model.ModelType(u) = 0;
        model.ChCountM1(u) = ChannelsPerUnit - 1;
    }
    PortSetup port(ctx, choice);
    StartupRead startup(ctx);
    Reread reread(ctx);
    Sequencer seq(ctx, port, startup, reread);

    QTimer timer1;
    timer1.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer1, &QTimer::timeout, [&] { seq.Timer1_Timer(); });
    // Lets the sequencer change this timer's interval through the view. The view only records
    // enable requests, so starting and stopping the timer stays with this function.
    view.sequencer = &timer1;

    // The start-up read runs without wire timing: only the poll is measured.
    port.communicate();
    // One direct call, before the timer runs, has to bring the sequencer to state 1; otherwise
    // there is no poll to measure.
    seq.Timer1_Timer();
    if (model.SeqState != 1) {
        std::fprintf(stderr, "start-up did not reach polling\n");
        return 1;
    }

    bus.setWireTiming(Baud, turnaroundMs);
    // Drops the start-up exchanges, which would otherwise count as wire time of the poll.
    bus.clearLog();
    // A page refresh counts as one poll step; those of the start-up are subtracted.
    const long stepsBefore = view.refreshes;
    CpuMark mark = CpuMark::now();
    timer1.start();
    runFor(app, pollSeconds);
    timer1.stop();
    // Taken before the log is walked, so that the evaluation adds nothing to the CPU share.
    const Share polling = since(mark);
    const long steps = view.refreshes - stepsBefore;

    double wireS = 0;
    std::size_t exchanges = 0;
    for (const sim::LogEntry& e : bus.log()) {
        // Ten bit times per byte, both directions: 20 bytes at 19200 baud take about 10.4 ms. The
        // turnaround is left out, so the limit is that of the bytes alone.
        wireS += double(e.frame.size() + e.reply.size()) * 10.0 / Baud;
        ++exchanges;
    }
    const double stepsPerS = double(steps) / polling.wallS;
    // The rate if the line were never idle. With 400 steps, 8 s of wire time and 10 s of wall
    // time, the limit is 50 steps/s, the rate reached 40 and the share 80 %. The step count
    // cancels out: the share is wire time over wall time.
    const double lineLimit = double(steps) / wireS;

    std::printf("Sequencer over %d units x %d channels; simulated units at %d baud wire time, "
                "turnaround %d ms; Qt timer 1 ms\n",
                BenchUnits, ChannelsPerUnit, Baud, turnaroundMs);
    std::printf("polling for %.1f s: %ld poll steps, %zu exchanges\n", polling.wallS, steps, exchanges);
    std::printf("  poll steps per second:              %8.2f\n", stepsPerS);
    std::printf("  line limit for the same exchanges:  %8.2f steps/s (wire time %.2f s)\n", lineLimit, wireS);
    std::printf("  share of the line limit reached:    %8.1f %%\n", 100.0 * stepsPerS / lineLimit);
    std::printf("  CPU, whole process:                 %8.2f %% of one core\n", polling.processPct);
    std::printf("  CPU, monitor thread alone:          %8.2f %% of one core\n", polling.threadPct);

    // Demonstration: no traffic, the sequencer's timer at 16 ms.
    model.DemoMode = -1;
    model.SeqState = 7;
    // Only a starting value: the sequencer may set another through the view, which is why the
    // report reads the interval back from the timer.
    timer1.setInterval(1);
    const long demoBefore = view.refreshes;
    mark = CpuMark::now();
    timer1.start();
    runFor(app, demoSeconds);
    timer1.stop();
    const Share demo = since(mark);
    // The log still holds the polling run, so its exchanges are subtracted to leave those of the
    // demonstration.
    std::printf("demonstration for %.1f s: %ld poll steps (timer %d ms), %zu exchanges\n", demo.wallS,
                view.refreshes - demoBefore, int(timer1.interval()), bus.logSize() - exchanges);
    std::printf("  CPU, whole process:                 %8.2f %% of one core\n", demo.processPct);
    std::printf("  CPU, monitor thread alone:          %8.2f %% of one core\n", demo.threadPct);
    return 0;
}
