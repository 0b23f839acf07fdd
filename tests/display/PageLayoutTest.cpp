// The pages' layout: every control by its name, captions in both
// languages, what is hidden or enabled before the first refresh, and the
// buttons' clicks coming out as signals with their index.
#include "core/text/StringTable.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "tests/frame/FrameWidgets.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Builds the object names of a control array, both ends included: "Lbl_CT" from 0 to 1 gives
// Lbl_CT_0 and Lbl_CT_1.
QStringList arrayNames(const char* name, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
    return names;
}

// findChild searches the whole tree below the page, so a control may sit in any frame. The class
// is not checked, and a missing name is reported without stopping the rest.
void expectNamed(const QWidget& page, const QStringList& names)
{
    for (const QString& name : names)
        EXPECT_NE(page.findChild<QObject*>(name), nullptr) << name.toStdString();
}

TEST(PageLayout, MainPageHasEveryControlOfEveryChannel)
{
    MainDisplayPage page;
    expectNamed(page, {"Cmb_ChNo", "Lbl_No", "Lbl_Type", "Lbl_TypeName"});
    for (const char* array : {"Frame_All", "Label_PV", "DispPv", "Label_SV", "DispSv", "Label_Unit",
                              "Lbl_Error"})
        expectNamed(page, arrayNames(array, 1, 16));
    // The twelve indicators form an array of arrays, named Lbl_B2_1 up to Lbl_B13_16. The text
    // from qPrintable lives until the end of the statement, long enough for arrayNames to copy it.
    for (int k = 2; k <= 13; ++k)
        expectNamed(page, arrayNames(qPrintable(QStringLiteral("Lbl_B%1").arg(k)), 1, 16));
    for (int ch = 1; ch <= 16; ++ch) {
        // isHidden reads the control's own state. The page is not shown in this test, so isVisible
        // would be false for every control and prove nothing.
        EXPECT_TRUE(page.Frame_All[ch]->isHidden()) << ch;
        EXPECT_TRUE(page.Lbl_Error[ch]->isHidden()) << ch;
    }
    // setCaptions has not been called, so these are the texts that the page is built with.
    EXPECT_EQ(page.Lbl_B[11][1]->text(), "AT");
    EXPECT_EQ(page.Lbl_B[13][16]->text(), "CE2");
}

TEST(PageLayout, OneChannelPageHasEveryControl)
{
    OneChannelPage page;
    expectNamed(page, {"Cmb_VKDNo", "Cmb_CHName", "Lbl_TypeName1", "TabStrip1", "Text_notConnect",
                       "Label_CF_0", "Lbl_Sensor", "Text_PV", "Text_SV", "Label_mvb", "Label18_1",
                       "Label_HEATCOOL", "Label_OUTOFF", "tb3_OUTOFF", "Cmd_AT", "Cmd_1ch_sv",
                       "Frame1", "Frame2", "Text_readmsg3"});
    for (const char* array : {"Text_MV", "Lamp_CONT", "Lbl_CT", "Lbl_CTVal", "Label4", "Cmd_Alm"})
        expectNamed(page, arrayNames(array, 0, 1));
    expectNamed(page, arrayNames("Lbl_Bit", 2, 13));
    // There are 22 item rows, as many as the first tab, "00 to 21", has items.
    expectNamed(page, arrayNames("Lbl_Cmd", 0, 21));
    expectNamed(page, arrayNames("Lbl_CmdVal", 0, 21));
    // The number of tabs is asserted before any tab is read by its index.
    ASSERT_EQ(page.TabStrip1->count(), 6);
    EXPECT_EQ(page.TabStrip1->tabText(0), "00 to 21");
    EXPECT_EQ(page.TabStrip1->tabText(5), "110 to 127");
    EXPECT_EQ(page.Lbl_Bit[10]->text(), "AS1");
    EXPECT_EQ(page.Lamp_CONT[1]->text(), "OUT2");
    // The casts give the braced list a single element type; the controls have different classes.
    for (QWidget* hidden : {static_cast<QWidget*>(page.Cmd_Alm[0]), static_cast<QWidget*>(page.Lbl_CT[1]),
                            static_cast<QWidget*>(page.Text_notConnect)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_EQ(page.Cmd_AT->text(), "AT");
    EXPECT_EQ(page.Cmd_1ch_sv->text(), "SV");
}

TEST(PageLayout, SettingPageHasSixteenRowsInThreePanels)
{
    SettingPage page;
    expectNamed(page, {"Cmb_ChNo1", "Select_Command", "Frame_main", "Check1", "Lbl_TypeName2",
                       "Text_readmsg4"});
    expectNamed(page, arrayNames("Frame_sub1", 0, 2));
    for (const char* array : {"label_setdata", "Setdata_Para", "Cmd_change", "settin_inf",
                              "Cmd_change2", "Select_comand", "Shape_OUT", "Command_OUT"})
        expectNamed(page, arrayNames(array, 1, 16));
    // The panels start hidden; one of them comes into view when an item is chosen.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(page.Frame_sub1[n]->isHidden());
    // Row 5 stands for the others: its command button starts hidden, and its value button starts
    // enabled.
    EXPECT_TRUE(page.Command_OUT[5]->isHidden());
    EXPECT_TRUE(page.Cmd_change[5]->isEnabled());
}

TEST(PageLayout, UnitPageHasElevenRowsAndTheCardRow)
{
    UnitSettingPage page;
    expectNamed(page, {"Cmb_ChNo2", "Lbl_TypeName3", "Frame_VKD", "Lbl_CF", "Label7", "Text_readmsg5"});
    expectNamed(page, arrayNames("Cmd_VKD", 1, 11));
    // The values start at 0 and the buttons at 1, because row 0, the card's value, has no button.
    expectNamed(page, arrayNames("Lbl_VKDVal", 0, 11));
    EXPECT_EQ(page.Frame_VKD->title(), "VKD-100");
    EXPECT_EQ(page.Label7->text(), "%");
    for (int n = 1; n <= 11; ++n)
        EXPECT_TRUE(page.Cmd_VKD[n]->isEnabled()) << n;
}

TEST(PageLayout, CaptionsComeFromTheStringTableInBothLanguages)
{
    struct Case {
        Language language;
        const char* model;
        const char* check;
        const char* ct1;
        const char* cf;
    };
    // Each case builds its own table and fresh pages, so no caption of the first language can
    // linger into the second.
    for (const Case& c : {Case{Language::English, ": Controller model", "1 to 16 channel selection",
                               "CT1 input value", "CF card memory usage capacity indication"},
                          Case{Language::Japanese, "：調節計形名", "1～16チャンネル選択", "CT1入力値",
                               "CFカード使用量表示"}}) {
        const StringTable strings(c.language);
        MainDisplayPage main;
        OneChannelPage one;
        SettingPage setting;
        UnitSettingPage unit;
        main.setCaptions(strings);
        one.setCaptions(strings);
        setting.setCaptions(strings);
        unit.setCaptions(strings);
        EXPECT_EQ(main.Lbl_Type->text(), QString::fromUtf8(c.model));
        EXPECT_EQ(setting.Lbl_Type2->text(), QString::fromUtf8(c.model));
        EXPECT_EQ(setting.Check1->text(), QString::fromUtf8(c.check));
        EXPECT_EQ(one.Lbl_CT[0]->text(), QString::fromUtf8(c.ct1));
        EXPECT_EQ(unit.Lbl_CF->text(), QString::fromUtf8(c.cf));
        // These two are compared with the table's own text by number, to show that entries in the
        // middle and near the end of an array are captioned as well.
        EXPECT_EQ(main.Lbl_Error[9]->text(), strings.text(451));
        EXPECT_EQ(unit.Cmd_VKD[10]->text(), strings.text(189));
    }
}

// The setting page's row buttons show only an icon: a screen reader says
// what each does, and for which channel.
TEST(PageLayout, RowButtonsOfTheSettingPageSayWhatTheyDo)
{
    struct Case {
        Language language;
        const char* value;
        const char* option;
    };
    for (const Case& c : {Case{Language::English, "Enter a new value for channel %1", "Choose an option for channel %1"},
                          Case{Language::Japanese, "チャンネル%1の設定値を入力", "チャンネル%1の選択肢を選択"}}) {
        const StringTable strings(c.language);
        SettingPage setting;
        setting.setCaptions(strings);
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            const std::pair<QWidget*, const char*> buttons[] = {{setting.Cmd_change[std::size_t(ch)], c.value},
                                                                {setting.Cmd_change2[std::size_t(ch)], c.option}};
            for (const auto& [button, name] : buttons) {
                // The interface belongs to Qt's accessibility cache, so the test does not delete
                // it. It is asserted because the next check reads through it.
                QAccessibleInterface* said = QAccessible::queryAccessibleInterface(button);
                ASSERT_NE(said, nullptr);
                // The channel number replaces %1 in the expected name. Both sides are turned into
                // standard strings so that a failure prints readable text.
                EXPECT_EQ(said->text(QAccessible::Name).toStdString(), QString::fromUtf8(name).arg(ch).toStdString())
                    << button->objectName().toStdString();
            }
        }
    }
}

// The start and end time buttons of the unit page read as the table says
// and stand on one line as the others do; the "%" keeps clear of the card
// value's box.
void expectUnitPageButtonsOnOneLine(Language language, const char* start, const char* end)
{
    // Captions go in first, because the size that adjustSize picks depends on them; showing the
    // page then applies the layout. Measured in another order, heights and positions could belong
    // to the old texts.
    const StringTable strings(language);
    UnitSettingPage page;
    page.setCaptions(strings);
    page.adjustSize();
    page.show();
    EXPECT_EQ(page.Cmd_VKD[6]->text(), QString::fromUtf8(start));
    EXPECT_EQ(page.Cmd_VKD[7]->text(), QString::fromUtf8(end));
    // The first button is the measure: a caption broken over two lines would make its button
    // taller than that one.
    for (int n = 2; n <= 11; ++n)
        EXPECT_EQ(page.Cmd_VKD[n]->height(), page.Cmd_VKD[1]->height()) << n;

    QLabel* box = page.Lbl_VKDVal[0];
    // The box and the "%" may have different parents, so the box is mapped into the parent of the
    // "%" before the two rectangles are compared.
    const QRect value(box->mapTo(page.Label7->parentWidget(), QPoint(0, 0)), box->size());
    const QRect percent = page.Label7->geometry();
    // QRect::right is the last column inside the rectangle. With the box ending at column 99, the
    // "%" must start at 103 or later, which leaves at least three free columns between them.
    EXPECT_GE(percent.left(), value.right() + 4) << "a gap between the box's border and the %";
    // A label narrower than its size hint would cut the sign off.
    EXPECT_GE(percent.width(), page.Label7->sizeHint().width());
    EXPECT_EQ(percent.center().y(), value.center().y());
}

TEST(PageLayout, UnitPageButtonsStandOnOneLineAndThePercentClearOfTheCardValueInEnglish)
{
    expectUnitPageButtonsOnOneLine(Language::English, "Start time setting", "End time setting");
}

TEST(PageLayout, UnitPageButtonsStandOnOneLineAndThePercentClearOfTheCardValueInJapanese)
{
    expectUnitPageButtonsOnOneLine(Language::Japanese, "開始時間設定", "終了時間設定");
}

TEST(PageLayout, ButtonClicksComeOutWithTheirIndex)
{
    SettingPage setting;
    // A spy records from its construction on, so each one is set up before the clicks. click works
    // on an enabled button even if it is not shown.
    QSignalSpy change(&setting, &SettingPage::Cmd_change_Click);
    QSignalSpy change2(&setting, &SettingPage::Cmd_change2_Click);
    QSignalSpy command(&setting, &SettingPage::Command_OUT_Click);
    setting.Cmd_change[3]->click();
    setting.Cmd_change2[16]->click();
    setting.Command_OUT[1]->click();
    // The count is asserted first, since at(0) on an empty spy would read out of range.
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toInt(), 3);
    ASSERT_EQ(change2.count(), 1);
    EXPECT_EQ(change2.at(0).at(0).toInt(), 16);
    ASSERT_EQ(command.count(), 1);
    EXPECT_EQ(command.at(0).at(0).toInt(), 1);

    OneChannelPage one;
    QSignalSpy alarm(&one, &OneChannelPage::Cmd_Alm_Click);
    // These three signals belong to single buttons and carry no index to check, so counting them
    // is enough.
    QSignalSpy at(&one, &OneChannelPage::Cmd_AT_Click);
    QSignalSpy sv(&one, &OneChannelPage::Cmd_1ch_sv_Click);
    QSignalSpy out(&one, &OneChannelPage::tb3_OUTOFF_Click);
    one.Cmd_Alm[1]->click();
    one.Cmd_AT->click();
    one.Cmd_1ch_sv->click();
    one.tb3_OUTOFF->click();
    ASSERT_EQ(alarm.count(), 1);
    EXPECT_EQ(alarm.at(0).at(0).toInt(), 1);
    EXPECT_EQ(at.count(), 1);
    EXPECT_EQ(sv.count(), 1);
    EXPECT_EQ(out.count(), 1);

    UnitSettingPage unit;
    QSignalSpy vkd(&unit, &UnitSettingPage::Cmd_VKD_Click);
    // The index must be the row number of the button, from 1, and not a position counted from 0.
    unit.Cmd_VKD[9]->click();
    ASSERT_EQ(vkd.count(), 1);
    EXPECT_EQ(vkd.at(0).at(0).toInt(), 9);
}

} // namespace
} // namespace korvel::test
