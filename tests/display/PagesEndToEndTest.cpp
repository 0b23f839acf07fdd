// The pages against simulated units: the real library on a pseudo-terminal,
// the sequencer's start-up read and poll steps, and the main window as the
// view, so each page shows what the units hold after a few steps.
#include "SimBus.h"
#include "chart/ui/ChartCanvasView.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/DataModel.h"
#include "core/logging/CsvLogRows.h"
#include "core/setup/ModelFiles.h"
#include "core/MonitorContext.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Recovery.h"
#include "core/poll/Sequencer.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "core/ui/ColorValue.h"
#include "app/MainDisp.h"
#include "core/ui/MessageView.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "tests/sequencer/RecordingHistory.h"
#include "tests/support/FakeElapsedTime.h"
#include "tests/support/FiledWrite.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/TempProgramFolder.h"
#include "transfer/ParamWriter.h"
#include "transfer/Reread.h"
#include "transfer/Setdata_read.h"

#include <korvel/KorvelComm10.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace korvel::test {
namespace {

class PagesEndToEndTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        for (int n = 1; n <= 8; ++n)
            com->setComDevice(n, "/nonexistent/ttyKorvel" + std::to_string(n));
        settings.set(QStringLiteral("Ports"), QStringLiteral("COM1"), QString::fromStdString(bus.devicePath()));
        model->RetryCount = 1;
        model->TimeoutIndex = 0;
        choice.RetryIndex = 0;

        // Unit 0: a PRS-10A of 16 channels; unit 1: an MRX-40C of 4.
        model->MaxUnitIndex = 1;
        const std::pair<int, const char*> units[] = {{0, "PRS-10A"}, {1, "MRX-40C"}};
        for (const auto& [u, name] : units) {
            model->ModelType(u) = int16_t(u == 0 ? 0 : 2);
            model->ModelName(u) = QString::fromLatin1(name);
            ASSERT_EQ(ReadModelFile(*model, u, program.folder(), model->ModelName(u), Language::English,
                                    ModelHalfFor(strings)),
                      FileStatus::Ok);
        }
        model->ChCountM1(0) = 15;
        model->ChCountM1(1) = 3;
        bus.addUnit(0, 16);
        bus.addUnit(1, 4);
        for (int u = 0; u <= 1; ++u) {
            bus.setItem(u, 0, 128, 457);    // CF card 45.7 %
            bus.setItem(u, 0, 1, 1);        // PV logging effective
            bus.setItem(u, 0, 5, 1);        // auto-start
            bus.setItem(u, 0, 6, 510);      // 08:30
            bus.setItem(u, 0, 8, 3);        // logging cycle "10 sec"
            for (int ch = 1; ch <= bus.channelCount(u); ++ch) {
                bus.setItem(u, ch, 0, 0x0040);
                bus.setItem(u, ch, 161, 0x0047);          // alarms 1 to 3 and HB fitted
                bus.setItem(u, ch, 68, 1);                // a type shown in tenths of a degree
                bus.setItem(u, ch, 1, 1000 + 10 * ch + 500 * u); // SV
                bus.setItem(u, ch, 128, 2000 + 37 * ch + 300 * u); // PV
                bus.setItem(u, ch, 4, 30);
            }
        }
        beforeStart();
        bus.start();
        window = std::make_unique<MainDisp>(*model, poll, settings, strings, messages, program.folder(),
                                            clock, [](int) {});
        window->Form_Load();
        window->regRead();
        for (int u = 0; u < UnitCount; ++u)
            window->chart().ChartUnitSel(u) = 0;
        ctx = std::make_unique<MonitorContext>(
            MonitorContext{*model, poll, *com, settings, strings, *window, history, alarms, elapsed});
        port = std::make_unique<PortSetup>(*ctx, choice);
        startup = std::make_unique<StartupRead>(*ctx);
        reread = std::make_unique<Reread>(*ctx);
        writer = std::make_unique<ParamWriter>(*ctx);
        seq = std::make_unique<Sequencer>(*ctx, *port, *startup, *reread, writer.get());
        port->communicate();
        ASSERT_EQ(model->SeqState, 0) << "no unit answered";
        seq->Timer1_Timer(); // the start-up read, its refreshes included
        ASSERT_EQ(model->SeqState, 1);
    }

    void TearDown() override
    {
        try {
            com->PortClose();
        } catch (const std::exception&) {
        }
    }

    // Poll steps, each followed by the refresh, until the condition holds.
    bool pollUntil(const std::function<bool()>& done, int maxSteps = 400)
    {
        for (int i = 0; i < maxSteps; ++i) {
            if (done())
                return true;
            seq->Timer1_Timer();
        }
        return done();
    }
    void showPage(int page) { window->SSTab1()->setCurrentIndex(page); }
    // Unit 0's CSV cell of channel ch, without its quotes.
    QString csvCell(int ch) const
    {
        const CsvLogRows rows(*model, strings, clock);
        return rows.dataRow({0}).split(u',').value(ch + 1).remove(u'"');
    }
    // What the units do differently from the very start.
    virtual void beforeStart() {}

    sim::SimBus bus;
    STDCommPtr com = createSTDComm();
    StringTable strings{Language::English};
    MemorySettingsStore settings;
    FixedClock clock;
    FakeElapsedTime elapsed;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    MessageView messages{strings};
    RecordingHistory history;
    RecordingAlarms alarms{*model};
    SerialChoice choice;
    std::unique_ptr<MainDisp> window;
    std::unique_ptr<MonitorContext> ctx;
    std::unique_ptr<PortSetup> port;
    std::unique_ptr<StartupRead> startup;
    std::unique_ptr<Reread> reread;
    std::unique_ptr<ParamWriter> writer;
    std::unique_ptr<Sequencer> seq;
};

TEST_F(PagesEndToEndTest, EachPageShowsWhatTheUnitsHold)
{
    showPage(0);
    MainDisplayPage& main = *window->mainDisplayPage();
    ASSERT_TRUE(pollUntil([&] { return main.DispPv[16]->text() == "259.2"; }));
    EXPECT_EQ(main.DispPv[1]->text(), "203.7");
    EXPECT_EQ(main.DispSv[5]->text(), "105.0");
    EXPECT_EQ(main.Label_Unit[5]->text(), "deg.C");
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_FALSE(main.Frame_All[ch]->isHidden()) << ch;
    EXPECT_EQ(main.Lbl_TypeName->text(), "PRS-10A");

    main.Cmb_ChNo->setCurrentIndex(1);
    ASSERT_TRUE(pollUntil([&] { return main.DispSv[4]->text() == "154.0"; }));
    for (int ch = 5; ch <= 16; ++ch)
        EXPECT_TRUE(main.Frame_All[ch]->isHidden()) << ch;

    showPage(1);
    OneChannelPage& one = *window->oneChannelPage();
    ASSERT_TRUE(pollUntil([&] { return one.Text_SV->text() == "151.0"; }));
    EXPECT_EQ(one.Cmb_VKDNo->currentIndex(), 1);
    EXPECT_EQ(one.Cmb_CHName->count(), 4);
    EXPECT_EQ(one.Text_PV->text(), "233.7");
    EXPECT_EQ(one.Lbl_CmdVal[0]->text(), "MRX-40C");

    showPage(2);
    SettingPage& setting = *window->settingPage();
    EXPECT_EQ(model->SelItem, 1);
    ASSERT_TRUE(pollUntil([&] { return setting.Setdata_Para[3]->text() == "153.0"; }));
    EXPECT_TRUE(setting.Setdata_Para[5]->isHidden());
    EXPECT_TRUE(setting.Cmd_change[3]->isEnabled());

    showPage(3);
    UnitSettingPage& unit = *window->unitSettingPage();
    ASSERT_TRUE(pollUntil([&] { return unit.Lbl_VKDVal[8]->text() == "10 sec"; }));
    EXPECT_EQ(unit.Lbl_VKDVal[1]->text(), "Effective");
    EXPECT_EQ(unit.Lbl_VKDVal[6]->text(), "08:30");
    EXPECT_TRUE(unit.Cmd_VKD[6]->isEnabled());
    EXPECT_EQ(unit.Lbl_VKDVal[0]->text(), "45.7");
}

TEST_F(PagesEndToEndTest, AnAlarmRaisedOnTheLineLightsItsIndicator)
{
    showPage(0);
    MainDisplayPage& main = *window->mainDisplayPage();
    QLabel* a1 = main.Lbl_B[2][3];
    ASSERT_TRUE(pollUntil([&] { return !main.Frame_All[3]->isHidden() && !a1->isHidden(); }));
    EXPECT_EQ(a1->palette().color(QPalette::Window), QColor(Qt::white));
    bus.setItem(0, 3, 133, 0x0004);
    ASSERT_TRUE(pollUntil([&] { return a1->palette().color(QPalette::Window) == QColor(255, 0, 0); }));
    EXPECT_EQ(main.Lbl_B[2][4]->palette().color(QPalette::Window), QColor(Qt::white));
    bus.setItem(0, 3, 133, 0);
    EXPECT_TRUE(pollUntil([&] { return a1->palette().color(QPalette::Window) == QColor(Qt::white); }));
}

// How a unit refuses a channel's PV reads.
struct Refusal {
    const char* name;
    sim::Action action;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

// Channel 2 of unit 0 has its PV reads refused from the start (its probes and
// its other items are answered), until the test lets the unit answer them.
class PvRefusedFromTheStartTest : public PagesEndToEndTest, public ::testing::WithParamInterface<Refusal> {
protected:
    static constexpr int Ch = 2;

    void beforeStart() override
    {
        bus.addFault(sim::FaultAt(sim::Target::Read, 0, Ch, 128, GetParam().action, '2'));
    }
    // Poll steps, a chart tick after every fourth, until the condition holds.
    bool pollAndPlot(const std::function<bool()>& done, int maxSteps = 400)
    {
        for (int i = 0; i < maxSteps && !done(); ++i) {
            seq->Timer1_Timer();
            if (i % 4 == 3)
                window->chart().timChart_Timer();
        }
        return done();
    }
    int pvReadsOfTheChannel() const
    {
        int n = 0;
        for (const sim::LogEntry& e : bus.log())
            n += e.unit == 0 && e.channel == Ch && e.cmd == ' ' && e.item == "0080";
        return n;
    }
    // The canvas columns and rows that pen 1..80 has coloured.
    std::pair<std::set<int>, std::set<int>> penPixels(int pen)
    {
        Korvel_ChartCtl& chart = window->chart();
        const QRgb colour = colorFromValue(chart.settings().PenColor[std::size_t(pen - 1)]).rgb();
        const QImage& image = chart.picCanbus()->image();
        std::set<int> columns, rows;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == colour) {
                    columns.insert(x);
                    rows.insert(y);
                }
            }
        }
        return {columns, rows};
    }
};

TEST_P(PvRefusedFromTheStartTest, NothingIsShownLoggedOrPlottedBeforeTheFirstValue)
{
    Korvel_ChartCtl& chart = window->chart();
    chart.ChartUnitSel(0) = -1;
    // Channel 1 beside it is plotted all along; each pen in a colour of its own.
    for (const auto& [pen, colour] : {std::pair{1, 0x0000FF}, {Ch, 0xFF0000}}) {
        ASSERT_EQ(chart.penSel()[std::size_t(pen - 1)], 0);
        chart.cmdDev_Click(pen);
        chart.setColorPicker([colour = colour] { return std::optional<int32_t>(colour); });
        chart.cmdColor_Click(pen);
    }
    showPage(0);
    MainDisplayPage& main = *window->mainDisplayPage();
    chart.setXScaleShort(true); // a column a tick
    chart.cmdRUN_Click();
    ASSERT_TRUE(chart.running());

    // Refused: the other channels show their values, this one nothing.
    ASSERT_TRUE(pollAndPlot([&] { return pvReadsOfTheChannel() >= 3; }));
    EXPECT_EQ(main.DispPv[1]->text(), "203.7");
    EXPECT_EQ(main.DispPv[Ch]->text(), "");
    EXPECT_TRUE(main.Lbl_Error[Ch]->isHidden()) << "the channel answers: no communication error";
    EXPECT_EQ(csvCell(1), "203.7");
    EXPECT_EQ(csvCell(Ch), "");
    EXPECT_EQ(chart.pvValue()[std::size_t(Ch - 1)], "");
    showPage(1);
    OneChannelPage& one = *window->oneChannelPage();
    ASSERT_TRUE(pollAndPlot([&] { return one.Text_SV->text() == "101.0"; })); // channel 1 first
    one.Cmb_CHName->setCurrentIndex(Ch - 1);
    const int refused = pvReadsOfTheChannel();
    ASSERT_TRUE(pollAndPlot([&] { return pvReadsOfTheChannel() > refused; }));
    EXPECT_EQ(one.Text_SV->text(), "102.0");
    EXPECT_EQ(one.Text_PV->text(), "");
    const auto [gapColumns, gapRows] = penPixels(Ch);
    EXPECT_TRUE(gapColumns.empty()) << "no point and no line while the PV is refused";
    const auto [firstColumns, firstRows] = penPixels(1);
    ASSERT_FALSE(firstColumns.empty()) << "the channel beside it is plotted";
    const int lastGapColumn = *firstColumns.rbegin();

    // The unit answers: the value shows, logs and is plotted from where it is.
    bus.clearFaults();
    ASSERT_TRUE(pollAndPlot([&] { return one.Text_PV->text() == "207.4"; }));
    EXPECT_EQ(csvCell(Ch), "207.4");
    showPage(0);
    ASSERT_TRUE(pollAndPlot([&] { return main.DispPv[Ch]->text() == "207.4"; }));
    ASSERT_TRUE(pollAndPlot([&] { return penPixels(Ch).first.size() >= 3; }));
    const auto [columns, rows] = penPixels(Ch);
    EXPECT_GT(*columns.begin(), lastGapColumn);
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(*rows.rbegin() - *rows.begin(), 1) << "one flat line at the value: nothing from 0 up to it";
    chart.cmdStop_Click();
}

INSTANTIATE_TEST_SUITE_P(Refusals, PvRefusedFromTheStartTest,
                         ::testing::Values(Refusal{"Nak", sim::Action::Nak},
                                           Refusal{"WrongCheckCode", sim::Action::BadSum}),
                         [](const auto& info) { return std::string(info.param.name); });

// Channel 2 of unit 0 stops answering, its one-channel page in view, and
// later answers again.
class SilentChannelTest : public PagesEndToEndTest {
protected:
    static constexpr int Ch = 2;

    OneChannelPage& showChannel()
    {
        showPage(1);
        OneChannelPage& one = *window->oneChannelPage();
        // The page's first refresh shows channel 1; the choice follows.
        EXPECT_TRUE(pollUntil([&] { return one.Text_SV->text() == "101.0"; }));
        one.Cmb_CHName->setCurrentIndex(Ch - 1);
        return one;
    }
    void silence() { bus.addFault(sim::FaultAt(sim::Target::Any, 0, Ch, -1, sim::Action::Silent)); }
    // The channel answers again: poll steps, with the recovery tick beside
    // them, until its error is released.
    bool answerAgain()
    {
        bus.clearFaults();
        Recovery recovery(*ctx, seq.get());
        for (int i = 0; i < 400 && model->ChCommError(0, Ch) != 0; ++i) {
            seq->Timer1_Timer();
            if (i % 8 == 7)
                recovery.Timer6_Timer();
        }
        return model->ChCommError(0, Ch) == 0;
    }
    // A one-item write as the setting entry files it: the value into Param,
    // the request into the mailbox; the next tick sends it.
    void enter(int item, int16_t value)
    {
        FileItemWrite(*model, 0, Ch, item, value);
        seq->Timer1_Timer();
    }
};

TEST_F(SilentChannelTest, OneChannelPageShowsNoPvWhileTheChannelIsInError)
{
    OneChannelPage& one = showChannel();
    ASSERT_TRUE(pollUntil([&] { return one.Text_PV->text() == "207.4"; }));
    silence();
    ASSERT_TRUE(pollUntil([&] { return !one.Text_notConnect->isHidden(); }));
    EXPECT_EQ(one.Text_PV->text(), "") << "no reading while the channel is silent";
    EXPECT_EQ(one.Text_SV->text(), "102.0") << "the last set value held";
    EXPECT_EQ(csvCell(Ch), "");

    ASSERT_TRUE(answerAgain());
    EXPECT_TRUE(pollUntil([&] { return one.Text_notConnect->isHidden(); }));
    EXPECT_EQ(one.Text_PV->text(), "207.4");
}

TEST_F(SilentChannelTest, ValuesEnteredWhileSilentGiveWayToTheControllersOnceItAnswers)
{
    OneChannelPage& one = showChannel();
    ASSERT_TRUE(pollUntil([&] { return one.Text_SV->text() == "102.0"; }));
    const QString sensor = one.Lbl_Sensor->text();
    silence();
    ASSERT_TRUE(pollUntil([&] { return !one.Text_notConnect->isHidden(); }));
    enter(1, 350);
    enter(68, 0); // an input type in whole degrees
    ASSERT_EQ(bus.item(0, Ch, 1), 1020) << "the unit took nothing";
    for (int i = 0; i < 40; ++i) {
        seq->Timer1_Timer();
        ASSERT_EQ(one.Text_SV->text(), "102.0") << "the entered value is not shown as the controller's";
    }
    EXPECT_EQ(one.Lbl_Sensor->text(), sensor);

    ASSERT_TRUE(answerAgain());
    EXPECT_TRUE(std::count(history.lines.begin(), history.lines.end(), HistoryLine{"", 0, Ch, -1}) == 1)
        << "Communication error has been released.";
    EXPECT_TRUE(pollUntil([&] { return one.Text_SV->text() == "102.0"; }, 40));
    EXPECT_EQ(one.Lbl_Sensor->text(), sensor);
    EXPECT_EQ(model->Param(0, Ch, 1), 1020);
    ASSERT_TRUE(pollUntil([&] { return one.Text_PV->text() == "207.4"; }));
    EXPECT_EQ(csvCell(Ch), "207.4") << "logged in the controller's input type";
    showPage(0);
    ASSERT_TRUE(pollUntil([&] { return window->mainDisplayPage()->DispPv[Ch]->text() == "207.4"; }));
    EXPECT_EQ(window->mainDisplayPage()->DispSv[Ch]->text(), "102.0");
}

// The channel answers again but refuses reads of the SV for a while: the page
// never shows the value entered, and once the refusals stop it shows the
// controller's, changed at its keys meanwhile.
TEST_F(SilentChannelTest, RefusedReadsOfAnEnteredValueNeverShowIt)
{
    OneChannelPage& one = showChannel();
    ASSERT_TRUE(pollUntil([&] { return one.Text_SV->text() == "102.0"; }));
    silence();
    ASSERT_TRUE(pollUntil([&] { return !one.Text_notConnect->isHidden(); }));
    enter(1, 3500);
    bus.clearFaults();
    sim::Fault refused = sim::FaultAt(sim::Target::Read, 0, Ch, 1, sim::Action::Nak, '2');
    refused.times = 3;
    bus.addFault(refused);
    bus.setItem(0, Ch, 1, 1050);
    Recovery recovery(*ctx, seq.get());
    // Each step a tenth of a second; the recovery tick every second.
    bool shown = false;
    for (int i = 0; i < 600 && !shown; ++i) {
        seq->Timer1_Timer();
        elapsed.advanceMs(100);
        if (i % 10 == 9)
            recovery.Timer6_Timer();
        ASSERT_NE(one.Text_SV->text(), "350.0") << "step " << i;
        shown = one.Text_SV->text() == "105.0";
    }
    EXPECT_TRUE(shown) << "the controller's value within a minute";
    EXPECT_EQ(model->Param(0, Ch, 1), 1050);
}

} // namespace
} // namespace korvel::test
