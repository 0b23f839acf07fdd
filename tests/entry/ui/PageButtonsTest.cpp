// The page buttons of the real main window reach the setting entry: each
// click reads its page's lists, and the dialogs open modally over the window
// and file the request at OK.
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/text/StringTable.h"
#include "app/MainDisp.h"
#include "core/ui/MessageView.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/PageRefresh.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "entry/ui/EntryDialogHost.h"
#include "entry/ui/OptionFrameBox.h"
#include "entry/ui/Select2_Disp.h"
#include "entry/ui/Select_Disp.h"
#include "entry/ui/Setting2_Disp.h"
#include "entry/ui/Setting_Disp.h"
#include "entry/ui/TenKeyPad.h"
#include "tests/display/PlantModel.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/TempProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace korvel::test {
namespace {

class PageButtonsTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        fillPlant(*model, program.folder(), strings);
        window = std::make_unique<MainDisp>(*model, poll, settings, strings, messages, program.folder(),
                                            clock, [](int) {});
        window->Form_Load();
        model->DispRefresh = -1;
        model->SeqState = 1;
        // Each dialog is worked by `work` once its modal loop runs.
        window->entryDialogs().setOpenHook([this](QDialog& d) {
            opened << d.objectName();
            QTimer::singleShot(0, &d, [this, &d] {
                if (work)
                    work(d);
                if (d.isVisible())
                    d.reject();
            });
        });
    }
    void showPage(int page)
    {
        window->SSTab1()->setCurrentIndex(page);
        window->refreshPage();
    }
    void chooseItem(int item)
    {
        window->settingPage()->Select_Command->setCurrentIndex(item - 1);
        window->pageRefresh().Select_Command_Click();
    }
    // What the numeric entry showed when it opened, then Cancel.
    void readNumericEntry()
    {
        work = [this](QDialog& d) {
            auto& n = static_cast<Setting_Disp&>(d);
            shown = {n.Now_data->text(), n.Limit_data->text()};
        };
    }
    QString request() const
    {
        return QStringLiteral("%1 %2 %3 %4").arg(model->SeqState).arg(model->ReqUnit).arg(model->ReqCh).arg(model->ReqItem);
    }

    StringTable strings{Language::English};
    MemorySettingsStore settings;
    FixedClock clock;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    MessageView messages{strings};
    std::unique_ptr<MainDisp> window;
    QStringList opened;
    std::function<void(QDialog&)> work;
    QStringList shown;
};

TEST_F(PageButtonsTest, SvButtonOpensNumericEntryForTheChannelShown)
{
    showPage(1);
    OneChannelPage& one = *window->oneChannelPage();
    one.Cmb_VKDNo->setCurrentIndex(2);
    window->refreshPage();
    one.Cmb_CHName->setCurrentIndex(4);
    model->Param(2, 5, 68) = 0;
    model->Param(2, 5, 25) = -200;
    model->Param(2, 5, 24) = 1370;
    work = [](QDialog& d) {
        auto& n = static_cast<Setting_Disp&>(d);
        n.Ten_key_Click(3);
        n.Ten_key_Click(5);
        n.Command3_Click();
    };
    one.Cmd_1ch_sv->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Setting_Disp")});
    EXPECT_EQ(model->Param(2, 5, 1), 35);
    EXPECT_EQ(request(), QStringLiteral("4 2 5 1"));
}

TEST_F(PageButtonsTest, OutputButtonTogglesTheChannelShown)
{
    showPage(1);
    OneChannelPage& one = *window->oneChannelPage();
    one.Cmb_CHName->setCurrentIndex(2);
    model->Status85(0, 3) = 0;
    model->Param(0, 3, 55) = 0;
    one.tb3_OUTOFF->click();
    EXPECT_EQ(model->Param(0, 3, 55), 1);
    EXPECT_EQ(request(), QStringLiteral("4 0 3 55"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PageButtonsTest, ChannelSelectionBoxFollowsItsMode)
{
    showPage(2);
    QCheckBox* box = window->settingPage()->Check1;
    box->click();
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(box->isChecked());
}

TEST_F(PageButtonsTest, SelectionRowOpensOptionDialogForItsChannel)
{
    showPage(2);
    SettingPage& set = *window->settingPage();
    set.Select_Command->setCurrentIndex(35 - 1);
    window->pageRefresh().Select_Command_Click();
    window->refreshPage();
    ASSERT_FALSE(set.Cmd_change2[1]->isHidden());
    ASSERT_TRUE(set.Cmd_change2[1]->isEnabled());
    ASSERT_EQ(model->SelItem, 35);
    work = [](QDialog& d) {
        auto& s = static_cast<Select_Disp&>(d);
        s.frame->options[3]->setChecked(true);
        s.Command1_Click();
    };
    set.Cmd_change2[1]->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Select_Disp")});
    EXPECT_EQ(model->Param(0, 1, 35), 3);
    EXPECT_EQ(request(), QStringLiteral("4 0 1 35"));
}

TEST_F(PageButtonsTest, UnitButtonsWriteToTheUnitOfTheirPage)
{
    showPage(3);
    UnitSettingPage& unit = *window->unitSettingPage();
    unit.Cmb_ChNo2->setCurrentIndex(3);
    window->refreshPage();
    work = [](QDialog& d) {
        auto& s = static_cast<Select2_Disp&>(d);
        s.frame->options[0]->setChecked(true);
        s.Command1_Click();
    };
    unit.Cmd_VKD[2]->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Select2_Disp")});
    EXPECT_EQ(request(), QStringLiteral("4 3 0 2"));

    work = [](QDialog& d) {
        auto& t = static_cast<Setting2_Disp&>(d);
        t.Ten_key_Click(9);
        t.Command3_Click();
    };
    ASSERT_TRUE(unit.Cmd_VKD[7]->isEnabled());
    unit.Cmd_VKD[7]->click();
    EXPECT_EQ(opened.last(), QStringLiteral("Setting2_Disp"));
    EXPECT_EQ(model->Param(3, 0, 7), 540);
    EXPECT_EQ(request(), QStringLiteral("4 3 0 7"));
}

// Input queued during a long exchange is taken in one go, before the page is
// drawn again: a unit or channel chosen in a list and a button clicked at
// once. The dialog shows the value and range of the unit and channel that
// its OK writes to, not what the page last drew.
TEST_F(PageButtonsTest, ChangeButtonClickedBeforeThePageDrewTheNewUnit)
{
    for (int u : {0, 1}) {
        model->Param(u, 2, 68) = 0; // whole degrees
        model->Param(u, 2, 25) = -200;
        model->Param(u, 2, 24) = 1370;
    }
    model->Param(0, 2, 1) = 320;
    model->Param(1, 2, 1) = 150;
    model->Param(1, 2, 20) = 0; // family 1 bounds the SV by items 20 and 19
    model->Param(1, 2, 19) = 400;
    showPage(2);
    chooseItem(1);
    window->refreshPage();
    SettingPage& set = *window->settingPage();
    ASSERT_EQ(set.Setdata_Para[2]->text(), QStringLiteral("320"));

    set.Cmb_ChNo1->setCurrentIndex(1);
    readNumericEntry();
    set.Cmd_change[2]->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Setting_Disp")});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("150"), QStringLiteral(" 0 to  400")}));

    work = [](QDialog& d) {
        auto& n = static_cast<Setting_Disp&>(d);
        n.Ten_key_Click(3);
        n.Ten_key_Click(5);
        n.Ten_key_Click(0);
        n.Command3_Click();
    };
    set.Cmd_change[2]->click();
    EXPECT_EQ(model->Param(1, 2, 1), 350);
    EXPECT_EQ(model->Param(0, 2, 1), 320);
    EXPECT_EQ(request(), QStringLiteral("4 1 2 1"));
}

// The new unit did not answer at start: the row's button that the page has
// not yet disabled opens nothing, so nothing is entered for a channel that
// is never written.
TEST_F(PageButtonsTest, ChangeButtonOfAUnitThatNeverAnsweredOpensNothing)
{
    for (int ch = 1; ch <= 16; ++ch)
        model->ChEnabled(1, ch) = 0;
    showPage(2);
    chooseItem(1);
    window->refreshPage();
    SettingPage& set = *window->settingPage();
    ASSERT_TRUE(set.Cmd_change[2]->isEnabled());
    set.Cmb_ChNo1->setCurrentIndex(1);
    set.Cmd_change[2]->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(model->SeqState, 1);
    window->refreshPage();
    EXPECT_FALSE(set.Cmd_change[2]->isEnabled()) << "as the page shows it once drawn";
}

TEST_F(PageButtonsTest, SvButtonClickedBeforeThePageDrewTheNewChannelOrUnit)
{
    showPage(1);
    OneChannelPage& one = *window->oneChannelPage();
    ASSERT_EQ(one.Text_SV->text(), QStringLiteral("250.1"));
    readNumericEntry();
    one.Cmb_CHName->setCurrentIndex(3);
    one.Cmd_1ch_sv->click();
    EXPECT_EQ(shown.value(0), QStringLiteral("250.4"));
    one.Cmb_VKDNo->setCurrentIndex(2);
    model->Param(2, 4, 1) = 1234;
    one.Cmd_1ch_sv->click();
    EXPECT_EQ(shown.value(0), QStringLiteral("123.4"));
    EXPECT_EQ(opened.size(), 2);
}

// An option row of a unit where the item cannot be set there; then one where
// it can, preset from the new unit's value.
TEST_F(PageButtonsTest, OptionButtonClickedBeforeThePageDrewTheNewUnit)
{
    model->Param(0, 2, 68) = 30; // a DC input: the decimal point is an option
    showPage(2);
    chooseItem(26);
    window->refreshPage();
    SettingPage& set = *window->settingPage();
    ASSERT_TRUE(set.Cmd_change2[2]->isEnabled());
    set.Cmb_ChNo1->setCurrentIndex(1); // a temperature input there
    set.Cmd_change2[2]->click();
    EXPECT_TRUE(opened.isEmpty());

    model->Param(0, 2, 35) = 3;
    model->Param(1, 2, 35) = 5;
    set.Cmb_ChNo1->setCurrentIndex(0);
    chooseItem(35);
    window->refreshPage();
    set.Cmb_ChNo1->setCurrentIndex(1);
    int preset = -1;
    work = [&preset](QDialog& d) { preset = static_cast<Select_Disp&>(d).frame->selected(); };
    set.Cmd_change2[2]->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Select_Disp")});
    EXPECT_EQ(preset, 5);
}

TEST_F(PageButtonsTest, UnitButtonsClickedBeforeThePageDrewTheNewUnit)
{
    model->Param(3, 0, 5) = 0; // no auto-start: no start and end times
    model->Param(3, 0, 8) = 2;
    showPage(3);
    UnitSettingPage& unit = *window->unitSettingPage();
    ASSERT_TRUE(unit.Cmd_VKD[6]->isEnabled());
    unit.Cmb_ChNo2->setCurrentIndex(3);
    unit.Cmd_VKD[6]->click();
    unit.Cmd_VKD[7]->click();
    EXPECT_TRUE(opened.isEmpty());

    int preset = -1;
    work = [&preset](QDialog& d) { preset = static_cast<Select2_Disp&>(d).frame->selected(); };
    unit.Cmd_VKD[8]->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Select2_Disp")});
    EXPECT_EQ(preset, 2);
}

TEST_F(PageButtonsTest, CancelledDialogFilesNothing)
{
    showPage(3);
    work = nullptr; // closed unworked
    window->unitSettingPage()->Cmd_VKD[8]->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Select2_Disp")});
    EXPECT_EQ(model->SeqState, 1);
}

} // namespace
} // namespace korvel::test
