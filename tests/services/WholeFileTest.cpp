// Replacing a whole file: the cause of a failure, and the old file kept.
#include "core/WholeFile.h"

#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace korvel {
namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(WholeFile, FailuresKeepTheOldFileAndTellTheirCause)
{
    test::SmallDisk disk;
    const QString path = disk.filePath(QStringLiteral("set.dat"));
    ASSERT_TRUE(WriteWholeFile(path, "old").ok());
    EXPECT_EQ(WriteWholeFile(disk.filePath(QStringLiteral("no folder/set.dat")), "new").status,
              FileStatus::NotFound);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();

    const struct {
        const char* name;
        bool (*make)(test::SmallDisk&);
        FileStatus status;
    } cases[] = {
        {"full", [](test::SmallDisk& d) { return d.fill(); }, FileStatus::NoSpace},
        {"read-only", [](test::SmallDisk& d) { return d.makeReadOnly(); }, FileStatus::PermissionDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(disk));
        EXPECT_EQ(WriteWholeFile(path, QByteArray(100, 'n')).status, c.status);
        EXPECT_EQ(bytesOf(path), "old");
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"set.dat"}) << "no temporary left";
    }
}

} // namespace
} // namespace korvel
