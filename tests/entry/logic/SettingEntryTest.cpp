/*
 * Drives the click handlers of SettingEntry against a model in memory and checks what they leave
 * behind: item values, the selection, one request record, beeps, and the dialogs asked for. A
 * click selects its unit, channel and item, is refused or accepted, and then either files a
 * request or opens a dialog. QueueItemWrite, called directly here, files the selected item as a
 * confirmed dialog would. No sequencer runs, so a filed request stays in the model for the test to
 * read. State 1 means that nothing is filed, 4 a write to one target, and 6 a write to the
 * channels of the unit.
 */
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
    // The handlers compare against and overwrite SeqState, so each test begins from the state that
    // nothingFiled() looks for.
    SettingEntryTest() : model(test::makeEntryModel()), entry(*model, settings, strings, view, dialogs)
    {
        model->SeqState = 1;
    }

    // Returns a reference, so tests use it both to prepare an item of the unit under test and to
    // read what a click wrote.
    int16_t& P(int ch, int item) { return model->Param(EU, ch, item); }

    // The request record as one line: state unit ch code item; the item
    // that the buttons name is also the edited item.
    QString request() const
    {
        // The code is the item number as four hexadecimal digits: item 55 gives 0037 and item 26
        // gives 001A. The record holds no value; that stays in the model's item.
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(model->SeqState)
            .arg(model->ReqUnit)
            .arg(model->ReqCh)
            .arg(QString::fromStdString(model->ReqCode))
            .arg(model->ReqItem);
    }
    bool nothingFiled() const { return model->SeqState == 1; }

    // Declared before the entry because members are built in this order and the entry's
    // initializer dereferences the model. The collaborators passed to the entry stand before it
    // for the same reason.
    std::unique_ptr<DataModel> model;
    test::MemorySettingsStore settings;
    // English is fixed here because a test compares the wording of a message box.
    StringTable strings{Language::English};
    test::RecordingView view;
    test::RecordingDialogs dialogs;
    SettingEntry entry;
};

TEST_F(SettingEntryTest, CheckBoxTurnsTheModeOverWithoutBeep)
{
    EXPECT_FALSE(entry.allChannels());
    // The click returns the mode after the change, so the first click gives true and the second
    // false.
    EXPECT_TRUE(entry.Check1_Click());
    EXPECT_TRUE(entry.allChannels());
    EXPECT_FALSE(entry.Check1_Click());
    EXPECT_EQ(view.beeps(), 0);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(SettingEntryTest, AtCommandRowWithModeGoesToEveryChannel)
{
    entry.Check1_Click();
    // The arguments are channel, unit, item. Cmd_AT_Click and Cmd_Alm_Click take the unit before
    // the channel, so a swapped pair compiles and hits another target.
    entry.Command_OUT_Click(3, EU, 3);
    EXPECT_EQ(P(3, 3), 1);
    // State 6 marks the write for every channel; the record still carries the clicked channel 3.
    EXPECT_EQ(request(), QStringLiteral("6 3 3 0003 3"));
    EXPECT_EQ(dialogs.log, QStringList{QStringLiteral("focus")});
    EXPECT_EQ(view.beeps(), 1);
}

TEST_F(SettingEntryTest, OutputCommandRowWithoutModeGoesToItsChannel)
{
    model->ModelType(EU) = 1; // family 0 has no output command
    P(2, 55) = 7;             // any value but 1 toggles to 1
    entry.Command_OUT_Click(2, EU, 55);
    EXPECT_EQ(P(2, 55), 1);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0037 55"));
}

// In family 2, item 55 at 1 with item 56 left at 0 refuses the command. This row still asks for
// focus and keeps item 3 selected, whereas the AT button, refused under the same values, asks for
// nothing.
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
    // The selection has already moved to the clicked unit and channel although nothing was filed.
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

// The base fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class AtButton : public SettingEntryTest, public ::testing::WithParamInterface<AtCase> {};

TEST_P(AtButton, RefusalByFamily)
{
    const AtCase& c = GetParam();
    model->ModelType(EU) = static_cast<int16_t>(c.family);
    P(EC, 55) = static_cast<int16_t>(c.item55);
    P(EC, 56) = static_cast<int16_t>(c.item56);
    entry.Check1_Click(); // this page's commands ignore the mode
    entry.Cmd_AT_Click(EU, EC);
    // A refused click beeps just as an accepted one does, so the beep says nothing about the
    // outcome.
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

// Families 0 and 7 accept AT even with item 55 at 1. In families 1 and 4 that value refuses it,
// and in family 3 the value 0 lets it through. Family 2 accepts here only when items 55 and 56 are
// both 1; either one at 0 refuses.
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

// The first click sets item 3 to 1 and the second toggles it back to 0 before anything is sent.
// Since the record names the item and not its value, both clicks end in the same single request.
TEST_F(SettingEntryTest, TwoAtClicksBeforeTheTickLeaveOneRequest)
{
    entry.Cmd_AT_Click(EU, EC);
    entry.Cmd_AT_Click(EU, EC);
    EXPECT_EQ(P(EC, 3), 0);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0003 3"));
}

TEST_F(SettingEntryTest, AlarmResetNeedsOutputOnAndNoAt)
{
    // Item 55 is still 0 here, which alone is enough to refuse the reset.
    entry.Cmd_Alm_Click(1, EU, EC);
    EXPECT_TRUE(nothingFiled());
    EXPECT_EQ(P(EC, 81), 0);

    P(EC, 55) = 1;
    // Now item 55 allows the reset, so the refusal that follows comes from the running AT in item
    // 3.
    P(EC, 3) = 1;
    entry.Cmd_Alm_Click(1, EU, EC);
    EXPECT_TRUE(nothingFiled());

    P(EC, 3) = 0;
    entry.Check1_Click();
    entry.Cmd_Alm_Click(1, EU, EC);
    // The item takes the button index plus one: index 1 writes 2, and index 0 below writes 1. The
    // request stays at state 4 although the mode is on, so a reset goes to its own channel.
    EXPECT_EQ(P(EC, 81), 2);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0051 81"));
    entry.Cmd_Alm_Click(0, EU, EC);
    EXPECT_EQ(P(EC, 81), 1);
    // Two refused and two accepted clicks make four beeps.
    EXPECT_EQ(view.beeps(), 4);
}

TEST_F(SettingEntryTest, OutputButtonRefusedByAtOrLockBits)
{
    // Bit 11, bit 12 and both together refuse the button. The three refused clicks must leave item
    // 55 at 0, or the accepted click below would not toggle it to 1.
    for (int bits : {0x800, 0x1000, 0x1800}) {
        model->Status85(EU, EC) = static_cast<int16_t>(bits);
        entry.tb3_OUTOFF_Click(EU, EC);
        EXPECT_TRUE(nothingFiled()) << bits;
    }
    // Bit 10, next to the refusing bits, does not block the button.
    model->Status85(EU, EC) = 0x400;
    entry.tb3_OUTOFF_Click(EU, EC);
    EXPECT_EQ(P(EC, 55), 1);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0037 55"));
}

TEST_F(SettingEntryTest, SvButtonSetsLimitsAndOpensNumericEntry)
{
    model->ItemValid(EU, 1) = QStringLiteral("1");
    P(EC, 68) = 0;
    P(EC, 25) = -200;
    P(EC, 24) = 1370;
    P(EC, 1) = 250;
    entry.Cmd_1ch_sv_Click(EU, EC);
    EXPECT_EQ(model->SelItem, 1);
    EXPECT_EQ(model->SelUnit, EU);
    EXPECT_EQ(model->SelCh, EC);
    // The ends come from items 25 and 24. A whole number that is not negative carries a blank in
    // its sign column, hence two blanks between "to" and 1370.
    EXPECT_EQ(entry.limits().rangeText, QStringLiteral("-200 to  1370"));
    EXPECT_EQ(entry.nowText(), QStringLiteral("250"));
    EXPECT_EQ(dialogs.log, (QStringList{QStringLiteral("focus"), QStringLiteral("numeric")}));
}

TEST_F(SettingEntryTest, SvButtonRefusedWhileAtRuns)
{
    P(EC, 3) = 1;
    // An arbitrary other item, so that a refused click can be seen to leave the selection alone.
    model->SelItem = 44;
    entry.Cmd_1ch_sv_Click(EU, EC);
    EXPECT_EQ(model->SelItem, 44);
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(view.beeps(), 1);
}

TEST_F(SettingEntryTest, ChangeButtonsAndAtOnAnotherChannel)
{
    // AT runs on channel 4 while the first click is for channel 2: input type, item 68, is refused
    // for the tuning of a neighbour, and a message box says so.
    P(4, 3) = 1;
    model->SelItem = 68;
    entry.Cmd_change2_Click(EC, EU);
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, QStringLiteral("Unsettable: During auto-tuning"));
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(model->SelCh, EC);

    model->SelItem = 8; // settable while item 4 is not 0
    P(EC, 4) = 10;
    P(4, 4) = 10;
    // Item 8 looks only at its own channel, so AT on channel 4 does not stop channel 2.
    entry.Cmd_change_Click(EC, EU);
    EXPECT_EQ(dialogs.log, (QStringList{QStringLiteral("focus"), QStringLiteral("numeric")}));
    EXPECT_EQ(entry.limits().rangeText, QStringLiteral(" 1 to  120"));

    dialogs.log.clear();
    // Item 4 is 10 on this channel too, which leaves the running AT as the reason for the refusal.
    // The selection moves to channel 4 all the same.
    entry.Cmd_change_Click(4, EU);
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
    // Starts from another channel to show that the click resets it to 0, the channel number used
    // for items of the unit itself.
    model->SelCh = 5;
    model->Param(2, 0, 5) = 1; // auto-start, without which the times are not set
    entry.Cmd_VKD_Click(6, 2);
    EXPECT_EQ(model->SelCh, 0);
    EXPECT_EQ(model->SelItem, 6);
    // The time entry opens on the hours field, and -1 is the set state of this flag.
    EXPECT_EQ(entry.TimeFieldIsHours, -1);
    entry.Cmd_VKD_Click(8, 2);
    // These openers ask for the dialog first and the focus second, the reverse of the channel
    // buttons.
    EXPECT_EQ(dialogs.log, (QStringList{QStringLiteral("time 2"), QStringLiteral("focus"),
                                        QStringLiteral("unitOption 2"), QStringLiteral("focus")}));
    EXPECT_EQ(view.beeps(), 2);
}

// Two units whose channel EC differs in every value that the numeric entry
// shows: the entry takes what it shows from the unit and channel that it
// writes to, whichever opener and whatever the page last drew.
struct ShownCase {
    const char* name;
    int unit;
    int item;
    // Chooses the opener: true clicks the SV button, which selects item 1 by itself; false sets
    // the item first and clicks the row's change button.
    bool svButton;
    const char* now;
    const char* range;
};

class EntryShowsItsTarget : public SettingEntryTest, public ::testing::WithParamInterface<ShownCase> {
protected:
    void SetUp() override
    {
        // The model builder enables channels of unit 3 only, and a channel that is not enabled
        // refuses its clicks, so unit 1 has to be enabled here.
        for (int u : {1, EU}) {
            model->ChEnabled(u, EC) = -1;
            model->ChCountM1(u) = 3;
            for (int item : {1, 4, 7})
                model->ItemValid(u, item) = QStringLiteral("1");
        }
        model->Param(EU, EC, 1) = 320;
        model->Param(EU, EC, 25) = -200;
        model->Param(EU, EC, 24) = 1370;
        model->Param(EU, EC, 7) = 40;
        model->Param(EU, EC, 4) = 10;
        // With this input type the raw values count tenths: 1505 shows as 150.5, and the limits
        // -1999 and 4000 as -199.9 and 400.0. Mixing up the two units would therefore change both
        // texts.
        model->Param(1, EC, 68) = 1; // tenths
        model->Param(1, EC, 1) = 1505;
        model->Param(1, EC, 25) = -1999;
        model->Param(1, EC, 24) = 4000;
        model->Param(1, EC, 7) = 25;
        model->Param(1, EC, 4) = 10;
    }
};

TEST_P(EntryShowsItsTarget, ValueAndRangeOfTheChannelWritten)
{
    const ShownCase& c = GetParam();
    if (c.svButton) {
        entry.Cmd_1ch_sv_Click(c.unit, EC);
    } else {
        model->SelItem = int16_t(c.item);
        entry.Cmd_change_Click(EC, c.unit);
    }
    ASSERT_EQ(dialogs.log, (QStringList{QStringLiteral("focus"), QStringLiteral("numeric")}));
    EXPECT_EQ(entry.nowText(), QString::fromLatin1(c.now));
    EXPECT_EQ(entry.limits().rangeText, QString::fromLatin1(c.range));
    EXPECT_EQ(model->SelUnit, c.unit);
    EXPECT_EQ(model->SelCh, EC);
    EXPECT_EQ(model->SelItem, c.item);
}

// The item 7 row expects 25, the value of unit 1; a 40 would have come from unit 3.
INSTANTIATE_TEST_SUITE_P(
    Openers, EntryShowsItsTarget,
    ::testing::Values(ShownCase{"SvOfUnit3", EU, 1, true, "320", "-200 to  1370"},
                      ShownCase{"SvOfUnit1", 1, 1, true, "150.5", "-199.9 to 400.0"},
                      ShownCase{"RowSvOfUnit3", EU, 1, false, "320", "-200 to  1370"},
                      ShownCase{"RowSvOfUnit1", 1, 1, false, "150.5", "-199.9 to 400.0"},
                      ShownCase{"RowItem7OfUnit1", 1, 7, false, "25", " 0 to  300"}),
    [](const auto& info) { return std::string(info.param.name); });

// A click acts only where the row of its channel offers the control that
// was clicked: a button that the page had not yet disabled for the unit or
// channel that its list now names opens nothing and files nothing.
struct OfferCase {
    const char* name;
    // Runs after the common preparation, so it takes away just the one condition that its case is
    // about.
    void (*arrange)(DataModel&);
    void (*click)(SettingEntry&);
    // An empty string stands for a refused click and switches on the extra checks at the end of
    // the test.
    const char* asked; // what the entry asked of the window, comma-separated
};

class ClickOnItsTarget : public SettingEntryTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ClickOnItsTarget, OnlyWhereItsRowOffersIt)
{
    const OfferCase& c = GetParam();
    // This preparation meets the conditions of every click in the table: input type 31 offers the
    // decimal point row, family 1 offers item 5 and the output command, and item 5 of channel 0 is
    // the unit's auto-start.
    model->Param(EU, EC, 4) = 10;
    model->Param(EU, EC, 68) = 31;
    model->ModelType(EU) = 1;
    model->OptionFlag(EU, EC, 5) = QStringLiteral("1");
    model->Param(EU, 0, 5) = 1;
    c.arrange(*model);
    c.click(entry);
    EXPECT_EQ(dialogs.log.join(u','), QString::fromLatin1(c.asked));
    EXPECT_TRUE(view.boxes().empty());
    EXPECT_EQ(view.beeps(), 1);
    if (!*c.asked) {
        EXPECT_TRUE(nothingFiled());
        EXPECT_EQ(model->Param(EU, EC, 3), 0);
        EXPECT_EQ(model->Param(EU, EC, 55), 0);
    }
}

void asStarted(DataModel&) {}
void neverAnswered(DataModel& m) { m.ChEnabled(EU, EC) = 0; }
void family0(DataModel& m) { m.ModelType(EU) = 0; }
void wholeDegrees(DataModel& m) { m.Param(EU, EC, 68) = 0; }
void autoStartOff(DataModel& m) { m.Param(EU, 0, 5) = 0; }
void clickSv(SettingEntry& e) { e.Cmd_1ch_sv_Click(EU, EC); }
// The change button takes no item argument and works on the selected one, so the item must be set
// before the click.
void clickRow(SettingEntry& e, int item)
{
    e.model().SelItem = int16_t(item);
    e.Cmd_change_Click(EC, EU);
}
void clickSvRow(SettingEntry& e) { clickRow(e, 1); }
void clickCoolingRow(SettingEntry& e) { clickRow(e, 5); } // item 5: not in family 0
void clickSelection(SettingEntry& e, int item)
{
    e.model().SelItem = int16_t(item);
    e.Cmd_change2_Click(EC, EU);
}
void clickInputType(SettingEntry& e) { clickSelection(e, 68); }
void clickDecimalPoint(SettingEntry& e) { clickSelection(e, 26); } // DC inputs only
void clickOutput(SettingEntry& e) { e.Command_OUT_Click(EC, EU, 55); } // hidden in family 0
void clickAt(SettingEntry& e) { e.Command_OUT_Click(EC, EU, 3); }
void clickStartTime(SettingEntry& e) { e.Cmd_VKD_Click(6, EU); }

INSTANTIATE_TEST_SUITE_P(
    Rows, ClickOnItsTarget,
    ::testing::Values(OfferCase{"SvButton", asStarted, clickSv, "focus,numeric"},
                      OfferCase{"SvButtonOfAChannelThatNeverAnswered", neverAnswered, clickSv, ""},
                      OfferCase{"NumericRow", asStarted, clickSvRow, "focus,numeric"},
                      OfferCase{"NumericRowOfAChannelThatNeverAnswered", neverAnswered, clickSvRow, ""},
                      OfferCase{"NumericRowOfItem5", asStarted, clickCoolingRow, "focus,numeric"},
                      OfferCase{"NumericRowOfItem5UnsettableInFamily0", family0, clickCoolingRow, ""},
                      OfferCase{"SelectionRow", asStarted, clickInputType, "focus,option"},
                      OfferCase{"SelectionRowOfAChannelThatNeverAnswered", neverAnswered, clickInputType, ""},
                      OfferCase{"DecimalPointRow", asStarted, clickDecimalPoint, "focus,option"},
                      OfferCase{"DecimalPointRowOfATemperatureInput", wholeDegrees, clickDecimalPoint, ""},
                      OfferCase{"OutputCommand", asStarted, clickOutput, "focus"},
                      OfferCase{"OutputCommandHiddenInFamily0", family0, clickOutput, ""},
                      OfferCase{"AtCommand", asStarted, clickAt, "focus"},
                      OfferCase{"AtCommandOfAChannelThatNeverAnswered", neverAnswered, clickAt, ""},
                      OfferCase{"StartTime", asStarted, clickStartTime, "time 3,focus"},
                      OfferCase{"StartTimeWithoutAutoStart", autoStartOff, clickStartTime, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// QueueItemWrite takes its target from the three selection fields. With the mode on, the state
// becomes 6 while the record keeps channel 2.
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
    // Channel 0 addresses the unit itself, so the request is filed with state 4 even though the
    // mode is on.
    model->SelCh = 0;
    model->SelItem = 8;
    entry.QueueItemWrite();
    EXPECT_EQ(request(), QStringLiteral("4 3 0 0008 8"));
    EXPECT_EQ(model->RereadAfterWrite, 0);
}

// In family 2, item 26 goes to the settings store instead of the request record. The points of
// four channels are written although channel 2 alone is selected: channel 1 stores 0 under
// Decimalpoint002, channel 4 stores 3 under Decimalpoint005.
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
    // An assertion that ends the test, since the loop below indexes four writes.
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
    // The field holds the channel count minus one, so 15 means sixteen channels and sixteen keys,
    // which must still cost one file write.
    model->ChCountM1(EU) = 15;
    model->SelUnit = EU;
    model->SelCh = EC;
    model->SelItem = 26;
    settings.clearWrites();
    entry.QueueItemWrite();
    EXPECT_EQ(settings.writes().size(), 16);
    EXPECT_EQ(settings.fileWrites(), 1);
}

// The counterpart of the family 2 case: in family 1 the same item is filed for the line and the
// settings store stays untouched.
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
    // No wire code exists for this item, so the state must remain 1 instead of a record being
    // filed with a made-up code.
    model->SelItem = 200;
    entry.QueueItemWrite();
    EXPECT_TRUE(nothingFiled());
}

// Three clicks carry unit -1 and one carries channel 0. They must be turned away before they
// change the record or open a dialog, yet each still beeps.
TEST_F(SettingEntryTest, ClickWithoutSelectionTouchesNothing)
{
    entry.Cmd_AT_Click(-1, EC);
    entry.Cmd_change_Click(EC, -1);
    entry.Command_OUT_Click(0, EU, 3);
    entry.Cmd_VKD_Click(6, -1);
    EXPECT_TRUE(nothingFiled());
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(view.beeps(), 4);
}

} // namespace
} // namespace korvel
