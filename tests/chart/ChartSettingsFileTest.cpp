/*
 * Checks the settings file as bytes on disk and as the settings read back from it. The file is 170
 * records of 4 bytes; load() creates it when missing and replaces bad or absent records with
 * defaults, write() changes single records or rewrites a file that is too short, and readPenSel()
 * fetches the pen selection alone. Each test works in the fixture's temporary folder, and the
 * helpers there read and patch records independently of the code under test. The later tests put a
 * folder, a FIFO or a file size limit in the way and require a reported failure without a wait or
 * a cut file.
 */
#include "chart/ChartSettingsFile.h"

#include "tests/support/FifoAfterLook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvel;

namespace {

class ChartSettingsFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(ChartSettingsFile::FileName); }
    // A file that cannot be opened gives an empty array, the same as an empty file, so tests check
    // the size before they index into the result.
    QByteArray contents() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns void because ASSERT_TRUE needs that. A failed open ends only this helper and not the
    // calling test. The QFile closes on return, so the bytes are on disk before the code under
    // test opens the path.
    void put(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static int32_t record32(const QByteArray& b, int n)
    {
        // Records count from 1, so record 83 starts at byte 328.
        const int at = 4 * (n - 1);
        // Each byte goes through uint8_t first, as a plain char of 0x80 or more could be
        // sign-extended and set all the higher bits. The bytes 90 01 00 00 give 0x190 = 400.
        return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
                       uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24);
    }
    static int16_t record16(const QByteArray& b, int n)
    {
        const int at = 4 * (n - 1);
        return int16_t(uint16_t(uint8_t(b[at])) | uint16_t(uint8_t(b[at + 1])) << 8);
    }
    static void set32(QByteArray& b, int n, int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[4 * (n - 1) + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    }
    // Touches only the first two bytes of the record. The other two are padding and keep what they
    // held, which lets a whole-file comparison show whether write() left them alone.
    static void set16(QByteArray& b, int n, int16_t v)
    {
        for (int i = 0; i < 2; ++i)
            b[4 * (n - 1) + i] = char((uint16_t(v) >> (8 * i)) & 0xFF);
    }

    // Settings that differ from the defaults in every kind of record.
    static ChartSettings someSettings()
    {
        ChartSettings s = ChartSettings::defaults();
        s.PenColor.fill(0x010203);
        s.PenColor[79] = 0x00AA00;
        s.ChartXLong = 0;
        s.ChartCycle = 9;
        s.ChartYHigh = 300;
        s.ChartYLow = -50;
        s.ChartPenSelSaved.fill(0);
        s.ChartPenSelSaved[2] = 1;
        s.ChartRunSaved = 1;
        s.ChartYDiv = 7;
        return s;
    }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty folder,
    // which is removed with the fixture.
    QTemporaryDir dir;
};

// A disk that takes no more than `bytes` of any one file, for as long as it
// lives (also for the superuser).
class SmallDisk {
public:
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and that error is what the code under test
    // has to handle. The limit covers the whole process, so keep the object's scope small.
    explicit SmallDisk(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        rlimit small = old_;
        small.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // Puts the limit back before the signal handler, so that there is no moment with the small
    // limit and the default, fatal action together.
    ~SmallDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another object
    // still relies on them.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return ok_; }

private:
    void (*oldHandler_)(int);
    rlimit old_{};
    bool ok_ = false;
};

TEST_F(ChartSettingsFileTest, MissingFileIsCreatedWithTheDefaultRecords)
{
    const auto loaded = ChartSettingsFile(path()).load();
    EXPECT_EQ(loaded.outcome, ChartSettingsFile::Outcome::Created);
    const QByteArray b = contents();
    // Stops the test here if the file is short, as the record helpers below index without a check
    // of their own.
    ASSERT_EQ(b.size(), 680);
    // The 16 colours repeat over the 80 pens: record 17 takes entry 16 % 16 = 0, the same 0xFF as
    // record 1. That is also why PenColor[16] is checked below.
    const int32_t palette[16] = {0xFF,     0x80FF,   0xFFFF,   0xFF00,   0xFFFF00, 0xFF0000,
                                 0xFF00FF, 0x808080, 0xC0,     0x40C0,   0xC0C0,   0xC000,
                                 0xC0C000, 0xC00000, 0xC000C0, 0x404040};
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(record32(b, n), palette[(n - 1) % 16]) << "record " << n;
    EXPECT_EQ(record32(b, 81), 1);
    EXPECT_EQ(record32(b, 82), 5);
    EXPECT_EQ(record32(b, 83), 400);
    EXPECT_EQ(record32(b, 84), 0);
    for (int n = 85; n <= 164; ++n)
        EXPECT_EQ(record16(b, n), 1) << "record " << n;
    EXPECT_EQ(record16(b, 166), 0);
    EXPECT_EQ(record16(b, 167), 0);
    EXPECT_EQ(record16(b, 168), 0);
    EXPECT_EQ(record16(b, 169), 1);
    EXPECT_EQ(record16(b, 170), 4);
    // The first bytes spell red, little-endian.
    EXPECT_EQ(b.left(4), QByteArray::fromHex("ff000000"));
    EXPECT_EQ(b.mid(4 * 82, 4), QByteArray::fromHex("90010000"));

    const ChartSettings& s = loaded.settings;
    EXPECT_EQ(s.PenColor[16], 0xFF);
    EXPECT_EQ(s.ChartXLong, 1);
    EXPECT_EQ(s.ChartCycle, 5);
    EXPECT_EQ(s.ChartYDiv, 4);
    EXPECT_EQ(s.ChartRunSaved, 0);
}

TEST_F(ChartSettingsFileTest, ExistingFileReadsBackItsValues)
{
    ChartSettings s = ChartSettings::defaults();
    s.PenColor[0] = 0x123456;
    s.PenColor[79] = 0x00FF00;
    s.ChartXLong = 0;
    s.ChartCycle = 60;
    s.ChartYHigh = 2000;
    s.ChartYLow = -200;
    s.ChartPenSelSaved[4] = 0;
    // The value 2 must come back as 2, so pen selections are not reduced to 0 or 1 when they are
    // read.
    s.ChartPenSelSaved[5] = 2; // shown as on, never plotted
    s.ChartRunSaved = 1;
    s.ChartYDiv = 10;
    put(ChartSettingsFile::bytes(s));
    const auto loaded = ChartSettingsFile(path()).load();
    EXPECT_EQ(loaded.outcome, ChartSettingsFile::Outcome::Read);
    EXPECT_EQ(loaded.settings.PenColor, s.PenColor);
    EXPECT_EQ(loaded.settings.ChartXLong, 0);
    EXPECT_EQ(loaded.settings.ChartCycle, 60);
    EXPECT_EQ(loaded.settings.ChartYHigh, 2000);
    EXPECT_EQ(loaded.settings.ChartYLow, -200);
    EXPECT_EQ(loaded.settings.ChartPenSelSaved, s.ChartPenSelSaved);
    EXPECT_EQ(loaded.settings.ChartRunSaved, 1);
    EXPECT_EQ(loaded.settings.ChartYDiv, 10);
    // Comparing the serialized form covers every record at once, including any not listed above.
    EXPECT_EQ(ChartSettingsFile::bytes(loaded.settings), ChartSettingsFile::bytes(s));
}

TEST_F(ChartSettingsFileTest, OneSettingRewritesOnlyItsRecord)
{
    ChartSettingsFile file(path());
    file.load();
    const QByteArray before = contents();
    struct Case {
        int record;
        int width;
        int32_t value;
    } cases[] = {{170, 2, 7}, {83, 4, -150}, {82, 4, 60}, {166, 2, 1}, {5, 4, 0xABCDEF}};
    // Starts from the default file and collects the changes of all cases so far. The settings
    // passed to write() differ from the file almost everywhere, so if more than the named record
    // were written, the comparison would fail.
    QByteArray expected = before;
    for (const Case& c : cases) {
        ASSERT_TRUE(file.write(someSettings(), {{c.record, c.width, c.value}}));
        if (c.width == 4)
            set32(expected, c.record, c.value);
        else
            set16(expected, c.record, int16_t(c.value));
        EXPECT_EQ(contents(), expected) << "record " << c.record;
    }
    // Padding bytes and record 165 carry no meaning.
    QByteArray noisy = expected;
    // Sets the third byte of record 170, just past its 16-bit value, and then the first byte of
    // record 165. The divisions must still read as 7, the value written by the first case.
    noisy[4 * 169 + 2] = char(0x5A);
    noisy[4 * 164] = char(0x77);
    put(noisy);
    EXPECT_EQ(ChartSettingsFile(path()).load().settings.ChartYDiv, 7);
}

TEST_F(ChartSettingsFileTest, DamagedRecordsTakeTheirDefaults)
{
    struct Case {
        const char* what;
        int record;
        int width;
        int32_t value;
    } cases[] = {
        {"cycle 0", 82, 4, 0},          {"cycle 61", 82, 4, 61},
        {"cycle negative", 82, 4, -5},  {"divisions 0", 170, 2, 0},
        {"divisions 1", 170, 2, 1},     {"divisions 11", 170, 2, 11},
        {"high 2001", 83, 4, 2001},     {"low -201", 84, 4, -201},
        {"high below low", 83, 4, -100}, {"low equal to high", 84, 4, 400},
        {"colour with top byte", 1, 4, int32_t(0xFF0000FFu)},
    };
    for (const Case& c : cases) {
        // Every case starts from clean default bytes, so one damaged record cannot hide the effect
        // of another. The high and low limits are judged as a pair: -100 is a possible number for
        // the high limit, but it is below the low limit of 0, so 400 and 0 come back.
        QByteArray b = ChartSettingsFile::bytes(ChartSettings::defaults());
        if (c.width == 4)
            set32(b, c.record, c.value);
        else
            set16(b, c.record, int16_t(c.value));
        put(b);
        const ChartSettings s = ChartSettingsFile(path()).load().settings;
        EXPECT_EQ(s.ChartCycle, 5) << c.what;
        EXPECT_EQ(s.ChartYDiv, 4) << c.what;
        EXPECT_EQ(s.ChartYHigh, 400) << c.what;
        EXPECT_EQ(s.ChartYLow, 0) << c.what;
        EXPECT_EQ(s.PenColor[0], 0xFF) << c.what;
    }
    // Any X scale but 0 is the long one.
    QByteArray b = ChartSettingsFile::bytes(ChartSettings::defaults());
    set32(b, 81, 7);
    put(b);
    EXPECT_EQ(ChartSettingsFile(path()).load().settings.ChartXLong, 1);
}

TEST_F(ChartSettingsFileTest, ShortFileCountsMissingRecordsAsDefaults)
{
    ChartSettings s = ChartSettings::defaults();
    s.PenColor.fill(0x010203);
    s.ChartCycle = 9;
    s.ChartPenSelSaved.fill(0);
    const QByteArray full = ChartSettingsFile::bytes(s);
    // The sizes fall on and beside record borders: 328 bytes just include the cycle in record 82,
    // while 337 leave one byte of record 85, too few for its 16-bit value. With 402 bytes record
    // 101 has its two value bytes and counts as present although its padding is missing.
    for (int size : {0, 3, 100, 4 * 82, 4 * 84 + 1, 4 * 100 + 2, 4 * 169 + 1}) {
        put(full.left(size));
        const auto loaded = ChartSettingsFile(path()).load();
        const ChartSettings& r = loaded.settings;
        // Holds for size 0 too: an empty file exists, so it is read as all defaults and not
        // created anew.
        EXPECT_EQ(loaded.outcome, ChartSettingsFile::Outcome::Read);
        for (int n = 1; n <= 80; ++n)
            EXPECT_EQ(r.PenColor[std::size_t(n - 1)], 4 * n <= size ? 0x010203 : defaultPenColor(n))
                << size << " pen " << n;
        EXPECT_EQ(r.ChartCycle, 4 * 82 <= size ? 9 : 5) << size;
        for (int n = 85; n <= 164; ++n)
            EXPECT_EQ(r.ChartPenSelSaved[std::size_t(n - 85)], 4 * (n - 1) + 2 <= size ? 0 : 1)
                << size << " record " << n;
        EXPECT_EQ(r.ChartYDiv, 4) << size;
        // A short file is read, never cut or extended by the load.
        EXPECT_EQ(QFileInfo(path()).size(), size);
        EXPECT_EQ(ChartSettingsFile(path()).readPenSel(), r.ChartPenSelSaved) << size;
    }
}

TEST_F(ChartSettingsFileTest, FileThatCannotBeWrittenOrReadIsReported)
{
    // A folder that is a plain file: nothing below it opens, whatever the rights.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A path that runs through a plain file fails to open even for the superuser, whom a folder
    // without write permission would not stop.
    const ChartSettingsFile file(notAFolder + QStringLiteral("/VKDCHART1.DAT"));
    const auto loaded = file.load();
    EXPECT_EQ(loaded.outcome, ChartSettingsFile::Outcome::CreateFailed);
    EXPECT_EQ(ChartSettingsFile::bytes(loaded.settings),
              ChartSettingsFile::bytes(ChartSettings::defaults()));
    EXPECT_FALSE(file.write(ChartSettings::defaults(), {{82, 4, 10}}));
    // Set to true beforehand so that the false below can only come from readPenSel(). The
    // selection it returns is still usable: it holds the defaults, with pen 1 on.
    bool ok = true;
    const auto sel = file.readPenSel(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(sel[0], 1);

    // A folder in place of the file: it exists but cannot be read.
    ASSERT_TRUE(QDir().mkdir(path()));
    EXPECT_EQ(ChartSettingsFile(path()).load().outcome, ChartSettingsFile::Outcome::ReadFailed);
}

// A FIFO in place of the file: nothing writes to it, so an open for reading
// would wait for ever. In a child that an alarm ends should it wait.
TEST_F(ChartSettingsFileTest, FifoInPlaceOfTheFileIsNotWaitedFor)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    // The reads run in a child process because a blocked open cannot be given up from within the
    // test. The alarm's default action ends the child after 30 seconds, and the parent's waitpid()
    // then returns with a signal status instead of hanging. The child leaves through _exit(), so
    // it does not run the fixture's destructor, which would delete the folder the parent still
    // uses.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30);
        const ChartSettingsFile file(path());
        bool ok = true;
        file.readPenSel(&ok);
        ::_exit(file.load().outcome == ChartSettingsFile::Outcome::ReadFailed && !ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Has to come before WEXITSTATUS, which has a meaning only for a child that exited by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": the open waited";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The same FIFO put in the file's place after the reader looked at it by
// name: only the opened file tells what it is.
TEST_F(ChartSettingsFileTest, FifoPutInPlaceAfterTheLookIsNotWaitedFor)
{
    put(ChartSettingsFile::bytes(someSettings()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30);
        // Has to exist before the reads and stay alive through both of them, as the swap is meant
        // to happen between a reader's look at the name and its open.
        const test::FifoAfterLook swap(path());
        const ChartSettingsFile file(path());
        bool ok = true;
        file.readPenSel(&ok);
        // Both readers must refuse: load() with ReadFailed and readPenSel() by clearing ok. Exit
        // code 2 is kept apart, so that a swap that did not take place cannot pass as a success.
        const bool refused = file.load().outcome == ChartSettingsFile::Outcome::ReadFailed && !ok;
        ::_exit(!swap.ready() ? 2 : refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": the open waited";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the FIFO read, 2: no FIFO put in place";
}

TEST_F(ChartSettingsFileTest, RecordOutsideTheFileIsRefused)
{
    ChartSettingsFile file(path());
    file.load();
    const ChartSettings s = ChartSettings::defaults();
    // Valid records are 1 to 170 and the widths used are 2 and 4, so 0 and 171 are just outside
    // and a width of 3 is refused even for a valid record.
    EXPECT_FALSE(file.write(s, {{0, 4, 1}}));
    EXPECT_FALSE(file.write(s, {{171, 4, 1}}));
    EXPECT_FALSE(file.write(s, {{82, 3, 1}}));
    EXPECT_EQ(contents().size(), 680);
    // Nor does a refused record make a missing file.
    ASSERT_TRUE(QFile::remove(path()));
    // Record 70 is valid and comes first, yet the call as a whole has to fail. The list must
    // therefore be checked in full before anything is created or written.
    EXPECT_FALSE(file.write(s, {{70, 4, 1}, {171, 4, 1}}));
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(ChartSettingsFileTest, ShortOrMissingFileIsWrittenWholeBeforeARecord)
{
    // Whatever a cut file still holds, the settings in use replace it: they
    // are what the chart shows.
    const QByteArray old = ChartSettingsFile::bytes(ChartSettings::defaults());
    const ChartSettingsFile file(path());
    // The size -1 stands for no file at all. The largest, 677 bytes, lacks only part of record
    // 170, and that is still enough to have the file written whole.
    for (int size : {-1, 0, 3, 4 * 82, 4 * 169 + 1}) {
        if (size < 0)
            QFile::remove(path());
        else
            put(old.left(size));
        ChartSettings s = someSettings();
        // The records are laid over the settings passed in: those hold 7 divisions, the record
        // says 8, and the file must end up with 8. The old bytes came from the defaults, so any
        // that survived would show.
        ASSERT_TRUE(file.write(s, {{ChartRecord::YDiv, 2, 8}, {ChartRecord::PenColor1, 4, 0x0000FF}}))
            << size;
        s.ChartYDiv = 8;
        s.PenColor[0] = 0x0000FF;
        EXPECT_EQ(contents(), ChartSettingsFile::bytes(s)) << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{ChartSettingsFile::FileName})
            << "no temporary left";
    }
}

TEST_F(ChartSettingsFileTest, FullDiskLeavesNoCutFile)
{
    const ChartSettingsFile file(path());
    {
        // 100 bytes are too few for the 680 of a whole file, so both the creation in load() and
        // the whole write in write() fail partway. The inner block restores the limit before the
        // folder is checked.
        SmallDisk disk(100);
        ASSERT_TRUE(disk.ok());
        const auto loaded = file.load();
        EXPECT_EQ(loaded.outcome, ChartSettingsFile::Outcome::CreateFailed);
        // A failed creation still hands out usable settings, here the default of 4 divisions.
        EXPECT_EQ(loaded.settings.ChartYDiv, 4);
        EXPECT_FALSE(file.write(someSettings(), {{ChartRecord::Running, 2, 1}}));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "neither a cut file nor a temporary";

    // A cut file left from before stays as it was.
    put(ChartSettingsFile::bytes(someSettings()).left(40));
    {
        SmallDisk disk(100);
        ASSERT_TRUE(disk.ok());
        // The 40 bytes already there fit the limit, but the whole file needed before the record
        // does not. The old content must survive the failed attempt, so it may not be truncated
        // first.
        EXPECT_FALSE(file.write(someSettings(), {{ChartRecord::YDiv, 2, 5}}));
    }
    EXPECT_EQ(contents(), ChartSettingsFile::bytes(someSettings()).left(40));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{ChartSettingsFile::FileName});

    // With room again the next write makes it whole.
    ASSERT_TRUE(file.write(someSettings(), {{ChartRecord::YDiv, 2, 5}}));
    // The expected file is the settings passed in with the one record applied; nothing of the 40
    // old bytes or of the failed attempts counts.
    ChartSettings s = someSettings();
    s.ChartYDiv = 5;
    EXPECT_EQ(contents(), ChartSettingsFile::bytes(s));
}

} // namespace
