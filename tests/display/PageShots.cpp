// Screenshots of the main window's pages, for a person to look at:
// display_page_shots <folder> <program folder> [ja]. Writes page<N>[-<item>].png
// with every unit of 16 channels, then <shape>-page<N>[-<item>].png with unit 2
// shaped as each sparse unit of the plant (fewer channels, a silent channel,
// option flags and labels that hide indicators).
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/text/StringTable.h"
#include "app/MainDisp.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/ui/MessageView.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/PageRefresh.h"
#include "display/ui/SettingPage.h"
#include "tests/display/PlantModel.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

using namespace korvel;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const ProgramFolder folder{QString::fromLocal8Bit(argv[2])};
    const bool japanese = argc > 3 && QByteArray(argv[3]) == "ja";
    const StringTable strings(japanese ? Language::Japanese : Language::English);
    auto model = std::make_unique<DataModel>();
    test::fillPlant(*model, folder, strings);
    PollState poll;
    test::MemorySettingsStore settings;
    test::FixedClock clock;
    MessageView messages(strings);
    MainDisp window(*model, poll, settings, strings, messages, folder, clock, [](int) {});
    window.Form_Load();
    window.regRead();
    model->DispRefresh = -1;
    window.show();
    const auto shoot = [&](const QString& name) {
        window.refreshPage();
        window.refreshPage();
        // Layouts settle over a few passes of the event loop.
        for (int pass = 0; pass < 3; ++pass)
            app.processEvents();
        window.grab().save(out + QStringLiteral("/") + name + QStringLiteral(".png"));
    };
    for (int page = 0; page < 6; ++page) {
        window.SSTab1()->setCurrentIndex(page);
        if (page == 2) {
            window.settingPage()->Cmb_ChNo1->setCurrentIndex(2);
            for (int item : {1, 12, 68, 55, 3}) {
                window.settingPage()->Select_Command->setCurrentIndex(item - 1);
                window.pageRefresh().Select_Command_Click();
                shoot(QStringLiteral("page2-%1").arg(item));
            }
            continue;
        }
        if (page == 1) {
            window.refreshPage();
            window.oneChannelPage()->Cmb_CHName->setCurrentIndex(6);
        }
        shoot(QStringLiteral("page%1").arg(page));
        if (page == 5) {
            // Two units ticked: the legend with its pens' values.
            window.chart().ChartUnitSel(0) = -1;
            window.chart().ChartUnitSel(1) = -1;
            window.chart().Chart_DvNo();
            window.chart().setChartMaxCh(80);
            shoot(QStringLiteral("page5-pens"));
        }
        if (page == 1) {
            window.oneChannelPage()->TabStrip1->setCurrentIndex(5);
            shoot(QStringLiteral("page1-tab6"));
            window.oneChannelPage()->TabStrip1->setCurrentIndex(0);
        }
    }

    // The sparse units, on the pages that show channels.
    constexpr int Shaped = 2;
    for (const test::UnitShape& shape : test::sparseShapes()) {
        test::fillPlant(*model, folder, strings);
        test::shapeUnit(*model, Shaped, shape);
        model->DispRefresh = -1;
        const QString prefix = QString::fromLatin1(shape.name) + QStringLiteral("-");
        window.mainDisplayPage()->Cmb_ChNo->setCurrentIndex(Shaped);
        window.SSTab1()->setCurrentIndex(0);
        shoot(prefix + QStringLiteral("page0"));
        window.SSTab1()->setCurrentIndex(1);
        window.refreshPage();
        window.oneChannelPage()->Cmb_CHName->setCurrentIndex(0);
        shoot(prefix + QStringLiteral("page1"));
        window.SSTab1()->setCurrentIndex(2);
        for (int item : {1, 12, 55}) {
            window.settingPage()->Select_Command->setCurrentIndex(item - 1);
            window.pageRefresh().Select_Command_Click();
            shoot(prefix + QStringLiteral("page2-%1").arg(item));
        }
        window.SSTab1()->setCurrentIndex(5);
        for (int u = 0; u <= model->MaxUnitIndex; ++u)
            window.chart().ChartUnitSel(u) = u == Shaped || u == Shaped + 1 ? -1 : 0;
        window.chart().Chart_DvNo();
        window.chart().setChartMaxCh(80);
        shoot(prefix + QStringLiteral("page5-pens"));
    }
    // The unit page with auto-start off: its time rows empty and disabled.
    test::fillPlant(*model, folder, strings);
    model->Param(Shaped, 0, 5) = 0;
    window.SSTab1()->setCurrentIndex(3);
    shoot(QStringLiteral("page3-autostart-off"));
    return 0;
}
