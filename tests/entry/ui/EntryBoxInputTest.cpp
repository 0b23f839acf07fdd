// The entry boxes of the ten-key dialogs show only their digit strings:
// nothing but the dialog's key rules puts text into them, typed keys still
// reach those rules, and Tab moves the focus on.
#include "DialogFixture.h"

#include "entry/ui/Setting2_Disp.h"
#include "entry/ui/Setting_Disp.h"
#include "entry/ui/TenKeyBox.h"
#include "entry/ui/TenKeyPad.h"
#include "tests/support/ForeignInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace korvel {
namespace {

using test::EC;
using test::EU;
using test::ForeignInput;

class EntryBoxInputTest : public test::DialogTest {
protected:
    // The numeric entry for item 7 (0 to 300, whole units: the box shows
    // the digit string itself).
    std::unique_ptr<Setting_Disp> numeric()
    {
        // The click reads the selected item, so SelItem comes first, and the dialog is built only
        // afterwards from what the click left in the entry.
        model->SelItem = 7;
        model->Param(EU, EC, 4) = 1; // settable while item 4 is not 0
        entry.Cmd_change_Click(EC, EU);
        auto d = std::make_unique<Setting_Disp>(entry);
        showActive(d.get());
        return d;
    }
    // The time entry for item 6, which is stored as minutes since midnight; Disp_setdata2 takes
    // the hours and Disp_setdata3 the minutes.
    std::unique_ptr<Setting2_Disp> timeOfDay()
    {
        model->Param(EU, 0, 5) = 1; // auto-start
        entry.Cmd_VKD_Click(6, EU);
        auto d = std::make_unique<Setting2_Disp>(entry, EU);
        showActive(d.get());
        return d;
    }
    static void showActive(QWidget* w)
    {
        w->show();
        w->activateWindow();
        // The tests read QApplication::focusWidget(), which is null without an active window. A
        // failed ASSERT leaves only this helper, so the calling test still runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

// One test per way of putting text into a box, each starting from a freshly opened dialog.
class ForeignInputTest : public EntryBoxInputTest, public ::testing::WithParamInterface<ForeignInput> {};

TEST_P(ForeignInputTest, NumericBoxKeepsItsDigitString)
{
    // The keys 7 and 1 build " 7" and then " 71". The foreign 250 lies within the item's range of
    // 0 to 300, so a range check alone would not keep it out; only the box itself can.
    auto d = numeric();
    QTest::keyClick(d->Disp_setdata, Qt::Key_7);
    test::PutForeign(GetParam(), d->Disp_setdata, QStringLiteral("250"));
    // A skip or fatal failure inside PutForeign returns only from that function, so the test has
    // to stop itself here.
    if (IsSkipped() || HasFailure())
        return;
    EXPECT_EQ(d->Disp_setdata->text(), QStringLiteral(" 7"));
    EXPECT_EQ(d->change_data->text(), QStringLiteral(" 7"));
    QTest::keyClick(d->Disp_setdata, Qt::Key_1);
    EXPECT_EQ(d->Disp_setdata->text(), QStringLiteral(" 71"));
    // Repeated right before Return, so that text slipping in at the last moment would show up in
    // the stored value.
    test::PutForeign(GetParam(), d->Disp_setdata, QStringLiteral("250"));
    QTest::keyClick(d->Disp_setdata, Qt::Key_Return);
    EXPECT_EQ(model->Param(EU, EC, 7), 71) << "OK stores what the box shows";
}

TEST_P(ForeignInputTest, TimeBoxesKeepTheirDigitStrings)
{
    auto d = timeOfDay();
    QTest::keyClick(d->Disp_setdata2, Qt::Key_7);
    QTest::keyClick(d->Disp_setdata3, Qt::Key_3);
    // Both boxes are tried after both hold a digit, so a change to either one is noticed, as is a
    // change to its change_data label.
    for (TenKeyBox* box : {d->Disp_setdata2, d->Disp_setdata3}) {
        test::PutForeign(GetParam(), box, QStringLiteral("25"));
        if (IsSkipped() || HasFailure())
            return;
    }
    EXPECT_EQ(d->Disp_setdata2->text(), QStringLiteral(" 7"));
    EXPECT_EQ(d->change_data2->text(), QStringLiteral(" 7"));
    EXPECT_EQ(d->Disp_setdata3->text(), QStringLiteral(" 3"));
    EXPECT_EQ(d->change_data3->text(), QStringLiteral(" 3"));
    // The minutes grow from 3 to 30, so with 7 hours OK has to store 7 * 60 + 30 = 450.
    QTest::keyClick(d->Disp_setdata3, Qt::Key_0);
    for (TenKeyBox* box : {d->Disp_setdata2, d->Disp_setdata3})
        test::PutForeign(GetParam(), box, QStringLiteral("25"));
    QTest::keyClick(d->Disp_setdata3, Qt::Key_Return);
    EXPECT_EQ(model->Param(EU, 0, 6), 7 * 60 + 30) << "OK stores what the boxes show";
}

INSTANTIATE_TEST_SUITE_P(Paths, ForeignInputTest, ::testing::ValuesIn(test::ForeignInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab has to reach Qt's focus handling instead of the key rules, and must neither add to nor clear
// the digit already typed.
TEST_F(EntryBoxInputTest, TabLeavesTheNumericBox)
{
    auto d = numeric();
    QTest::keyClick(d->Disp_setdata, Qt::Key_5);
    QTest::keyClick(d->Disp_setdata, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->pad->Ten_key[0]);
    // The first Tab moved the focus to the pad, so it is put back before trying the other
    // direction. Where Backtab leads is left open; it only has to leave the box.
    d->Disp_setdata->setFocus();
    QTest::keyClick(d->Disp_setdata, Qt::Key_Backtab);
    EXPECT_NE(QApplication::focusWidget(), d->Disp_setdata);
    EXPECT_EQ(d->Disp_setdata->text(), QStringLiteral(" 5"));
    EXPECT_EQ(d->change_data->text(), QStringLiteral(" 5"));
}

TEST_F(EntryBoxInputTest, TabMovesBetweenTheTimeBoxesWithoutChangingThePadsField)
{
    auto d = timeOfDay();
    QTest::keyClick(d->Disp_setdata2, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->Disp_setdata3);
    QTest::keyClick(d->Disp_setdata3, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), d->Disp_setdata2);
    // -1 is how the dialog opens, with the pad's digits going to the hours. Moving the focus by
    // Tab must not redirect them to the minutes.
    EXPECT_EQ(entry.TimeFieldIsHours, -1);
    EXPECT_TRUE(d->Disp_setdata2->text().isEmpty());
    EXPECT_TRUE(d->Disp_setdata3->text().isEmpty());
}

} // namespace
} // namespace korvel
