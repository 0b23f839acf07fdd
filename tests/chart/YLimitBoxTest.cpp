// The entry box of the Y-limit dialog shows only its digit string: nothing
// but the key rules puts text into it, typed keys still reach them, and Tab
// moves the focus on.
#include "ChartFixture.h"

#include "chart/ui/Setting3_Disp.h"
#include "tests/support/ForeignInput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace korvel;
using namespace korvel::test;

namespace {

class YLimitBoxTest : public ChartFixture {
protected:
    // The dialog of the high limit, shown and active.
    Setting3_Disp* openHigh()
    {
        load();
        chart->lblSH_Click();
        Setting3_Disp* dialog = chart->yLimitDialog();
        // EXPECT is used because ASSERT cannot return from a function that yields a value. A
        // missing dialog therefore comes back as null, and each test has to check for it before
        // using the box.
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        }
        return dialog;
    }
};

// Joins the dialog fixture with a parameter, so the test below runs once for each way of
// ForeignInputs.
class YLimitForeignInputTest : public YLimitBoxTest, public ::testing::WithParamInterface<ForeignInput> {};

TEST_P(YLimitForeignInputTest, BoxKeepsItsDigitString)
{
    Setting3_Disp* d = openHigh();
    ASSERT_NE(d, nullptr);
    QTest::keyClick(d->Disp_setdata3, Qt::Key_7);
    PutForeign(GetParam(), d->Disp_setdata3, QStringLiteral("250"));
    // A skip or a fatal failure inside a helper returns only from the helper, so the test has to
    // stop itself here.
    if (IsSkipped() || HasFailure())
        return;
    EXPECT_EQ(d->Disp_setdata3->text().toStdString(), " 7");
    EXPECT_EQ(d->change_data3->text().toStdString(), " 7");
    QTest::keyClick(d->Disp_setdata3, Qt::Key_0);
    QTest::keyClick(d->Disp_setdata3, Qt::Key_0);
    // The second attempt comes just before Return, so any foreign text that got into the digit
    // string would change the accepted 700.
    PutForeign(GetParam(), d->Disp_setdata3, QStringLiteral("250"));
    QTest::keyClick(d->Disp_setdata3, Qt::Key_Return);
    EXPECT_EQ(chart->YHighInt, 700) << "OK takes what the box shows";
}

INSTANTIATE_TEST_SUITE_P(Paths, YLimitForeignInputTest, ::testing::ValuesIn(ForeignInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(YLimitBoxTest, TabAndBacktabLeaveTheBox)
{
    Setting3_Disp* d = openHigh();
    ASSERT_NE(d, nullptr);
    QTest::keyClick(d->Disp_setdata3, Qt::Key_5);
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // The previous round moved the focus away, so it has to be put back before the next key.
        d->Disp_setdata3->setFocus();
        QTest::keyClick(d->Disp_setdata3, key);
        EXPECT_NE(QApplication::focusWidget(), d->Disp_setdata3) << key;
        EXPECT_EQ(d->Disp_setdata3->text().toStdString(), " 5") << key;
        EXPECT_EQ(d->change_data3->text().toStdString(), " 5") << key;
    }
}

TEST_F(YLimitBoxTest, EscapeClosesTheDialogAsCancelDoes)
{
    Setting3_Disp* d = openHigh();
    ASSERT_NE(d, nullptr);
    QTest::keyClick(d->Disp_setdata3, Qt::Key_5);
    QTest::keyClick(d->Disp_setdata3, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    // The closed dialog is deleted through a posted event. No event loop is running here, so the
    // event must be delivered by hand before the pointer can read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chart->yLimitDialog(), nullptr);
    // The typed 5 is dropped and the high limit stays at 400.
    EXPECT_EQ(chart->YHighInt, 400);
}

} // namespace
