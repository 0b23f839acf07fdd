/*
 * Drives the dialog that edits one numeric parameter of a channel, and checks the text in its box,
 * the raw value stored, the request filed and the reread flags. open() prepares channel EC of unit
 * EU, picks the item through the model and clicks the change button before it builds the dialog,
 * which learns its target from the entry object. Digits come from the pad or as typed keys. The
 * box may show a decimal point while the model holds the bare integer, so tests of such items
 * check both.
 */
#include "DialogFixture.h"

#include "entry/ui/Setting_Disp.h"
#include "entry/ui/TenKeyBox.h"
#include "entry/ui/TenKeyPad.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace korvel {
namespace {

using test::EC;
using test::EU;

class SettingDispTest : public test::DialogTest {
protected:
    // Opens the dialog as a setting-page change button does, on a channel
    // whose row offers every numeric item that these tests edit.
    std::unique_ptr<Setting_Disp> open(int item)
    {
        model->ModelType(EU) = 3;
        model->OptionFlag(EU, EC, 5) = QStringLiteral("1"); // heating/cooling
        // Replaces only a 0, so that a test can set its own value before it calls open(), as
        // Item10LimitsInTenths does with 25.
        if (model->Param(EU, EC, 4) == 0)
            model->Param(EU, EC, 4) = 1; // not ON/OFF control
        model->Param(EU, EC, 35) = 1;    // alarm 1 in use
        // Neither the click nor the dialog's constructor is given the item, so it has to be in the
        // model before both.
        model->SelItem = static_cast<int16_t>(item);
        // The channel comes first here, while Cmd_1ch_sv_Click takes the unit first.
        entry.Cmd_change_Click(EC, EU);
        EXPECT_EQ(dialogs.log.last(), QStringLiteral("numeric"));
        view.clear();
        return std::make_unique<Setting_Disp>(entry);
    }
    static void pad(Setting_Disp& d, const char* keys)
    {
        // Digits only: the index into the buttons is not tested.
        for (const char* k = keys; *k; ++k)
            d.pad->Ten_key[std::size_t(*k - '0')]->click();
    }
    static QString box(const Setting_Disp& d) { return d.Disp_setdata->text(); }
};

TEST_F(SettingDispTest, ShowsCaptionsValueAndRange)
{
    model->ItemValid(EU, 7) = QStringLiteral("1");
    model->Param(EU, EC, 7) = 120;
    auto d = open(7);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Setting value change display"));
    EXPECT_EQ(d->Label1->text(), QStringLiteral("Current setting value"));
    EXPECT_EQ(d->Label2->text(), QStringLiteral("Setting range"));
    EXPECT_EQ(d->Now_data->text(), QStringLiteral("120"));
    // Limits of 0 or more carry a blank in the place of the sign, hence the two blanks before 300.
    EXPECT_EQ(d->Limit_data->text(), QStringLiteral(" 0 to  300"));
    EXPECT_EQ(d->pad->Command4->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(box(*d).isEmpty());
    EXPECT_TRUE(d->change_data->isHidden());
}

TEST_F(SettingDispTest, TenthsItemStoresRawValue)
{
    auto d = open(5);
    pad(*d, "25");
    EXPECT_EQ(box(*d), QStringLiteral("2.5"));
    // The hidden label keeps the digits as entered while the box shows them with the point. The 25
    // is stored unscaled and stands for 2.5.
    EXPECT_EQ(d->change_data->text(), QStringLiteral(" 25"));
    d->pad->Command3->click();
    EXPECT_EQ(model->Param(EU, EC, 5), 25);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0005 5"));
    EXPECT_EQ(view.beeps(), 1);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(SettingDispTest, DcItemShowsDecimalPoint)
{
    model->Param(EU, EC, 68) = 32;
    // Two decimal places, so the digits 1234 show as 12.34. The two lines below give the range,
    // -1999 to 9999, in the same raw units.
    model->Param(EU, EC, 26) = 2;
    model->Param(EU, EC, 25) = -1999;
    model->Param(EU, EC, 24) = 9999;
    model->SelItem = 1;
    entry.Cmd_1ch_sv_Click(EU, EC);
    Setting_Disp d(entry);
    pad(d, "1234");
    EXPECT_EQ(box(d), QStringLiteral("12.34"));
    d.pad->Command3->click();
    EXPECT_EQ(model->Param(EU, EC, 1), 1234);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0001 1"));
}

TEST_F(SettingDispTest, OutOfRangeIsRefusedAndEmptied)
{
    auto d = open(7);
    pad(*d, "350");
    EXPECT_EQ(box(*d), QStringLiteral(" 350"));
    d->pad->Command3->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Out of the setting range.")});
    // 350 is above the 300 shown as the upper limit. Box and hidden label are both emptied, so the
    // next digits start a new number.
    EXPECT_TRUE(box(*d).isEmpty());
    EXPECT_TRUE(d->change_data->text().isEmpty());
    EXPECT_EQ(model->Param(EU, EC, 7), 0);
    EXPECT_TRUE(nothingFiled());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(SettingDispTest, EmptyBoxAsksToCheckTheInput)
{
    auto d = open(7);
    QTest::keyClick(d->Disp_setdata, Qt::Key_A); // no tenths: the box stays empty
    d->pad->Command3->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Check the input value.")});
    // OK beeps once here too, just as it does for a value it takes.
    EXPECT_EQ(view.beeps(), 1);
    EXPECT_TRUE(nothingFiled());
}

TEST_F(SettingDispTest, LetterKeyOnTenthsItemShowsZeroWhichOkTakes)
{
    auto d = open(5);
    QTest::keyClick(d->Disp_setdata, Qt::Key_A);
    // A key that is no digit still makes the dialog write the box anew, and with a tenths item no
    // digits at all come out as 0.0. OK then finds a number and files it, unlike for item 7 above.
    EXPECT_EQ(box(*d), QStringLiteral("0.0"));
    d->pad->Command3->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0005 5"));
}

TEST_F(SettingDispTest, PlusMinusOutsideLimitsIsRefused)
{
    auto d = open(8);
    // The sign button turns the empty box into 0 and tests the range at once. For item 8 as set up
    // here 0 lies outside, so the message comes without OK.
    d->pad->Command1->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Out of the setting range.")});
    EXPECT_TRUE(box(*d).isEmpty());
}

TEST_F(SettingDispTest, TypedMinusHasNoRangeTestButOkHas)
{
    auto d = open(8);
    QTest::keyClicks(d->Disp_setdata, QStringLiteral("-"));
    EXPECT_EQ(box(*d), QStringLiteral(" 0"));
    EXPECT_TRUE(messages().isEmpty());
    QTest::keyClick(d->Disp_setdata, Qt::Key_Return); // Enter is OK
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Out of the setting range.")});
}

TEST_F(SettingDispTest, TypedKeysNeverEnterTheBox)
{
    auto d = open(7);
    QTest::keyClicks(d->Disp_setdata, QStringLiteral("1x2"));
    // The x is dropped and the digits on both sides of it join.
    EXPECT_EQ(box(*d), QStringLiteral(" 12"));
    QTest::keyClick(d->Disp_setdata, Qt::Key_Backspace);
    EXPECT_TRUE(box(*d).isEmpty());
    QTest::keyClicks(d->Disp_setdata, QStringLiteral("45."));
    // A typed point empties the box just as Backspace does; it does not start decimals.
    EXPECT_TRUE(box(*d).isEmpty());
    pad(*d, "9");
    d->pad->Command2->click(); // CE
    EXPECT_TRUE(box(*d).isEmpty());
}

TEST_F(SettingDispTest, Item10LimitsInTenths)
{
    model->Param(EU, EC, 24) = 1370;
    model->Param(EU, EC, 25) = -200;
    model->Param(EU, EC, 4) = 25;
    auto d = open(10);
    EXPECT_EQ(d->Limit_data->text(), QStringLiteral("-39.2 to 39.2"));
    // One tenth above the limit: 393 stands for 39.3.
    pad(*d, "393");
    d->pad->Command3->click();
    EXPECT_EQ(messages().size(), 1);
    // The refusal emptied the box, so these digits stand alone.
    pad(*d, "392");
    EXPECT_EQ(box(*d), QStringLiteral("39.2"));
    d->pad->Command1->click();
    // The sign button tests the range too, and -39.2 passes because the limits themselves belong
    // to the range.
    EXPECT_EQ(box(*d), QStringLiteral("-39.2"));
    d->pad->Command3->click();
    EXPECT_EQ(model->Param(EU, EC, 10), -392);
    // The item stands twice in the request, first as four hexadecimal digits and then in decimal:
    // 000A is 10, and 0018 in the next test is 24.
    EXPECT_EQ(request(), QStringLiteral("4 3 2 000A 10"));
}

TEST_F(SettingDispTest, InputRangeItemAsksForChannelReread)
{
    model->Param(EU, EC, 68) = 0;
    auto d = open(24);
    pad(*d, "500");
    d->pad->Command3->click();
    EXPECT_EQ(model->Param(EU, EC, 24), 500);
    // Item 24 sets both the common flag and the flag of its channel to -1. The next test shows
    // that item 6 leaves them at 0.
    EXPECT_EQ(model->RereadAfterWrite, -1);
    EXPECT_EQ(model->ChReread(EU, EC), -1);
    EXPECT_EQ(request(), QStringLiteral("4 3 2 0018 24"));
}

TEST_F(SettingDispTest, OtherItemLeavesRereadFlags)
{
    auto d = open(6);
    pad(*d, "500");
    d->pad->Command3->click();
    EXPECT_EQ(model->RereadAfterWrite, 0);
    EXPECT_EQ(model->ChReread(EU, EC), 0);
}

TEST_F(SettingDispTest, ChannelModeSendsToEveryChannel)
{
    entry.Check1_Click();
    auto d = open(6);
    pad(*d, "5");
    d->pad->Command3->click();
    // Channel mode changes the first field from 4 to 6; the rest is the same as for a single
    // channel.
    EXPECT_EQ(request(), QStringLiteral("6 3 2 0006 6"));
}

TEST_F(SettingDispTest, CancelChangesNothing)
{
    // Item 24, because its OK would raise the reread flag; Cancel has to leave that alone as well.
    auto d = open(24);
    pad(*d, "5");
    d->pad->Command4->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(model->Param(EU, EC, 24), 0);
    EXPECT_EQ(model->RereadAfterWrite, 0);
    EXPECT_TRUE(nothingFiled());
}

TEST_F(SettingDispTest, SixthDigitIgnoredThenSignFills)
{
    auto d = open(41);
    pad(*d, "123456");
    // The box takes five digits here and drops the sixth. The blank is the place of the sign.
    EXPECT_EQ(box(*d), QStringLiteral(" 12345"));
}

TEST_F(SettingDispTest, PadAndBoxHaveTheirNames)
{
    auto d = open(7);
    // findChild goes by object name and searches below the direct children, so the pad's buttons
    // are found from the dialog.
    for (int k = 0; k <= 9; ++k)
        EXPECT_NE(d->findChild<QPushButton*>(QStringLiteral("Ten_key_%1").arg(k)), nullptr) << k;
    for (const char* name : {"Command1", "Command2", "Command3", "Command4"})
        EXPECT_NE(d->findChild<QPushButton*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(d->findChild<TenKeyBox*>(QStringLiteral("Disp_setdata")), d->Disp_setdata);
}

} // namespace
} // namespace korvel
