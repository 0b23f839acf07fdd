#include "core/logging/LogFileName.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvel {
namespace {

struct NameCase {
    QDateTime at;
    const char* name; // below the program folder
};

TEST(LogFileName, DefaultNameAndFolderByDate)
{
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
    ASSERT_TRUE(makeLogFolders(folder, QDate(2026, 2, 3)));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Logging/2026/02"))).exists());
    // Again, and a second month beside it.
    EXPECT_TRUE(makeLogFolders(folder, QDate(2026, 2, 28)));
    EXPECT_TRUE(makeLogFolders(folder, QDate(2026, 3, 1)));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Logging/2026/03"))).exists());
}

TEST(LogFileName, CheckedPaths)
{
    const ProgramFolder folder(QStringLiteral("/opt/monitor"));
    struct Case {
        QString text;
        std::optional<QString> path;
    };
    const Case cases[] = {
        {QStringLiteral("/data/logs/a.csv"), QStringLiteral("/data/logs/a.csv")},
        {QStringLiteral("Logging/2026/02/x.csv"), QStringLiteral("/opt/monitor/Logging/2026/02/x.csv")},
        {QStringLiteral("x.csv"), QStringLiteral("/opt/monitor/x.csv")},
        {QString(), std::nullopt},
        {QStringLiteral("/data/../etc/a.csv"), std::nullopt},
        {QStringLiteral("../a.csv"), std::nullopt},
        {QStringLiteral("/data/logs/"), std::nullopt},
        {QStringLiteral("/data/logs/.."), std::nullopt},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral("Logging/."), std::nullopt},
        {QStringLiteral("/data/logs/."), std::nullopt},
        {QStringLiteral("Logging/./x.csv"), QStringLiteral("/opt/monitor/Logging/./x.csv")},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral(".csv"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkedLogPath(folder, c.text), c.path) << c.text.toStdString();
}

// A name that is a folder on the disk is no log file, with or without a
// trailing "."; a file beside it is.
TEST(LogFileName, ExistingFolderIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProgramFolder folder(dir.path());
    ASSERT_TRUE(makeLogFolders(folder, QDate(2026, 2, 3)));
    for (const char* name : {"Logging", "Logging/2026/02", "Logging/2026/.", ".", "/tmp"})
        EXPECT_EQ(checkedLogPath(folder, QString::fromLatin1(name)), std::nullopt) << name;
    EXPECT_EQ(checkedLogPath(folder, QStringLiteral("Logging/2026/02/a.csv")),
              dir.filePath(QStringLiteral("Logging/2026/02/a.csv")));
}

} // namespace
} // namespace korvel
