#include "EntryModel.h"
#include "RecordingDialogs.h"

#include "core/settings/SettingsKeys.h"
#include "core/text/StringTable.h"
#include "entry/SettingEntry.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::EC;
using test::EU;

class SettingEntryTest : public ::testing::Test {
protected:
    SettingEntryTest() : model(test::makeEntryModel()), entry(*model, settings, strings, view, dialogs)
    {
        model->SeqState = 1;
    }

    int16_t& P(int ch, int item) { return model->Param(EU, ch, item); }

    // The request record as one line: state unit ch code item; the item
    // that the buttons name is also the edited item.
    QString request() const
    {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(model->SeqState)
            .arg(model->ReqUnit)
            .arg(model->ReqCh)
            .arg(QString::fromStdString(model->ReqCode))
            .arg(model->ReqItem);
    }
    bool nothingFiled() const { return model->SeqState == 1; }

    std::unique_ptr<DataModel> model;
    test::MemorySettingsStore settings;
    StringTable strings{Language::English};
    test::RecordingView view;
    test::RecordingDialogs dialogs;
    SettingEntry entry;
};

TEST_F(SettingEntryTest, CheckBoxTurnsTheModeOverWithoutBeep)
{
    EXPECT_FALSE(entry.allChannels());
    EXPECT_TRUE(entry.Check1_Click());
    EXPECT_TRUE(entry.allChannels());
    EXPECT_FALSE(entry.Check1_Click());
    EXPECT_EQ(view.beeps(), 0);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(SettingEntryTest, AtCommandRowWithModeGoesToEveryChannel)
{
    entry.Check1_Click();
    entry.Command_OUT_Click(3, EU, 3);
    EXPECT_EQ(P(3, 3), 1);
    EXPECT_EQ(request(), QStringLiteral("6 3 3 0003 3"));
    EXPECT_EQ(dialogs.log, QStringList{QStringLiteral("focus")});
    EXPECT_EQ(view.beeps(), 1);
}

TEST_F(SettingEntryTest, OutputCommandRowWithoutModeGoesToItsChannel)
{
    P(2, 55) = 7; // any value but 1 toggles to 1
    entry.Command_OUT_Click(2, EU, 55);
    EXPECT_EQ(P(2, 55), 1);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0037 55"));
}

TEST_F(SettingEntryTest, AtCommandRowRefusedWhileOutputItemIsOneStillMovesFocus)
{
    model->ModelType(EU) = 2;
    P(EC, 55) = 1;
    entry.Command_OUT_Click(EC, EU, 3);
    EXPECT_EQ(P(EC, 3), 0);
    EXPECT_TRUE(nothingFiled());
    EXPECT_EQ(dialogs.log, QStringList{QStringLiteral("focus")});
    EXPECT_EQ(model->SelItem, 3);
}

TEST_F(SettingEntryTest, OutputCommandRowRefusedByStatusBit12LeavesFocus)
{
    model->Status85(EU, EC) = 0x1000;
    entry.Command_OUT_Click(EC, EU, 55);
    EXPECT_EQ(P(EC, 55), 0);
    EXPECT_TRUE(nothingFiled());
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(model->SelUnit, EU);
    EXPECT_EQ(model->SelCh, EC);
}

TEST_F(SettingEntryTest, OutputCommandRowRefusedWhileAtRuns)
{
    P(EC, 3) = 1;
    entry.Command_OUT_Click(EC, EU, 55);
    EXPECT_TRUE(nothingFiled());
}

struct AtCase {
    const char* name;
    int family;
    int item55;
    int item56;
    bool refused;
};

class AtButton : public SettingEntryTest, public ::testing::WithParamInterface<AtCase> {};

TEST_P(AtButton, RefusalByFamily)
{
    const AtCase& c = GetParam();
    model->ModelType(EU) = static_cast<int16_t>(c.family);
    P(EC, 55) = static_cast<int16_t>(c.item55);
    P(EC, 56) = static_cast<int16_t>(c.item56);
    entry.Check1_Click(); // this page's commands ignore the mode
    entry.Cmd_AT_Click(EU, EC);
    EXPECT_EQ(view.beeps(), 1);
    if (c.refused) {
        EXPECT_TRUE(nothingFiled());
        EXPECT_EQ(P(EC, 3), 0);
        EXPECT_TRUE(dialogs.log.isEmpty());
    } else {
        EXPECT_EQ(P(EC, 3), 1);
        EXPECT_EQ(request(), QStringLiteral("4 3 2 0003 3"));
        EXPECT_EQ(dialogs.log, QStringList{QStringLiteral("focus")});
    }
}

INSTANTIATE_TEST_SUITE_P(Families, AtButton,
                         ::testing::Values(AtCase{"Family0NeverRefused", 0, 1, 0, false},
                                           AtCase{"Family7NeverRefused", 7, 1, 0, false},
                                           AtCase{"Family1OutputOff", 1, 1, 0, true},
                                           AtCase{"Family3OutputOn", 3, 0, 0, false},
                                           AtCase{"Family4OutputOff", 4, 1, 1, true},
                                           AtCase{"Family2Prohibited", 2, 1, 0, true},
                                           AtCase{"Family2OutputZero", 2, 0, 1, true},
                                           AtCase{"Family2Allowed", 2, 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingEntryTest, TwoAtClicksBeforeTheTickLeaveOneRequest)
{
    entry.Cmd_AT_Click(EU, EC);
    entry.Cmd_AT_Click(EU, EC);
    EXPECT_EQ(P(EC, 3), 0);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0003 3"));
}

TEST_F(SettingEntryTest, AlarmResetNeedsOutputOnAndNoAt)
{
    entry.Cmd_Alm_Click(1, EU, EC);
    EXPECT_TRUE(nothingFiled());
    EXPECT_EQ(P(EC, 81), 0);

    P(EC, 55) = 1;
    P(EC, 3) = 1;
    entry.Cmd_Alm_Click(1, EU, EC);
    EXPECT_TRUE(nothingFiled());

    P(EC, 3) = 0;
    entry.Check1_Click();
    entry.Cmd_Alm_Click(1, EU, EC);
    EXPECT_EQ(P(EC, 81), 2);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0051 81"));
    entry.Cmd_Alm_Click(0, EU, EC);
    EXPECT_EQ(P(EC, 81), 1);
    EXPECT_EQ(view.beeps(), 4);
}

TEST_F(SettingEntryTest, OutputButtonRefusedByAtOrLockBits)
{
    for (int bits : {0x800, 0x1000, 0x1800}) {
        model->Status85(EU, EC) = static_cast<int16_t>(bits);
        entry.tb3_OUTOFF_Click(EU, EC);
        EXPECT_TRUE(nothingFiled()) << bits;
    }
    model->Status85(EU, EC) = 0x400;
    entry.tb3_OUTOFF_Click(EU, EC);
    EXPECT_EQ(P(EC, 55), 1);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0037 55"));
}

TEST_F(SettingEntryTest, SvButtonSetsLimitsAndOpensNumericEntry)
{
    P(EC, 68) = 0;
    P(EC, 25) = -200;
    P(EC, 24) = 1370;
    entry.Cmd_1ch_sv_Click(EU, EC, QStringLiteral("250"));
    EXPECT_EQ(model->SelItem, 1);
    EXPECT_EQ(model->SelUnit, EU);
    EXPECT_EQ(model->SelCh, EC);
    EXPECT_EQ(entry.limits().rangeText, QStringLiteral("-200 to  1370"));
    EXPECT_EQ(entry.nowText(), QStringLiteral("250"));
    EXPECT_EQ(dialogs.log, (QStringList{QStringLiteral("focus"), QStringLiteral("numeric")}));
}

TEST_F(SettingEntryTest, SvButtonRefusedWhileAtRuns)
{
    P(EC, 3) = 1;
    model->SelItem = 44;
    entry.Cmd_1ch_sv_Click(EU, EC, QStringLiteral("250"));
    EXPECT_EQ(model->SelItem, 44);
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(view.beeps(), 1);
}

TEST_F(SettingEntryTest, ChangeButtonsAndAtOnAnotherChannel)
{
    P(4, 3) = 1;
    model->SelItem = 68;
    entry.Cmd_change2_Click(EC, EU);
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, QStringLiteral("Unsettable: During auto-tuning"));
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(model->SelCh, EC);

    model->SelItem = 8;
    entry.Cmd_change_Click(EC, EU, QStringLiteral("5"));
    EXPECT_EQ(dialogs.log, (QStringList{QStringLiteral("focus"), QStringLiteral("numeric")}));
    EXPECT_EQ(entry.limits().rangeText, QStringLiteral(" 1 to  120"));

    dialogs.log.clear();
    entry.Cmd_change_Click(4, EU, QStringLiteral("5"));
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(model->SelCh, 4);
}

TEST_F(SettingEntryTest, SelectionButtonOpensOptionDialog)
{
    model->SelItem = 68;
    entry.Cmd_change2_Click(EC, EU);
    EXPECT_EQ(dialogs.log, (QStringList{QStringLiteral("focus"), QStringLiteral("option")}));
    EXPECT_EQ(model->SelUnit, EU);
}

TEST_F(SettingEntryTest, UnitButtonsOpenTheirDialogsForTheUnitShown)
{
    model->SelCh = 5;
    entry.Cmd_VKD_Click(6, 2);
    EXPECT_EQ(model->SelCh, 0);
    EXPECT_EQ(model->SelItem, 6);
    EXPECT_EQ(entry.TimeFieldIsHours, -1);
    entry.Cmd_VKD_Click(8, 2);
    EXPECT_EQ(dialogs.log, (QStringList{QStringLiteral("time 2"), QStringLiteral("focus"),
                                        QStringLiteral("unitOption 2"), QStringLiteral("focus")}));
    EXPECT_EQ(view.beeps(), 2);
}

TEST_F(SettingEntryTest, QueueWithModeGoesToEveryChannel)
{
    entry.Check1_Click();
    model->SelUnit = EU;
    model->SelCh = EC;
    model->SelItem = 1;
    entry.QueueItemWrite();
    EXPECT_EQ(request(), QStringLiteral("6 3 2 0001 1"));
}

TEST_F(SettingEntryTest, UnitItemAlwaysGoesToTheUnitWithoutReread)
{
    entry.Check1_Click();
    model->RereadAfterWrite = -1; // left by an earlier channel dialog
    model->SelUnit = EU;
    model->SelCh = 0;
    model->SelItem = 8;
    entry.QueueItemWrite();
    EXPECT_EQ(request(), QStringLiteral("4 3 0 0008 8"));
    EXPECT_EQ(model->RereadAfterWrite, 0);
}

TEST_F(SettingEntryTest, Family2DecimalPointIsKeptNotSent)
{
    model->ModelType(EU) = 2;
    model->ChCountM1(EU) = 3;
    for (int ch = 1; ch <= 4; ++ch)
        model->DecimalPoint(EU, ch) = static_cast<int16_t>(ch - 1);
    model->SelUnit = EU;
    model->SelCh = EC;
    model->SelItem = 26;
    entry.QueueItemWrite();
    EXPECT_TRUE(nothingFiled());
    ASSERT_EQ(settings.writes().size(), 4);
    const QStringList keys{QStringLiteral("Decimalpoint002"), QStringLiteral("Decimalpoint003"),
                           QStringLiteral("Decimalpoint004"), QStringLiteral("Decimalpoint005")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(settings.writes()[i].section, SettingsSection);
        EXPECT_EQ(settings.writes()[i].key, keys[i]);
        EXPECT_EQ(settings.writes()[i].value, QString::number(i));
    }
}

TEST_F(SettingEntryTest, Family2DecimalPointKeysReachTheFileInOneWrite)
{
    model->ModelType(EU) = 2;
    model->ChCountM1(EU) = 15;
    model->SelUnit = EU;
    model->SelCh = EC;
    model->SelItem = 26;
    settings.clearWrites();
    entry.QueueItemWrite();
    EXPECT_EQ(settings.writes().size(), 16);
    EXPECT_EQ(settings.fileWrites(), 1);
}

TEST_F(SettingEntryTest, DecimalPointOfOtherFamiliesIsWritten)
{
    model->ModelType(EU) = 1;
    model->SelUnit = EU;
    model->SelCh = EC;
    model->SelItem = 26;
    entry.QueueItemWrite();
    EXPECT_EQ(request(), QStringLiteral("4 3 2 001A 26"));
    EXPECT_TRUE(settings.writes().isEmpty());
}

TEST_F(SettingEntryTest, ItemWithoutWireCodeFilesNothing)
{
    model->SelUnit = EU;
    model->SelCh = EC;
    model->SelItem = 200;
    entry.QueueItemWrite();
    EXPECT_TRUE(nothingFiled());
}

TEST_F(SettingEntryTest, ClickWithoutSelectionTouchesNothing)
{
    entry.Cmd_AT_Click(-1, EC);
    entry.Cmd_change_Click(EC, -1, QString());
    entry.Command_OUT_Click(0, EU, 3);
    entry.Cmd_VKD_Click(6, -1);
    EXPECT_TRUE(nothingFiled());
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(view.beeps(), 4);
}

} // namespace
} // namespace korvel
