// The page refresh of the main window with 16 channels a unit: the median
// time of one SelectDispItem on each page, with values that change on every
// step and with values that stay; the chart pen feed with 5 units ticked;
// then the program's CPU share while it polls 4 units of 16 channels on
// simulated units at 19200 baud wire time, with the main page in view and,
// for comparison, the logging page (no page arm).
//
// display_bench [refreshes per case = 2000] [polling seconds = 8]
#include "SimBus.h"
#include "bench/monitor/BenchParts.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/DataModel.h"
#include "core/MonitorContext.h"
#include "core/program/SteadyElapsedTime.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Sequencer.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "app/MainDisp.h"
#include "core/ui/MessageView.h"
#include "display/PenFeed.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/PageRefresh.h"
#include "display/ui/SettingPage.h"
#include "tests/display/PlantModel.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/TempProgramFolder.h"
#include "transfer/Reread.h"
#include "transfer/Setdata_read.h"

#include <korvel/KorvelComm10.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace korvel;
using Steady = std::chrono::steady_clock;

namespace {

struct Stats {
    double median, p90;
};

// Needs at least one sample; the copy is sorted and read by rank without interpolation. 2000
// samples give entries 1000 and 1800, counted from 0; with 10 the p90 is the largest.
Stats stats(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 9 / 10]};
}

// Each call of step is timed whole, so the figures for changing values include the time moveValues
// takes; the steady ones do not.
template <class F>
Stats timeEach(int n, F&& step)
{
    std::vector<double> us;
    us.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const auto t0 = Steady::now();
        step(i);
        us.push_back(std::chrono::duration<double, std::micro>(Steady::now() - t0).count());
    }
    return stats(std::move(us));
}

// User and system time of the whole process, so work of the simulated bus on threads in it counts
// too.
double cpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Values move by one digit on every poll step, on every channel of every unit.
void moveValues(DataModel& m, int i)
{
    for (int u = 0; u <= m.MaxUnitIndex; ++u)
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            m.PV(u, ch) = int16_t(2000 + (i + ch) % 500);
            m.Param(u, ch, 1) = int16_t(2500 + (i + 3 * ch) % 300);
            // Bit 0x0004 is set on every fourth channel and moves down one channel each seven
            // steps: channels 4, 8 and on at step 0, then 3, 7 and on at step 7.
            m.Status85(u, ch) = int16_t((i / 7 + ch) % 4 == 0 ? 0x0004 : 0);
        }
}

void refreshCosts(int n)
{
    test::TempProgramFolder program;
    const StringTable strings(Language::English);
    auto model = std::make_unique<DataModel>();
    test::fillPlant(*model, program.folder(), strings);
    PollState poll;
    test::MemorySettingsStore settings;
    test::FixedClock clock;
    MessageView messages(strings);
    MainDisp window(*model, poll, settings, strings, messages, program.folder(), clock, [](int) {});
    window.Form_Load();
    window.regRead();
    // 0 unticks a unit and -1 ticks it; with all unticked, feeding the chart's pens does not enter
    // the page figures.
    for (int u = 0; u < UnitCount; ++u)
        window.chart().ChartUnitSel(u) = 0;
    window.show();

    std::printf("One SelectDispItem, 16 channels, no unit ticked for the chart (us):\n");
    std::printf("  %-34s %14s %14s %14s\n", "page", "changing med", "changing p90", "steady med");
    struct Case {
        const char* name;
        int page;
        int item; // setting page's item, 0 for other pages
    };
    const Case cases[] = {{"0 main", 0, 0},
                          {"1 one channel", 1, 0},
                          {"2 setting, item 1 (values)", 2, 1},
                          {"2 setting, item 68 (options)", 2, 68},
                          {"2 setting, item 55 (commands)", 2, 55},
                          {"3 unit", 3, 0},
                          {"4 logging (no arm)", 4, 0}};
    for (const Case& c : cases) {
        window.SSTab1()->setCurrentIndex(c.page);
        // Items count from 1 and list rows from 0: item 68 selects row 67. The other pages carry
        // item 0 and skip this.
        if (c.item > 0) {
            window.settingPage()->Cmb_ChNo1->setCurrentIndex(2);
            window.refreshPage();
            window.settingPage()->Select_Command->setCurrentIndex(c.item - 1);
            window.pageRefresh().Select_Command_Click();
        }
        // Twenty untimed refreshes and one pass of the event loop take the cost of first showing
        // the page out of the samples.
        for (int i = 0; i < 20; ++i)
            window.refreshPage();
        QApplication::processEvents();
        const Stats changing = timeEach(n, [&](int i) {
            moveValues(*model, i);
            window.refreshPage();
        });
        // Events run only between the timed loops, so painting that Qt queues stays out of the
        // figures.
        QApplication::processEvents();
        // Runs after the changing case and reuses the values its last step left, so the model
        // stays the same from one refresh to the next.
        const Stats steady = timeEach(n, [&](int) { window.refreshPage(); });
        std::printf("  %-34s %14.1f %14.1f %14.1f\n", c.name, changing.median, changing.p90, steady.median);
    }

    for (int u = 0; u <= 4; ++u)
        window.chart().ChartUnitSel(u) = -1;
    window.SSTab1()->setCurrentIndex(5);
    const Stats feed = timeEach(n, [&](int i) {
        moveValues(*model, i);
        feedPens(*model, strings, window.chart());
    });
    std::printf("Chart pen feed, 5 units ticked, 80 pens (us): median %.1f, p90 %.1f\n", feed.median, feed.p90);
}

// Runs the event loop for a while; the application's own quit would close
// the window, which asks whether to end.
void runFor(double seconds)
{
    QEventLoop loop;
    // A precise timer keeps to the millisecond, where Qt's default coarse one may be off by 5
    // percent; the polling figures divide by the nominal seconds.
    QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Polling {
    double cpuPct;
    long steps;
};

// Builds a complete monitor around a simulated bus, brings it through communication and the
// start-up read, then measures one stretch of polling with the given page in front. Everything is
// local, so each call starts afresh.
Polling pollWithPage(int page, double seconds)
{
    test::TempProgramFolder program;
    sim::SimBus bus;
    STDCommPtr com = createSTDComm();
    // These paths do not exist, so a port number left at this setting cannot open a real serial
    // device; the bus's own path is passed through the Ports setting.
    for (int n = 1; n <= 8; ++n)
        com->setComDevice(n, "/nonexistent/ttyKorvel" + std::to_string(n));
    const StringTable strings(Language::English);
    test::MemorySettingsStore settings;
    settings.set(QStringLiteral("Ports"), QStringLiteral("COM1"), QString::fromStdString(bus.devicePath()));
    auto model = std::make_unique<DataModel>();
    test::fillPlant(*model, program.folder(), strings);
    // The highest index, not a count: 3 means units 0 to 3, the four that the loop below adds to
    // the bus.
    model->MaxUnitIndex = 3;
    model->RetryCount = 1;
    model->TimeoutIndex = 0;
    for (int u = 0; u <= 3; ++u) {
        bus.addUnit(u, 16);
        for (int ch = 1; ch <= 16; ++ch) {
            bus.setItem(u, ch, 0, 0x0040);
            bus.setItem(u, ch, 161, 0x0047);
            bus.setScript(u, ch, 128, sim::ValueScript::wave(200, 350, 60000, 700 * ch));
        }
    }
    bus.start();
    PollState poll;
    test::FixedClock clock;
    MessageView messages(strings);
    MainDisp window(*model, poll, settings, strings, messages, program.folder(), clock, [](int) {});
    window.Form_Load();
    window.regRead();
    for (int u = 0; u < UnitCount; ++u)
        window.chart().ChartUnitSel(u) = 0;
    bench::NoHistory history;
    bench::NoAlarms alarms;
    SerialChoice choice;
    choice.SpeedIndex = 1;
    choice.RetryIndex = 0;
    SteadyElapsedTime elapsed;
    MonitorContext ctx{*model, poll, *com, settings, strings, window, history, alarms, elapsed};
    PortSetup port(ctx, choice);
    StartupRead startup(ctx);
    Reread reread(ctx);
    Sequencer seq(ctx, port, startup, reread, nullptr);
    long steps = 0;
    // The handler holds seq and steps by reference; no event loop may run once this function
    // starts to leave, because both are destroyed before window.
    window.setTimerHandler(MonitorTimer::Timer1, [&] {
        seq.Timer1_Timer();
        ++steps;
    });
    window.SSTab1()->setCurrentIndex(page);
    window.show();
    port.communicate();
    if (model->SeqState != 0) {
        std::fprintf(stderr, "no unit answered\n");
        std::exit(1);
    }
    // The start-up read runs without wire timing: only the polling is measured.
    seq.Timer1_Timer();
    // A single direct call has to take SeqState from 0 to 1; otherwise the timed stretch would
    // measure something other than polling.
    if (model->SeqState != 1) {
        std::fprintf(stderr, "start-up did not reach polling\n");
        std::exit(1);
    }
    bus.setWireTiming(19200, 0);
    // One second at wire speed passes uncounted before the starting CPU time and step count are
    // taken.
    runFor(1.0);
    const double cpu0 = cpuSeconds();
    const long steps0 = steps;
    runFor(seconds);
    // CPU time over nominal time: 0.4 s used in 8 s gives 5 %. Several busy threads could bring it
    // above 100.
    const Polling result{100.0 * (cpuSeconds() - cpu0) / seconds, steps - steps0};
    com->PortClose();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed; a value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 8.0;
    // atoi and atof give 0 for text that is not a number, so such arguments end here too.
    if (n < 10 || seconds <= 0) {
        std::fprintf(stderr, "usage: display_bench [refreshes per case >= 10] [polling seconds > 0]\n");
        return 2;
    }
    refreshCosts(n);
    std::printf("Polling 4 units of 16 channels at 19200 baud wire time for %.0f s:\n", seconds);
    for (const auto& [page, name] : {std::pair{0, "main page"}, std::pair{4, "logging page"}}) {
        const Polling p = pollWithPage(page, seconds);
        std::printf("  %-14s %6ld poll steps, CPU %.1f %% of one core\n", name, p.steps, p.cpuPct);
    }
    return 0;
}
