#include "core/RegularFile.h"

#include "tests/support/FifoAfterLook.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel {
namespace {

class RegularFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(RegularFileTest, ReadsEveryByteAsItStands)
{
    const QByteArray bytes = QByteArray("a\r\nb\rc\0\xff", 8) + QByteArray(200000, 'x') + "\\";
    put(path("file.dat"), bytes);
    const RegularFileRead read = ReadRegularFile(path("file.dat"));
    EXPECT_EQ(read.status, FileStatus::Ok);
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_TRUE(read.error.isEmpty());

    const RegularFileRead missing = ReadRegularFile(path("missing.dat"));
    EXPECT_EQ(missing.status, FileStatus::NotFound);
    EXPECT_TRUE(missing.bytes.isEmpty());
    EXPECT_FALSE(missing.error.isEmpty());
}

// What is not a regular file is refused without waiting: a FIFO from the
// start, one put in the file's place after it was looked at, a device that
// never ends, a folder. In a child that an alarm ends should a read wait.
TEST_F(RegularFileTest, RefusesAllButARegularFileWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.dat")).constData(), 0600), 0);
    put(path("swapped.dat"), "1");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30);
        const test::FifoAfterLook swap(path("swapped.dat"));
        int failed = swap.ready() ? 0 : 1;
        for (const QString& name : {path("pipe.dat"), path("swapped.dat"), QStringLiteral("/dev/zero")})
            failed |= ReadRegularFile(name).status == FileStatus::NotRegularFile ? 0 : 2;
        failed |= ReadRegularFile(dir.path()).status == FileStatus::Folder ? 0 : 2;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": a read waited";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no FIFO put in place, 2: not refused";
}

} // namespace
} // namespace korvel
