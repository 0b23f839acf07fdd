#include "core/settings/IniSettingsStore.h"
#include "core/settings/SettingsBurst.h"

#include "tests/support/SmallDisk.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace korvel {
namespace {

const QString Section = QStringLiteral("TQV-VKD01M_R103");
const QString Ports = QStringLiteral("Ports");

QString fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

class IniSettingsStoreTest : public test::MonitorTest {};

TEST_F(IniSettingsStoreTest, DefaultFileLiesUnderXdgConfigHome)
{
    EXPECT_EQ(IniSettingsStore::defaultFilePath(), program.settingsFile());
    EXPECT_EQ(IniSettingsStore().filePath(), program.settingsFile());
}

TEST_F(IniSettingsStoreTest, WithoutXdgConfigHomeTheFileLiesUnderHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(IniSettingsStore::defaultFilePath(),
              QDir::homePath() + QStringLiteral("/.config/KORVEL MORWENT/TQV-VKD01M_R103.ini"));
    qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(IniSettingsStore::defaultFilePath(),
              QDir::homePath() + QStringLiteral("/.config/KORVEL MORWENT/TQV-VKD01M_R103.ini"));
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(IniSettingsStoreTest, MissingKeyGivesTheDefault)
{
    IniSettingsStore store;
    EXPECT_EQ(store.get(Section, QStringLiteral("Retry"), QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(store.get(Section, QStringLiteral("Retry"), QString()), QString());
    EXPECT_FALSE(QFile::exists(program.settingsFile())) << "reading must not create the file";
}

TEST_F(IniSettingsStoreTest, ValuesSurviveANewStore)
{
    const struct {
        QString section;
        QString key;
        QString value;
    } rows[] = {
        {Section, QStringLiteral("Port"), QStringLiteral("3")},
        {Section, QStringLiteral("LogName 3"), QStringLiteral("1")},
        {Section, QStringLiteral("Chk_Chart 12"), QStringLiteral("0")},
        {Section, QStringLiteral("Log_Filename"), QStringLiteral("/home/user/logs/a, b \"c\"/2026_2_3_9_5_7.csv")},
        {Section, QStringLiteral("Chname07"), QStringLiteral("炉 No.7")},
        {Section, QStringLiteral("Empty"), QString()},
        {Ports, QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0")},
    };
    {
        IniSettingsStore store;
        for (const auto& row : rows)
            store.set(row.section, row.key, row.value);
    }
    IniSettingsStore again;
    for (const auto& row : rows)
        EXPECT_EQ(again.get(row.section, row.key, QStringLiteral("default")), row.value) << row.key.toStdString();
    EXPECT_EQ(again.get(Ports, QStringLiteral("Port"), QStringLiteral("none")), QStringLiteral("none"))
        << "sections are separate";
}

TEST_F(IniSettingsStoreTest, FileHoldsGroupsAndEscapedBlanks)
{
    IniSettingsStore store;
    store.set(Section, QStringLiteral("LogName 3"), QStringLiteral("1"));
    store.set(Section, QStringLiteral("VKD_No"), QStringLiteral("2"));
    store.set(Ports, QStringLiteral("COM2"), QStringLiteral("/dev/pts/7"));
    const QString text = fileText(program.settingsFile());
    EXPECT_TRUE(text.contains(QStringLiteral("[TQV-VKD01M_R103]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LogName%203=1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("VKD_No=2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Ports]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM2=/dev/pts/7"))) << text.toStdString();
}

TEST_F(IniSettingsStoreTest, ReadsAFileEditedByHand)
{
    QDir().mkpath(QFileInfo(program.settingsFile()).absolutePath());
    QFile file(program.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[TQV-VKD01M_R103]\n"
               "Port=1\n"
               "LogName%204=1\n"
               "Log_Filename=/tmp/a, b.csv\n"
               "[Ports]\n"
               "COM1=/dev/ttyUSB0\n");
    file.close();
    IniSettingsStore store;
    EXPECT_EQ(store.get(Section, QStringLiteral("Port"), QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(store.get(Section, QStringLiteral("LogName 4"), QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(store.get(Section, QStringLiteral("Log_Filename"), QString()), QStringLiteral("/tmp/a, b.csv"));
    EXPECT_EQ(store.get(Ports, QStringLiteral("COM1"), QString()), QStringLiteral("/dev/ttyUSB0"));
}

// A burst writes the file once, at the end of the outermost burst; until
// then the file holds what it held before the burst.
TEST_F(IniSettingsStoreTest, ABurstReachesTheFileOnceAtItsEnd)
{
    IniSettingsStore store;
    store.set(Section, QStringLiteral("Port"), QStringLiteral("1"));
    // The file's own lines: another store in this process would share the
    // first one's unwritten values.
    const auto onFile = [&](const char* key) {
        QFile file(program.settingsFile());
        if (!file.open(QIODevice::ReadOnly))
            return QString("-");
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(QByteArray(key) + '='))
                return QString::fromUtf8(line.mid(qstrlen(key) + 1)).trimmed();
        }
        return QString("-");
    };
    {
        const SettingsBurst outer(store);
        store.set(Section, QStringLiteral("Port"), QStringLiteral("2"));
        {
            const SettingsBurst inner(store);
            store.set(Section, QStringLiteral("Speed"), QStringLiteral("1"));
        }
        EXPECT_EQ(onFile("Port"), "1");
        EXPECT_EQ(onFile("Speed"), "-");
        EXPECT_EQ(store.get(Section, QStringLiteral("Port"), QString()), "2") << "the store reads its own writes";
    }
    EXPECT_EQ(onFile("Port"), "2");
    EXPECT_EQ(onFile("Speed"), "1");
    store.set(Section, QStringLiteral("Retry"), QStringLiteral("4"));
    EXPECT_EQ(onFile("Retry"), "4") << "after the burst each set is written at once again";
}

// Two programs on one file, or a hand edit while the program runs: a write
// keeps the keys the other wrote, and its own changes go over theirs.
TEST_F(IniSettingsStoreTest, KeysWrittenByAnotherStoreStay)
{
    IniSettingsStore first;
    IniSettingsStore second;
    first.set(Section, QStringLiteral("Port"), QStringLiteral("1"));
    first.set(Section, QStringLiteral("Retry"), QStringLiteral("2"));
    second.set(Ports, QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0"));
    second.set(Section, QStringLiteral("Retry"), QStringLiteral("3"));
    first.set(Section, QStringLiteral("Speed"), QStringLiteral("1"));
    const IniSettingsStore reader;
    EXPECT_EQ(reader.get(Section, QStringLiteral("Port"), QString()), "1");
    EXPECT_EQ(reader.get(Ports, QStringLiteral("COM1"), QString()), "/dev/ttyUSB0");
    EXPECT_EQ(reader.get(Section, QStringLiteral("Retry"), QString()), "3");
    EXPECT_EQ(reader.get(Section, QStringLiteral("Speed"), QString()), "1");
    EXPECT_EQ(first.get(Section, QStringLiteral("Retry"), QString()), "3") << "what the file holds now";
}

// A store on a small disk of its own that holds Port=3, and the failures it
// reports.
class SettingsOnSmallDisk : public IniSettingsStoreTest {
protected:
    void SetUp() override
    {
        IniSettingsStoreTest::SetUp();
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        store.set(Section, QStringLiteral("Port"), QStringLiteral("3"));
        store.setWriteFailureHandler([this](FileStatus status) { reported.append(status); });
    }

    test::SmallDisk disk;
    const QString path = disk.filePath(QStringLiteral("KORVEL MORWENT/TQV-VKD01M_R103.ini"));
    IniSettingsStore store{path};
    QList<FileStatus> reported;
};

// The disk fills up during a burst: the file stays as it was, byte for byte,
// the failure is reported, and the values live on in the store; once there
// is room again the next write carries them all.
TEST_F(SettingsOnSmallDisk, FullDiskKeepsTheFileAndIsReported)
{
    const QString before = fileText(path);
    const QString value(50, u'x');
    ASSERT_TRUE(disk.fill(8)); // room for a part of what comes
    {
        const SettingsBurst burst(store);
        for (int i = 1; i <= 200; ++i)
            store.set(Section, QStringLiteral("Chk_Chart %1").arg(i), value);
    }
    EXPECT_EQ(reported, QList<FileStatus>{FileStatus::NoSpace});
    EXPECT_EQ(fileText(path), before);
    EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden),
              QStringList{"TQV-VKD01M_R103.ini"})
        << "no part of a new file is left";
    EXPECT_EQ(store.get(Section, QStringLiteral("Chk_Chart 200"), QString()), value);

    disk.freeSpace();
    store.set(Section, QStringLiteral("Retry"), QStringLiteral("2"));
    EXPECT_EQ(reported.size(), 1);
    const IniSettingsStore again(path);
    EXPECT_EQ(again.get(Section, QStringLiteral("Chk_Chart 200"), QString()), value);
    EXPECT_EQ(again.get(Section, QStringLiteral("Port"), QString()), "3");
    EXPECT_EQ(again.get(Section, QStringLiteral("Retry"), QString()), "2");
}

TEST_F(SettingsOnSmallDisk, DiskThatRefusesWritesIsReported)
{
    ASSERT_TRUE(disk.makeReadOnly());
    store.set(Section, QStringLiteral("Port"), QStringLiteral("4"));
    EXPECT_EQ(reported, QList<FileStatus>{FileStatus::PermissionDenied});
    EXPECT_EQ(IniSettingsStore(path).get(Section, QStringLiteral("Port"), QString()), "3");
}

TEST_F(IniSettingsStoreTest, EachSetReachesTheFileAtOnce)
{
    IniSettingsStore store;
    store.set(Section, QStringLiteral("log_start"), QStringLiteral("1"));
    // Another store on the same file sees it while the first still lives.
    IniSettingsStore reader(program.settingsFile());
    EXPECT_EQ(reader.get(Section, QStringLiteral("log_start"), QStringLiteral("0")), QStringLiteral("1"));
}

} // namespace
} // namespace korvel
