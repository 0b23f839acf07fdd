// The start's fixed order, its folders and this run's history file.
#include "core/history/AlarmHistory.h"
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/program/StartProcedure.h"
#include "core/text/StringTable.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace korvel::test {
namespace {

// The marker keeps a file that cannot be opened apart from an empty one. The file is opened
// without text mode, so the line ends are compared as they are on disk.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The date is padded with zeros here, unlike in the history file's name.
const QByteArray Header20060704 = "\"VKD-100 Alarm history\",\"    Data  : \",\"2006/07/04\"\r\n"
                                  "\"Time\",\"Connect No\",\"Channel\",\"Contain\"\r\n";

// Records the steps in the order the start calls them.
class RecordingSteps : public StartSteps {
public:
    QStringList calls;
    // Both dialogs let the start go on unless a test says otherwise, and an empty `failing`
    // matches no step, so by default the whole start runs.
    bool unitSetupGoesOn = true;
    bool serialSettingsGoOn = true;
    QString failing;                  // the step that throws
    std::function<void()> atUnitSetup; // runs inside the first dialog step

    bool showUnitSetup() override
    {
        step("showUnitSetup");
        // Runs after the step is recorded and before Main gets its answer, so a test can look at
        // the state the first dialog would find.
        if (atUnitSetup)
            atUnitSetup();
        return unitSetupGoesOn;
    }
    bool showSerialSettings() override
    {
        step("showSerialSettings");
        return serialSettingsGoOn;
    }
    void showSplash() override { step("showSplash"); }
    void loadMainWindow() override { step("loadMainWindow"); }
    void regRead() override { step("regRead"); }
    void system_init() override { step("system_init"); }
    void communicate() override { step("communicate"); }

private:
    void step(const QString& name)
    {
        // Recorded before the throw, so a failing step still counts among the calls.
        calls.append(name);
        if (name == failing)
            throw std::runtime_error("step failed");
    }
};

class StartProcedureTest : public MonitorTest {
protected:
    // The start makes the program folder the current folder; the test's own comes back.
    void TearDown() override { QDir::setCurrent(startFolder); }

    // Read while the fixture is constructed, before a start can change the current folder.
    const QString startFolder = QDir::currentPath();
    StringTable strings{Language::English};
    MemorySettingsStore settings;
    RecordingView view;
    FixedClock clock; // 2006-07-04 09:05:07
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    AlarmHistory history{*model, settings, strings, clock, view};

    // Each call makes a new StartProcedure on the same model, poll state, clock and history, so
    // calling it twice in a test stands for two starts of the program.
    StartProcedure start() { return StartProcedure(*model, poll, program.folder(), clock, Language::English, history); }
    QString historyFile(const QString& name) const { return program.filePath("History/" + name); }
};

// The whole list is compared, so a step that is left out, repeated or moved fails the test.
TEST_F(StartProcedureTest, MainRunsItsStepsInOrder)
{
    RecordingSteps steps;
    start().Main(steps);
    EXPECT_EQ(steps.calls, QStringList({"showUnitSetup", "showSerialSettings", "showSplash",
                                        "loadMainWindow", "regRead", "system_init", "communicate"}));
}

// The values are first set to something else, so the hook's checks pass only if Main itself resets
// them before the first dialog.
TEST_F(StartProcedureTest, MainSetsThePollAndViewStartValuesBeforeTheDialogs)
{
    model->SelItem = 9;
    model->DispRefresh = 0;
    poll.PollCh = 5;
    RecordingSteps steps;
    steps.atUnitSetup = [&] {
        EXPECT_EQ(model->SelItem, 1);
        EXPECT_EQ(model->DispRefresh, -1);
        EXPECT_EQ(poll.PollCh, 1);
    };
    start().Main(steps);
}

TEST_F(StartProcedureTest, FilesExistBeforeTheFirstDialog)
{
    RecordingSteps steps;
    // Checked inside the dialog step, since after Main the same checks would also pass for files
    // made too late.
    steps.atUnitSetup = [&] {
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir::current().canonicalPath(), QDir(program.path()).canonicalPath());
        EXPECT_TRUE(QFileInfo(program.filePath("Logging/2006/07")).isDir());
        EXPECT_TRUE(QFileInfo(program.filePath("Setdata")).isDir());
        EXPECT_EQ(fileBytes(historyFile("His_2006_7_4_9_5.txt")), Header20060704);
    };
    start().Main(steps);
}

// A dialog step that returns false stops Main at once: no later step runs, not even the splash.
TEST_F(StartProcedureTest, ADialogThatEndsTheProgramEndsTheStart)
{
    struct Case {
        bool unitSetup;
        bool serial;
        QStringList calls;
    };
    const Case cases[] = {
        {false, true, {"showUnitSetup"}},
        {true, false, {"showUnitSetup", "showSerialSettings"}},
    };
    for (const Case& c : cases) {
        RecordingSteps steps;
        steps.unitSetupGoesOn = c.unitSetup;
        steps.serialSettingsGoOn = c.serial;
        start().Main(steps);
        EXPECT_EQ(steps.calls, c.calls);
    }
}

// An exception from one of these four steps does not leave Main. All seven calls are still
// recorded, the failing one included, and communicate comes last.
TEST_F(StartProcedureTest, AFailingStepIsPassedOver)
{
    for (const QString failing : {"showSplash", "loadMainWindow", "regRead", "system_init"}) {
        RecordingSteps steps;
        steps.failing = failing;
        start().Main(steps);
        EXPECT_EQ(steps.calls.size(), 7) << failing.toStdString();
        EXPECT_EQ(steps.calls.last(), "communicate") << failing.toStdString();
    }
}

// The month folder has two digits, while the numbers in the file name are not padded: 9 January
// 2010 at midnight gives Logging/2010/01 and His_2010_1_9_0_0.txt. Seconds are left out, so
// 23:59:59 ends in 23_59.
TEST_F(StartProcedureTest, FoldersAndHistoryFileAreNamedAfterTheStart)
{
    struct Case {
        QDateTime now;
        QString monthFolder;
        QString historyName;
    };
    const Case cases[] = {
        {QDateTime(QDate(2006, 7, 4), QTime(9, 5, 7)), "Logging/2006/07", "His_2006_7_4_9_5.txt"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "Logging/2026/12", "His_2026_12_31_23_59.txt"},
        {QDateTime(QDate(2010, 1, 9), QTime(0, 0, 0)), "Logging/2010/01", "His_2010_1_9_0_0.txt"},
    };
    for (const Case& c : cases) {
        clock.set(c.now);
        start().prepareFiles();
        EXPECT_TRUE(QFileInfo(program.filePath(c.monthFolder)).isDir()) << c.monthFolder.toStdString();
        EXPECT_TRUE(QFileInfo::exists(historyFile(c.historyName))) << c.historyName.toStdString();
        // The history must also follow to the new file, as later lines are written to this path.
        EXPECT_EQ(history.AlarmHistoryPath(), historyFile(c.historyName));
    }
    EXPECT_TRUE(QFileInfo(program.filePath("Setdata")).isDir());
    // One file for each of the three starts, and no others.
    EXPECT_EQ(QDir(program.filePath("History")).entryList(QDir::Files).size(), 3);
}

TEST_F(StartProcedureTest, TheHistoryFileHoldsExactlyTheTwoHeaderLines)
{
    start().prepareFiles();
    EXPECT_EQ(fileBytes(historyFile("His_2006_7_4_9_5.txt")), Header20060704);
}

// Both starts get the same file name because it stops at the minute. The second must append its
// header, not truncate the file, or the first run's alarms would be lost.
TEST_F(StartProcedureTest, ASecondStartInTheSameMinuteKeepsTheFirstStartsLines)
{
    start().prepareFiles();
    history.History_Write(QStringLiteral("NAK"), 0, 0, 0);
    const QByteArray first = fileBytes(historyFile("His_2006_7_4_9_5.txt"));
    // Makes sure an alarm line was written; without one the test could not show that it is kept.
    ASSERT_GT(first.size(), Header20060704.size());

    clock.advanceSeconds(30); // 09:05:37, the same minute
    start().prepareFiles();
    EXPECT_EQ(fileBytes(historyFile("His_2006_7_4_9_5.txt")), first + Header20060704);
}

// A folder cannot be created where a file of the same name exists, so neither History nor the file
// within it can be made. The start still makes the other folders and runs all seven steps.
TEST_F(StartProcedureTest, AFolderThatCannotBeMadeIsPassedOver)
{
    // A file stands where the History folder would go.
    QFile blocker(program.filePath("History"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    RecordingSteps steps;
    start().Main(steps);
    EXPECT_EQ(steps.calls.size(), 7);
    EXPECT_TRUE(QFileInfo(program.filePath("Setdata")).isDir());
    EXPECT_TRUE(QFileInfo(program.filePath("Logging/2006/07")).isDir());
}

} // namespace
} // namespace korvel::test
