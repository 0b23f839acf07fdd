// The logging part of the start-up step on its own: the name and the unit
// boxes it restores, the poll steps it asks for, and Start left for after
// the step; or the standby.
#include "LoggingFixture.h"

#include "core/logging/LogFileName.h"
#include "core/logging/LoggingResume.h"

#include <functional>
#include <utility>

namespace korvel::test {
namespace {

class LoggingAtStartTest : public LoggingTest {
protected:
    void SetUp() override
    {
        LoggingTest::SetUp();
        configure(3, 2);
        model->UnitPresent(1) = 0; // did not answer at start
        tick({0, 1, 3});
        resume = std::make_unique<LoggingResume>(
            *model, settings, strings, view, controls, *logging,
            [this](std::function<void()> work) { afterStep.append(std::move(work)); });
    }

    // The start-up step's part; the poll steps it asked for.
    int atStartup()
    {
        int polls = 0;
        resume->atStartup([&] { ++polls; });
        return polls;
    }

    void afterTheStep()
    {
        for (const std::function<void()>& work : std::exchange(afterStep, {}))
            work();
    }

    QList<std::function<void()>> afterStep;
    std::unique_ptr<LoggingResume> resume;
};

struct ResumeCase {
    const char* what;
    const char* check2;      // nullptr: not stored
    const char* logFilename; // below the program folder; nullptr: not stored
    QString name;            // the name restored
};

TEST_F(LoggingAtStartTest, LoggingThatRanResumesAfterTheStep)
{
    const QString plant = program.filePath(QStringLiteral("plant.csv"));
    const ResumeCase cases[] = {
        {"stored name", "1", "plant.csv", plant},
        {"stored name, new file", "0", "plant.csv", plant},
        {"no name, continue", "1", nullptr, DefaultLogFileName(program.folder(), clock.now())},
        {"no name", nullptr, nullptr, QString()},
    };
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsStore stored;
        stored.set(SettingsSection, LogStartKey, QStringLiteral("1"));
        if (c.check2)
            stored.set(SettingsSection, QStringLiteral("Check2"), QString::fromLatin1(c.check2));
        if (c.logFilename)
            stored.set(SettingsSection, QStringLiteral("Log_Filename"),
                       program.filePath(QString::fromLatin1(c.logFilename)));
        tick({1});
        controls.boxEnabled.fill(true);
        afterStep.clear();
        LoggingResume own(*model, stored, strings, view, controls, *logging,
                          [this](std::function<void()> work) { afterStep.append(std::move(work)); });
        int polls = 0;
        own.atStartup([&] { ++polls; });

        EXPECT_EQ(polls, 2) << "one poll step per ticked unit that answered";
        EXPECT_EQ(controls.name, c.name);
        EXPECT_FALSE(controls.ticked[1]);
        EXPECT_FALSE(controls.boxEnabled[1]);
        EXPECT_TRUE(controls.boxEnabled[0] && controls.boxEnabled[2] && controls.boxEnabled[3]);
        EXPECT_EQ(controls.hiddenFrom, 4);
        EXPECT_TRUE(view.plain.panelLog().isEmpty()) << "nothing started inside the step";
        EXPECT_FALSE(view.timerEnabled(MonitorTimer::Timer2));
        EXPECT_EQ(afterStep.size(), 1);
    }
}

// Start, left for after the step, runs as the button's: on the stored file.
TEST_F(LoggingAtStartTest, StartRunsAfterTheStep)
{
    const QString path = program.filePath(QStringLiteral("plant.csv"));
    settings.set(SettingsSection, LogStartKey, QStringLiteral("1"));
    settings.set(SettingsSection, QStringLiteral("Check2"), QStringLiteral("1"));
    settings.set(SettingsSection, QStringLiteral("Log_Filename"), path);
    controls.append = true;
    atStartup();
    EXPECT_FALSE(QFile::exists(path));
    afterTheStep();
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer2));
    EXPECT_EQ(view.panel(2), QStringLiteral("Logging"));
    EXPECT_EQ(logLines(path).size(), 3);
}

// The start-up step runs again after the port was reopened. A log that runs
// keeps its file and its units: the name from the last exit, or a default
// name of this moment, would send the next rows elsewhere, and a unit that
// did not answer the reopening would take its columns out of the rows.
TEST_F(LoggingAtStartTest, RunningLogIsLeftAsItIsAfterAReopen)
{
    const QString path = program.filePath(QStringLiteral("running.csv"));
    controls.append = true;
    controls.name = path;
    start();
    ASSERT_TRUE(view.timerEnabled(MonitorTimer::Timer2));
    settings.set(SettingsSection, QStringLiteral("Check2"), QStringLiteral("1"));
    settings.set(SettingsSection, QStringLiteral("Log_Filename"), program.filePath(QStringLiteral("last-exit.csv")));
    clock.advanceSeconds(3600);
    view.plain.clear();

    EXPECT_EQ(atStartup(), 0);
    EXPECT_EQ(controls.name, path);
    EXPECT_TRUE(controls.ticked[1]) << "the unit keeps its columns";
    EXPECT_EQ(controls.hiddenFrom, 4);
    EXPECT_TRUE(afterStep.isEmpty());
    EXPECT_TRUE(view.plain.boxes().isEmpty());
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer2));
}

TEST_F(LoggingAtStartTest, LoggingThatWasStoppedStandsBy)
{
    for (const char* logStart : {"0", "yes", ""}) {
        SCOPED_TRACE(logStart);
        settings.set(SettingsSection, LogStartKey, QString::fromLatin1(logStart));
        settings.set(SettingsSection, QStringLiteral("Log_Filename"), QStringLiteral("x.csv"));
        view.plain.clear();
        EXPECT_EQ(atStartup(), 0);
        EXPECT_EQ(view.panel(2), QStringLiteral("Logging standby"));
        EXPECT_TRUE(controls.name.isEmpty());
        EXPECT_FALSE(controls.boxEnabled[1]);
        EXPECT_EQ(controls.hiddenFrom, 4);
        EXPECT_TRUE(afterStep.isEmpty());
    }
}

} // namespace
} // namespace korvel::test
