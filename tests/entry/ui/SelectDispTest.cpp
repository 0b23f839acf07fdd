/*
 * Checks how the two option dialogs choose a frame for an item, preset its button from the stored
 * value, and turn OK into a changed value and a filed request. The helpers named open() put the
 * value into the model first, because the dialog reads it while being constructed; the tests then
 * check a button and click Command1 for OK or Command2 for Cancel. Results are read back from the
 * model and from the request record, whose code is the item in hexadecimal. Select_Disp works on a
 * channel's item and depends on the controller family, while Select2_Disp works on a unit's item
 * with channel 0.
 */
#include "DialogFixture.h"

#include "core/settings/SettingsKeys.h"
#include "entry/ui/OptionFrameBox.h"
#include "entry/ui/Select2_Disp.h"
#include "entry/ui/Select_Disp.h"

#include <QPushButton>
#include <QRadioButton>

namespace korvel {
namespace {

using test::EC;
using test::EU;

class SelectDispTest : public test::DialogTest {
protected:
    // The dialog for an item of a family, as a change button leaves the edit
    // context: also for items and families whose rows the setting page does
    // not offer (the button refuses those), since the dialog has their frames.
    std::unique_ptr<Select_Disp> open(int family, int item, int value)
    {
        // Family, value and edit context must be in place before the constructor runs, since it
        // picks the frame and presets the button from them. Clearing the view last makes beeps()
        // count from the opened dialog on.
        model->ModelType(EU) = static_cast<int16_t>(family);
        model->Param(EU, EC, item) = static_cast<int16_t>(value);
        edit(EU, EC, item);
        view.clear();
        return std::make_unique<Select_Disp>(entry);
    }
    static int visibleFrames(const Select_Disp& d)
    {
        // These dialogs are never shown, so isVisible() would be false for every frame. isHidden()
        // tells which ones were explicitly hidden.
        int n = 0;
        for (auto* f : d.frames)
            n += f->isHidden() ? 0 : 1;
        return n;
    }
    // The checked option among the visible buttons, or -1.
    static int visibleChecked(const OptionFrameBox& f)
    {
        // Unlike selected(), this skips hidden buttons, so a preset that the user cannot see
        // counts as no choice.
        for (std::size_t i = 0; i < f.options.size(); ++i)
            if (!f.options[i]->isHidden() && f.options[i]->isChecked())
                return static_cast<int>(i);
        return -1;
    }
};

// The stored 2 belongs to a button that family 2 hides, so no visible button is checked. OK
// without a choice then stores 0 instead of the 2. The code 0012 is item 18 in hexadecimal.
TEST_F(SelectDispTest, Family2MemoryLockPresetOnHiddenSaveButton)
{
    auto d = open(2, 18, 2);
    ASSERT_NE(d->frame, nullptr);
    EXPECT_EQ(d->frame->objectName(), QStringLiteral("Select_Memolock"));
    EXPECT_EQ(visibleChecked(*d->frame), -1);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, EC, 18), 0);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0012 18"));

    // A visible choice is stored as its index: button 3 gives 3.
    auto again = open(2, 18, 0);
    again->frame->options[3]->setChecked(true); // "No save"
    again->Command1->click();
    EXPECT_EQ(model->Param(EU, EC, 18), 3);
}

TEST_F(SelectDispTest, OtherFamiliesLockFrame)
{
    auto d = open(0, 18, 2);
    EXPECT_EQ(d->frame->objectName(), QStringLiteral("Select_lock"));
    EXPECT_TRUE(d->frame->options[2]->isChecked());
    EXPECT_EQ(d->frame->options[2]->text(), QStringLiteral("Lock 2"));
}

TEST_F(SelectDispTest, ManualFrameFollowsFamily)
{
    // Item 56 means something different in family 2, so the same frame gets another title and
    // other captions. The family is read when the dialog is built, so the first dialog keeps its
    // texts after the second open() changes the model.
    auto d2 = open(2, 56, 1);
    EXPECT_EQ(d2->frame->title(), QStringLiteral("Control status selection when power is connected"));
    EXPECT_EQ(d2->frame->options[0]->text(), QStringLiteral("Control prohibited"));
    EXPECT_EQ(d2->frame->options[1]->text(), QStringLiteral("Control allowed"));
    auto d0 = open(0, 56, 1);
    EXPECT_EQ(d0->frame->title(), QStringLiteral("Auto/Manual control selection"));
    EXPECT_EQ(d0->frame->options[0]->text(), QStringLiteral("Auto control"));
    EXPECT_EQ(d0->frame->options[1]->text(), QStringLiteral("Manual control"));
}

struct FrameCase {
    const char* name;
    int family;
    int item;
    const char* frame; // "" for none
    // Counts all buttons of the frame, including those hidden for the family.
    int options;
};

class SelectDispFrames : public SelectDispTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SelectDispFrames, OneFrameForTheItem)
{
    const FrameCase& c = GetParam();
    auto d = open(c.family, c.item, 0);
    // An empty name marks an item without a frame: the pointer is null and no frame may be left
    // showing.
    if (*c.frame == 0) {
        EXPECT_EQ(d->frame, nullptr);
        EXPECT_EQ(visibleFrames(*d), 0);
        return;
    }
    ASSERT_NE(d->frame, nullptr);
    EXPECT_EQ(d->frame->objectName(), QLatin1String(c.frame));
    EXPECT_EQ(static_cast<int>(d->frame->options.size()), c.options);
    EXPECT_EQ(visibleFrames(*d), 1);
    EXPECT_FALSE(d->frame->isHidden());
}

// Items 80, 81 and 111 depend on the family. Item 80 gives Select_inout in family 2 but
// Select_bklt in family 4, and item 111 has a frame in family 3 but none in 2 or 4.
INSTANTIATE_TEST_SUITE_P(
    Items, SelectDispFrames,
    ::testing::Values(FrameCase{"Dp", 0, 26, "Select_dp", 4}, FrameCase{"Cool", 1, 31, "Select_cool", 3},
                      FrameCase{"Alarm1", 0, 35, "Select_alarm", 10}, FrameCase{"Alarm4", 3, 74, "Select_alarm", 10},
                      FrameCase{"Outdisp", 0, 50, "Select_outdisp", 4}, FrameCase{"Onoff", 0, 55, "Select_onoff", 2},
                      FrameCase{"Reigi", 0, 65, "Select_reigi", 2}, FrameCase{"Keep", 0, 76, "Select_keep", 2},
                      FrameCase{"Sensor", 0, 68, "Select_sensor", 36}, FrameCase{"Hc", 0, 69, "Select_hc", 2},
                      FrameCase{"InoutFamily2", 2, 80, "Select_inout", 2},
                      FrameCase{"BackLight", 4, 80, "Select_bklt", 7},
                      FrameCase{"ResetFamily2", 2, 81, "Select_reset", 2},
                      FrameCase{"Colour", 7, 81, "Select_color", 7},
                      FrameCase{"KeylockFamily3", 3, 111, "Select_keylock", 2},
                      FrameCase{"NoKeylockFamily2", 2, 111, "", 0}, FrameCase{"NoKeylockFamily4", 4, 111, "", 0},
                      FrameCase{"ItemNotListed", 0, 70, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectDispTest, InputTypeCaptionsByFamily)
{
    // The index of an input type is the same in each family, but the range in its caption is not:
    // button 1 reads -200.0 to 400.0 in family 4, -199.9 to 500.0 in family 2 and -199.9 to 400.0
    // in family 0.
    auto d4 = open(4, 68, 30);
    EXPECT_EQ(d4->frame->options[30]->text(), QStringLiteral("-2000 to 10000  4 to 20mA DC"));
    EXPECT_EQ(d4->frame->options[1]->text(), QStringLiteral("-200.0 to 400.0 deg.C K"));
    EXPECT_TRUE(d4->frame->options[30]->isChecked());
    auto d2 = open(2, 68, 1);
    EXPECT_EQ(d2->frame->options[1]->text(), QStringLiteral("-199.9 to 500.0 deg.C K"));
    EXPECT_EQ(d2->frame->options[9]->text(), QStringLiteral("0 to 1390 deg.C PL-2"));
    auto d0 = open(0, 68, 0);
    EXPECT_EQ(d0->frame->options[1]->text(), QStringLiteral("-199.9 to 400.0 deg.C K"));
    EXPECT_EQ(d0->frame->options[30]->text(), QStringLiteral("-1999 to 9999  4 to 20mA DC"));
    EXPECT_EQ(d0->frame->options[16]->text(), QStringLiteral("-199.9 to 750.0 deg.F K"));
}

TEST_F(SelectDispTest, InputTypeChoiceAsksForRereadAndFollowsMode)
{
    // Switches on the channel selection mode, in which the request is filed with state 6 instead
    // of 4. It has to be on before OK is clicked.
    entry.Check1_Click();
    auto d = open(0, 68, 0);
    d->frame->options[11]->setChecked(true);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, EC, 68), 11);
    // A new input type affects other items of the channel, so OK also marks the channel for
    // reading again; -1 means set.
    EXPECT_EQ(model->RereadAfterWrite, -1);
    EXPECT_EQ(model->ChReread(EU, EC), -1);
    EXPECT_EQ(request(), QStringLiteral("6 3 2 0044 68"));
    EXPECT_EQ(view.beeps(), 1);
}

TEST_F(SelectDispTest, AlarmTypeWithoutSelectionKeepsValueButSetsFlags)
{
    // The frame has buttons 0 to 9, so 12 checks none. OK then leaves the 12 alone but still sets
    // the reread flags and files the request.
    auto d = open(0, 36, 12); // outside the ten alarm types
    EXPECT_EQ(d->frame->selected(), -1);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, EC, 36), 12);
    EXPECT_EQ(model->RereadAfterWrite, -1);
    EXPECT_EQ(model->ChReread(EU, EC), -1);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0024 36"));
}

TEST_F(SelectDispTest, ValueOutsideTwoOptionsSelectsNoneAndOkWritesItUnchanged)
{
    // Two buttons cover 0 and 1 only. With 2 stored there is nothing to write back from the frame,
    // so the old value goes out again.
    auto d = open(0, 69, 2);
    EXPECT_EQ(d->frame->selected(), -1);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, EC, 69), 2);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0045 69"));
}

TEST_F(SelectDispTest, Family2DecimalPointIsKeptNotWritten)
{
    // In family 2 the decimal point is not sent to the controller: OK puts it into Param,
    // DecimalPoint and the settings store, and the state stays 1. A change here must keep all
    // three in step.
    model->Param(EU, EC, 68) = 31;
    auto d = open(2, 26, 0);
    d->frame->options[2]->setChecked(true);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, EC, 26), 2);
    EXPECT_EQ(model->DecimalPoint(EU, EC), 2);
    EXPECT_TRUE(nothingFiled());
    EXPECT_EQ(settings.get(SettingsSection, QStringLiteral("Decimalpoint003"), QString()), QStringLiteral("2"));
}

TEST_F(SelectDispTest, Family2AlarmResetNeverStoresNoReset)
{
    // The buttons stand one below their values here: value 2 presets button 1, and button 0 stores
    // 1. Value 0 has no button, so it selects none and cannot be chosen.
    auto d = open(2, 81, 2);
    EXPECT_EQ(d->frame->selected(), 1); // "Alarm reset 2"
    d->frame->options[0]->setChecked(true);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, EC, 81), 1);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0051 81"));

    auto none = open(2, 81, 0);
    EXPECT_EQ(none->frame->selected(), -1);
}

// Family 4 has no frame for item 111, so d->frame is null and must not be used. OK still files the
// unchanged value 1, with code 006F for 111.
TEST_F(SelectDispTest, FrameWithoutItemStillQueues)
{
    auto d = open(4, 111, 1);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, EC, 111), 1);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 006F 111"));
}

TEST_F(SelectDispTest, CancelNeitherBeepsNorChanges)
{
    // Button 3 is checked but never confirmed, so the stored 1, the reread flag and the idle state
    // all have to survive. In this dialog OK beeps once, and Cancel does not.
    auto d = open(0, 35, 1);
    d->frame->options[3]->setChecked(true);
    d->Command2->click();
    EXPECT_EQ(model->Param(EU, EC, 35), 1);
    EXPECT_EQ(model->RereadAfterWrite, 0);
    EXPECT_TRUE(nothingFiled());
    EXPECT_EQ(view.beeps(), 0);
    EXPECT_EQ(d->Command2->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Setting item selection "));
}

class Select2DispTest : public test::DialogTest {
protected:
    std::unique_ptr<Select2_Disp> open(int item, int value)
    {
        model->Param(EU, 0, item) = static_cast<int16_t>(value);
        // This goes through the entry's own button handler, so items that it refuses cannot be
        // opened here. The recording dialogs only log the call, and the test builds the real
        // dialog itself.
        entry.Cmd_VKD_Click(item, EU);
        // EXPECT is used because ASSERT cannot return from a function with a result. first() looks
        // at the oldest log entry, so it checks the first opening of a test.
        EXPECT_EQ(dialogs.log.first(), QStringLiteral("unitOption %1").arg(EU));
        view.clear();
        return std::make_unique<Select2_Disp>(entry, EU);
    }
};

TEST_F(Select2DispTest, LoggingCyclePresetAndChoice)
{
    // Value and button index are equal in this frame: 7 presets button 7, and choosing button 14
    // stores 14. Unlike Select_Disp, OK makes no beep here.
    auto d = open(8, 7);
    ASSERT_NE(d->frame, nullptr);
    EXPECT_EQ(d->frame->objectName(), QStringLiteral("Select2_Log_Cycle"));
    EXPECT_EQ(d->frame->selected(), 7);
    EXPECT_EQ(d->frame->options[7]->text(), QStringLiteral(" 1 min"));
    d->frame->options[14]->setChecked(true);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, 0, 8), 14);
    EXPECT_EQ(request(), QStringLiteral("4 3 0 0008 8"));
    EXPECT_EQ(view.beeps(), 0);
}

TEST_F(Select2DispTest, LoggingStopIsIndexZero)
{
    // Pins the order of the two captions, since the index is the stored value: swapping them would
    // make the Stop button start logging.
    auto d = open(10, 1);
    EXPECT_EQ(d->frame->options[0]->text(), QStringLiteral("Stop"));
    EXPECT_EQ(d->frame->options[1]->text(), QStringLiteral("Start"));
    EXPECT_EQ(d->frame->selected(), 1);
}

TEST_F(Select2DispTest, OkClearsRereadAndWritesToTheUnitOfTheOpening)
{
    // The channel selection mode is on, yet the request below still has state 4, as the mode does
    // not apply to a unit's item.
    entry.Check1_Click();
    auto d = open(1, 0);
    // Changed after the opening on purpose. The dialog keeps the unit it was given, so OK must
    // write to unit 3 and channel 0, not to 7 and 4, and it resets the leftover reread flag to 0.
    model->RereadAfterWrite = -1;
    model->SelUnit = 7;
    model->SelCh = 4;
    d->frame->options[1]->setChecked(true);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, 0, 1), 1);
    EXPECT_EQ(model->RereadAfterWrite, 0);
    EXPECT_EQ(request(), QStringLiteral("4 3 0 0001 1"));
}

TEST_F(Select2DispTest, ValueOutsideOptionsSelectsNone)
{
    // With 5 stored no button is checked, and OK files the request with the 5 unchanged rather
    // than falling back to button 0.
    auto d = open(9, 5);
    EXPECT_EQ(d->frame->objectName(), QStringLiteral("Select2_Ec"));
    EXPECT_EQ(d->frame->selected(), -1);
    d->Command1->click();
    EXPECT_EQ(model->Param(EU, 0, 9), 5);
    EXPECT_EQ(request(), QStringLiteral("4 3 0 0009 9"));
}

TEST_F(Select2DispTest, CancelChangesNothing)
{
    // Checking a button alone must not touch the model; only OK may store it.
    auto d = open(5, 0);
    d->frame->options[1]->setChecked(true);
    d->Command2->click();
    EXPECT_EQ(model->Param(EU, 0, 5), 0);
    EXPECT_TRUE(nothingFiled());
}

} // namespace
} // namespace korvel
