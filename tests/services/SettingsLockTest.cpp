// The lock of the settings file (its name and ".lock"): a lock that a killed
// writer left empty holds no write, a lock that another writer has in hand
// is never taken from it, and the new files a killed writer left go only
// under the lock.
#include "core/settings/AbandonedLock.h"
#include "core/settings/IniSettingsStore.h"

#include "tests/support/DeathAtLockMaking.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel {
namespace {

const QString Section = QStringLiteral("TQV-VKD01M_R103");
const QString FileName = QStringLiteral("TQV-VKD01M_R103.ini");

std::string fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every entry of a folder, hidden ones included, in order of name.
std::string entries(const QString& folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(u' ')
        .toStdString();
}

bool makeEmpty(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// The inode at a name, 0 when there is none.
ino_t inodeAt(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? info.st_ino : 0;
}

// A writer that a kill ended: it took the lock and ended without giving it
// back, so the lock names a process that is gone.
bool leaveLockOfGoneWriter(const QString& lockPath)
{
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(lockPath);
        ::_exit(lock.tryLock(0) ? 0 : 1); // no destructor runs: the lock stays
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another process that does something to the lock file and keeps it so
// until this object goes.
class OtherProcess {
public:
    explicit OtherProcess(const std::function<bool()>& act)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::alarm(60);
            ::close(ready[0]);
            ::close(release[1]);
            const char done = act() ? 1 : 0;
            if (::write(ready[1], &done, 1) != 1)
                ::_exit(2);
            char any = 0;
            while (::read(release[0], &any, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char done = 0;
        acted_ = child_ > 0 && ::read(ready[0], &done, 1) == 1 && done == 1;
        ::close(ready[0]);
    }
    ~OtherProcess()
    {
        if (release_ >= 0)
            ::close(release_);
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool acted() const { return acted_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool acted_ = false;
};

class SettingsLockTest : public test::MonitorTest {};

// A writer killed as it makes the lock leaves the lock file empty, with no
// owner named in it; an empty guard of a lock's removal (".rmlock") is left
// the same way. The next write takes them for what they are at once: it goes
// through, says nothing, and leaves nothing beside the file.
TEST_F(SettingsLockTest, ALockAKilledWriterLeftEmptyHoldsNoWrite)
{
    using When = test::DeathAtLockMaking::When;
    const QString path = program.settingsFile();
    const QString lockPath = path + QStringLiteral(".lock");
    const auto killedAsItMakesTheLock = [&](When when) {
        return [&, when] {
            const pid_t child = ::fork();
            if (child == 0) {
                ::alarm(30);
                const test::DeathAtLockMaking death(lockPath, when);
                IniSettingsStore(path).set(Section, QStringLiteral("Speed"), QStringLiteral("9"));
                ::_exit(0);
            }
            int status = 0;
            return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status)
                   && WTERMSIG(status) == SIGKILL;
        };
    };
    const struct {
        const char* name;
        std::function<bool()> leave;
        QStringList left; // what stands beside the file after the kill
        QString empty;    // the one of them that is empty
    } cases[] = {
        {"killed once it made the lock", killedAsItMakesTheLock(When::BeforeItsFlock), {".lock"}, ".lock"},
        {"killed once it held the lock, before it wrote its name",
         killedAsItMakesTheLock(When::OnceItHoldsIt),
         {".lock"},
         ".lock"},
        {"killed as it made the guard of a killed writer's lock's removal",
         [&] {
             return leaveLockOfGoneWriter(lockPath)
                    && makeEmpty(QFile::encodeName(lockPath + QStringLiteral(".rmlock")));
         },
         {".lock", ".lock.rmlock"},
         ".lock.rmlock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(program.configHome()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(writeFile(path, "[TQV-VKD01M_R103]\nPort=1\n"));
        ASSERT_TRUE(c.leave());
        QStringList left{FileName};
        for (const QString& suffix : c.left)
            left.append(FileName + suffix);
        ASSERT_EQ(entries(QFileInfo(path).path()), left.join(u' ').toStdString());
        ASSERT_EQ(QFileInfo(path + c.empty).size(), 0);

        IniSettingsStore store(path);
        QList<FileStatus> reported;
        store.setWriteFailureHandler([&](FileStatus status) { reported.append(status); });
        store.set(Section, QStringLiteral("Retry"), QStringLiteral("3"));
        EXPECT_TRUE(reported.isEmpty()) << int(reported.value(0));
        EXPECT_EQ(fileText(path), "[TQV-VKD01M_R103]\nPort=1\nRetry=3\n");
        EXPECT_EQ(entries(QFileInfo(path).path()), FileName.toStdString());
    }
}

// An empty lock file goes only when no process has it: a writer that made
// it and has not locked it yet, one that holds it and has not written its
// name yet, and one that reads it to see whose it is, keep it; so does any
// lock that names its owner, whether that one lives or not (QLockFile judges
// those), another user's, and a link.
TEST_F(SettingsLockTest, AnEmptyLockGoesOnlyWhenNoProcessHasIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString lockPath = folder.filePath(FileName + QStringLiteral(".lock"));
    const QByteArray lock = QFile::encodeName(lockPath);
    const passwd* nobody = ::getpwnam("nobody");
    int keptOpen = -1;
    const struct {
        const char* name;
        std::function<bool()> make;  // here, first; false when it cannot be made here
        std::function<bool()> other; // in another process that lives on meanwhile
        bool goes;
    } cases[] = {
        {"left empty, open nowhere", [&] { return makeEmpty(lock); }, {}, true},
        {"a writer that made it and has not locked it",
         {},
         [&] { return ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666) >= 0; },
         false},
        {"a writer that holds it and has not written its name",
         {},
         [&] {
             const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
             return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
         },
         false},
        {"a process that reads it", [&] { return makeEmpty(lock); },
         [&] { return ::open(lock.constData(), O_RDONLY | O_CLOEXEC) >= 0; }, false},
        {"this process, by another descriptor",
         [&] { return makeEmpty(lock) && (keptOpen = ::open(lock.constData(), O_RDONLY | O_CLOEXEC)) >= 0; },
         {},
         false},
        {"a live writer's, with its name", {},
         [&] { return (new QLockFile(lockPath))->tryLock(0); }, // held until the process ends
         false},
        {"a gone writer's, with its name", [&] { return leaveLockOfGoneWriter(lockPath); }, {}, false},
        {"another user's",
         [&] {
             return ::geteuid() == 0 && nobody && makeEmpty(lock)
                    && ::chown(lock.constData(), nobody->pw_uid, nobody->pw_gid) == 0;
         },
         {},
         false},
        {"a link to an empty file",
         [&] {
             const QByteArray target = lock + ".target";
             return makeEmpty(target) && ::symlink(target.constData(), lock.constData()) == 0;
         },
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        if (c.make && !c.make()) {
            ASSERT_NE(::geteuid(), 0u) << "cannot be made";
            continue; // another user's file needs the superuser
        }
        std::optional<OtherProcess> other;
        if (c.other) {
            other.emplace(c.other);
            ASSERT_TRUE(other->acted());
        }
        const ino_t before = inodeAt(lock);
        ASSERT_NE(before, 0u);

        EXPECT_EQ(RemoveAbandonedLock(lockPath), c.goes);
        EXPECT_EQ(inodeAt(lock), c.goes ? 0 : before);
        if (keptOpen >= 0)
            ::close(keptOpen);
        keptOpen = -1;
    }
}

// The new files of replaces that a kill cut short go only under the lock:
// while another writer has the lock in hand, whether it has made it, holds
// it or has written its name in it, its new file (named as theirs) is its
// own, and stays for it to put in place. Once the lock is free, the next
// write takes it and clears what the killed writer left.
TEST_F(SettingsLockTest, ANewFileOfAWriterThatHasTheLockStays)
{
    const QString path = program.settingsFile();
    const QString lockPath = path + QStringLiteral(".lock");
    const QByteArray lock = QFile::encodeName(lockPath);
    const QString folder = QFileInfo(path).path();
    const QString killedWritersCopy = folder + QStringLiteral("/.") + FileName + QStringLiteral(".Ab12Cd");
    // The other writer's way to hold the lock, and to give it back.
    const struct {
        const char* name;
        std::function<std::function<void()>()> take; // the give-back, or none when not taken
    } cases[] = {
        {"made, not locked",
         [&]() -> std::function<void()> {
             if (::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666) < 0)
                 return {};
             return [&] { ::unlink(lock.constData()); };
         }},
        {"locked, no name written",
         [&]() -> std::function<void()> {
             const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
             if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                 return {};
             return [&] { ::unlink(lock.constData()); };
         }},
        {"held with its name",
         [&]() -> std::function<void()> {
             auto* held = new QLockFile(lockPath);
             if (!held->tryLock(0))
                 return {};
             return [held] { held->unlock(); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(program.configHome()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(writeFile(path, "[TQV-VKD01M_R103]\nPort=1\n"));
        ASSERT_TRUE(writeFile(killedWritersCopy, "[TQV-VKD01M_R103]\nPo"));
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The other writer: it takes the lock, makes its new file, and
            // waits until this store has looked at the lock three times
            // (each look reads it, or finds it open and leaves it). Then its
            // lock and its new file must be as it left them.
            ::alarm(30);
            ::close(started[0]);
            const std::function<void()> giveBack = c.take();
            QTemporaryFile mine(folder + QStringLiteral("/.") + FileName + QStringLiteral(".XXXXXX"));
            const int watch = ::inotify_init1(IN_CLOEXEC);
            if (!giveBack || !mine.open() || mine.write("[TQV-VKD01M_R103]\nPort=1\nTheirs=1\n") < 0
                || !mine.flush() || watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(folder), IN_OPEN) < 0)
                ::_exit(10);
            const ino_t taken = inodeAt(lock);
            if (::close(started[1]) != 0)
                ::_exit(10);
            for (int looks = 0; looks < 3;) {
                alignas(inotify_event) char events[4096];
                const ssize_t size = ::read(watch, events, sizeof events);
                if (size <= 0)
                    ::_exit(10);
                for (ssize_t at = 0; at < size;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    if (event->len > 0 && QByteArray(event->name) == QFile::encodeName(FileName + ".lock"))
                        ++looks;
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
            }
            if (inodeAt(lock) != taken)
                ::_exit(1);
            if (std::rename(QFile::encodeName(mine.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
                ::_exit(2);
            mine.setAutoRemove(false);
            giveBack();
            ::_exit(0);
        }
        ::close(started[1]);
        char none = 0;
        ASSERT_EQ(::read(started[0], &none, 1), 0); // the other writer has the lock
        ::close(started[0]);

        IniSettingsStore store(path);
        QList<FileStatus> reported;
        store.setWriteFailureHandler([&](FileStatus status) { reported.append(status); });
        store.set(Section, QStringLiteral("Retry"), QStringLiteral("3"));
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1: its lock was taken from it, 2: its new file was removed, 10: it could not begin";
        EXPECT_TRUE(reported.isEmpty()) << int(reported.value(0));
        EXPECT_EQ(fileText(path), "[TQV-VKD01M_R103]\nPort=1\nTheirs=1\nRetry=3\n");
        EXPECT_EQ(entries(folder), FileName.toStdString()) << "the killed writer's copy is cleared";
    }
}

// A lock that cannot be made at all, on a full disk: the write goes on
// without it, to fail with its cause, and leaves the new files beside the
// file, which might be another writer's that took the lock meanwhile.
TEST_F(SettingsLockTest, CopiesStayWhenTheLockCannotBeMade)
{
    test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QString path = disk.filePath(FileName);
    const QString copy = disk.filePath(u'.' + FileName + QStringLiteral(".Ab12Cd"));
    ASSERT_TRUE(writeFile(path, "[TQV-VKD01M_R103]\nPort=1\n"));
    ASSERT_TRUE(writeFile(copy, "[TQV-VKD01M_R103]\nPo"));
    IniSettingsStore store(path);
    QList<FileStatus> reported;
    store.setWriteFailureHandler([&](FileStatus status) { reported.append(status); });
    ASSERT_TRUE(disk.fill());
    store.set(Section, QStringLiteral("Retry"), QStringLiteral("3"));
    EXPECT_EQ(reported, QList<FileStatus>{FileStatus::NoSpace});
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));

    disk.freeSpace();
    store.set(Section, QStringLiteral("Speed"), QStringLiteral("1"));
    EXPECT_EQ(reported.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(copy)) << "cleared under the lock";
}

} // namespace
} // namespace korvel
