// The stand-ins that every monitor test relies on.
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// A file that cannot be opened yields a marker text instead of empty bytes, so a failed read
// cannot pass for an empty file in a comparison.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(TempProgramFolder, HoldsACopyOfEveryShippedDataFile)
{
    const TempProgramFolder program;
    // ASSERT ends the test here, as the comparisons below mean nothing without a program folder.
    ASSERT_TRUE(program.error().isEmpty()) << program.error().toStdString();
    const QStringList names = TempProgramFolder::shippedDataFiles();
    // Two names are required up front: with an empty list the loop below would run zero times and
    // the test would pass unchecked.
    ASSERT_TRUE(names.contains(QStringLiteral("TypeFile.dat")));
    ASSERT_TRUE(names.contains(QStringLiteral("ChName.dat")));
    for (const QString& name : names) {
        EXPECT_EQ(fileBytes(program.filePath(name)),
                  fileBytes(QStringLiteral(MONITOR_SOURCE_DIR "/resources/data/") + name))
            << name.toStdString();
    }
    EXPECT_EQ(program.folder().filePath(QStringLiteral("TypeFile.dat")), program.filePath(QStringLiteral("TypeFile.dat")));
}

TEST(TempProgramFolder, GivesItsOwnSettingsHomeAndRestoresTheEnvironment)
{
    // The flag is kept beside the value because an unset variable must be unset again, not put
    // back as an empty one.
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    const Saved saved[] = {{"XDG_CONFIG_HOME", qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_HOME")},
                           {"LC_ALL", qEnvironmentVariableIsSet("LC_ALL"), qgetenv("LC_ALL")}};
    // Known outer values go in before the folder is built, so the checks after the block can tell
    // restored values from ones that were merely left alone.
    qputenv("XDG_CONFIG_HOME", "/outer/config");
    qputenv("LC_ALL", "ja_JP.UTF-8");
    {
        const TempProgramFolder program;
        EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_HOME"), program.configHome());
        EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
        EXPECT_FALSE(qEnvironmentVariable("LANG").startsWith(QStringLiteral("ja")));
        EXPECT_TRUE(program.settingsFile().startsWith(program.configHome()));
        // A second folder lives at the same time as the first. Locals are destroyed in reverse
        // order, so other ends before program, and the environment read after the block is what
        // both left behind.
        const TempProgramFolder other;
        EXPECT_NE(other.path(), program.path());
    }
    // EXPECT and not ASSERT: a mismatch must not return early and skip the loop that puts the real
    // environment back for later tests.
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), QByteArray("/outer/config"));
    EXPECT_EQ(qgetenv("LC_ALL"), QByteArray("ja_JP.UTF-8"));
    for (const Saved& s : saved) {
        if (s.set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}

TEST(RecordingView, AnswersFromTheScriptThenWithTheFirstButton)
{
    RecordingView view;
    // One answer is scripted, so the first question gets No and the same question asked again
    // falls back to Yes, the first button of YesNo.
    view.scriptAnswers({View::Answer::No});
    EXPECT_EQ(view.messageBox(QStringLiteral("q"), View::Buttons::YesNo), View::Answer::No);
    EXPECT_EQ(view.messageBox(QStringLiteral("q"), View::Buttons::YesNo), View::Answer::Yes);
    EXPECT_EQ(view.messageBox(QStringLiteral("m")), View::Answer::Ok);
    EXPECT_EQ(view.messageBox(QStringLiteral("r"), View::Buttons::RetryCancel), View::Answer::Retry);
    ASSERT_EQ(view.boxes().size(), 4);
    EXPECT_EQ(view.boxes()[0].text, QStringLiteral("q"));
    // Index 2 is the call made without a buttons argument, which is recorded as Ok.
    EXPECT_EQ(view.boxes()[2].buttons, View::Buttons::Ok);
}

TEST(RecordingView, RecordsPanelsAndBeeps)
{
    RecordingView view;
    view.setStatusPanel(1, QStringLiteral("OK"));
    // Emptying a panel is logged like any other text: panel 1 now reads empty, while entry 0 of
    // the log still holds "OK".
    view.setStatusPanel(1, QString());
    view.setStatusPanel(3, QStringLiteral("Data is being read now."));
    view.beep();
    view.beep();
    EXPECT_EQ(view.panel(1), QString());
    EXPECT_EQ(view.panel(3), QStringLiteral("Data is being read now."));
    ASSERT_EQ(view.panelLog().size(), 3);
    EXPECT_EQ(view.panelLog()[0], qMakePair(1, QStringLiteral("OK")));
    EXPECT_EQ(view.beeps(), 2);
    view.clear();
    EXPECT_EQ(view.beeps(), 0);
    EXPECT_TRUE(view.panelLog().isEmpty());
}

TEST(MemorySettingsStore, KeepsValuesAndTheOrderOfWrites)
{
    MemorySettingsStore store;
    const QString section = QStringLiteral("TQV-VKD01M_R103");
    EXPECT_EQ(store.get(section, QStringLiteral("VKD_No"), QStringLiteral("0")), QStringLiteral("0"));
    store.set(section, QStringLiteral("VKD_No"), QStringLiteral("2"));
    store.set(QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(store.get(section, QStringLiteral("VKD_No"), QStringLiteral("0")), QStringLiteral("2"));
    EXPECT_TRUE(store.contains(QStringLiteral("Ports"), QStringLiteral("COM1")));
    // Keys belong to their section: COM1 was written under Ports and is not found under another
    // one.
    EXPECT_FALSE(store.contains(section, QStringLiteral("COM1")));
    EXPECT_EQ(store.keys(section), QList<QString>{QStringLiteral("VKD_No")});
    // Only the two set calls count as writes; the reads, including the one that fell back to its
    // default, add none.
    ASSERT_EQ(store.writes().size(), 2);
    EXPECT_EQ(store.writes()[1].value, QStringLiteral("/dev/pts/3"));
}

TEST(FixedClock, StandsStillUntilMoved)
{
    FixedClock clock;
    EXPECT_EQ(clock.now(), QDateTime(QDate(2006, 7, 4), QTime(9, 5, 7)));
    // 15 hours after 09:05:07 is 24:05:07, so the move crosses midnight and the date must change
    // along with the time.
    clock.advanceSeconds(3600 * 15);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2006, 7, 5), QTime(0, 5, 7)));
    EXPECT_EQ(clock.shortDateFormat(), QStringLiteral("yyyy/MM/dd"));
    clock.setFormats(QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss AP"));
    EXPECT_EQ(clock.timeFormat(), QStringLiteral("h:mm:ss AP"));
}

} // namespace
} // namespace korvel::test
