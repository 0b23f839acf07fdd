// The page refresh through the main window, offscreen: the unit lists kept
// on one unit, the rebuilds, the tab and item switching, and what each page
// shows of the data model.
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/text/StringTable.h"
#include "core/text/ValueFormat.h"
#include "core/ui/ColorValue.h"
#include "app/MainDisp.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/ui/MessageView.h"
#include "display/DisplayColours.h"
#include "display/ui/Lamp.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/PageRefresh.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "tests/display/PlantModel.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/TempProgramFolder.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

// Every test runs on the real window with a filled model: it changes the model or a list, calls
// refresh, and reads the controls. The window is not shown, so the tests ask isHidden, a control's
// own state, and not isVisible.
class PageRefreshTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        fillPlant(*model, program.folder(), strings);
        // ChCountM1 holds the number of channels less one, so 3 means four. Channels 5 to 16 are
        // then marked as not answering.
        model->ChCountM1(1) = 3; // unit 1 has four channels
        for (int ch = 5; ch <= 16; ++ch)
            model->ChEnabled(1, ch) = 0;
        // The names carry unit and channel, such as "U1C4", so a title tells where it came from.
        // Zero status and error words give every test a start without alarms, dashes or marks.
        for (int u = 0; u <= 4; ++u)
            for (int ch = 1; ch <= 16; ++ch) {
                model->ChannelName(u, ch) = QStringLiteral("U%1C%2").arg(u).arg(ch);
                model->Status85(u, ch) = 0;
                model->ChCommError(u, ch) = 0;
            }
        window = std::make_unique<MainDisp>(*model, poll, settings, strings, messages, program.folder(),
                                            clock, [](int) {});
        window->Form_Load();
        model->DispRefresh = -1; // as the start leaves it
    }

    // Pages are 0 main, 1 one channel, 2 settings, 3 unit, 4 logging and 5 chart. Asking for the
    // tab that is already in front emits no change signal, so nothing that hangs on a tab change
    // runs.
    void showPage(int page) { window->SSTab1()->setCurrentIndex(page); }
    void refresh() { window->refreshPage(); }
    MainDisplayPage& main() { return *window->mainDisplayPage(); }
    OneChannelPage& one() { return *window->oneChannelPage(); }
    SettingPage& setting() { return *window->settingPage(); }
    UnitSettingPage& unit() { return *window->unitSettingPage(); }
    // The expected texts come from the model's own formatter. A check against it proves which
    // unit, channel and item a control shows, not how a number is written.
    QString value(int u, int ch, int item) const { return FormatParamValue(*model, strings, u, ch, item); }
    // Found by object name; the result is null if the window has no action of that name.
    QAction* mnuClear() const { return window->findChild<QAction*>(QStringLiteral("mnuClear")); }
    // Returns the choices of the four pages together, so one comparison shows whether they agree.
    std::array<int, 4> unitLists()
    {
        return {main().Cmb_ChNo->currentIndex(), one().Cmb_VKDNo->currentIndex(),
                setting().Cmb_ChNo1->currentIndex(), unit().Cmb_ChNo2->currentIndex()};
    }
    // Items count from 1 and list rows from 0. The handler is called directly, because
    // setCurrentIndex emits nothing when the row is already the current one.
    void chooseItem(int item)
    {
        setting().Select_Command->setCurrentIndex(item - 1);
        window->pageRefresh().Select_Command_Click();
    }

    StringTable strings{Language::English};
    MemorySettingsStore settings;
    FixedClock clock;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    MessageView messages{strings};
    // Last member, so it is destroyed before the model and the other objects that were passed to
    // it.
    std::unique_ptr<MainDisp> window;
};

TEST_F(PageRefreshTest, AUnitChosenOnAnyPageShowsOnEveryPage)
{
    showPage(2);
    // A unit chosen on one page reaches the other three lists in the refresh, not at the moment of
    // the choice.
    setting().Cmb_ChNo1->setCurrentIndex(3);
    refresh();
    EXPECT_EQ(unitLists(), (std::array<int, 4>{3, 3, 3, 3}));
    EXPECT_EQ(setting().Lbl_TypeName2->text(), model->ModelName(3));
    EXPECT_EQ(model->CurViewUnit, 0); // the setting page does not set the unit viewed
    showPage(0);
    refresh();
    // The main page does set the unit viewed, so the value changes once that page has been opened
    // and refreshed.
    EXPECT_EQ(model->CurViewUnit, 3);
    EXPECT_EQ(main().Frame_All[1]->title(), "U3C1");
    showPage(3);
    unit().Cmb_ChNo2->setCurrentIndex(4);
    refresh();
    EXPECT_EQ(unitLists(), (std::array<int, 4>{4, 4, 4, 4}));
    EXPECT_EQ(unit().Lbl_TypeName3->text(), "PRW-13A");
}

TEST_F(PageRefreshTest, ModelNamesShowTheirFirstSevenCharacters)
{
    // Ten characters, of which the first seven remain. Each page is opened and refreshed in turn
    // before the four labels are read together.
    model->ModelName(0) = QStringLiteral("ABCDEFGHIJ");
    for (int page : {0, 1, 2, 3}) {
        showPage(page);
        refresh();
    }
    EXPECT_EQ(main().Lbl_TypeName->text(), "ABCDEFG");
    EXPECT_EQ(one().Lbl_TypeName1->text(), "ABCDEFG");
    EXPECT_EQ(setting().Lbl_TypeName2->text(), "ABCDEFG");
    EXPECT_EQ(unit().Lbl_TypeName3->text(), "ABCDEFG");
}

TEST_F(PageRefreshTest, ChannelKeptAcrossTabsAndResetOnASmallerUnit)
{
    showPage(1);
    refresh();
    ASSERT_EQ(one().Cmb_CHName->count(), 16);
    one().Cmb_CHName->setCurrentIndex(4); // channel 5
    // Leaving the one-channel page saves the row of its channel list in SelChIdx; coming back puts
    // it into the list again.
    showPage(2);
    refresh();
    EXPECT_EQ(window->displayState().SelChIdx, 4);
    showPage(1);
    refresh();
    EXPECT_EQ(one().Cmb_CHName->currentIndex(), 4);
    // Row 4 of the list is channel 5, so the set value expected is that of channel 5.
    EXPECT_EQ(one().Text_SV->text(), value(0, 5, 1));

    // A channel chosen since the last tab change is not what a unit change keeps.
    one().Cmb_CHName->setCurrentIndex(9);
    // SelChIdx still holds 4 from the last tab change. The rebuild for unit 2 goes back to that
    // row and not to row 9, chosen a moment ago.
    one().Cmb_VKDNo->setCurrentIndex(2);
    refresh();
    EXPECT_EQ(one().Cmb_CHName->currentIndex(), 4);

    // Row 4 does not exist among four channels, so both the list and the saved row fall back to 0.
    one().Cmb_VKDNo->setCurrentIndex(1); // four channels
    refresh();
    EXPECT_EQ(one().Cmb_CHName->count(), 4);
    EXPECT_EQ(one().Cmb_CHName->currentIndex(), 0);
    EXPECT_EQ(window->displayState().SelChIdx, 0);
    EXPECT_EQ(one().Cmb_CHName->itemText(3), "U1C4");
}

TEST_F(PageRefreshTest, LoggingPageLeavesTheRebuildFlagAndTheNextPageRebuilds)
{
    showPage(0);
    refresh();
    EXPECT_EQ(model->DispRefresh, 0);
    EXPECT_EQ(main().Frame_All[2]->title(), "U0C2");
    // The main page's refresh has set the flag to 0, so a changed name alone does not reach the
    // title.
    model->ChannelName(0, 2) = QStringLiteral("Pump");
    refresh();
    EXPECT_EQ(main().Frame_All[2]->title(), "U0C2"); // no rebuild without a reason
    // Going to the logging page leaves the flag at 0. Going on from there to the main page sets it
    // to -1 before any refresh, and the next refresh brings the new name in and clears it.
    showPage(4);
    EXPECT_EQ(model->DispRefresh, 0);
    refresh();
    showPage(0);
    EXPECT_EQ(model->DispRefresh, -1);
    refresh();
    EXPECT_EQ(model->DispRefresh, 0);
    EXPECT_EQ(main().Frame_All[2]->title(), "Pump");
}

TEST_F(PageRefreshTest, SettingPageRebuildsItsItemListOnlyOnAUnitChangeAndKeepsTheItem)
{
    showPage(2);
    chooseItem(12);
    // The flag asks for a rebuild, yet the setting page neither renews its list nor clears the
    // flag while its unit stays the same.
    model->ItemName(0, 12) = QStringLiteral("renamed");
    model->DispRefresh = -1;
    refresh();
    EXPECT_NE(setting().Select_Command->itemText(11), "renamed");
    EXPECT_EQ(model->DispRefresh, -1);

    model->ItemName(2, 12) = QStringLiteral("Alarm two of unit 2");
    // The change of unit renews the list with the names of unit 2. Row 11, item 12, stays chosen,
    // and the title, SelItem and SelItemSaved follow it.
    setting().Cmb_ChNo1->setCurrentIndex(2);
    refresh();
    EXPECT_EQ(setting().Select_Command->currentIndex(), 11);
    EXPECT_EQ(setting().Select_Command->itemText(11), "Alarm two of unit 2");
    EXPECT_EQ(setting().Frame_main->title(), "Alarm two of unit 2");
    EXPECT_EQ(model->SelItem, 12);
    EXPECT_EQ(window->displayState().SelItemSaved, 12);
}

TEST_F(PageRefreshTest, PageChangeRunsTheItemHandlerWithTheSettingPagesUnit)
{
    showPage(2);
    chooseItem(55);
    EXPECT_EQ(model->SelItem, 55);
    // SelItem and the list now disagree. The tab change runs the item handler, which takes the
    // item from the list again, here 55, and renews the title from unit 0, the setting page's
    // unit.
    model->SelItem = 3; // a command button used SelItem since
    model->ItemName(0, 55) = QStringLiteral("Output");
    showPage(1);
    EXPECT_EQ(model->SelItem, 55);
    EXPECT_EQ(setting().Frame_main->title(), "Output");
}

TEST_F(PageRefreshTest, ItemHandlerShowsThePanelOfTheItem)
{
    // Panel 0 takes values, 1 selections and 2 commands. No refresh follows the choice, so it is
    // the handler itself that shows the right panel and hides the other two.
    const std::pair<int, int> cases[] = {{55, 2}, {3, 2}, {68, 1}, {26, 1}, {1, 0}, {100, 0}};
    for (const auto& [item, panel] : cases) {
        chooseItem(item);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(setting().Frame_sub1[p]->isHidden(), p != panel) << item;
    }
}

TEST_F(PageRefreshTest, DataClearFollowsTheFamilyOfTheOneChannelPagesUnit)
{
    for (int page : {0, 4, 5}) {
        showPage(page);
        // The one-channel page's list is changed while another page is in front. The menu entry
        // must follow that list: enabled for unit 2 and disabled for unit 1.
        one().Cmb_VKDNo->setCurrentIndex(2); // MRX-40C, family 2
        refresh();
        EXPECT_TRUE(mnuClear()->isEnabled()) << page;
        one().Cmb_VKDNo->setCurrentIndex(1);
        refresh();
        EXPECT_FALSE(mnuClear()->isEnabled()) << page;
    }
}

TEST_F(PageRefreshTest, MainPageShowsTheFramesOfChannelsThatAnswered)
{
    showPage(0);
    main().Cmb_ChNo->setCurrentIndex(1);
    refresh();
    // Unit 1 has four answering channels, so frames 5 to 16 are hidden.
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_EQ(main().Frame_All[ch]->isHidden(), ch > 4) << ch;
    // Item 128 is the measured value and item 1 the set value, each read from unit 1, the unit
    // chosen above.
    EXPECT_EQ(main().DispPv[3]->text(), value(1, 3, 128));
    EXPECT_EQ(main().DispSv[4]->text(), value(1, 4, 1));
    EXPECT_EQ(main().Lbl_B[11][2]->text(), model->ItemLabel(1, 11));
}

TEST_F(PageRefreshTest, OverAndUnderscaleDashThePvOnBothPages)
{
    // Either of the bits 0x0100 and 0x0200, or both, must turn the measured value into dashes. The
    // set value stays, and channel 4, with neither bit, shows its number.
    model->Status85(0, 1) = 0x0100;
    model->Status85(0, 2) = 0x0200;
    model->Status85(0, 3) = 0x0300;
    showPage(0);
    refresh();
    for (int ch = 1; ch <= 3; ++ch) {
        EXPECT_EQ(main().DispPv[ch]->text(), "- - - -") << ch;
        EXPECT_EQ(main().DispSv[ch]->text(), value(0, ch, 1)) << ch;
    }
    EXPECT_EQ(main().DispPv[4]->text(), value(0, 4, 128));
    showPage(1);
    refresh();
    // Row 1 is channel 2, whose status is 0x0200. The page shows a newly chosen channel after a
    // further refresh.
    one().Cmb_CHName->setCurrentIndex(1);
    refresh();
    EXPECT_EQ(one().Text_PV->text(), "- - - -");
    EXPECT_EQ(one().Text_SV->text(), value(0, 2, 1));
}

TEST_F(PageRefreshTest, TemperatureUnitByInputType)
{
    // The types sit on the edges: 14 is the last in deg.C, 15 and 29 the first and last in deg.F,
    // and 30 has no unit text.
    const std::pair<int, QString> cases[] = {{14, "deg.C"}, {15, "deg.F"}, {29, "deg.F"}, {30, ""}};
    showPage(1);
    refresh();
    for (const auto& [type, text] : cases) {
        model->Param(0, 1, 68) = int16_t(type);
        showPage(0);
        refresh();
        EXPECT_EQ(main().Label_Unit[1]->text(), text) << type;
        showPage(1);
        refresh();
        EXPECT_EQ(one().Label_CF[0]->text(), text) << type;
    }
}

TEST_F(PageRefreshTest, AutoTuningIndicatorColours)
{
    // Channel 1 has the tuning request in item 3, and channel 2 has status bit 11, 0x0800. Either
    // one lights the indicator; channel 3 has neither and stays white.
    model->Param(0, 1, 3) = 1;
    model->Status85(0, 2) = 0x0800;
    showPage(0);
    refresh();
    EXPECT_EQ(main().Lbl_B[11][1]->palette().color(QPalette::Window), colorFromValue(LightYellow));
    EXPECT_EQ(main().Lbl_B[11][2]->palette().color(QPalette::Window), colorFromValue(LightYellow));
    EXPECT_EQ(main().Lbl_B[11][3]->palette().color(QPalette::Window), QColor(Qt::white));
    showPage(1);
    refresh();
    // The same request on channel 1 gives the one-channel page's own, stronger yellow.
    EXPECT_EQ(one().Lbl_Bit[11]->palette().color(QPalette::Window), colorFromValue(Yellow));
}

TEST_F(PageRefreshTest, AlarmColourAndFlagChangesShowAtTheNextRefresh)
{
    model->Status85(0, 1) = 0x0004;
    model->AlarmColor1 = rgbValue(0, 0, 255);
    showPage(0);
    refresh();
    // The pointer is kept across the refreshes below, which change this label and do not replace
    // it.
    QLabel* a1 = main().Lbl_B[2][1];
    ASSERT_FALSE(a1->isHidden());
    EXPECT_EQ(a1->palette().color(QPalette::Window), QColor(0, 0, 255));
    // Taking away option flag 0 hides the lamp although its status bit 2, 0x0004, is still set.
    model->OptionFlag(0, 1, 0) = QStringLiteral("0");
    refresh();
    EXPECT_TRUE(a1->isHidden());
    model->OptionFlag(0, 1, 0) = QStringLiteral("1");
    // Colour and flag change together, and the lamp must come back in the new colour, not the one
    // it had when it was hidden.
    model->AlarmColor1 = rgbValue(0, 255, 0);
    refresh();
    EXPECT_FALSE(a1->isHidden());
    EXPECT_EQ(a1->palette().color(QPalette::Window), QColor(0, 255, 0));
}

// The lamps are drawn again only when what they show changed: every change
// of a channel's status, of its auto-tuning request, of the unit in view and
// of a lamp's caption shows at the refresh that follows it.
TEST_F(PageRefreshTest, LampsFollowEveryChangeAcrossRefreshes)
{
    // A lamp's colour is the window colour of its label's palette.
    const auto lampColour = [&](int k, int ch) { return main().Lbl_B[k][ch]->palette().color(QPalette::Window); };
    const QColor white(Qt::white);
    model->AlarmColor1 = rgbValue(0, 0, 255);
    // The alarm is on unit 1 while unit 0 is in view, so the same label must stay white until the
    // unit is changed.
    model->Status85(1, 2) = 0x0004; // unit 1's channel 2: alarm 1
    showPage(0);
    refresh();
    EXPECT_EQ(lampColour(2, 2), white);
    refresh(); // nothing changed
    EXPECT_EQ(lampColour(2, 2), white);

    model->Status85(0, 2) = 0x0004;
    refresh();
    EXPECT_EQ(lampColour(2, 2), QColor(0, 0, 255));
    model->Status85(0, 2) = 0;
    refresh();
    EXPECT_EQ(lampColour(2, 2), white);

    model->Param(0, 2, 3) = 1;
    refresh();
    EXPECT_EQ(lampColour(11, 2), colorFromValue(LightYellow));

    // One set of labels serves every unit. A check for changes that compared statuses without the
    // unit could leave the colours of unit 0 here; going back tests the other direction.
    main().Cmb_ChNo->setCurrentIndex(1);
    refresh();
    EXPECT_EQ(lampColour(2, 2), QColor(0, 0, 255)) << "unit 1's lamps";
    EXPECT_EQ(lampColour(11, 2), white);
    main().Cmb_ChNo->setCurrentIndex(0);
    refresh();
    EXPECT_EQ(lampColour(2, 2), white) << "unit 0's lamps again";
    EXPECT_EQ(lampColour(11, 2), colorFromValue(LightYellow));

    // Only the caption differs and no rebuild is asked for, so the label's text has to be part of
    // what counts as a change.
    model->ItemLabel(0, 2) = QStringLiteral("AL1");
    refresh();
    EXPECT_EQ(main().Lbl_B[2][2]->text(), QStringLiteral("AL1"));
}

// Under the mark the SV goes on being refreshed; the PV, which the poll
// zeroes while the channel is silent, reads nothing, also to a screen reader.
TEST_F(PageRefreshTest, CommunicationErrorMarksOverValuesStillRefreshed)
{
    // Reads the accessible name, which is what a screen reader speaks for the label.
    const auto spoken = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    model->ChCommError(0, 4) = -1;
    showPage(0);
    refresh();
    EXPECT_FALSE(main().Lbl_Error[4]->isHidden());
    EXPECT_TRUE(main().Lbl_Error[3]->isHidden());
    // Zero as the poll would leave it: the box must be empty and not show a formatted 0.
    model->PV(0, 4) = 0;
    model->Param(0, 4, 1) = 1234;
    refresh();
    EXPECT_EQ(main().DispPv[4]->text(), "");
    EXPECT_EQ(spoken(main().DispPv[4]), "");
    EXPECT_EQ(main().DispSv[4]->text(), value(0, 4, 1));
    EXPECT_EQ(spoken(main().DispPv[3]), value(0, 3, 128));
    // Once the error is gone, the mark goes, and both the shown and the spoken value return at the
    // next refresh.
    model->ChCommError(0, 4) = 0;
    model->PV(0, 4) = 1234;
    refresh();
    EXPECT_TRUE(main().Lbl_Error[4]->isHidden());
    EXPECT_EQ(spoken(main().DispPv[4]), value(0, 4, 128));
    model->ChCommError(0, 4) = -1;
    showPage(1);
    refresh();
    one().Cmb_CHName->setCurrentIndex(3);
    refresh();
    EXPECT_FALSE(one().Text_notConnect->isHidden());
}

TEST_F(PageRefreshTest, CurrentTransformerGroupsAndTheirModel)
{
    // Unit 4 is the PRW-13A: CT values are items 134 and 135 there.
    model->ItemValid(4, 134) = QStringLiteral("1");
    // For each current transformer one valid item of its pair is enough, 134 or 136 for the first
    // and 135 or 137 for the second. The first group shows and the second does not.
    model->ItemValid(4, 136) = QStringLiteral("0");
    model->ItemValid(4, 135) = QStringLiteral("0");
    model->ItemValid(4, 137) = QStringLiteral("0");
    showPage(1);
    one().Cmb_VKDNo->setCurrentIndex(4);
    refresh();
    EXPECT_FALSE(one().Lbl_CT[0]->isHidden());
    EXPECT_FALSE(one().Lbl_CTVal[0]->isHidden());
    EXPECT_EQ(one().Lbl_CTVal[0]->text(), value(4, 1, 134));
    EXPECT_TRUE(one().Lbl_CT[1]->isHidden()); // neither 135 nor 137 valid
    // Flag 6 outranks the valid item: without it the caption, the value and the unit of the group
    // go.
    model->OptionFlag(4, 1, 6) = QStringLiteral("0");
    refresh();
    EXPECT_TRUE(one().Lbl_CT[0]->isHidden()); // HB1 not fitted
    EXPECT_TRUE(one().Label4[0]->isHidden());

    // Another model shows items 136 and 137.
    model->ModelName(4) = QStringLiteral("PRW-13AB");
    // The new name shares its first seven characters with PRW-13A, as many as the page displays,
    // so the item must be chosen by the whole name.
    model->OptionFlag(4, 1, 6) = QStringLiteral("1");
    model->ItemValid(4, 136) = QStringLiteral("1");
    model->CT1_T2(4, 1) = 77;
    refresh();
    EXPECT_EQ(one().Lbl_CTVal[0]->text(), value(4, 1, 136));
}

TEST_F(PageRefreshTest, AlarmResetButtonsFollowItems13And14)
{
    showPage(1);
    // One of items 13 and 14 being valid is enough to show both buttons; with neither valid, both
    // are hidden.
    model->ItemValid(0, 13) = QStringLiteral("1");
    model->ItemValid(0, 14) = QStringLiteral("0");
    refresh();
    EXPECT_FALSE(one().Cmd_Alm[0]->isHidden());
    EXPECT_FALSE(one().Cmd_Alm[1]->isHidden());
    model->ItemValid(0, 13) = QStringLiteral("0");
    refresh();
    EXPECT_TRUE(one().Cmd_Alm[0]->isHidden());
    EXPECT_TRUE(one().Cmd_Alm[1]->isHidden());
}

TEST_F(PageRefreshTest, OutputsActionAndItemList)
{
    // A 1 in item 55 means off in family 0 and on in family 2, so the same value gives opposite
    // texts at the start and the end of this test.
    model->Param(0, 1, 55) = 1;
    model->Param(0, 1, 69) = 1;
    model->Status85(0, 1) = 0x0003;
    // Without flag 5 the unit has no second output, and its caption and value are hidden.
    model->OptionFlag(0, 1, 5) = QStringLiteral("0");
    showPage(1);
    refresh();
    EXPECT_EQ(one().Label_OUTOFF->text(), "Control output OFF"); // family 0
    EXPECT_EQ(one().Label_HEATCOOL->text(), "Cooling(direct)");
    EXPECT_EQ(one().Text_MV[0]->text(), value(0, 1, 129));
    EXPECT_EQ(one().Lamp_CONT[0]->palette().color(QPalette::Window), colorFromValue(LampGreen));
    EXPECT_TRUE(one().Label_mvb->isHidden());
    EXPECT_TRUE(one().Text_MV[1]->isHidden());
    EXPECT_EQ(one().Lbl_CmdVal[0]->text(), model->ModelName(0));
    EXPECT_EQ(one().Lbl_Cmd[1]->text(), model->ItemName(0, 1));

    // The last tab holds items 110 to 127. That is 18 rows, so rows 0 to 17 are used and the
    // remaining four are hidden.
    one().TabStrip1->setCurrentIndex(5);
    refresh();
    EXPECT_EQ(one().Lbl_Cmd[0]->text(), model->ItemName(0, 110));
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(one().Lbl_Cmd[i]->isHidden(), i >= 18) << i;

    one().Cmb_VKDNo->setCurrentIndex(2); // family 2
    model->Param(2, 1, 55) = 1;
    refresh();
    EXPECT_EQ(one().Label_OUTOFF->text(), "Control output ON");
}

TEST_F(PageRefreshTest, DemonstrationOutputFollowsSvAgainstPv)
{
    model->DemoMode = -1;
    // In the demonstration the output is worked out on the page: a set value above the measured
    // one gives "100.0" and a green lamp.
    model->Param(0, 1, 1) = 3000;
    model->PV(0, 1) = 2000;
    showPage(1);
    refresh();
    EXPECT_EQ(one().Text_MV[0]->text(), "100.0");
    EXPECT_EQ(one().Lamp_CONT[0]->palette().color(QPalette::Window), colorFromValue(LampGreen));
    // Both sides now read as 0, and since 0 is not greater than 0 the output falls to "0.0" with a
    // white lamp.
    model->Status85(0, 1) = 0x0100; // PV "- - - -" reads as 0
    model->Param(0, 1, 1) = 0;
    refresh();
    EXPECT_EQ(one().Text_MV[0]->text(), "0.0");
    EXPECT_EQ(one().Lamp_CONT[0]->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(PageRefreshTest, SettingRowsForTheUnitsChannels)
{
    showPage(2);
    setting().Cmb_ChNo1->setCurrentIndex(1); // four channels
    chooseItem(1);
    refresh();
    for (int ch = 1; ch <= 16; ++ch) {
        EXPECT_EQ(setting().label_setdata[ch]->isHidden(), ch > 4) << ch;
        EXPECT_EQ(setting().Setdata_Para[ch]->isHidden(), ch > 4) << ch;
        // Item 1 belongs to the value panel, so the command buttons are hidden even for the four
        // channels that exist.
        EXPECT_EQ(setting().Command_OUT[ch]->isHidden(), true) << ch;
    }
    EXPECT_EQ(setting().Setdata_Para[2]->text(), value(1, 2, 1));
    EXPECT_TRUE(setting().Cmd_change[2]->isEnabled());
    EXPECT_EQ(setting().settin_inf[2]->text(), "");

    setting().Cmb_ChNo1->setCurrentIndex(2); // 16 channels, family 2
    // The refresh first moves the page to unit 2 and renews its item list; the item is chosen from
    // that list afterwards.
    refresh();
    chooseItem(55);
    // Channel 3 alone has its output on, so its lamp is green while channel 4 beside it stays
    // white.
    model->Param(2, 3, 55) = 1;
    refresh();
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_FALSE(setting().Command_OUT[ch]->isHidden()) << ch;
    EXPECT_EQ(setting().Command_OUT[3]->text(), "Control Allowed/Prohibited");
    EXPECT_EQ(setting().Shape_OUT[3]->colour(), colorFromValue(LampGreen));
    EXPECT_EQ(setting().Shape_OUT[4]->colour(), QColor(Qt::white));
    EXPECT_TRUE(setting().Frame_sub1[0]->isHidden());
    EXPECT_FALSE(setting().Frame_sub1[2]->isHidden());

    // An item that cannot be set says so in the row and disables both kinds of row button.
    chooseItem(112);
    refresh();
    EXPECT_EQ(setting().settin_inf[1]->text(), "Unsettable");
    EXPECT_FALSE(setting().Cmd_change[1]->isEnabled());
    EXPECT_FALSE(setting().Cmd_change2[1]->isEnabled());
}

// A channel that did not answer at start holds no value that its unit sent:
// its row shows none, and nothing can be changed there.
TEST_F(PageRefreshTest, RowsOfChannelsThatNeverAnsweredCannotBeChanged)
{
    // Channel 6 is switched off in the middle of a unit of 16. Its neighbours 5 and 7 must keep
    // their values and buttons, so the rule works row by row.
    model->ChEnabled(0, 6) = 0;
    showPage(2);
    chooseItem(1);
    refresh();
    EXPECT_EQ(setting().Setdata_Para[6]->text(), "");
    EXPECT_FALSE(setting().Cmd_change[6]->isEnabled());
    EXPECT_EQ(setting().Setdata_Para[5]->text(), value(0, 5, 1));
    EXPECT_TRUE(setting().Cmd_change[5]->isEnabled());
    // Item 68 uses the selection panel, which has its own value labels and buttons, and the same
    // rule must hold there.
    chooseItem(68);
    refresh();
    EXPECT_EQ(setting().Select_comand[6]->text(), "");
    EXPECT_FALSE(setting().Cmd_change2[6]->isEnabled());
    EXPECT_EQ(setting().Select_comand[7]->text(), value(0, 7, 68));
    EXPECT_TRUE(setting().Cmd_change2[7]->isEnabled());
}

TEST_F(PageRefreshTest, OneChannelPageOfAChannelThatNeverAnsweredShowsNoValues)
{
    model->ChEnabled(0, 4) = 0;
    // The error is cleared on purpose: the empty texts have to come from the channel not having
    // answered, not from a communication error.
    model->ChCommError(0, 4) = 0;
    model->PvReceived(0, 4) = 0;
    model->PV(0, 4) = 0;
    showPage(1);
    refresh();
    one().Cmb_CHName->setCurrentIndex(3);
    refresh();
    for (QLabel* label : {one().Text_PV, one().Text_SV, one().Text_MV[0], one().Text_MV[1], one().Lbl_Sensor,
                          one().Lbl_CmdVal[1], one().Lbl_CmdVal[4], one().Label_CF[0], one().Label_HEATCOOL,
                          one().Label_OUTOFF})
        EXPECT_EQ(label->text(), "") << label->objectName().toStdString();
    EXPECT_EQ(one().Lbl_CmdVal[0]->text(), model->ModelName(0)) << "the model name is the unit's";

    // The next channel did answer, and its texts must come back: blanks left from channel 4 would
    // fail here.
    one().Cmb_CHName->setCurrentIndex(4);
    refresh();
    EXPECT_EQ(one().Text_SV->text(), value(0, 5, 1));
    EXPECT_EQ(one().Lbl_CmdVal[1]->text(), value(0, 5, 1));
    EXPECT_EQ(one().Text_MV[0]->text(), value(0, 5, 129));
    EXPECT_EQ(one().Label_CF[0]->text(), "deg.C");
    EXPECT_NE(one().Label_OUTOFF->text(), "");
}

// A silent channel's outputs are as old as its error: the page shows none
// beside the error, as it shows no PV, and shows them again once it answers.
TEST_F(PageRefreshTest, OneChannelPageShowsNoOutputsWhileTheChannelIsInError)
{
    model->ChCommError(0, 4) = -1;
    showPage(1);
    refresh();
    one().Cmb_CHName->setCurrentIndex(3);
    refresh();
    ASSERT_FALSE(one().Text_notConnect->isHidden());
    // The second output must be on show, or its empty text below would say nothing about the
    // error.
    ASSERT_FALSE(one().Text_MV[1]->isHidden()); // output 2 fitted
    EXPECT_EQ(one().Text_PV->text(), "");
    EXPECT_EQ(one().Text_MV[0]->text(), "");
    EXPECT_EQ(one().Text_MV[1]->text(), "");
    EXPECT_EQ(one().Text_SV->text(), value(0, 4, 1)) << "the last set value held";
    model->ChCommError(0, 4) = 0;
    refresh();
    EXPECT_EQ(one().Text_MV[0]->text(), value(0, 4, 129));
    EXPECT_EQ(one().Text_MV[1]->text(), value(0, 4, 130));
    // Guards the two checks above, which would also pass if the formatter itself gave an empty
    // text.
    EXPECT_NE(one().Text_MV[0]->text(), "");
}

TEST_F(PageRefreshTest, UnitPageTimeRowsFollowAutoStart)
{
    showPage(3);
    // Channel 0 holds the settings of the unit itself. The time is kept in minutes: 510 is 8 times
    // 60 plus 30, shown as "08:30".
    model->Param(0, 0, 6) = 510;
    // The time rows open at 1 alone. At 2 the row for automatic start reads "Effective" as it does
    // at 1, yet both buttons are disabled and the time is empty.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& [autoStart, on] : cases) {
        model->Param(0, 0, 5) = int16_t(autoStart);
        refresh();
        EXPECT_EQ(unit().Cmd_VKD[6]->isEnabled(), on) << autoStart;
        EXPECT_EQ(unit().Cmd_VKD[7]->isEnabled(), on) << autoStart;
        EXPECT_EQ(unit().Lbl_VKDVal[6]->text(), on ? "08:30" : "") << autoStart;
        EXPECT_EQ(unit().Lbl_VKDVal[5]->text(), autoStart ? "Effective" : "Not effective");
    }
    // A 0 here is a choice with a text of its own and not an empty setting. The card's value comes
    // from PV of channel 0, where 1000 reads as "100.0".
    model->Param(0, 0, 8) = 0;
    model->PV(0, 0) = 1000;
    refresh();
    EXPECT_EQ(unit().Lbl_VKDVal[8]->text(), " 1 sec");
    EXPECT_EQ(unit().Lbl_VKDVal[0]->text(), "100.0");
}

TEST_F(PageRefreshTest, PenFeedFillsTheSlotsOfTheTickedUnitsOnEveryPage)
{
    model->MaxUnitIndex = 3;
    for (int u = 0; u < UnitCount; ++u)
        window->chart().ChartUnitSel(u) = 0; // the chart ticks every unit until told
    // Slots of 16 pens go to the ticked units in order, not by unit number: unit 1 takes pens 1 to
    // 16 and unit 3 takes 17 to 32.
    window->chart().ChartUnitSel(1) = -1;
    window->chart().ChartUnitSel(3) = -1;
    for (int page : {2, 3, 4}) {
        // The captions are reset for each page, so texts fed while an earlier page was open cannot
        // pass for new ones.
        for (int pen = 1; pen <= 80; ++pen)
            window->chart().setPvCaption(pen, QStringLiteral("old"));
        showPage(page);
        refresh();
        for (int ch = 1; ch <= 16; ++ch) {
            // Unit 1 keeps its full slot of 16 though it has four channels; pens 5 to 16 are not
            // written, and unit 3 still begins at pen 17.
            EXPECT_EQ(window->chart().PvCaption(ch), ch <= 4 ? value(1, ch, 128) : "old") << ch;
            EXPECT_EQ(window->chart().PvCaption(16 + ch), value(3, ch, 128)) << ch;
            EXPECT_EQ(window->chart().PvCaption(32 + ch), "old") << ch;
        }
    }
}

TEST_F(PageRefreshTest, AFailingStepLeavesTheRestOfTheRefresh)
{
    window->chart().ChartUnitSel(0) = -1;
    showPage(1);
    refresh();
    // After clear the list has no current row, so its index is -1.
    one().Cmb_CHName->clear(); // no channel: the per-channel steps are passed over
    model->PV(0, 1) = 999;
    one().Cmb_VKDNo->setCurrentIndex(2);
    // With the flag at 0, the change of unit is the one reason left for a rebuild.
    model->DispRefresh = 0;
    model->ModelName(2) = QStringLiteral("XYZ");
    // The unit sync is no failure: the list is rebuilt for unit 2.
    refresh();
    EXPECT_EQ(one().Lbl_TypeName1->text(), "XYZ");
    // The pen feed must still run in this refresh: pen 1 is channel 1 of unit 0, whose measured
    // value was changed to 999 above.
    EXPECT_EQ(window->chart().PvCaption(1), value(0, 1, 128));
}

} // namespace
} // namespace korvel::test
