// Controls that the page refresh hides keep their places. On a unit with fewer
// channels, a silent channel, fewer options or blank indicator labels, every
// frame, indicator, group, row and legend position still shown stands where
// it stands, at the size it has, on a unit of 16 channels with everything
// fitted: nothing moves into a gap or stretches over it.
#include "app/MainDisp.h"
#include "chart/ui/ChartLegend.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/text/StringTable.h"
#include "core/ui/MessageView.h"
#include "display/ui/Lamp.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/PageRefresh.h"
#include "display/ui/SettingPage.h"
#include "tests/display/PlantModel.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace korvel::test {
namespace {

// The unit shaped; its model labels every status indicator.
constexpr int Shaped = 2;

// A page as the refresh leaves it: the main page, the one-channel page, the
// setting page with an item of each panel, and the chart legend.
enum class View { Main, OneChannel, SettingValue, SettingSelection, SettingCommand, Legend };

// Legend leaves the switch by break and shares the return below it, which also gives the function
// a value on every path.
const char* nameOf(View view)
{
    switch (view) {
    case View::Main: return "main page";
    case View::OneChannel: return "one-channel page";
    case View::SettingValue: return "setting page, value panel";
    case View::SettingSelection: return "setting page, selection panel";
    case View::SettingCommand: return "setting page, command panel";
    case View::Legend: break;
    }
    return "chart legend";
}

// Shown controls by name: their rectangles in the window's coordinates.
using Places = std::map<QString, std::string>;

// Position and size go into one text, so a single comparison catches both a move and a stretch,
// and a failed check prints readable numbers. A control at 10,20 that is 30 wide and 40 high gives
// "10,20 30x40".
std::string placeText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class HiddenPlacesTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        // The plant is filled before the window loads, so Form_Load already finds units in the
        // model.
        fillPlant(*model, program.folder(), strings);
        window = std::make_unique<MainDisp>(*model, poll, settings, strings, messages, program.folder(),
                                            clock, [](int) {});
        window->Form_Load();
        // Qt applies layouts to widgets that are shown. Without this call the rectangles read in
        // look would not be those of a laid-out page.
        window->show();
    }

    // Fills the plant again with unit 2 of 16 channels, every option fitted,
    // or shaped as `shape`.
    void plant(const UnitShape* shape)
    {
        // Filling comes first and shaping second; the other way round the full plant would be
        // written over the shape. A null shape leaves the unit full.
        fillPlant(*model, program.folder(), strings);
        if (shape)
            shapeUnit(*model, Shaped, *shape);
        // -1 asks for a rebuild at the next refresh. With the 0 that an earlier refresh can leave,
        // the page could keep what it built for the previous shape.
        model->DispRefresh = -1;
    }

    // Brings the window to the view, gathers the controls that the view is checked on, refreshes,
    // and returns the places of those still shown. The map is keyed by object name, so two
    // gathered controls with the same name would overwrite each other.
    Places look(View view)
    {
        MainDisplayPage& main = *window->mainDisplayPage();
        OneChannelPage& one = *window->oneChannelPage();
        SettingPage& setting = *window->settingPage();
        std::vector<QWidget*> controls;
        // Generic because the pages keep arrays of different widget classes. Both ends are
        // included, and the caller passes the array's own first index, 0 or 1.
        const auto add = [&](auto& array, int first, int last) {
            for (int i = first; i <= last; ++i)
                controls.push_back(array[std::size_t(i)]);
        };
        switch (view) {
        case View::Main:
            open(0);
            main.Cmb_ChNo->setCurrentIndex(Shaped);
            add(main.Frame_All, 1, 16);
            for (int k = FirstIndicator; k <= LastIndicator; ++k)
                add(main.Lbl_B[std::size_t(k)], 1, 16);
            break;
        case View::OneChannel:
            open(1);
            one.Cmb_VKDNo->setCurrentIndex(Shaped);
            // The refresh rebuilds the channel list for the newly chosen unit, so the first
            // channel is picked after it and not before.
            window->refreshPage();
            one.Cmb_CHName->setCurrentIndex(0);
            add(one.Lbl_Bit, 2, 13);
            // A braced list in a range-for needs one element type, so a member added here must
            // have the same array type as the others.
            for (auto* pair : {&one.Lamp_CONT, &one.Text_MV, &one.Label18, &one.Lbl_CT, &one.Lbl_CTVal,
                               &one.Label4})
                add(*pair, 0, 1);
            add(one.Cmd_Alm, 0, 1);
            controls.insert(controls.end(), {one.Frame1, one.Frame2, one.Label_mva, one.Label_mvb,
                                             one.Label_HEATCOOL, one.Label_OUTOFF, one.tb3_OUTOFF});
            break;
        case View::SettingValue:
        case View::SettingSelection:
        case View::SettingCommand:
            open(2);
            setting.Cmb_ChNo1->setCurrentIndex(Shaped);
            window->refreshPage();
            setting.Select_Command->setCurrentIndex(
                view == View::SettingValue ? 0 : view == View::SettingSelection ? 34 : 54); // 1, 35, 55
            // Called directly because setCurrentIndex emits no change signal when the index is
            // already the one asked for; the handler is what brings up the item's panel.
            window->pageRefresh().Select_Command_Click();
            // The rows of every panel are gathered whichever panel is in view. The visibility
            // check at the end drops those whose panel is hidden.
            for (auto* rows : {&setting.label_setdata, &setting.Setdata_Para, &setting.settin_inf,
                               &setting.Select_comand})
                add(*rows, 1, 16);
            add(setting.Cmd_change, 1, 16);
            add(setting.Cmd_change2, 1, 16);
            add(setting.Shape_OUT, 1, 16);
            add(setting.Command_OUT, 1, 16);
            add(setting.Frame_sub1, 0, SettingPanels - 1);
            break;
        case View::Legend: {
            open(5);
            // Ticks the shaped unit and the one after it, units 2 and 3, and clears the rest. A
            // full unit therefore follows the shaped one in the legend, where a gap might tempt it
            // to move up.
            for (int u = 0; u <= model->MaxUnitIndex; ++u)
                window->chart().ChartUnitSel(u) = u == Shaped || u == Shaped + 1 ? -1 : 0;
            window->chart().Chart_DvNo();
            window->chart().setChartMaxCh(80);
            ChartLegend& legend = *window->chart().legend();
            add(legend.lblName, 1, LegendPositions);
            add(legend.lblPv, 1, LegendPositions);
            add(legend.Label3, 1, LegendPositions);
            break;
        }
        }
        // The second refresh starts from the state that the first one left, so the places recorded
        // are those of a page rebuilt and then refreshed again.
        window->refreshPage();
        window->refreshPage();
        settle();
        Places places;
        // isVisibleTo also counts a control as hidden when a parent between it and the window is
        // hidden. Mapping to the window makes a moved parent frame show up in the places of its
        // children too.
        for (QWidget* w : controls)
            if (w->isVisibleTo(window.get()))
                places[w->objectName()] = placeText(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()));
        return places;
    }

    // The tab indexes used in this fixture are 0 for the main page, 1 for one channel, 2 for
    // settings and 5 for the chart.
    void open(int page) { window->SSTab1()->setCurrentIndex(page); }

    // Layouts settle over a few passes of the event loop.
    static void settle()
    {
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
    }

    // Declared before messages, whose initializer takes it.
    StringTable strings{Language::English};
    MemorySettingsStore settings;
    FixedClock clock;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    MessageView messages{strings};
    // Declared last and so destroyed first, while the model, the settings and the other objects
    // passed to it still exist.
    std::unique_ptr<MainDisp> window;
};

TEST_F(HiddenPlacesTest, ShownControlsStandWhereTheyStandOnAFullUnit)
{
    for (View view : {View::Main, View::OneChannel, View::SettingValue, View::SettingSelection,
                      View::SettingCommand, View::Legend}) {
        // The previous view ended on a sparse shape, so the full unit has to be put back before
        // its places are recorded again.
        plant(nullptr);
        const Places full = look(view);
        ASSERT_FALSE(full.empty()) << nameOf(view);
        for (const UnitShape& shape : sparseShapes()) {
            plant(&shape);
            const Places shaped = look(view);
            // An empty map would skip the loop below, and the shape would pass without one
            // comparison.
            EXPECT_FALSE(shaped.empty()) << nameOf(view) << ", " << shape.name;
            for (const auto& [name, place] : shaped) {
                const auto it = full.find(name);
                // Must stop the test, since the next check reads through the iterator. A control
                // that is shown on the full unit and missing here is no failure; the opposite case
                // is.
                ASSERT_NE(it, full.end()) << name.toStdString() << " is hidden on the full unit";
                EXPECT_EQ(place, it->second) << nameOf(view) << ", " << shape.name << ": "
                                             << name.toStdString();
            }
        }
    }
}

TEST_F(HiddenPlacesTest, ALegendErrorMarkLiesOverItsValue)
{
    plant(nullptr);
    // Called for its effect: it leaves the window on the chart tab with two units ticked. The
    // places it returns are not needed.
    look(View::Legend);
    const ChartLegend& legend = *window->chart().legend();
    int marks = 0;
    for (int pos = 1; pos <= LegendPositions; ++pos) {
        QLabel* mark = legend.Label3[std::size_t(pos)];
        if (!mark->isVisibleTo(window.get()))
            continue;
        ++marks;
        const QPoint centre = mark->geometry().center();
        // geometry is relative to the parent, so its centre can go straight to the parent's
        // childAt, which returns the topmost visible child at that point. If the value label lay
        // above the mark, it would be returned instead.
        EXPECT_EQ(mark->parentWidget()->childAt(centre), mark) << pos;
    }
    // Also proves that the loop did check something: with no mark shown, every position would have
    // been skipped.
    EXPECT_EQ(marks, 2); // channel 6 of both units
}

} // namespace
} // namespace korvel::test
