#include "core/settings/IniSettingsStore.h"
#include "core/settings/SettingsBurst.h"

#include "tests/support/DeathAtCopyRead.h"
#include "tests/support/FifoAfterLook.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempProgramFolder.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointF>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void appendBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

// The file holds the bytes alone.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    appendBytes(path, bytes);
}

// The failures that a store reports, in their order.
struct ReportedFailures : QList<FileStatus> {
    explicit ReportedFailures(IniSettingsStore& store)
    {
        store.setWriteFailureHandler([this](FileStatus status) { append(status); });
    }
};

// A value with its type, for a failure's message.
std::string described(const QVariant& value)
{
    QString text;
    QDebug(&text) << value;
    return text.toStdString();
}

// Whether two values are the same in type and value; one that holds NaN,
// which never equals itself, is the same when its bytes are.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const auto bytes = [](const QVariant& value) {
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << value;
        return out;
    };
    return a.metaType() == b.metaType() && (a == b || bytes(a) == bytes(b));
}

// Every key of the file with its value, as QSettings reads it, and whether
// it read the file without a format error.
struct QSettingsView {
    explicit QSettingsView(const QString& path)
    {
        const QSettings file(path, QSettings::IniFormat);
        for (const QString& key : file.allKeys())
            values[key] = file.value(key);
        status = file.status();
    }
    QMap<QString, QVariant> values;
    QSettings::Status status;
};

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

// Two programs write the file at once, each setting keys of its own: every
// key of both stays, and neither reports a failure. The other program is a
// second store, or any QSettings program.
TEST_F(IniSettingsStoreTest, TwoProgramsWritingAtOnceKeepEachOthersKeys)
{
    constexpr int Keys = 100;
    const QString path = program.settingsFile();
    const auto byStore = [&](const QString& group) {
        IniSettingsStore store(path);
        int failures = 0;
        store.setWriteFailureHandler([&](FileStatus) { ++failures; });
        for (int i = 0; i < Keys; ++i)
            store.set(group, QStringLiteral("Key %1").arg(i), QString::number(i));
        return failures;
    };
    const auto byQSettings = [&](const QString& group) {
        QSettings settings(path, QSettings::IniFormat);
        int failures = 0;
        for (int i = 0; i < Keys; ++i) {
            settings.setValue(group + QStringLiteral("/Key %1").arg(i), QString::number(i));
            settings.sync();
            failures += settings.status() == QSettings::NoError ? 0 : 1;
        }
        return failures;
    };
    const struct {
        const char* name;
        std::function<int(const QString&)> other;
    } cases[] = {
        {"another store", byStore},
        {"a QSettings program", byQSettings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replaceFile(path, "[Mine]\nKept=1\n");
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t children[2];
        for (int n = 0; n < 2; ++n) {
            children[n] = ::fork();
            ASSERT_GE(children[n], 0);
            if (children[n] == 0) {
                ::alarm(120);
                ::close(start[1]);
                char go = 0;
                if (::read(start[0], &go, 1) != 0) // both begin when the pipe closes
                    ::_exit(100);
                ::_exit(std::min(n == 0 ? byStore(Section) : c.other(Ports), 99));
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0) << "failures reported";
        }
        const QSettingsView file(path);
        EXPECT_EQ(file.status, QSettings::NoError);
        QStringList lost;
        for (const QString& group : {Section, Ports}) {
            for (int i = 0; i < Keys; ++i) {
                const QString key = group + QStringLiteral("/Key %1").arg(i);
                if (file.values.value(key) != QVariant(QString::number(i)))
                    lost.append(key);
            }
        }
        EXPECT_TRUE(lost.isEmpty()) << lost.size() << " keys lost, among them "
                                    << lost.mid(0, 5).join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(file.values.value(QStringLiteral("Mine/Kept")), QVariant(QStringLiteral("1")));
    }
}

// Another QSettings program's values and hand edits in the same file: a write
// of the store sets its own key and leaves every other one as it stood, in
// type, value and line.
TEST_F(IniSettingsStoreTest, KeysOfOthersKeepTheirTypeValueAndLine)
{
    const struct {
        const char* name;
        std::function<void(QSettings&)> theirs; // written by QSettings
        QByteArray handEdit;                     // then added by hand
        const char* key;                         // a key of the store's section
        const char* text;                        // and the text the store reads for it
    } cases[] = {
        {"rect", [](QSettings& s) { s.setValue("Window/geometry", QRect(10, 20, 300, 200)); }, {}, nullptr, nullptr},
        {"size", [](QSettings& s) { s.setValue("Window/size", QSize(640, 480)); }, {}, nullptr, nullptr},
        {"bytes with high bits",
         [](QSettings& s) { s.setValue("State", QByteArray("\x00\x01\x7f\x80\xc3\xa9\xfe\xff", 8)); }, {},
         nullptr, nullptr},
        {"list", [](QSettings& s) { s.setValue("Recent/files", QStringList{"a.csv", "b c.csv"}); }, {}, nullptr,
         nullptr},
        {"list with NaN",
         [](QSettings& s) { s.setValue("Plot/marks", QVariantList{QPointF(qQNaN(), 1), QStringLiteral("x")}); }, {},
         nullptr, nullptr},
        {"point with NaN", [](QSettings& s) { s.setValue("Plot/origin", QPointF(qQNaN(), 2)); }, {}, nullptr,
         nullptr},
        {"general group",
         [](QSettings& s) {
             s.setValue("General/Theme", "dark");
             s.setValue("Version", "2");
         },
         {}, nullptr, nullptr},
        {"path with a comma by hand", {}, "[TQV-VKD01M_R103]\nLog_Filename=Logging/a,b.csv\n", "Log_Filename",
         "Logging/a,b.csv"},
        {"key ending in a slash by hand", {}, "[TQV-VKD01M_R103]\nRetry/=2\nSpeed=1\n", "Speed", "1"},
        {"key ending in a slash in the root by hand", {}, "Folder/=x\n[TQV-VKD01M_R103]\nSpeed=1\n", "Speed", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = program.settingsFile();
        QFile::remove(path);
        if (c.theirs) {
            QSettings theirs(path, QSettings::IniFormat);
            c.theirs(theirs);
        }
        appendBytes(path, c.handEdit);
        const QByteArray before = fileBytes(path);
        const QSettingsView was(path);
        ASSERT_EQ(was.status, QSettings::NoError);

        IniSettingsStore store;
        if (c.key) {
            EXPECT_EQ(store.get(Section, c.key, QString()).toStdString(), c.text);
        }
        ReportedFailures reported(store);
        store.set(Section, QStringLiteral("Port"), QStringLiteral("5"));
        EXPECT_TRUE(reported.isEmpty());

        const QSettingsView is(path);
        EXPECT_EQ(is.status, QSettings::NoError) << fileBytes(path).toStdString();
        QMap<QString, QVariant> expected = was.values;
        expected[Section + QStringLiteral("/Port")] = QStringLiteral("5");
        EXPECT_EQ(is.values.keys().join(u'|').toStdString(), expected.keys().join(u'|').toStdString());
        for (auto key = expected.cbegin(); key != expected.cend(); ++key) {
            const QVariant value = is.values.value(key.key());
            EXPECT_TRUE(sameValue(value, key.value()))
                << key.key().toStdString() << ": " << described(value) << ", was " << described(key.value());
        }
        const QList<QByteArray> lines = fileBytes(path).split('\n');
        for (const QByteArray& line : before.split('\n'))
            EXPECT_TRUE(lines.contains(line)) << "line kept: " << line.toStdString();
        if (c.key) {
            EXPECT_EQ(IniSettingsStore().get(Section, c.key, QString()).toStdString(), c.text);
        }
    }
}

// A hand edit whose last line takes up what follows it (a last backslash, an
// open quote), and texts that QSettings alters when it reads them as they
// stand: each write reaches the file and reads back, and so do the later ones.
TEST_F(IniSettingsStoreTest, ChangesNextToHandEditsAndOddTextsReadBack)
{
    const QString bom(QChar(0xFEFF));
    const struct {
        const char* name;
        QByteArray file;
        QString value; // set as "Note"
    } cases[] = {
        {"after a last backslash", "[TQV-VKD01M_R103]\nPath=C:\\", QStringLiteral("1")},
        {"after a last backslash and CR", "[TQV-VKD01M_R103]\nPath=C:\\\r", QStringLiteral("1")},
        {"after a last backslash and CR in another section", "[Other]\nPath=C:\\\r", QStringLiteral("1")},
        {"after an open quote", "[TQV-VKD01M_R103]\nPath=\"C:\\a;b", QStringLiteral("1")},
        {"a text that begins with U+FEFF", {}, bom + QStringLiteral("first")},
        {"U+FEFF after an escape at the start", {}, QStringLiteral("\t") + bom + QStringLiteral("a")},
        {"a surrogate without its pair", {}, QString(QChar(0xD800)) + QStringLiteral("a")},
        {"after a quote right behind the section's header", "[TQV-VKD01M_R103]A, B\"\nPort=1\n",
         QStringLiteral("1")},
        {"a new section behind a byte order mark, keys of the root, an open last line",
         "\xef\xbb\xbfTheme=light\nNote=\"open", QStringLiteral("1")},
        {"a header behind a byte order mark", "\xef\xbb\xbf[TQV-VKD01M_R103]\nPort=1\n", QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = program.settingsFile();
        replaceFile(path, c.file);
        const QSettingsView was(path);
        IniSettingsStore store;
        ReportedFailures reported(store);
        store.set(Section, QStringLiteral("Note"), c.value);
        store.set(Section, QStringLiteral("Retry"), QStringLiteral("3"));
        EXPECT_TRUE(reported.isEmpty()) << int(reported.value(0));
        const QSettingsView is(path);
        EXPECT_EQ(is.status, QSettings::NoError);
        QMap<QString, QVariant> expected = was.values;
        expected[Section + QStringLiteral("/Note")] = c.value;
        expected[Section + QStringLiteral("/Retry")] = QStringLiteral("3");
        EXPECT_EQ(is.values, expected);
        EXPECT_EQ(IniSettingsStore().get(Section, QStringLiteral("Note"), QString()), c.value);
    }
}

// A change that still cannot be made to read back: a key that begins with a
// slash, which QSettings never looks up as it stands. The change is said
// once and dropped; the other changes reach the file, and so do the later
// ones.
TEST_F(IniSettingsStoreTest, AChangeThatCannotReadBackIsSaidOnceAndDropped)
{
    const QString path = program.settingsFile();
    appendBytes(path, "Theme=light\n");
    IniSettingsStore store;
    ReportedFailures reported(store);
    {
        const SettingsBurst burst(store);
        store.set(Section, QStringLiteral("Port"), QStringLiteral("5"));
        store.set(Section, QStringLiteral("/Lead"), QStringLiteral("x"));
        store.set(QString(), QStringLiteral("Theme"), QStringLiteral("dark"));
    }
    EXPECT_EQ(reported, QList<FileStatus>{FileStatus::Unrepresentable});
    store.set(QString(), QStringLiteral("Size"), QStringLiteral("2"));
    EXPECT_EQ(reported.size(), 1) << "a later write does not fail";
    const QSettingsView file(path);
    EXPECT_EQ(file.status, QSettings::NoError);
    const QMap<QString, QVariant> expected{{QStringLiteral("Theme"), QStringLiteral("dark")},
                                           {QStringLiteral("Size"), QStringLiteral("2")},
                                           {Section + QStringLiteral("/Port"), QStringLiteral("5")}};
    EXPECT_EQ(file.values, expected) << fileBytes(path).toStdString();
}

// A key written by hand with slashes that QSettings drops when it is asked
// for one (before, after, doubled): the store's key of the folded name is
// written and reads back, and the hand's line stays.
TEST_F(IniSettingsStoreTest, KeysWithSlashesByHandLetTheFoldedKeyReadBack)
{
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"a slash before", "[TQV-VKD01M_R103]\n/Alm3color=1\n"},
        {"a slash after", "[TQV-VKD01M_R103]\nAlm3color/=1\n"},
        {"a doubled slash in the root", "TQV-VKD01M_R103\\\\Alm3color=1\n"},
    };
    const QString path = program.settingsFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replaceFile(path, c.file);
        IniSettingsStore store;
        ReportedFailures reported(store);
        store.set(Section, QStringLiteral("Alm3color"), QStringLiteral("65280"));
        EXPECT_TRUE(reported.isEmpty()) << int(reported.value(0));
        EXPECT_EQ(IniSettingsStore().get(Section, QStringLiteral("Alm3color"), QString()), "65280");
        EXPECT_TRUE(fileBytes(path).startsWith(c.file)) << fileBytes(path).toStdString();
    }
}

// Another program replaces the file by one of the same size within the
// file system's time granularity, after this process read it: the store
// reads what the file holds now, keeps the other's value and adds its own.
TEST_F(IniSettingsStoreTest, AFileReplacedAtTheSameSizeAndTimeIsReadAsItIsNow)
{
    const QString path = program.settingsFile();
    appendBytes(path, "[TQV-VKD01M_R103]\nPort=1\n");
    IniSettingsStore store;
    ReportedFailures reported(store);
    ASSERT_EQ(store.get(Section, QStringLiteral("Port"), QString()), "1");

    const QDateTime time = QFileInfo(path).lastModified();
    const QString other = path + QStringLiteral(".other");
    appendBytes(other, "[TQV-VKD01M_R103]\nPort=2\n");
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
    ASSERT_EQ(QFileInfo(path).lastModified(), time);

    EXPECT_EQ(IniSettingsStore().get(Section, QStringLiteral("Port"), QString()), "2") << "a store made now";
    store.set(Section, QStringLiteral("Retry"), QStringLiteral("3"));
    EXPECT_TRUE(reported.isEmpty()) << int(reported.value(0));
    EXPECT_EQ(store.get(Section, QStringLiteral("Port"), QString()), "2");
    EXPECT_EQ(fileBytes(path), "[TQV-VKD01M_R103]\nPort=2\nRetry=3\n");
}

// A folder, a FIFO or a link that leads to no file where the lock goes (the
// file's name and ".lock"): no lock can ever be taken there, and an open of
// the FIFO would wait for a writer. Each write says why at once and leaves the file; once the place is
// free again, the next write carries the values. In a child that an alarm
// ends should a write wait.
TEST_F(IniSettingsStoreTest, ALockThatCanNeverBeTakenIsSaidWithItsCause)
{
    const QString path = program.settingsFile();
    const QByteArray lock = QFile::encodeName(path + QStringLiteral(".lock"));
    const struct {
        const char* name;
        std::function<int()> make;
        FileStatus status;
    } cases[] = {
        {"a folder", [&] { return ::mkdir(lock.constData(), 0700); }, FileStatus::Folder},
        {"a FIFO", [&] { return ::mkfifo(lock.constData(), 0600); }, FileStatus::NotRegularFile},
        {"a link to nothing", [&] { return ::symlink("nothing", lock.constData()); }, FileStatus::BrokenLink},
        {"a link to itself", [&] { return ::symlink(lock.constData(), lock.constData()); }, FileStatus::BrokenLink},
        {"a link into a folder that is not there",
         [&] { return ::symlink("no folder/TQV-VKD01M_R103.ini.lock", lock.constData()); }, FileStatus::BrokenLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replaceFile(path, "[TQV-VKD01M_R103]\nPort=1\n");
        ASSERT_EQ(c.make(), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(30);
            int failed = 0;
            IniSettingsStore store(path);
            ReportedFailures reported(store);
            store.set(Section, QStringLiteral("Speed"), QStringLiteral("2"));
            store.set(Section, QStringLiteral("Retry"), QStringLiteral("3"));
            failed |= reported == QList<FileStatus>{c.status, c.status} ? 0 : 1;
            failed |= fileBytes(path) == "[TQV-VKD01M_R103]\nPort=1\n" ? 0 : 2;
            ::remove(lock.constData());
            store.set(Section, QStringLiteral("Port"), QStringLiteral("4"));
            failed |= reported.size() == 2 ? 0 : 4;
            const IniSettingsStore again(path);
            for (const char* key : {"Port", "Speed", "Retry"})
                failed |= again.get(Section, key, QString()).isEmpty() ? 8 : 0;
            ::_exit(failed);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::remove(lock.constData());
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": a write waited";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not said with its cause, 2: the file changed, 4: the write "
                                             "after failed, 8: a value lost";
    }
}

// A failure is said once the lock is free again, so that the one told may
// act on the file at once.
TEST_F(IniSettingsStoreTest, AFailureIsSaidWithTheLockFree)
{
    const struct {
        const char* name;
        QByteArray file;
        const char* key;
        FileStatus status;
    } cases[] = {
        {"a file that cannot be read in full", "[TQV-VKD01M_R103]\nCOM1 is the left one\n", "Port",
         FileStatus::Unreadable},
        {"a change that cannot read back", "[TQV-VKD01M_R103]\nPort=1\n", "/Lead", FileStatus::Unrepresentable},
    };
    const QString path = program.settingsFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replaceFile(path, c.file);
        IniSettingsStore store;
        QList<FileStatus> reported;
        QList<bool> lockFree;
        store.setWriteFailureHandler([&](FileStatus status) {
            reported.append(status);
            QLockFile lock(path + QStringLiteral(".lock"));
            lockFree.append(lock.tryLock(0));
        });
        store.set(Section, c.key, QStringLiteral("2"));
        EXPECT_EQ(reported, QList<FileStatus>{c.status});
        EXPECT_EQ(lockFree, QList<bool>{true});
    }
}

// A file the program may not read, or that QSettings cannot read in full,
// is not written over: the store says so, and the file stays byte for byte.
TEST_F(IniSettingsStoreTest, FileThatCannotBeReadIsNotWrittenOver)
{
    const QByteArray text = "[TQV-VKD01M_R103]\nPort=1\nCOM1 is the adapter on the left\n";
    appendBytes(program.settingsFile(), text);
    {
        IniSettingsStore store;
        ReportedFailures reported(store);
        store.set(Section, QStringLiteral("Speed"), QStringLiteral("2"));
        EXPECT_EQ(reported, QList<FileStatus>{FileStatus::Unreadable}) << "a line QSettings cannot read";
        EXPECT_EQ(fileBytes(program.settingsFile()), text);
        EXPECT_EQ(store.get(Section, QStringLiteral("Speed"), QString()), "2") << "kept for a later write";
    }

    // Unreadable for the program's user; the superuser reads everything, so
    // the store runs as an ordinary user then: "nobody", which every system has.
    const passwd* user = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    ASSERT_TRUE(::geteuid() != 0 || user) << "no user \"nobody\" to run the store as";
    const QByteArray readable = "[TQV-VKD01M_R103]\nPort=1\n";
    const struct {
        const char* name;
        QFile::Permissions permissions;
    } cases[] = {
        {"no permission at all", {}},
        {"write only", QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("TQV-VKD01M_R103.ini"));
    // The folder is the user's to write in, as the settings folder is.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replaceFile(path, readable);
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0))
                ::_exit(2);
            IniSettingsStore store(path);
            ReportedFailures reported(store);
            store.set(Section, QStringLiteral("Speed"), QStringLiteral("2"));
            ::_exit(reported == QList<FileStatus>{FileStatus::Unreadable} ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not said as unreadable, 2: cannot become an ordinary user";
        EXPECT_EQ(fileBytes(path), readable);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TQV-VKD01M_R103.ini"});
    }
}

// A FIFO put in the file's place after the store looked at it, as the store
// opens it and as a write reads it again: nothing writes to it, so an open
// that waited would wait for ever. The store takes it for a file it cannot
// read. In a child that an alarm ends should an open wait.
TEST_F(IniSettingsStoreTest, FifoInPlaceOfTheFileIsNotWaitedFor)
{
    const QString path = program.settingsFile();
    appendBytes(path, "[TQV-VKD01M_R103]\nPort=1\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30);
        int failed = 0;
        {
            const test::FifoAfterLook swap(path);
            failed |= swap.ready() ? 0 : 1;
            const IniSettingsStore store(path);
            failed |= store.get(Section, QStringLiteral("Port"), QStringLiteral("none")) == "none" ? 0 : 2;
        }
        IniSettingsStore store(path);
        failed |= store.get(Section, QStringLiteral("Port"), QString()) == "1" ? 0 : 4;
        ReportedFailures reported(store);
        const test::FifoAfterLook swap(path);
        store.set(Section, QStringLiteral("Speed"), QStringLiteral("2"));
        failed |= reported == QList<FileStatus>{FileStatus::Unreadable} ? 0 : 8;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": an open waited";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no FIFO put in place, 2: a value read from it, 4: the file "
                                         "not read, 8: the write not said as unreadable";
}

// A process killed as it reads a copy of the settings file, as a store is
// made or as a write reads the file again after another program changed it:
// no copy stays, beside the file or in the temporary folder, and the next
// write goes on as ever. In a child that an alarm ends should it live on.
TEST_F(IniSettingsStoreTest, AProgramKilledWhileItReadsLeavesNoCopy)
{
    const struct {
        const char* name;
        std::function<void(const QString&)> read; // in the child, which the read of a copy ends
    } cases[] = {
        {"a store made",
         [](const QString& path) {
             const test::DeathAtCopyRead death(path);
             if (death.ready())
                 IniSettingsStore{path};
         }},
        {"a write after another program's",
         [](const QString& path) {
             IniSettingsStore store(path);
             replaceFile(path, "[TQV-VKD01M_R103]\nPort=2\n");
             const test::DeathAtCopyRead death(path);
             if (death.ready())
                 store.set(Section, QStringLiteral("Retry"), QStringLiteral("3"));
         }},
    };
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QTemporaryDir temp;
        ASSERT_TRUE(folder.isValid() && temp.isValid());
        const QString name = QStringLiteral("TQV-VKD01M_R103.ini");
        const QString path = folder.filePath(name);
        replaceFile(path, "[TQV-VKD01M_R103]\nPort=1\n");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(30);
            qputenv("TMPDIR", QFile::encodeName(temp.path()));
            c.read(path);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "not killed as it read a copy: " << (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
        // The lock stays where the killed writer held it.
        QStringList left = entries(folder.path());
        left.removeAll(name + QStringLiteral(".lock"));
        EXPECT_EQ(left.join(u' ').toStdString(), name.toStdString());
        EXPECT_EQ(entries(temp.path()).join(u' ').toStdString(), "");

        IniSettingsStore store(path);
        ReportedFailures reported(store);
        store.set(Section, QStringLiteral("Speed"), QStringLiteral("1"));
        EXPECT_TRUE(reported.isEmpty()) << int(reported.value(0));
        EXPECT_EQ(IniSettingsStore(path).get(Section, QStringLiteral("Speed"), QString()), "1");
        EXPECT_EQ(entries(folder.path()).join(u' ').toStdString(), name.toStdString())
            << "the killed writer's lock is cleared";
    }
}

// A writer killed between making its new file and putting it in place leaves
// the new file beside the settings file, as earlier builds left their reading
// copies: the next write clears them, and leaves every other file alone.
TEST_F(IniSettingsStoreTest, CopiesAKilledWriterLeftGoAtTheNextWrite)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = QStringLiteral("TQV-VKD01M_R103.ini");
    const QString path = folder.filePath(name);
    replaceFile(path, "[TQV-VKD01M_R103]\nPort=1\n");
    QStringList leftovers;
    for (int i = 0; i < 2; ++i) {
        QTemporaryFile copy(folder.filePath(u'.' + name + QStringLiteral(".XXXXXX")));
        copy.setAutoRemove(false);
        ASSERT_TRUE(copy.open());
        copy.write("[TQV-VKD01M_R103]\nPort=");
        leftovers.append(QFileInfo(copy.fileName()).fileName());
    }
    const QStringList others{u'.' + name + QStringLiteral(".notes"), name + QStringLiteral(".bak"),
                             QStringLiteral(".ChName.dat.Ab12Cd")};
    for (const QString& other : others)
        replaceFile(folder.filePath(other), "kept");

    IniSettingsStore store(path);
    ReportedFailures reported(store);
    store.set(Section, QStringLiteral("Speed"), QStringLiteral("1"));
    EXPECT_TRUE(reported.isEmpty()) << int(reported.value(0));

    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected = others + QStringList{name};
    expected.sort();
    EXPECT_EQ(left.join(u' ').toStdString(), expected.join(u' ').toStdString())
        << "left before: " << leftovers.join(u' ').toStdString();
    EXPECT_EQ(IniSettingsStore(path).get(Section, QStringLiteral("Speed"), QString()), "1");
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
    const QRect theirs(1, 2, 300, 200);
    QSettings(path, QSettings::IniFormat).setValue("Window/geometry", theirs);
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
    EXPECT_EQ(described(QSettingsView(path).values.value("Window/geometry")), described(theirs))
        << "another program's value";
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
