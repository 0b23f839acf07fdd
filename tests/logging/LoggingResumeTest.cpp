// Logging that was running at the last exit starts again at the start-up
// step, against simulated units on a pseudo-terminal, and its rows carry the
// values that the units hold when each row falls due.
#include "FakeLoggingControls.h"
#include "LoggingFixture.h"
#include "RecordingHistory.h"

#include "SimBus.h"
#include "core/MonitorContext.h"
#include "tests/support/FakeElapsedTime.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Sequencer.h"
#include "core/logging/LoggingResume.h"
#include "core/settings/SerialSettings.h"
#include "core/text/ValueFormat.h"
#include "transfer/Reread.h"
#include "transfer/Setdata_read.h"

#include <korvel/KorvelComm10.h>

#include <functional>
#include <utility>

namespace korvel::test {
namespace {

class LoggingResumeOnTheLine : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        for (int n = 1; n <= 8; ++n)
            com->setComDevice(n, "/nonexistent/ttyKorvel" + std::to_string(n));
        settings.set(PortsSection, QStringLiteral("COM1"), QString::fromStdString(bus.devicePath()));
        model.RetryCount = 1;
        model.TimeoutIndex = 0;
        choice.RetryIndex = 0;
        controls.logging = &logging;

        // Units 0 (three channels) and 1 (two) answer; unit 2 is configured but absent.
        model.MaxUnitIndex = 2;
        const int channels[] = {3, 2, 2};
        for (int u = 0; u <= 2; ++u) {
            model.ChCountM1(u) = int16_t(channels[u] - 1);
            model.ItemValid(u, 128) = QStringLiteral("1");
            model.ItemValid(u, 68) = QStringLiteral("1");
            for (int ch = 1; ch <= channels[u]; ++ch)
                model.ChannelName(u, ch) = QStringLiteral("U%1C%2").arg(u).arg(ch);
        }
        for (int u = 0; u <= 1; ++u) {
            bus.addUnit(u, channels[u]);
            for (int ch = 1; ch <= channels[u]; ++ch)
                bus.setItem(u, ch, 68, 1); // an input type shown in tenths
        }
        setUnitValues(0);
    }

    void TearDown() override
    {
        try {
            com->PortClose();
        } catch (const std::exception&) {
        }
    }

    // The process values that the simulated units hold in round n.
    static int valueOf(int round, int u, int ch) { return 200 + 37 * round + 10 * u + ch; }
    void setUnitValues(int round)
    {
        for (int u = 0; u <= 1; ++u)
            for (int ch = 1; ch <= model.ChCountM1(u) + 1; ++ch)
                bus.setItem(u, ch, 128, valueOf(round, u, ch));
    }

    // The PV texts of a row whose units hold the values of round n.
    QStringList expectedValues(int round) const
    {
        auto shown = std::make_unique<DataModel>(model);
        QStringList out;
        for (int u = 0; u <= 1; ++u) {
            for (int ch = 1; ch <= model.ChCountM1(u) + 1; ++ch) {
                shown->PV(u, ch) = int16_t(valueOf(round, u, ch));
                out.append(FormatParamValue(*shown, strings, u, ch, 128));
            }
        }
        out.append(QString()); // after the trailing comma
        return out;
    }

    // The state a previous run left: logging on, units 0..2 ticked.
    void leaveRunningState(const QString& logStart)
    {
        settings.set(SettingsSection, LogStartKey, logStart);
        settings.set(SettingsSection, QStringLiteral("Check2"), QStringLiteral("1"));
        settings.set(SettingsSection, QStringLiteral("Log_Filename"), path);
        controls.append = true; // as regRead restores them
        controls.position = 0;
        for (int u = 0; u <= 2; ++u)
            controls.setUnitBoxTicked(u, true);
    }

    // The start-up step; Start, which the logging leaves for after the
    // step, has not run yet.
    void startMonitor()
    {
        bus.start();
        port.communicate();
        ASSERT_EQ(model.SeqState, 0) << "no unit answered";
        seq.Timer1_Timer();
        ASSERT_EQ(model.SeqState, 1);
    }

    // What the window's event loop runs once the step has returned.
    void afterTheStep()
    {
        for (const std::function<void()>& work : std::exchange(afterStep, {}))
            work();
    }

    // Poll passes enough to read every channel's PV again.
    void poll(int steps)
    {
        for (int i = 0; i < steps; ++i)
            seq.Timer1_Timer();
    }

    QStringList lines() const { return AnsiText(CodePage::Windows1252).readLines(path).lines; }

    sim::SimBus bus;
    STDCommPtr com = createSTDComm();
    DataModel model;
    PollState poll_;
    MemorySettingsStore settings;
    StringTable strings{Language::English};
    FixedClock clock{QDateTime(QDate(2026, 4, 1), QTime(7, 0, 0))};
    RecordingMonitorView view;
    RecordingHistory history;
    RecordingAlarms alarms{model};
    FakeElapsedTime elapsed;
    MonitorContext ctx{model, poll_, *com, settings, strings, view, history, alarms, elapsed};
    SerialChoice choice;
    PortSetup port{ctx, choice};
    StartupRead startup{ctx};
    Reread reread{ctx};
    FakeLoggingControls controls;
    CsvLogging logging{model, settings, strings, clock, program.folder(), view, controls};
    QList<std::function<void()>> afterStep;
    LoggingResume resume{model, settings, strings, view, controls, logging,
                         [this](std::function<void()> work) { afterStep.append(std::move(work)); }};
    Sequencer seq{ctx, port, startup, reread, nullptr, &resume};
    QString path = program.filePath(QStringLiteral("plant.csv"));
};

TEST_F(LoggingResumeOnTheLine, RestartAppendsToTheLogWithTheUnitsValues)
{
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"2026/03/31\",\"23:59:50\",\"old\",\r\n");
    }
    leaveRunningState(QStringLiteral("1"));
    startMonitor();
    EXPECT_EQ(controls.name, path);
    EXPECT_FALSE(controls.ticked[2]) << "the absent unit's box is unticked";
    EXPECT_FALSE(controls.boxEnabled[2]);
    EXPECT_EQ(lines().size(), 1) << "Start comes after the step";
    afterTheStep();

    EXPECT_EQ(view.panel(2), QStringLiteral("Logging"));
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer2));
    EXPECT_EQ(settings.get(SettingsSection, LogStartKey, QString()), QStringLiteral("1"));
    EXPECT_TRUE(view.plain.boxes().isEmpty());

    QStringList got = lines();
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], QStringLiteral("\"2026/03/31\",\"23:59:50\",\"old\","));
    EXPECT_EQ(got[2], QStringLiteral("\"Date  : \",\"Time  :\",\"U0C1\",\"U0C2\",\"U0C3\",\"U1C1\",\"U1C2\","));
    EXPECT_EQ(fieldsOf(got[3]).mid(0, 2), (QStringList{"2026/04/01", "07:00:00"}));
    EXPECT_EQ(fieldsOf(got[3]).mid(2), expectedValues(0));

    // Each cycle the units hold new values; the row of that cycle shows them.
    for (int round = 1; round <= 3; ++round) {
        setUnitValues(round);
        poll(60);
        for (int step = 0; step < 50; ++step) { // ten seconds of the row writer
            clock.set(clock.now().addMSecs(200));
            logging.Timer2_Timer();
        }
        got = lines();
        ASSERT_EQ(got.size(), 4 + round);
        const QStringList row = fieldsOf(got.last());
        EXPECT_EQ(row.value(1), QTime(7, 0, 10 * round).toString(QStringLiteral("HH:mm:ss")));
        EXPECT_EQ(row.mid(2), expectedValues(round)) << "round " << round;
    }
    EXPECT_NE(expectedValues(0), expectedValues(1)) << "the rounds differ";
}

TEST_F(LoggingResumeOnTheLine, StoppedLoggingStaysInStandby)
{
    leaveRunningState(QStringLiteral("0"));
    startMonitor();
    EXPECT_TRUE(afterStep.isEmpty());
    EXPECT_EQ(view.panel(2), QStringLiteral("Logging standby"));
    EXPECT_FALSE(view.timerEnabled(MonitorTimer::Timer2));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(controls.name.isEmpty());
}

} // namespace
} // namespace korvel::test
