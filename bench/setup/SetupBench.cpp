// The unit set-up dialog's load (captions, model list, the stored choices and
// the keys it writes back) and a change of the unit count, against an INI
// settings file in a temporary folder, as the program runs them. Prints the
// median and the spread of each over the rounds.
//
// setup_bench [rounds = 20]
#include "core/settings/IniSettingsStore.h"
#include "core/text/StringTable.h"
#include "core/setup/UnitSetup.h"
#include "core/ui/SubDisp_set.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace korvel;

namespace {

class SilentView : public View {
public:
    void setStatusPanel(int, const QString&) override {}
    Answer messageBox(const QString&, Buttons, Icon, const QString&) override { return Answer::Ok; }
    void showMessage(const QString&) override {}
    void beep() override {}
};

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %8.2f ms  min %8.2f  max %8.2f  (%zu rounds)\n", what, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: setup_bench [rounds >= 1]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The model files that the build put next to this program.
    const ProgramFolder folder(QCoreApplication::applicationDirPath());
    StringTable strings(Language::English);
    SilentView view;

    std::vector<double> loads;
    std::vector<double> changes;
    for (int r = 0; r < rounds; ++r) {
        IniSettingsStore settings(dir.filePath(QStringLiteral("settings%1.ini").arg(r)));
        DataModel model;
        UnitSetup setup(model, settings, strings, view, folder);
        SubDisp_set dialog(setup, strings, [](int) { std::_Exit(1); });
        auto start = std::chrono::steady_clock::now();
        if (!dialog.load()) {
            std::fprintf(stderr, "the model list is missing beside the program\n");
            return 1;
        }
        loads.push_back(msSince(start));
        auto* count = dialog.findChild<QComboBox*>(QStringLiteral("Cmb_VKD"));
        start = std::chrono::steady_clock::now();
        count->setCurrentIndex(count->currentIndex() == 3 ? 4 : 3);
        changes.push_back(msSince(start));
    }
    report("set-up dialog load", loads);
    report("unit count changed", changes);
    return 0;
}
