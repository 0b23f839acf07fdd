/*
 * Checks AnsiText, which turns Unicode text into CP932 or Windows-1252 bytes and back, and reads
 * and writes files of lines. Table-driven cases cover encoding, refusal and splitting; the
 * AnsiTextFiles fixture gives each file test a temporary folder of its own. Tests that could hang,
 * or that change the process's user or limits, do that work in a forked child. The child reports
 * through its exit status, because a gtest failure recorded there would not reach the parent,
 * which then looks at the status and the file's bytes.
 */
#include "core/text/AnsiText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel {
namespace {

// A file that cannot be opened gives an empty array, just as an empty file does, so only a
// comparison with non-empty bytes also proves that the file is there.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE can only be used in a function that returns void, and it leaves this helper alone,
// not the calling test. The bytes are flushed when the QFile is destroyed on return.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One pair used in both directions: encoding the UTF-8 text must give the bytes, and decoding the
// bytes must give the text again. A character that only converts one way does not belong here.
struct EncodeCase {
    CodePage codePage;
    const char* text;
    QByteArray bytes;
};

class AnsiTextEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(AnsiTextEncoding, EncodesAndDecodesTheCodePageBytes)
{
    const EncodeCase& c = GetParam();
    const AnsiText ansi(c.codePage);
    const QString text = QString::fromUtf8(c.text);
    // Comparing whole optionals makes a refusal fail here too, without dereferencing an empty
    // result.
    ASSERT_EQ(ansi.encode(text), std::optional<QByteArray>(c.bytes));
    EXPECT_EQ(ansi.decode(c.bytes), text);
}

// The literal "\xdf" "F" is split because a hex escape takes in every hex digit that follows it,
// and F is one. In the row of full-width signs, the byte 5C occurs twice: first as the second byte
// of 81 5C, then alone as the backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiTextEncoding,
    ::testing::Values(EncodeCase{CodePage::Cp932, "Ch01", QByteArray("Ch01")},
                      EncodeCase{CodePage::Cp932, "警報", QByteArray("\x8c\x78\x95\xf1")},
                      EncodeCase{CodePage::Cp932, "～", QByteArray("\x81\x60")},
                      EncodeCase{CodePage::Cp932, "ﾟF", QByteArray("\xdf" "F")},
                      EncodeCase{CodePage::Cp932, "℃", QByteArray("\x81\x8e")},
                      EncodeCase{CodePage::Cp932, "￥￠￡￢∥－―\\~", QByteArray("\x81\x8f\x81\x91\x81\x92\x81\xca\x81\x61\x81\x7c\x81\x5c\\~")},
                      EncodeCase{CodePage::Cp932, "\u3000", QByteArray("\x81\x40")},
                      EncodeCase{CodePage::Windows1252, "Ch01", QByteArray("Ch01")},
                      EncodeCase{CodePage::Windows1252, "é€", QByteArray("\xe9\x80")},
                      EncodeCase{CodePage::Windows1252, "Œ…", QByteArray("\x8c\x85")}));

struct RefusedCase {
    CodePage codePage;
    const char* text;
};

// One character that does not fit refuses the whole text: "Ch～1" gives no value for Windows-1252
// although "Ch" and "1" would fit.
class AnsiTextRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(AnsiTextRefused, CharacterOutsideTheCodePageIsRefused)
{
    EXPECT_FALSE(AnsiText(GetParam().codePage).encode(QString::fromUtf8(GetParam().text)).has_value());
}

// The lookalikes matter for CP932. The full-width tilde U+FF5E owns the bytes 81 60, so the wave
// dash U+301C in "Ch〜1" would come back as the other character; encode refuses it instead of
// changing the text silently.
INSTANTIATE_TEST_SUITE_P(Cases, AnsiTextRefused,
                         ::testing::Values(RefusedCase{CodePage::Windows1252, "警報"},
                                           RefusedCase{CodePage::Windows1252, "Ch～1"},
                                           RefusedCase{CodePage::Cp932, "€"}, RefusedCase{CodePage::Cp932, "é"},
                                           RefusedCase{CodePage::Cp932, "😀"},
                                           // Taken by the converter but read back as other characters.
                                           RefusedCase{CodePage::Cp932, "Ch〜1"}, RefusedCase{CodePage::Cp932, "¥"},
                                           RefusedCase{CodePage::Cp932, "¢"}, RefusedCase{CodePage::Cp932, "‾"},
                                           RefusedCase{CodePage::Cp932, "‖"}, RefusedCase{CodePage::Cp932, "−"},
                                           RefusedCase{CodePage::Cp932, "—"}, RefusedCase{CodePage::Cp932, "¬"},
                                           RefusedCase{CodePage::Cp932, "£"}));

TEST(AnsiText, CodePageFollowsTheLanguage)
{
    EXPECT_EQ(codePageFor(Language::Japanese), CodePage::Cp932);
    EXPECT_EQ(codePageFor(Language::English), CodePage::Windows1252);
}

struct SplitCase {
    QByteArray bytes;
    QList<QByteArray> lines;
};

class AnsiTextSplit : public ::testing::TestWithParam<SplitCase> {};

// Splitting works on raw bytes before any decoding. That suits both code pages, since the second
// byte of a CP932 character is 40 hex or higher and so is never CR or LF.
TEST_P(AnsiTextSplit, CrLfOrLfEndsALineOrCrAloneInAFileWithoutLf)
{
    EXPECT_EQ(AnsiText::splitLines(GetParam().bytes), GetParam().lines);
}

// One LF anywhere makes a lone CR part of the text: "a\rb\n" is the single line "a\rb", while
// "a\rb\r" has no LF and gives "a" and "b". In "a\r\r\nb" only the CR next to the LF is dropped. A
// line end at the end of the file opens no further line, so "\n" is one empty line and an empty
// file has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiTextSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\n", {"a"}},
                      SplitCase{"a\nb", {"a", "b"}}, SplitCase{"a\r\n\r\nb\r\n", {"a", "", "b"}},
                      SplitCase{"a\rb\n", {"a\rb"}}, SplitCase{"\n", {""}}, SplitCase{"a\r", {"a"}},
                      SplitCase{"a\rb\r", {"a", "b"}}, SplitCase{"a\r\rb", {"a", "", "b"}},
                      SplitCase{"a\r\r\nb", {"a\r", "b"}},
                      SplitCase{"\x8c\x78\r\n\x95\xf1", {"\x8c\x78", "\x95\xf1"}},
                      SplitCase{"\x8c\x78\r\x95\xf1\r", {"\x8c\x78", "\x95\xf1"}}));

// A model file holds a Japanese half in CP932; an English run reads it all the same.
TEST(AnsiText, DecodingNeverFails)
{
    const QString replacement(QChar(0xFFFD));
    const AnsiText english(CodePage::Windows1252);
    // Windows-1252 reads 83 as ƒ but assigns no character to 81, which becomes U+FFFD.
    EXPECT_EQ(english.decode(QByteArray("\x83\x81" "A")), QStringLiteral("ƒ") + replacement + u'A');
    // Each unassigned byte gets a replacement of its own, so four bytes give four marks and the
    // text around them stays.
    EXPECT_EQ(english.decode(QByteArray("1 \x8d\x8f\x90\x9d end")), QStringLiteral("1 ") + replacement.repeated(4) + QStringLiteral(" end"));
    const AnsiText japanese(CodePage::Cp932);
    // 81 opens a two-byte character, but 20 cannot be its second byte. Only the 81 is replaced;
    // the blank is read again as itself and not swallowed.
    EXPECT_EQ(japanese.decode(QByteArray("\x81\x20" "B")), replacement + QStringLiteral(" B"));
    // A first byte cut off by the end of the data is replaced as well.
    EXPECT_EQ(japanese.decode(QByteArray("A\x82")), QStringLiteral("A") + replacement);
}

// gtest builds a new fixture for each test, so file names can repeat between tests without
// meeting; QTemporaryDir removes the folder with the fixture.
class AnsiTextFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    QTemporaryDir dir;
};

TEST_F(AnsiTextFiles, WrittenLinesEndWithCrLfAndReadBack)
{
    // Both passes use the same file name, so the second also has to replace what the first wrote.
    for (const CodePage codePage : {CodePage::Cp932, CodePage::Windows1252}) {
        const AnsiText ansi(codePage);
        // Each list holds a character that only its own code page can encode, and an empty middle
        // line that must not get lost on the way back.
        const QStringList lines = codePage == CodePage::Cp932
                                      ? QStringList{QStringLiteral("\"炉 No.1\""), QString(), QStringLiteral("-5")}
                                      : QStringList{QStringLiteral("\"Café\""), QString(), QStringLiteral("-5")};
        const QString file = path(QStringLiteral("lines.txt"));
        ASSERT_TRUE(ansi.writeLines(file, lines).ok());
        // Every line gets CR LF, the last one included. Dereferencing encode's result relies on
        // the samples being encodable.
        QByteArray expected;
        for (const QString& line : lines)
            expected += *ansi.encode(line) + "\r\n";
        EXPECT_EQ(fileBytes(file), expected);
        const ReadResult read = ansi.readLines(file);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.lines, lines);
    }
}

TEST_F(AnsiTextFiles, WriteEmptiesAnExistingFileAndAppendAddsToIt)
{
    const AnsiText ansi(CodePage::Windows1252);
    const QString file = path(QStringLiteral("his.txt"));
    // The old text is longer than the new line, so a write that did not truncate would leave a
    // visible tail.
    writeBytes(file, "old contents that must go\r\n");
    ASSERT_TRUE(ansi.writeLines(file, {QStringLiteral("one")}).ok());
    ASSERT_TRUE(ansi.appendLines(file, {QStringLiteral("two"), QStringLiteral("three")}).ok());
    EXPECT_EQ(fileBytes(file), QByteArray("one\r\ntwo\r\nthree\r\n"));
    // Appending to a name that does not exist yet creates the file.
    const QString fresh = path(QStringLiteral("new.csv"));
    ASSERT_TRUE(ansi.appendLines(fresh, {QStringLiteral("first")}).ok());
    EXPECT_EQ(fileBytes(fresh), QByteArray("first\r\n"));
}

// Record files (history, log) get '?' in place of each character the code
// page cannot hold, one per character, and keep the rest of the line.
TEST_F(AnsiTextFiles, WrittenLinesHaveAQuestionMarkPerCharacterTheCodePageCannotHold)
{
    // The flame U+1F525 takes two UTF-16 units in a QString but must give one '?', so "a🔥b"
    // becomes "a?b". The wave dash is substituted in CP932 for the same reason that encode refuses
    // it: it would not read back as itself.
    const struct {
        CodePage codePage;
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {CodePage::Windows1252, "\"炉 1\",\"é\"", "\"? 1\",\"\xE9\""},
        {CodePage::Windows1252, "警報2", "??2"},
        {CodePage::Windows1252, "a\U0001F525b", "a?b"}, // outside the BMP: one character
        {CodePage::Cp932, "炉\u00E9x", "\x98\x46?x"},
        {CodePage::Cp932, "plain", "plain"},
        {CodePage::Cp932, "1〜2", "1?2"},
    };
    const QString file = path(QStringLiteral("his.txt"));
    // The expected bytes grow with each case, so every append is also checked to leave all earlier
    // lines untouched.
    QByteArray expected = "kept\r\n";
    writeBytes(file, expected);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const AnsiText ansi(c.codePage);
        EXPECT_EQ(ansi.encodeSubstituting(QString::fromUtf8(c.text)), c.bytes);
        ASSERT_TRUE(ansi.appendLines(file, {QString::fromUtf8(c.text)}).ok());
        expected += c.bytes + "\r\n";
        EXPECT_EQ(fileBytes(file), expected);
    }
    const AnsiText ansi(CodePage::Windows1252);
    // The three escaped bytes are the UTF-8 form of 炉; writeLines has to substitute just as
    // appendLines does.
    ASSERT_TRUE(ansi.writeLines(file, {QString::fromUtf8("\xe7\x82\x89 1"), QStringLiteral("2")}).ok());
    EXPECT_EQ(fileBytes(file), QByteArray("? 1\r\n2\r\n"));
}

TEST_F(AnsiTextFiles, FailuresAreReportedByKind)
{
    const AnsiText ansi(CodePage::Windows1252);
    const ReadResult missing = ansi.readLines(path(QStringLiteral("TypeFile.dat")));
    EXPECT_EQ(missing.status, FileStatus::NotFound);
    EXPECT_FALSE(missing.error.isEmpty());
    // An append creates a missing file but not missing folders, so this is reported as NotFound.
    EXPECT_EQ(ansi.appendLines(path(QStringLiteral("no/such/folder.txt")), {QStringLiteral("x")}).status,
              FileStatus::NotFound);
    // A folder keeps its own status under either target; asking for a regular file must not turn
    // it into NotRegularFile.
    for (const Target target : {Target::AnyFile, Target::RegularFile}) {
        EXPECT_EQ(ansi.writeLines(dir.path(), {QStringLiteral("x")}, Flush::Cache, target).status, FileStatus::Folder);
        EXPECT_EQ(ansi.appendLines(dir.path(), {QStringLiteral("x")}, Flush::Cache, target).status,
                  FileStatus::Folder);
    }
    // /dev/full opens normally and fails each write with ENOSPC, so this reaches the error path of
    // the write and not of the open.
    EXPECT_EQ(ansi.appendLines(QStringLiteral("/dev/full"), {QStringLiteral("x")}).status, FileStatus::NoSpace);
}

TEST_F(AnsiTextFiles, UnwritableFileIsPermissionDenied)
{
    const QString file = path(QStringLiteral("readonly.csv"));
    writeBytes(file, "row\r\n");
    QFile::setPermissions(file, QFile::ReadOwner);
    // Root may write anything: the attempt is made as an unprivileged user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once the user id is dropped, the process may no longer
        // change its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const WriteResult result = AnsiText(CodePage::Windows1252).appendLines(file, {QStringLiteral("x")});
        ::_exit(result.status == FileStatus::PermissionDenied ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another status, 2: cannot drop privileges";
    EXPECT_EQ(fileBytes(file), QByteArray("row\r\n"));
}

// A record that does not fit leaves the file as it was, without half a line.
TEST_F(AnsiTextFiles, AppendCutShortIsRolledBack)
{
    const QString file = path(QStringLiteral("log.csv"));
    writeBytes(file, "header\r\n");
    // The file size limit holds for the whole process and cannot be raised again by an ordinary
    // user, so only a child takes it on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going past the limit raises SIGXFSZ, which by default kills the process. With the signal
        // ignored, the write fails with an error that appendLines can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The header takes 8 of the 100 bytes and leaves 92, while the two lines need 202 + 6 =
        // 208. The write therefore stops inside the first line, which is the case to be rolled
        // back.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The result is told apart by the error text: "part of a line" is the message for an
        // append whose remains are still in the file.
        const WriteResult result =
            AnsiText(CodePage::Windows1252).appendLines(file, {QString(200, u'x'), QStringLiteral("tail")});
        ::_exit(result.ok() ? 1 : (result.error.contains(QStringLiteral("part of a line")) ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported as written, 2: not rolled back";
    EXPECT_EQ(fileBytes(file), QByteArray("header\r\n"));
}

// Writes that wait for the disk give the same bytes; a device that cannot be
// synced still takes them, a full one still fails.
TEST_F(AnsiTextFiles, WritesFlushedToDisk)
{
    const AnsiText ansi(CodePage::Windows1252);
    const QString file = path(QStringLiteral("log.csv"));
    ASSERT_TRUE(ansi.writeLines(file, {QStringLiteral("a")}, Flush::Disk).ok());
    ASSERT_TRUE(ansi.appendLines(file, {QStringLiteral("b")}, Flush::Disk).ok());
    EXPECT_EQ(fileBytes(file), QByteArray("a\r\nb\r\n"));
    // fsync on /dev/null fails because the device does not support it; that must not count as a
    // failed write.
    EXPECT_TRUE(ansi.appendLines(QStringLiteral("/dev/null"), {QStringLiteral("x")}, Flush::Disk).ok());
    EXPECT_EQ(ansi.appendLines(QStringLiteral("/dev/full"), {QStringLiteral("x")}, Flush::Disk).status,
              FileStatus::NoSpace);
}

// A write that asks for a regular file refuses a FIFO, with or without a
// reader at the other end, and a device, without waiting in the open; a
// file, new or old, it writes. It runs in a child that an alarm ends should
// an open hang.
TEST_F(AnsiTextFiles, RegularFileTargetRefusesPipesAndDevicesWithoutWaiting)
{
    const QString fifo = path(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = path(QStringLiteral("log.csv"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30);
        const AnsiText ansi(CodePage::Windows1252);
        // Both ways of writing go through one helper, so that each refusal is checked for append
        // and for truncate alike.
        const auto write = [&](const QString& name, bool append) {
            const QStringList line{QStringLiteral("x")};
            return (append ? ansi.appendLines(name, line, Flush::Disk, Target::RegularFile)
                           : ansi.writeLines(name, line, Flush::Disk, Target::RegularFile))
                .status;
        };
        // Each kind of failure sets its own bit, so one exit status can name several: 3 means that
        // both a FIFO and a device were taken.
        int failed = 0;
        for (bool append : {true, false}) {
            failed |= write(fifo, append) == FileStatus::NotRegularFile ? 0 : 1;
            failed |= write(QStringLiteral("/dev/full"), append) == FileStatus::NotRegularFile ? 0 : 2;
            failed |= write(QStringLiteral("/dev/null"), append) == FileStatus::NotRegularFile ? 0 : 2;
        }
        // A reader holds the FIFO open: the open succeeds, and the file is still refused.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        // With a reader present even a non-blocking open for writing succeeds, so the refusal must
        // come from looking at the file's type and not from a failed open.
        failed |= reader >= 0 && write(fifo, true) == FileStatus::NotRegularFile ? 0 : 4;
        char byte = 0;
        // The reader is non-blocking, so this returns at once: 0 at end of file or -1 on an error.
        // Only a byte that arrived makes it positive.
        failed |= ::read(reader, &byte, 1) <= 0 ? 0 : 8; // nothing came through
        // The order matters: the first write creates the file and the append adds to it, which
        // gives the two lines that the parent compares.
        failed |= write(file, false) == FileStatus::Ok && write(file, true) == FileStatus::Ok ? 0 : 16;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": an open waited";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: a FIFO taken, 2: a device taken, 4: a FIFO with a reader taken, 8: bytes reached the reader, "
           "16: a file refused";
    EXPECT_EQ(fileBytes(file), QByteArray("x\r\nx\r\n"));
}

// A read takes only a regular file: a FIFO without a writer would wait in
// the open, a device such as /dev/zero never ends. In a child that an alarm
// ends should the read hang.
TEST_F(AnsiTextFiles, ReadRefusesPipesDevicesAndFoldersWithoutWaiting)
{
    const QString fifo = path(QStringLiteral("pipe.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = path(QStringLiteral("set.dat"));
    ASSERT_TRUE(AnsiText(CodePage::Windows1252).writeLines(file, {QStringLiteral("a")}).ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30);
        const AnsiText ansi(CodePage::Windows1252);
        int failed = 0;
        for (const QString& name : {fifo, QStringLiteral("/dev/zero")})
            failed |= ansi.readLines(name).status == FileStatus::NotRegularFile ? 0 : 1;
        failed |= ansi.readLines(dir.path()).status == FileStatus::Folder ? 0 : 1;
        // An ordinary file must still be read, which shows that the refusals above do not come
        // from turning everything away.
        const ReadResult read = ansi.readLines(file);
        failed |= read.ok() && read.lines == QStringList{QStringLiteral("a")} ? 0 : 2;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": a read waited";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a FIFO, device or folder read, 2: a file refused";
}

// A device's open alone acts on it (a serial device raises its modem
// lines): a name that stands for one is looked at and never opened. The
// device here is a null device of its own, so that the system tells of
// every open of it.
TEST_F(AnsiTextFiles, ReadNeverOpensADevice)
{
    const QString device = path(QStringLiteral("ChName.dat"));
    const QByteArray name = QFile::encodeName(device);
    // Making a device node needs a privilege that many test environments lack, so the test is
    // skipped there and not failed.
    if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    // The watch starts after the node is made and before the reads, so any event in the queue
    // comes from the reads.
    ASSERT_GE(::inotify_add_watch(opens, name.constData(), IN_OPEN), 0);
    EXPECT_EQ(AnsiText(CodePage::Windows1252).readLines(device).status, FileStatus::NotRegularFile);
    // The raw byte reader is a second way to the file and has to keep the same rule.
    EXPECT_EQ(AnsiText::readByteLines(device).status, FileStatus::NotRegularFile);
    // Room for one event with the longest possible name. With a smaller buffer the read could fail
    // for lack of space, which would look the same as no event.
    char event[sizeof(inotify_event) + NAME_MAX + 1];
    // The descriptor is non-blocking, so an empty queue gives -1 at once; a positive count means
    // that an open was seen.
    EXPECT_LT(::read(opens, event, sizeof event), 0) << "the device was opened";
    ::close(opens);
}

} // namespace
} // namespace korvel
