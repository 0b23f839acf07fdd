// Medians of one CSV row write (five units of 16 channels: format, encode,
// open, append, close) in the folder given (default: a temporary folder):
//   logging_bench [rounds] [folder]
// Rows are flushed to the disk as the logging writes them; the same row left
// to the system's cache is given for comparison, with both figures as a
// share of the row writer's 200 ms tick.
#include "core/text/AnsiText.h"
#include "core/logging/CsvLogRows.h"
#include "core/DataModel.h"
#include "core/text/StringTable.h"
#include "tests/support/FixedClock.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace korvel;

namespace {

double medianMicros(int rounds, const std::function<void()>& work)
{
    std::vector<double> us;
    us.reserve(std::size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::nth_element(us.begin(), us.begin() + rounds / 2, us.end());
    return us[std::size_t(rounds / 2)];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(11, std::atoi(argv[1])) : 501;
    QTemporaryDir temp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/bench-XXXXXX")
                                : QString());
    if (!temp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    StringTable strings(Language::English);
    test::FixedClock clock;
    auto model = std::make_unique<DataModel>();
    model->MaxUnitIndex = 4;
    QList<int> units;
    for (int u = 0; u <= 4; ++u) {
        units.append(u);
        model->UnitPresent(u) = -1;
        model->ChCountM1(u) = 15;
        model->ItemValid(u, 128) = QStringLiteral("1");
        for (int ch = 1; ch <= 16; ++ch) {
            model->ChEnabled(u, ch) = -1;
            model->Param(u, ch, 68) = 1;
            model->PV(u, ch) = int16_t(1000 + 16 * u + ch);
            model->PvReceived(u, ch) = -1;
        }
    }
    const CsvLogRows rows(*model, strings, clock);
    const AnsiText file(CodePage::Windows1252);
    const QString path = temp.filePath(QStringLiteral("bench.csv"));
    bool ok = true;
    const auto write = [&](Flush flush) {
        return [&, flush] { ok = file.appendLines(path, {rows.dataRow(units)}, flush).ok() && ok; };
    };
    const double format = medianMicros(rounds, [&] { (void)rows.dataRow(units); });
    const double cached = medianMicros(rounds, write(Flush::Cache));
    const double synced = medianMicros(rounds, write(Flush::Disk));
    if (!ok) {
        std::fprintf(stderr, "a row could not be written\n");
        return 1;
    }
    const double tick = 200e3;
    std::printf("row of 80 channels, median of %d, in %s\n", rounds, qPrintable(temp.path()));
    std::printf("  format only          %9.1f us\n", format);
    std::printf("  write, cache         %9.1f us  (%.4f of a 200 ms tick)\n", cached, cached / tick);
    std::printf("  write, to the disk   %9.1f us  (%.4f of a 200 ms tick; %.1f x the cached write)\n",
                synced, synced / tick, synced / cached);
    return 0;
}
