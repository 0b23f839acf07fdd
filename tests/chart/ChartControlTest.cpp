/*
 * Drives the chart control through its widgets and click handlers, then checks its labels, canvas
 * pixels, 680-byte settings file and the boxes, beeps and status panel kept by the recording view.
 * A test may write a settings file first; it then loads the control, acts, and reads the file back
 * by record number. Restart tests drop the control and load another over the same folder and
 * settings store. Samples come from Start and from direct calls of timChart_Timer(), so plotting
 * needs no waiting. Canvas rows run from 0 at the high limit to 3800 at the low one: with 400 and
 * 0, value v lies on row 3800 - 9.5 v.
 */
#include "ChartFixture.h"

#include "chart/ChartUnitChoice.h"
#include "core/settings/SettingsKeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include "chart/ui/Setting3_Disp.h"
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace korvel;
using namespace korvel::test;

namespace {

class ChartControlTest : public ChartFixture {
protected:
    // Stores the defaults with only the given pens on. Pens count from 1 and the array from 0, so
    // pen 1 sets element 0. Call it before load(), which is when the control reads the file.
    void pensOn(std::initializer_list<int> pens)
    {
        ChartSettings s = ChartSettings::defaults();
        s.ChartPenSelSaved.fill(0);
        for (int p : pens)
            s.ChartPenSelSaved[std::size_t(p - 1)] = 1;
        putFile(s);
    }
    // Spin arrows are tool buttons named after their spin control, such as UpDown1_up, and one
    // click is one step.
    void tickUp(const char* spin) { child<QToolButton>(QString::fromLatin1(spin) + "_up")->click(); }
    void tickDown(const char* spin) { child<QToolButton>(QString::fromLatin1(spin) + "_down")->click(); }
    // The text and its margins fit every control that shows one.
    void expectCaptionsFit(Language language);
};

TEST_F(ChartControlTest, LoadTicksTheFirstFiveUnitsAndCaptionsTheControls)
{
    // Passing false leaves out system_init, so everything checked below comes from the control's
    // load alone.
    load(8, false);
    // Boxes exist for 95 units, but only the 8 configured ones show. isVisibleTo gives an answer
    // even though the control itself is not on screen.
    for (int u = 0; u < 95; ++u) {
        auto* box = child<QCheckBox>(QStringLiteral("Chk_Chart_%1").arg(u));
        EXPECT_EQ(box->isVisibleTo(chart->selectionPanel()), u < 8) << u;
        EXPECT_EQ(box->isChecked(), u < 5) << u;
        EXPECT_EQ(chart->ChartUnitSel(u), u < 5 ? -1 : 0) << u;
    }
    EXPECT_EQ(child<QCheckBox>("Chk_Chart_3")->text(), QStringLiteral(" 3"));
    EXPECT_EQ(chart->ChartReady(), -1);
    EXPECT_EQ(chart->slotUnits(), (SlotUnits{0, 1, 2, 3, 4}));
    const QTabBar* tabs = chart->legend()->TabStrip1;
    // Each tab covers two slots of 16 pens, so five units need three tabs and the last one names a
    // single unit.
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("VKD-100 instrument number   0,  1"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("VKD-100 instrument number   2,  3"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("VKD-100 instrument number   4"));
    EXPECT_EQ(labelText("lblMsg"), QStringLiteral("Chart standby"));
    EXPECT_EQ(labelText("Label3_32"), QStringLiteral("Error"));
    EXPECT_EQ(child<QGroupBox>("frmXScale")->title(), QStringLiteral("Trace time setting"));
    EXPECT_EQ(child<QRadioButton>("optShort")->text(), QStringLiteral("X 600"));
    EXPECT_EQ(child<QPushButton>("cmdChartsel")->text(),
              QStringLiteral("Select channels and items to be plotted on chart."));
    EXPECT_EQ(labelText("lblXscal_11"), QStringLiteral("Min."));
    // Before system_init the controls show the values they are built with.
    EXPECT_EQ(labelText("lblChartitv"), QStringLiteral("5"));
    EXPECT_EQ(labelText("lblSH"), QStringLiteral("400"));
    EXPECT_EQ(labelText("Lbl_Y"), QStringLiteral("4"));
    EXPECT_TRUE(child<QRadioButton>("optLong")->isChecked());
}

TEST_F(ChartControlTest, FirstStartCreatesTheFileAndDrawsTheDefaultScales)
{
    load();
    // The file is 170 records of 4 bytes.
    EXPECT_EQ(fileBytes().size(), 680);
    EXPECT_EQ(fileBytes(), ChartSettingsFile::bytes(ChartSettings::defaults()));
    EXPECT_EQ(labelText("Lbl_Y"), QStringLiteral("4"));
    EXPECT_EQ(labelText("lblChartitv"), QStringLiteral("5"));
    EXPECT_EQ(labelText("lblSH"), QStringLiteral("400"));
    EXPECT_EQ(labelText("lblSL"), QStringLiteral("0"));
    EXPECT_TRUE(child<QRadioButton>("optLong")->isChecked());
    for (int p = 0; p < 80; ++p)
        EXPECT_EQ(chart->penSel()[std::size_t(p)], 1);
    EXPECT_EQ(chart->ChartRunSaved, 0);
    EXPECT_EQ(labelText("lblYscal_0"), QStringLiteral("400"));
    EXPECT_EQ(labelText("lblYscal_1"), QStringLiteral("200"));
    EXPECT_EQ(labelText("lblYscal_2"), QStringLiteral("0"));
    // The long scale has 9000 columns, one per sample. At 5 s that is 45000 s or 750 minutes, so
    // each of the ten divisions is 75 minutes.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(labelText(QStringLiteral("lblXscal_%1").arg(i)), QString::number(75 * i));
    EXPECT_EQ(chart->Charttime(), 5000);
    EXPECT_EQ(chart->findChild<QTimer*>("timChart")->interval(), 5000);
    // Grid, frame and background.
    EXPECT_EQ(pixel(100, 950), colorFromValue(0xC0C0C0));
    EXPECT_EQ(pixel(900, 100), colorFromValue(0xC0C0C0));
    EXPECT_EQ(pixel(100, 3792), QColor(Qt::black));
    EXPECT_EQ(pixel(8992, 100), QColor(Qt::black));
    EXPECT_EQ(pixel(100, 100), QColor(Qt::white));
    EXPECT_TRUE(view.boxes().isEmpty());
}

TEST_F(ChartControlTest, StoredFileIsHandedToTheChart)
{
    ChartSettings s = ChartSettings::defaults();
    s.ChartXLong = 0;
    s.ChartCycle = 5;
    s.ChartYHigh = 450;
    s.ChartYLow = -25;
    s.ChartYDiv = 10;
    s.ChartRunSaved = 1;
    s.ChartPenSelSaved[3] = 0;
    putFile(s);
    load();
    EXPECT_TRUE(child<QRadioButton>("optShort")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("optLong")->isChecked());
    // The short scale has 600 samples: at 5 s they last 3000 s or 50 minutes, 5 per division.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(labelText(QStringLiteral("lblXscal_%1").arg(i)), QString::number(5 * i));
    // The middle label is (450 + -25) / 2, so it has to show a fraction.
    EXPECT_EQ(labelText("lblYscal_1"), QStringLiteral("212.5"));
    EXPECT_EQ(labelText("Lbl_Y"), QStringLiteral("10"));
    EXPECT_EQ(chart->YHighInt, 450);
    EXPECT_EQ(chart->YLowInt, -25);
    EXPECT_EQ(chart->ChartRunSaved, 1);
    EXPECT_EQ(chart->penSel()[3], 0);
    // The state label still says standby until auto_run.
    EXPECT_EQ(labelText("lblMsg"), QStringLiteral("Chart standby"));
    // Ten divisions put the first line at 3800 / 10 = 380.
    EXPECT_EQ(pixel(100, 380), colorFromValue(0xC0C0C0));
}

TEST_F(ChartControlTest, StartNeedsAPenThatIsExactlyOn)
{
    ChartSettings s = ChartSettings::defaults();
    s.ChartPenSelSaved.fill(0);
    s.ChartPenSelSaved[0] = 2; // shown as on, never plotted
    s.ChartPenSelSaved[1] = -1;
    putFile(s);
    load();
    child<QPushButton>("cmdRUN")->click();
    // Neither 2 nor -1 lets Start go ahead. It refuses with this box, and the saved run state in
    // record 166 stays 0.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("*")});
    EXPECT_FALSE(chart->running());
    EXPECT_EQ(record16(166), 0);
    chart->cmdStop_Click(); // stopped: nothing happens
    EXPECT_EQ(record16(166), 0);
    // The panel is still empty, so neither the refused Start nor the idle Stop wrote a state
    // there.
    EXPECT_EQ(view.panel(3), QString());
}

TEST_F(ChartControlTest, StartPlotsAtOnceAndStopKeepsThePlot)
{
    pensOn({1, 2});
    load();
    // The values are set before Start because Start takes the first sample itself: 100 lands on
    // row 2850 and 300 on row 950.
    chart->setPvCaption(1, QStringLiteral("100"));
    chart->setPvCaption(2, QStringLiteral("300"));
    chart->cmdRUN_Click();
    EXPECT_TRUE(chart->running());
    EXPECT_EQ(record16(166), 1);
    EXPECT_EQ(view.panel(3), QStringLiteral("Chart run"));
    EXPECT_EQ(labelText("lblMsg"), QStringLiteral("Chart run"));
    EXPECT_TRUE(chart->findChild<QTimer*>("timChart")->isActive());
    for (const char* name : {"frmXScale", "frmYScale", "cmdChartsel", "cmdRUN", "frmChartsel"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(child<QWidget>("cmdStop")->isEnabled());
    // The first sample at column 0, at once.
    EXPECT_EQ(pixel(0, 2850), colorFromValue(0xFF));
    EXPECT_EQ(pixel(0, 950), colorFromValue(0x80FF));

    chart->setPvCaption(1, QStringLiteral("200"));
    chart->timChart_Timer();
    // On the long scale each sample moves on by one column, so the second lies in column 1.
    EXPECT_EQ(chart->plot().ChartX, 1);
    chart->cmdStop_Click();
    EXPECT_FALSE(chart->running());
    EXPECT_EQ(record16(166), 0);
    // Stop clears only the run state; the X scale in record 81 and the cycle in record 82 keep
    // their values.
    EXPECT_EQ(record(81), 1);
    EXPECT_EQ(record(82), 5);
    EXPECT_EQ(view.panel(3), QStringLiteral("Chart standby"));
    EXPECT_FALSE(chart->findChild<QTimer*>("timChart")->isActive());
    for (const char* name : {"frmXScale", "frmYScale", "cmdChartsel", "cmdRUN"})
        EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(pixel(0, 2850), colorFromValue(0xFF)); // the canvas keeps the plot
}

TEST_F(ChartControlTest, PlottedPointsAndAGapOnTheCanvas)
{
    // Pixel checks on a canvas as large as a full-screen chart, so that
    // neighbouring columns fall on different pixels.
    pensOn({1});
    load();
    chart->picCanbus()->setFixedSize(9002, 400);
    chart->setPvCaption(1, QStringLiteral("100"));
    chart->cmdRUN_Click();
    chart->timChart_Timer(); // column 1
    // Pen 1 is channel 1 of unit 0, the unit in the first slot.
    model->ChCommError(0, 1) = -1;
    chart->setPvCaption(1, QStringLiteral("0")); // the PV held while the read fails
    chart->timChart_Timer(); // column 2: gap
    model->ChCommError(0, 1) = 0; // recovered; the value read is not fed yet
    chart->timChart_Timer(); // column 3: still the 0 held, the gap goes on
    chart->setPvCaption(1, QStringLiteral("300"));
    chart->timChart_Timer(); // column 4: re-seed with the value read, no mark
    chart->setPvCaption(1, QStringLiteral("200"));
    chart->timChart_Timer(); // column 5: connector from 300 to 200
    const QColor red = colorFromValue(0xFF);
    // The canvas was cleared by Start after the resize: the plot is all new.
    EXPECT_EQ(pixel(1, 2850), red);
    // Column 2 falls in the error, 3 has had no new value fed and 4 only re-seeds, so the pen
    // draws in none of them. The rows are those of 300, 200 and 100, and 3700, which a connector
    // down to the held 0 would cross.
    for (int column : {2, 3, 4})
        for (float row : {950.0f, 1900.0f, 2850.0f, 3700.0f})
            EXPECT_NE(pixel(float(column), row), red) << column << ", " << row;
    EXPECT_EQ(pixel(5, 950), red);
    // Row 1400 lies between 300 (row 950) and 200 (row 1900), so red here proves the connector.
    // Row 2850 stays clear because nothing joins back to the 100 plotted before the gap.
    EXPECT_EQ(pixel(5, 1400), red);
    EXPECT_EQ(pixel(5, 1900), red);
    EXPECT_NE(pixel(5, 2850), red);
}

TEST_F(ChartControlTest, PlotEndsAtTheRightEdgeOnTheShortScale)
{
    pensOn({1});
    load();
    child<QRadioButton>("optShort")->click();
    // The choice is written at once: record 81 holds 0 for the short scale and 1 for the long one.
    EXPECT_EQ(record(81), 0);
    chart->setPvCaption(1, QStringLiteral("50"));
    chart->cmdRUN_Click();
    // Start drew the first sample in column 0, and 599 ticks of 15 columns bring the last one to
    // 8985. One more step would reach 9000, the right edge, so the next tick ends the plot instead
    // of drawing.
    for (int i = 1; i < 600; ++i)
        chart->timChart_Timer();
    EXPECT_EQ(chart->plot().ChartX, 8985);
    EXPECT_TRUE(view.boxes().isEmpty());
    chart->timChart_Timer(); // the 601st tick
    EXPECT_FALSE(chart->running());
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Plot end")});
    EXPECT_EQ(view.beeps(), 1);
    // Running off the edge leaves the same state as Stop: run state cleared, standby shown, Start
    // enabled. The X scale stays short.
    EXPECT_EQ(record16(166), 0);
    EXPECT_EQ(record(81), 0);
    EXPECT_EQ(view.panel(3), QStringLiteral("Chart standby"));
    EXPECT_TRUE(child<QWidget>("cmdRUN")->isEnabled());
    // The last sample is still on the canvas, at row 3800 - 475 = 3325.
    EXPECT_EQ(pixel(8985, 3800 - 50 * 9.5f), colorFromValue(0xFF));
}

TEST_F(ChartControlTest, ScaleStepsWriteTheirRecords)
{
    load();
    const QByteArray before = fileBytes();
    tickUp("UpDown1");
    EXPECT_EQ(labelText("Lbl_Y"), QStringLiteral("5"));
    // The division count is record 170, at byte 676, and its low byte goes from 4 to 5. Comparing
    // the whole file shows that no other record changed.
    QByteArray expected = before;
    expected[4 * 169] = 5;
    EXPECT_EQ(fileBytes(), expected);
    // Five divisions move the first line to 3800 / 5 = 760.
    EXPECT_EQ(pixel(100, 760), colorFromValue(0xC0C0C0));

    tickUp("updChartitv");
    EXPECT_EQ(labelText("lblChartitv"), QStringLiteral("6"));
    EXPECT_EQ(record(82), 6);
    // At 6 s per sample the timer takes 6000 ms, and 9000 * 6 / 60 / 10 gives 90 minutes per
    // division.
    EXPECT_EQ(chart->findChild<QTimer*>("timChart")->interval(), 6000);
    EXPECT_EQ(labelText("lblXscal_1"), QStringLiteral("90"));

    // The spin controls stop at their ends.
    for (int i = 0; i < 10; ++i)
        tickUp("UpDown1");
    // Ten more clicks from 5 would give 15; both the label and the record stop at 10.
    EXPECT_EQ(labelText("Lbl_Y"), QStringLiteral("10"));
    EXPECT_EQ(record16(170), 10);
}

TEST_F(ChartControlTest, LimitStepThatCrossesTheOtherLimitIsUndone)
{
    ChartSettings s = ChartSettings::defaults();
    // One step is 50, so from here a single step down lands exactly on the low limit 0. Equal
    // limits already count as crossing.
    s.ChartYHigh = 50;
    putFile(s);
    load();
    tickDown("updSH"); // 50 -> 0 with low 0: back to 50
    EXPECT_EQ(labelText("lblSH"), QStringLiteral("50"));
    EXPECT_EQ(record(83), 50);
    // The step is undone silently, unlike an equal limit entered in the dialog, which brings up a
    // message.
    EXPECT_TRUE(view.boxes().isEmpty());
    tickUp("updSL"); // 0 -> 50 with high 50: back to 0
    EXPECT_EQ(labelText("lblSL"), QStringLiteral("0"));
    EXPECT_EQ(record(84), 0);
    tickUp("updSH");
    EXPECT_EQ(labelText("lblSH"), QStringLiteral("100"));
    EXPECT_EQ(record(83), 100);
    EXPECT_EQ(chart->YHighInt, 100);
    EXPECT_EQ(labelText("lblYscal_1"), QStringLiteral("50"));
}

TEST_F(ChartControlTest, FailedWriteIsReportedAndTheSettingStands)
{
    load();
    // A directory in place of the file makes opening it for writing fail even for a user whom
    // permission bits would not stop.
    ASSERT_TRUE(QFile::remove(chartFile()));
    ASSERT_TRUE(QDir().mkdir(chartFile())); // the file can no longer be written
    tickUp("UpDown1");
    EXPECT_EQ(labelText("Lbl_Y"), QStringLiteral("5"));
    // Only the copy on disk is lost: the label and the settings in memory keep the new value.
    EXPECT_EQ(chart->settings().ChartYDiv, 5);
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, strings.text(980));
    EXPECT_FALSE(view.boxes()[0].waited) << "the box holds whatever step wrote the record";
}

TEST_F(ChartControlTest, CutOrDeletedFileIsRewrittenWholeByTheNextSetting)
{
    // Each case pairs one way of losing the file with a different action that writes next. Both
    // have to bring back all 680 bytes from memory.
    struct Case {
        const char* what;
        bool deleted; // else cut to nothing
        bool start;   // else one Y-division step
    } cases[] = {{"deleted, division", true, false}, {"emptied, Start", false, true}};
    for (const Case& c : cases) {
        ChartSettings s = ChartSettings::defaults();
        // These values differ from the defaults, so a rewrite that merely stored defaults would
        // show after the reload.
        s.ChartXLong = 0;
        s.ChartCycle = 9;
        s.PenColor[2] = 0x00AA00;
        s.ChartPenSelSaved.fill(0);
        s.ChartPenSelSaved[0] = 1;
        s.ChartPenSelSaved[2] = 1;
        // Drops the control of the previous case before its file is replaced. On the first pass
        // there is none, and reset() does nothing.
        chart.reset();
        putFile(s);
        load();
        chart->cmdChartsel_Click();
        // Pen 2 goes on after the file was read, so the rewrite has to hold the present choice,
        // pens 1 to 3, and not the one loaded.
        chart->cmdDev_Click(2); // on
        chart->cmdSelend_Click();
        // The control has loaded by now, so its memory holds the only copy of the settings.
        if (c.deleted)
            ASSERT_TRUE(QFile::remove(chartFile()));
        else
            ASSERT_TRUE(QFile::resize(chartFile(), 0));
        if (c.start)
            chart->cmdRUN_Click();
        else
            tickUp("UpDown1");
        EXPECT_EQ(fileBytes().size(), 680) << c.what;

        chart.reset();
        load();
        EXPECT_TRUE(child<QRadioButton>("optShort")->isChecked()) << c.what;
        EXPECT_EQ(labelText("lblChartitv"), QStringLiteral("9")) << c.what;
        // The Start case never steps the division, so the default 4 comes back; the other case
        // stepped it to 5.
        EXPECT_EQ(labelText("Lbl_Y"), c.start ? QStringLiteral("4") : QStringLiteral("5")) << c.what;
        EXPECT_EQ(labelText("lblSH"), QStringLiteral("400")) << c.what;
        EXPECT_EQ(chart->settings().PenColor[0], 0xFF) << c.what;
        EXPECT_EQ(chart->settings().PenColor[2], 0x00AA00) << c.what;
        std::array<int16_t, ChartPenCount> on{};
        on[0] = on[1] = on[2] = 1;
        EXPECT_EQ(chart->penSel(), on) << c.what;
        // The control was dropped while recording, without a Stop, so the run state from Start is
        // still stored.
        EXPECT_EQ(chart->ChartRunSaved, c.start ? 1 : 0) << c.what;
    }
}

TEST_F(ChartControlTest, LimitStepStoresBothLimits)
{
    // The file holds a high limit that is no longer the one in use (an
    // earlier write of it failed): the next step of the low limit stores the
    // pair that the chart shows.
    load();
    tickDown("updSH"); // 350
    QFile f(chartFile());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The high limit is record 83, at byte 4 * 82, and 64 00 00 00 is 100 with the low byte first.
    // Closing the file flushes the change before the control writes again.
    ASSERT_TRUE(f.seek(4 * 82));
    f.write(QByteArray::fromHex("64000000")); // 100
    f.close();
    for (int i = 0; i < 4; ++i)
        tickUp("updSL"); // 200
    // Four steps of 50 bring the low limit to 200. Had only that one been stored, the file would
    // pair it with a high limit of 100.
    EXPECT_EQ(record(83), 350);
    EXPECT_EQ(record(84), 200);

    chart.reset();
    load();
    EXPECT_EQ(labelText("lblSH"), QStringLiteral("350"));
    EXPECT_EQ(labelText("lblSL"), QStringLiteral("200"));

    // Likewise a step of the high limit, and a limit set in the dialog.
    f.open(QIODevice::ReadWrite);
    // Record 84, the low limit, is set to 0 without the control knowing. The step of the high
    // limit then has to put 200 back.
    f.seek(4 * 83);
    f.write(QByteArray::fromHex("00000000"));
    f.close();
    tickUp("updSH");
    EXPECT_EQ(record(84), 200);
    f.open(QIODevice::ReadWrite);
    f.seek(4 * 82);
    f.write(QByteArray::fromHex("90010000"));
    f.close();
    // The false picks the low limit, so 250 goes to record 84.
    chart->storeYLimit(false, 250);
    EXPECT_EQ(record(83), 400);
    EXPECT_EQ(record(84), 250);
}

TEST_F(ChartControlTest, StartIsSetUpBeforeAFailedWriteIsReported)
{
    pensOn({1});
    load();
    chart->picCanbus()->setFixedSize(9002, 400); // neighbouring columns on different pixels
    chart->setPvCaption(1, QStringLiteral("100"));
    ASSERT_TRUE(QFile::remove(chartFile()));
    ASSERT_TRUE(QDir().mkdir(chartFile())); // the file can no longer be written
    // Both variables start with values that fail the checks below, so the test cannot pass if no
    // box opens.
    bool setUp = false;
    int column = -1;
    // Runs while the box is open. Start has to be fully set up by then, because the plot timer can
    // fire before the user closes the box.
    view.whileNextBoxOpen([&] {
        setUp = !child<QWidget>("frmXScale")->isEnabled() && !child<QWidget>("cmdRUN")->isEnabled() &&
                chart->findChild<QTimer*>("timChart")->isActive() && chart->plot().ChartArmed == -1;
        column = chart->plot().ChartX;
        chart->timChart_Timer(); // the plot timer fires while the box is open
    });
    chart->cmdRUN_Click();
    EXPECT_EQ(boxTexts(), QStringList{strings.text(980)});
    EXPECT_TRUE(setUp);
    EXPECT_EQ(column, 0) << "the first sample is drawn before the box";
    EXPECT_TRUE(chart->running());
    // The tick inside the box moved the plot to column 1, and Start must not set it back once the
    // box is closed.
    EXPECT_EQ(chart->plot().ChartX, 1);
    const QColor red = colorFromValue(0xFF);
    EXPECT_EQ(pixel(0, 2850), red);
    EXPECT_EQ(pixel(1, 2850), red);
    EXPECT_EQ(labelText("lblMsg"), QStringLiteral("Chart run"));
}

TEST_F(ChartControlTest, HeldSpinArrowStopsAtAFailedWrite)
{
    load();
    ASSERT_TRUE(QFile::remove(chartFile()));
    ASSERT_TRUE(QDir().mkdir(chartFile())); // the file can no longer be written
    // One step from the defaults gives each expected text: 4 divisions become 5, and the high
    // limit 400 drops by 50 to 350.
    struct Case {
        const char* arrow;
        const char* label;
        const char* after; // one step only
    } cases[] = {{"UpDown1_up", "Lbl_Y", "5"}, {"updSH_down", "lblSH", "350"}};
    for (const Case& c : cases) {
        // Forgets the box of the previous case, so that the wait and the count below see this case
        // alone.
        view.clear();
        QToolButton* arrow = child<QToolButton>(QString::fromLatin1(c.arrow));
        // Stays true unless the hook runs and finds the arrow up, so a missing box fails the test
        // too.
        bool held = true;
        view.whileNextBoxOpen([&] { held = arrow->isDown(); });
        // Pressed without a release. The auto-repeat needs a running event loop, which qWaitFor
        // provides until the box appears or 5 s pass.
        QTest::mousePress(arrow, Qt::LeftButton);
        // The arrow repeats while held; its first step fails to write.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view.boxes().isEmpty(); }, 5000)) << c.arrow;
        EXPECT_FALSE(held) << c.arrow << ": the repeat goes on behind the box";
        QTest::mouseRelease(arrow, Qt::LeftButton);
        EXPECT_EQ(labelText(QString::fromLatin1(c.label)), QString::fromLatin1(c.after)) << c.arrow;
        EXPECT_EQ(view.boxes().size(), 1) << c.arrow;
    }
}

TEST_F(ChartControlTest, SixthUnitIsRefused)
{
    load(8);
    // Units 0 to 4 are already ticked by the load, so unit 6 would be the sixth choice.
    QCheckBox* sixth = child<QCheckBox>("Chk_Chart_6");
    sixth->click();
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral("Up to 5 units of the VKD-100 can be selected for chart function.")});
    // click() ticks the box before the handler can refuse, so the refusal has to clear it again.
    EXPECT_FALSE(sixth->isChecked());
    EXPECT_EQ(chart->ChartUnitSel(6), 0);
    EXPECT_EQ(chart->slotUnits(), (SlotUnits{0, 1, 2, 3, 4}));
    // Clearing unit 0 moves unit 1 into slot 1; then unit 6 fits.
    child<QCheckBox>("Chk_Chart_0")->click();
    sixth->click();
    // The slots stay packed and in ascending order: the four remaining units move up by one and
    // unit 6 takes the last slot, alone on the third tab.
    EXPECT_EQ(chart->slotUnits(), (SlotUnits{1, 2, 3, 4, 6}));
    EXPECT_EQ(chart->legend()->TabStrip1->tabText(2), QStringLiteral("VKD-100 instrument number   6"));
}

TEST_F(ChartControlTest, SelectionPanelSwitchesPensAndStoresTheChoice)
{
    load(3);
    child<QPushButton>("cmdChartsel")->click();
    EXPECT_TRUE(chart->selectionPanel()->isVisibleTo(chart.get()));
    EXPECT_FALSE(child<QWidget>("cmdRUN")->isEnabled());
    EXPECT_FALSE(child<QWidget>("cmdStop")->isEnabled());
    EXPECT_EQ(labelText("Lbl_No_2"), QStringLiteral("VKD-100 No. 2"));
    // Pens count 16 to a slot, so pen 17 is channel 1 of unit 1 and pen 18 is channel 2, which is
    // disabled next.
    EXPECT_EQ(child<QPushButton>("cmdDev_17")->text(), QStringLiteral("Ch1-1"));
    model->ChEnabled(1, 2) = 0;
    // Running Chartsel() again makes the open panel follow the changed model.
    chart->Chartsel();
    EXPECT_FALSE(child<QPushButton>("cmdDev_18")->isVisibleTo(chart->selectionPanel()));

    child<QPushButton>("cmdDev_5")->click(); // off
    // The click switches pen 5 off, and its colour button is disabled with it.
    EXPECT_EQ(chart->penSel()[4], 0);
    EXPECT_FALSE(child<QPushButton>("cmdColor_5")->isEnabled());
    // The function answers in place of the user: a value is the chosen colour, an empty optional a
    // cancelled choice.
    chart->setColorPicker([] { return std::optional<int32_t>(0x123456); });
    child<QPushButton>("cmdColor_7")->click();
    EXPECT_EQ(chart->settings().PenColor[6], 0x123456);
    EXPECT_EQ(record(7), 0x123456); // written at once
    chart->setColorPicker([] { return std::optional<int32_t>(); });
    child<QPushButton>("cmdColor_8")->click(); // cancelled
    EXPECT_EQ(record(8), defaultPenColor(8));

    child<QCheckBox>("Chk_Chart_1")->click(); // clear unit 1
    child<QPushButton>("cmdSelend")->click();
    EXPECT_FALSE(chart->selectionPanel()->isVisibleTo(chart.get()));
    EXPECT_TRUE(child<QWidget>("cmdRUN")->isEnabled());
    // Closing the panel stores the choice in two places: the units go to the settings store, one
    // entry each, and the pens to the file.
    EXPECT_EQ(settings.get(SettingsSection, "Chk_Chart 0", {}), QStringLiteral("1"));
    EXPECT_EQ(settings.get(SettingsSection, "Chk_Chart 1", {}), QStringLiteral("0"));
    EXPECT_EQ(settings.get(SettingsSection, "Chk_Chart 2", {}), QStringLiteral("1"));
    // The on state of pen p is in record 84 + p, so pen 5, switched off, is record 89 and pen 6 is
    // record 90.
    EXPECT_EQ(record16(89), 0);
    EXPECT_EQ(record16(90), 1);
    EXPECT_EQ(record(7), 0x123456);
}

TEST_F(ChartControlTest, PenValuesReachTheLegendOfTheTabInView)
{
    load(5);
    // The error is on pen 3. The disabled channel 4 of unit 1 is pen 16 + 4 = 20, whose legend
    // entry disappears.
    model->ChCommError(0, 3) = -1;
    model->ChEnabled(1, 4) = 0;
    chart->setChartMaxCh(80);
    EXPECT_EQ(chart->ChartMaxCh(), 80);
    EXPECT_TRUE(child<QLabel>("lblPv_1")->isVisibleTo(chart.get()));
    EXPECT_EQ(labelText("lblName_17"), QStringLiteral("Ch1-1"));
    EXPECT_TRUE(child<QLabel>("Label3_3")->isVisibleTo(chart.get()));
    EXPECT_FALSE(child<QLabel>("Label3_4")->isVisibleTo(chart.get()));
    EXPECT_FALSE(child<QLabel>("lblPv_20")->isVisibleTo(chart.get()));

    chart->setPvCaption(70, QStringLiteral("23.5"));
    // Pen 70 is channel 6 of unit 4 (70 - 64 = 6), at position 6 of the third tab. The first tab
    // is in view, where that position belongs to pen 6, so only the stored value may change.
    EXPECT_NE(labelText("lblPv_6"), QStringLiteral("23.5"));
    EXPECT_EQ(chart->pvValue()[69], QStringLiteral("23.5"));
    EXPECT_EQ(chart->PvCaption(70), QStringLiteral("23.5"));
    chart->legend()->TabStrip1->setCurrentIndex(2);
    chart->setChartMaxCh(80);
    chart->setPvCaption(70, QStringLiteral("24.0"));
    EXPECT_EQ(labelText("lblPv_6"), QStringLiteral("24.0"));
    EXPECT_EQ(labelText("lblName_6"), QStringLiteral("Ch4-6"));
    // The third tab holds a single unit, so its positions from 17 up have no pen.
    EXPECT_FALSE(child<QLabel>("lblPv_17")->isVisibleTo(chart.get()));
    // Pens run from 1 to 80. These two calls lie just outside either end, and the test asks only
    // that they return.
    chart->setPvCaption(0, QStringLiteral("x")); // no such pen
    chart->setPvCaption(81, QStringLiteral("x"));
}

TEST_F(ChartControlTest, SettingsSurviveARestart)
{
    load(3);
    tickUp("UpDown1");
    tickDown("updChartitv");
    tickUp("updSH");
    child<QRadioButton>("optShort")->click();
    chart->setColorPicker([] { return std::optional<int32_t>(0x00AA00); });
    chart->cmdChartsel_Click();
    chart->cmdColor_Click(3);
    chart->cmdDev_Click(4);
    child<QCheckBox>("Chk_Chart_0")->click();
    chart->cmdSelend_Click();
    chart->cmdRUN_Click(); // recording when the program ends

    // The settings store and the program folder belong to the fixture and outlive the control, so
    // the second one finds the unit choice in the store and the rest in the file.
    chart.reset();
    load(3);
    EXPECT_EQ(labelText("Lbl_Y"), QStringLiteral("5"));
    EXPECT_EQ(labelText("lblChartitv"), QStringLiteral("4"));
    EXPECT_EQ(labelText("lblSH"), QStringLiteral("450"));
    EXPECT_TRUE(child<QRadioButton>("optShort")->isChecked());
    EXPECT_EQ(chart->settings().PenColor[2], 0x00AA00);
    EXPECT_EQ(chart->penSel()[3], 0);
    EXPECT_EQ(chart->penSel()[2], 1);
    EXPECT_EQ(chart->ChartUnitSel(0), 0);
    // Unit 0 was unticked, so unit 1 has moved up into the first slot.
    EXPECT_EQ(chart->slotUnits()[0], 1);
    EXPECT_EQ(chart->ChartRunSaved, 1);
    EXPECT_FALSE(chart->running()); // until the start-up step calls auto_run
}

TEST_F(ChartControlTest, AutoRunResumesARecording)
{
    ChartSettings s = ChartSettings::defaults();
    // The defaults have all 80 pens on, so the resumed recording has something to plot.
    s.ChartRunSaved = 1;
    putFile(s);
    load();
    chart->auto_run();
    EXPECT_TRUE(chart->running());
    EXPECT_EQ(view.panel(3), QStringLiteral("Chart run"));
}

TEST_F(ChartControlTest, SaveWritesEveryPersistedPropertyFromTheControls)
{
    load();
    chart->setStatCaption(5, 7);
    EXPECT_EQ(chart->StatCaption(5), 7);
    ChartPropertyBag bag;
    chart->UserControl_WriteProperties(bag);
    // The count, together with the last name below, makes a property added or dropped show up
    // here.
    ASSERT_EQ(bag.entries().size(), 168);
    EXPECT_EQ(bag.read("Charttime", {}).toInt(), 5000);
    EXPECT_EQ(bag.read("YScaleHigh", {}).toString(), QStringLiteral("400"));
    EXPECT_EQ(bag.read("Stat5Caption", {}).toInt(), 7);
    EXPECT_EQ(bag.entries().last().first, QStringLiteral("Stat80Caption"));
}

void ChartControlTest::expectCaptionsFit(Language language)
{
    // The texts come from the table passed to the constructor, so a local control is built for
    // each language instead of calling load(). The table is declared first and so outlives the
    // control.
    StringTable table(language);
    // Five units of 16 channels fill all 80 pens, which gives the largest set of captions.
    configure(5);
    Korvel_ChartCtl control(*model, settings, table, view, program.folder());
    control.resize(1000, 640);
    control.UserControl_ReadProperties(ChartPropertyBag());
    control.system_init();
    control.setChartMaxCh(80);
    control.show();
    // Opens the selection panel, the second page of its tabs and the limit dialog, so that their
    // texts are visible and get measured.
    control.cmdChartsel_Click();
    control.selectionPanel()->SSTab1->setCurrentIndex(1);
    control.lblSH_Click();
    // Lets pending show and layout events run, since sizes may not be final before that.
    QCoreApplication::processEvents();
    QList<QWidget*> widgets = control.findChildren<QWidget*>();
    widgets += control.yLimitDialog()->findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* w : widgets) {
        // Hidden widgets, such as those on other tab pages, may not have been laid out, so their
        // sizes would mean nothing.
        if (!w->isVisible())
            continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        if (text.isEmpty())
            continue;
        // The text and its margins fit the control that shows it.
        EXPECT_GE(w->width(), w->minimumSizeHint().width())
            << w->objectName().toStdString() << " " << text.toStdString();
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
        ++checked;
    }
    // Without this the test would pass even if hardly anything had been visible to measure.
    EXPECT_GT(checked, 100); // pen buttons, pad, scale panels
    control.yLimitDialog()->close();
}

TEST_F(ChartControlTest, CaptionsFitInEnglish)
{
    expectCaptionsFit(Language::English);
}

TEST_F(ChartControlTest, CaptionsFitInJapanese)
{
    expectCaptionsFit(Language::Japanese);
}

TEST_F(ChartControlTest, YLimitDialogSetsTheLimitAndItsRecord)
{
    load();
    // A simulated mouse click, unlike a direct handler call, also covers the link from the label
    // to its handler.
    QTest::mouseClick(child<QLabel>("lblSH"), Qt::LeftButton);
    Setting3_Disp* dialog = chart->yLimitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Setting value change display"));
    EXPECT_EQ(dialog->Now_data->text(), QStringLiteral("400"));
    EXPECT_EQ(dialog->Limit_data->text(), QStringLiteral("-200 to 2000"));
    // Confirming with nothing entered only brings up the message; the dialog stays open for the
    // digits that follow.
    dialog->Command3_Click(); // empty
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Check the input value.")});
    // The letter is dropped, leaving 50, and the keypad appends a 0. The field shows the number
    // with a leading space.
    QTest::keyClicks(dialog->Disp_setdata3, QStringLiteral("5a0"));
    dialog->Ten_key_Click(0);
    EXPECT_EQ(dialog->Disp_setdata3->text(), QStringLiteral(" 500"));
    // The Return key confirms the entry just as Command3_Click() does.
    QTest::keyClick(dialog->Disp_setdata3, Qt::Key_Return);
    EXPECT_EQ(labelText("lblSH"), QStringLiteral("500"));
    EXPECT_EQ(chart->YHighInt, 500);
    EXPECT_EQ(chart->settings().ChartYHigh, 500);
    EXPECT_EQ(record(83), 500);
    EXPECT_EQ(view.beeps(), 1);
    EXPECT_EQ(labelText("lblYscal_1"), QStringLiteral("250"));
    EXPECT_FALSE(dialog->isVisible());
    // The closed dialog is deleted by a posted event. No event loop is running here to deliver it,
    // so the test sends it by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chart->yLimitDialog(), nullptr); // deleted on close

    // A low limit equal to the high one: the label shows the present limit, message 561.
    chart->lblSL_Click();
    dialog = chart->yLimitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Now_data->text(), QStringLiteral("0"));
    // Keys in 500, which equals the high limit set above and is therefore refused.
    for (int d : {5, 0, 0})
        dialog->Ten_key_Click(d);
    view.clear();
    dialog->Command3_Click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Scaling setting error has occurred.")});
    EXPECT_EQ(labelText("lblSL"), QStringLiteral("0"));
    EXPECT_EQ(record(84), 0);
    // The refused entry is cleared, while the dialog stays open for another try.
    EXPECT_TRUE(dialog->Disp_setdata3->text().isEmpty());
    // Re-targeted by the other label while open.
    chart->lblSH_Click();
    EXPECT_EQ(chart->yLimitDialog(), dialog);
    EXPECT_EQ(dialog->Now_data->text(), QStringLiteral("500"));
    dialog->Command4_Click();
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
