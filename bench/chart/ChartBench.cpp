// Medians of the chart's work per call, offscreen:
//   chart_bench [rounds]
// A plot tick draws 80 pens (five units of 16 channels, every pen on, every
// value moving); the figure is also given as a share of the shortest
// recording cycle (1 s) and of the default one (5 s).
#include "chart/ChartPropertyBag.h"
#include "chart/ui/ChartCanvasView.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/text/StringTable.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace korvel;

namespace {

double medianMicros(int rounds, const std::function<void(int)>& work)
{
    std::vector<double> us;
    us.reserve(std::size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work(i);
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::nth_element(us.begin(), us.begin() + rounds / 2, us.end());
    return us[std::size_t(rounds / 2)];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(11, std::atoi(argv[1])) : 2001;

    QTemporaryDir dir;
    StringTable strings(Language::English);
    test::MemorySettingsStore settings;
    test::RecordingView view;
    auto model = std::make_unique<DataModel>();
    model->MaxUnitIndex = 4;
    for (int u = 0; u <= 4; ++u) {
        model->UnitPresent(u) = -1;
        for (int ch = 1; ch <= 16; ++ch) {
            model->ChEnabled(u, ch) = -1;
            model->PvReceived(u, ch) = -1; // every pen plotted
            model->ChannelName(u, ch) = QStringLiteral("CH%1-%2").arg(u).arg(ch);
        }
    }
    Korvel_ChartCtl chart(*model, settings, strings, view, ProgramFolder(dir.path()));
    chart.resize(1000, 640);
    chart.UserControl_ReadProperties(ChartPropertyBag());
    chart.system_init(); // every pen on, long scale: 9000 ticks fit
    chart.show();

    auto feed = [&](int i) {
        for (int p = 1; p <= ChartPenCount; ++p)
            chart.setPvCaption(p, QString::number(((i * 7 + p * 13) % 4000) / 10.0, 'f', 1));
    };
    feed(0);
    chart.cmdRUN_Click();
    const double tick = medianMicros(std::min(rounds, 8000), [&](int i) {
        // Values change outside the timing, as the page refresh changes them.
        chart.timChart_Timer();
        (void)i;
    });
    const double feedUs = medianMicros(rounds, feed);
    chart.cmdStop_Click();
    const double legend = medianMicros(rounds, [&](int) { chart.setChartMaxCh(80); });

    ChartCanvasView* canvas = chart.picCanbus();
    canvas->setFixedSize(1600, 1000);
    QImage target(canvas->size(), QImage::Format_RGB32);
    const double repaint = medianMicros(std::max(11, rounds / 10), [&](int) { canvas->render(&target); });

    std::printf("chart_bench, %d rounds, medians:\n", rounds);
    std::printf("  plot tick, 80 pens          %8.1f us  (%.4f %% of a 1 s cycle, %.5f %% of 5 s)\n", tick,
                tick / 1e4, tick / 5e4);
    std::printf("  pen feed, 80 value texts    %8.1f us\n", feedUs);
    std::printf("  legend refresh (ChartMaxCh) %8.1f us\n", legend);
    std::printf("  canvas repaint 1600 x 1000  %8.1f us\n", repaint);
    return 0;
}
