/*
 * Checks how a log file gets its default name, how the year and month folders are made, and how a
 * typed name is accepted or refused. The naming and text cases only compare strings, while the
 * folder and file-type cases work on real entries in a temporary folder. A checked name comes back
 * as a full path together with a fault, and the path stays empty when the name is refused. The
 * last test turns each of those faults into the message the user reads.
 */
#include "core/logging/LogFileName.h"
#include "core/text/StringTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace korvel {
namespace {

struct NameCase {
    QDateTime at;
    const char* name; // below the program folder
};

TEST(LogFileName, DefaultNameAndFolderByDate)
{
    // The month is padded to two digits in the folder but not in the file name: 3 February 2026,
    // 09:05:07 gives folder 02 and file 2026_2_3_9_5_7.csv. The October case shows that two-digit
    // parts pass through unchanged.
    const NameCase cases[] = {
        {QDateTime(QDate(2026, 2, 3), QTime(9, 5, 7)), "Logging/2026/02/2026_2_3_9_5_7.csv"},
        {QDateTime(QDate(2006, 7, 4), QTime(0, 0, 0)), "Logging/2006/07/2006_7_4_0_0_0.csv"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), "Logging/1999/12/1999_12_31_23_59_59.csv"},
        {QDateTime(QDate(2030, 10, 10), QTime(10, 10, 10)), "Logging/2030/10/2030_10_10_10_10_10.csv"},
    };
    const ProgramFolder folder(QStringLiteral("/opt/monitor"));
    for (const NameCase& c : cases)
        EXPECT_EQ(DefaultLogFileName(folder, c.at), QStringLiteral("/opt/monitor/") + QString::fromLatin1(c.name))
            << c.name;
    EXPECT_EQ(logRootFolder(folder), QStringLiteral("/opt/monitor/Logging/"));
}

TEST(LogFileName, FoldersAreMadeWhereMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProgramFolder folder(dir.path());
    // The temporary folder starts empty, so this one call has to create Logging, 2026 and 02
    // together.
    ASSERT_TRUE(makeLogFolders(folder, QDate(2026, 2, 3)));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Logging/2026/02"))).exists());
    // Again, and a second month beside it.
    EXPECT_TRUE(makeLogFolders(folder, QDate(2026, 2, 28)));
    // 1 March needs a new folder 03, whereas the call for 28 February finds 02 in place and must
    // still report success.
    EXPECT_TRUE(makeLogFolders(folder, QDate(2026, 3, 1)));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Logging/2026/03"))).exists());
}

TEST(LogFileName, CheckedPaths)
{
    // The verdicts here rest on the text alone: an accepted name needs neither its file nor its
    // folder to exist.
    const ProgramFolder folder(QStringLiteral("/nonexistent/monitor"));
    struct Case {
        QString text;
        // Full path expected, or empty when a fault is expected.
        QString path;
        LogNameFault fault;
    };
    using enum LogNameFault;
    const QString root = QStringLiteral("/nonexistent/monitor/");
    // Relative names are put behind the program folder as typed, so "Logging/./x.csv" keeps its
    // "./". Only a whole part equal to ".." counts as a way up, and a name that ends in a slash or
    // in the part "." has no file to write to.
    const Case cases[] = {
        {QStringLiteral("/nonexistent/logs/a.csv"), QStringLiteral("/nonexistent/logs/a.csv"), None},
        {QStringLiteral("Logging/2026/02/x.csv"), root + QStringLiteral("Logging/2026/02/x.csv"), None},
        {QStringLiteral("x.csv"), root + QStringLiteral("x.csv"), None},
        {QStringLiteral("Logging/./x.csv"), root + QStringLiteral("Logging/./x.csv"), None},
        // Dots within a name, a folder's name included, are no way up.
        {QStringLiteral("run..2.csv"), root + QStringLiteral("run..2.csv"), None},
        {QStringLiteral("a..csv"), root + QStringLiteral("a..csv"), None},
        {QStringLiteral("..a.csv"), root + QStringLiteral("..a.csv"), None},
        {QStringLiteral("/nonexistent/x..y/b.csv"), QStringLiteral("/nonexistent/x..y/b.csv"), None},
        {QStringLiteral("/nonexistent/../etc/a.csv"), QString(), ParentPart},
        {QStringLiteral("../a.csv"), QString(), ParentPart},
        {QStringLiteral("/nonexistent/logs/.."), QString(), ParentPart},
        {QString(), QString(), NoFileName},
        {QStringLiteral("/nonexistent/logs/"), QString(), NoFileName},
        {QStringLiteral("."), QString(), NoFileName},
        {QStringLiteral("Logging/."), QString(), NoFileName},
        {QStringLiteral("/nonexistent/logs/."), QString(), NoFileName},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral(".csv"), QString(), Nul},
    };
    for (const Case& c : cases) {
        const LogPath got = checkLogPath(folder, c.text);
        EXPECT_EQ(got.path, c.path) << c.text.toStdString();
        EXPECT_EQ(got.fault, c.fault) << c.text.toStdString();
    }
}

// What stands on the disk under the name: a folder (or a link to one), a
// FIFO or a device is refused; a file, a link to one, or nothing is taken.
TEST(LogFileName, OnlyARegularFileOrNoneIsALogFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProgramFolder folder(dir.path());
    ASSERT_TRUE(makeLogFolders(folder, QDate(2026, 2, 3)));
    const QString file = dir.filePath(QStringLiteral("Logging/2026/02/a.csv"));
    // Opening for writing creates the empty file, which must exist before the link to it can count
    // as a link to a regular file.
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Logging")), dir.filePath(QStringLiteral("to-folder"))));
    ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("to-file.csv"))));
    // mkfifo takes the name as bytes in the file system's encoding, hence encodeName.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.csv"))).constData(), 0600), 0);
    using enum LogNameFault;
    // The absolute names are checked where they stand, the others below the temporary folder. The
    // file new.csv is missing on purpose, since a log may be started under a new name.
    const struct {
        const char* name;
        LogNameFault fault;
    } cases[] = {
        {"Logging", Folder},          {"Logging/2026/02", Folder}, {"to-folder", Folder},
        {"/tmp", Folder},             {"pipe.csv", NotRegularFile}, {"/dev/full", NotRegularFile},
        {"/dev/null", NotRegularFile}, {"Logging/2026/02/a.csv", None}, {"to-file.csv", None},
        {"Logging/2026/02/new.csv", None},
    };
    for (const auto& c : cases) {
        const LogPath got = checkLogPath(folder, QString::fromLatin1(c.name));
        EXPECT_EQ(got.fault, c.fault) << c.name;
        // ok() and a filled path must agree, so a caller may test either one.
        EXPECT_EQ(got.ok(), !got.path.isEmpty()) << c.name;
    }
}

// The refusal names the file and, on a line of its own, why; in Japanese too.
TEST(LogFileName, RefusalSaysWhy)
{
    const StringTable english(Language::English);
    EXPECT_EQ(RefusedLogNameText(english, QStringLiteral("/var/log/.."), LogNameFault::ParentPart),
              QStringLiteral("The logging file name cannot be used: /var/log/..\n"
                             "A part of the path between slashes is \"..\"."));
    const StringTable japanese(Language::Japanese);
    using enum LogNameFault;
    // None is left out because it is not a refusal and has no reason to show.
    for (LogNameFault fault : {Nul, ParentPart, NoFileName, Folder, NotRegularFile}) {
        const QStringList lines = RefusedLogNameText(japanese, QStringLiteral("x"), fault).split(u'\n');
        // Stops the test before lines[1] is read from a list that may be too short.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(japanese.text(950))) << int(fault);
        EXPECT_FALSE(lines[1].isEmpty()) << int(fault);
        // A reason left in English would pass the check for an empty line, so the two languages
        // are compared as well.
        EXPECT_NE(lines[1], RefusedLogNameText(english, QStringLiteral("x"), fault).split(u'\n').value(1));
    }
}

} // namespace
} // namespace korvel
