/*
 * Drives the dialog that sets a time of day as hours and minutes, and checks what it shows, what
 * it stores and which request it files. Each test gets its dialog from open(), which first clicks
 * the entry page's button so that the model and the entry object are in the state the dialog
 * starts from. Digits then come from the pad or as typed keys, and OK joins the two boxes into one
 * parameter of minutes since midnight, 0 to 1439. The item, 6 or 7, picks the parameter.
 */
#include "DialogFixture.h"

#include "entry/ui/Setting2_Disp.h"
#include "entry/ui/TenKeyBox.h"
#include "entry/ui/TenKeyPad.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace korvel {
namespace {

using test::EU;

class Setting2DispTest : public test::DialogTest {
protected:
    // Opens the dialog as the unit page's button 6 or 7 does, for unit EU.
    std::unique_ptr<Setting2_Disp> open(int item = 6)
    {
        model->Param(EU, 0, 5) = 1; // auto-start, without which the times are not set
        entry.Cmd_VKD_Click(item, EU);
        EXPECT_EQ(dialogs.log.first(), QStringLiteral("time %1").arg(EU));
        // Drops what the view recorded while opening, so that the beeps, messages and requests
        // checked later come from the dialog alone.
        view.clear();
        return std::make_unique<Setting2_Disp>(entry, EU);
    }
    // The characters must be digits: each less '0' is used as an index into the buttons without a
    // test. An empty string presses nothing, which is how a case leaves the minutes empty.
    static void pad(Setting2_Disp& d, const char* keys)
    {
        for (const char* k = keys; *k; ++k)
            d.pad->Ten_key[std::size_t(*k - '0')]->click();
    }
    static QString hours(const Setting2_Disp& d) { return d.Disp_setdata2->text(); }
    static QString minutes(const Setting2_Disp& d) { return d.Disp_setdata3->text(); }
    // Hours then minutes on the pad, the minutes after a click into their box.
    void enter(Setting2_Disp& d, const char* h, const char* m)
    {
        pad(d, h);
        // Without this click the pad would go on feeding the hours.
        QTest::mouseClick(d.Disp_setdata3, Qt::LeftButton);
        pad(d, m);
    }
};

TEST_F(Setting2DispTest, CaptionsAndEmptyFields)
{
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Setting value change display"));
    EXPECT_TRUE(d->Now_data->text().isEmpty());
    EXPECT_EQ(d->Limit_data->text(), QStringLiteral("00:00 to 23:59"));
    EXPECT_EQ(d->Label3->text(), QStringLiteral(":"));
    EXPECT_TRUE(hours(*d).isEmpty());
    EXPECT_TRUE(minutes(*d).isEmpty());
    // The value -1 stands for yes: on a fresh dialog the pad feeds the hours.
    EXPECT_EQ(entry.TimeFieldIsHours, -1);
}

TEST_F(Setting2DispTest, OkAtOnceStoresMidnight)
{
    // A value other than 0, so that the 0 found after OK proves a write.
    model->Param(EU, 0, 6) = 77;
    auto d = open();
    d->pad->Command3->click();
    // OK fills both empty boxes with 00 and stores 0 * 60 + 0.
    EXPECT_EQ(hours(*d), QStringLiteral("00"));
    EXPECT_EQ(minutes(*d), QStringLiteral("00"));
    EXPECT_EQ(model->Param(EU, 0, 6), 0);
    EXPECT_EQ(request(), QStringLiteral("4 3 0 0006 6"));
    EXPECT_EQ(view.beeps(), 1);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

struct TimeCase {
    const char* name;
    const char* h;
    const char* m;
    // Hours times 60 plus minutes: 23 * 60 + 59 = 1439 and 7 * 60 + 30 = 450. Empty minutes count
    // as 0, so 12 gives 720.
    int stored;
};

class Setting2DispTimes : public Setting2DispTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(Setting2DispTimes, StoresMinutesSinceMidnight)
{
    auto d = open(7);
    enter(*d, GetParam().h, GetParam().m);
    d->pad->Command3->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(model->Param(EU, 0, 7), GetParam().stored);
    EXPECT_EQ(request(), QStringLiteral("4 3 0 0007 7"));
}

INSTANTIATE_TEST_SUITE_P(Times, Setting2DispTimes,
                         ::testing::Values(TimeCase{"LastMinute", "23", "59", 1439},
                                           TimeCase{"HalfPastSeven", "07", "30", 450},
                                           TimeCase{"NoonEmptyMinutes", "12", "", 720}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Setting2DispTest, ThirdDigitIgnored)
{
    auto d = open();
    pad(*d, "123");
    // A box holds two digits. The blank in front stands where a minus would.
    EXPECT_EQ(hours(*d), QStringLiteral(" 12"));
    EXPECT_EQ(d->change_data2->text(), QStringLiteral(" 12"));
}

TEST_F(Setting2DispTest, HoursOutOfRangeEmptiesOnlyHours)
{
    auto d = open();
    enter(*d, "24", "30");
    d->pad->Command3->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Out of the setting range.")});
    EXPECT_TRUE(hours(*d).isEmpty());
    EXPECT_EQ(minutes(*d), QStringLiteral(" 30"));
    EXPECT_TRUE(nothingFiled());
    // The pad still feeds the minutes, the field last clicked.
    pad(*d, "5");
    EXPECT_TRUE(hours(*d).isEmpty());
    // The box already holds two digits, so the 5 is dropped. That the hours stay empty shows where
    // it went.
    EXPECT_EQ(minutes(*d), QStringLiteral(" 30"));
}

TEST_F(Setting2DispTest, MinutesOutOfRangeEmptiesOnlyMinutes)
{
    auto d = open();
    enter(*d, "23", "60");
    d->pad->Command3->click();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(hours(*d), QStringLiteral(" 23"));
    EXPECT_TRUE(minutes(*d).isEmpty());
    // QDialog's result starts as Rejected, so this says that OK did not close the dialog as
    // accepted.
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(Setting2DispTest, PlusMinusAndClearActOnHours)
{
    auto d = open();
    enter(*d, "5", "4");
    d->pad->Command1->click();
    // The minutes were clicked last, yet the sign button and the clear button work on the hours.
    EXPECT_EQ(hours(*d), QStringLiteral("-5"));
    EXPECT_EQ(minutes(*d), QStringLiteral(" 4"));
    d->pad->Command2->click();
    EXPECT_TRUE(hours(*d).isEmpty());
    EXPECT_EQ(minutes(*d), QStringLiteral(" 4"));
}

TEST_F(Setting2DispTest, NegativeHoursRefusedAtOk)
{
    auto d = open();
    pad(*d, "1");
    QTest::keyClicks(d->Disp_setdata2, QStringLiteral("-"));
    // A typed minus turns the sign of the number in the box; it is not added as a character.
    EXPECT_EQ(hours(*d), QStringLiteral("-1"));
    d->pad->Command3->click();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(nothingFiled());
}

TEST_F(Setting2DispTest, MinusOnEmptyFieldGivesZero)
{
    auto d = open();
    QTest::keyClicks(d->Disp_setdata2, QStringLiteral("-"));
    // An empty box counts as 0, and 0 keeps its blank instead of a minus, so OK takes it as an
    // hour.
    EXPECT_EQ(hours(*d), QStringLiteral(" 0"));
    d->pad->Command3->click();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Setting2DispTest, KeysGoToTheirOwnBoxAndEnterIsOk)
{
    auto d = open();
    QTest::keyClicks(d->Disp_setdata3, QStringLiteral("45"));
    EXPECT_EQ(minutes(*d), QStringLiteral(" 45"));
    EXPECT_TRUE(hours(*d).isEmpty());
    QTest::keyClick(d->Disp_setdata3, Qt::Key_Backspace);
    // One Backspace empties the whole box, not just the last digit.
    EXPECT_TRUE(minutes(*d).isEmpty());
    QTest::keyClicks(d->Disp_setdata3, QStringLiteral("15"));
    QTest::keyClick(d->Disp_setdata3, Qt::Key_Enter);
    // The hours are still empty and count as 0: 0 * 60 + 15.
    EXPECT_EQ(model->Param(EU, 0, 6), 15);
}

TEST_F(Setting2DispTest, WritesToTheUnitOfTheOpeningWhateverTheModeOrEarlierEdits)
{
    entry.Check1_Click();
    auto d = open();
    // Set after the opening, so a dialog that read the selected unit at OK would write to unit 9.
    model->SelUnit = 9; // an earlier dialog's unit
    model->RereadAfterWrite = -1;
    enter(*d, "8", "0");
    d->pad->Command3->click();
    EXPECT_EQ(model->Param(EU, 0, 6), 480);
    EXPECT_EQ(model->Param(9, 0, 6), 0);
    // Channel mode is on, but the request still starts with 4, as in unit mode.
    EXPECT_EQ(request(), QStringLiteral("4 3 0 0006 6"));
    // The -1 set above must not survive this OK, since a time asks for no reread.
    EXPECT_EQ(model->RereadAfterWrite, 0);
}

TEST_F(Setting2DispTest, CancelChangesNothing)
{
    auto d = open();
    pad(*d, "8");
    d->pad->Command4->click();
    EXPECT_EQ(model->Param(EU, 0, 6), 0);
    EXPECT_TRUE(nothingFiled());
}

} // namespace
} // namespace korvel
