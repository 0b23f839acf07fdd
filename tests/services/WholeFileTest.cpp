// Replacing a whole file: the cause of a failure, and the old file kept.
#include "core/WholeFile.h"

#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

// A folder, a FIFO or a link to a folder in the file's place is no file to
// replace: each is refused as what it is and stays, and no temporary is left.
TEST(WholeFile, AFolderOrFifoInTheFilesPlaceIsRefusedAndStays)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder.dat"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir.filePath(QStringLiteral("pipe.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(folder, link));
    const struct {
        QString path;
        FileStatus status;
    } cases[] = {{folder, FileStatus::Folder}, {link, FileStatus::Folder}, {fifo, FileStatus::NotRegularFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(WriteWholeFile(c.path, "new").status, c.status);
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList())
        << "no temporary left";
}

// A write that reads its new file before it takes the old one's place: a
// check that fails keeps the old file; one that passes replaces the file a
// link names, with the old file's permissions.
TEST(WholeFile, CheckedWriteReplacesOnlyAfterTheCheck)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.dat"));
    ASSERT_TRUE(WriteWholeFile(path, "old").ok());
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(path, link));

    QByteArray seen;
    const WriteResult refused = WriteWholeFile(link, "new", [&](const QString& newFile) {
        seen = bytesOf(newFile);
        return FileStatus::Unreadable;
    });
    EXPECT_EQ(refused.status, FileStatus::Unreadable);
    EXPECT_EQ(seen, "new") << "the check reads the new bytes";
    EXPECT_EQ(bytesOf(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"link.dat", "set.dat"}));

    EXPECT_TRUE(WriteWholeFile(link, "new", [](const QString&) { return FileStatus::Ok; }).ok());
    EXPECT_EQ(bytesOf(path), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), permissions);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"link.dat", "set.dat"}));
}

} // namespace
} // namespace korvel
