// The set-value file format: records, round trips byte for byte, broken files.
#include "core/DataModel.h"
#include "transfer/SetValueFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace korvel::test {
namespace {

// Builds the expected bytes by hand, so that the writer is not checked against itself: a quoted
// header line, then a decimal number on each line, every line ended by CR LF. An all-zero record
// takes 11 bytes of header and 127 times 3 bytes of values, 392 in all.
QByteArray recordBytes(const ChannelRecord& record)
{
    QByteArray out = "\"VKD-100\"\r\n";
    for (int16_t v : record)
        out += QByteArray::number(v) + "\r\n";
    return out;
}

// Item i of the result is first + step * i, cut to 16 bits. The arguments used here stay in range:
// filled(-1000, 17) ends at -1000 + 17 * 126 = 1142.
ChannelRecord filled(int16_t first, int16_t step)
{
    ChannelRecord r{};
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = int16_t(first + step * int(i));
    return r;
}

class SetValueFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray bytes(const QString& p) const
    {
        // An unreadable file gives a marker and not an empty array, because an empty file is a
        // valid result here: a unit without channels saves as zero bytes.
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    void put(const QString& p, const QByteArray& b) const
    {
        QFile f(p);
        // A failed assertion leaves put() and not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }

    QTemporaryDir dir;
    SetValueFile file{CodePage::Windows1252};
};

TEST_F(SetValueFileTest, RoundTripsByteForByte)
{
    // The second case comes to 702 bytes, since most of its values take three or four characters.
    const QList<QList<ChannelRecord>> cases = {
        {ChannelRecord{}},                                      // all zero: 392 bytes
        {filled(-1000, 17)},                                   // long values: over 600 bytes
        {filled(-32768, 0), filled(32767, 0), filled(5, -1)},  // a unit file of three channels
        {},                                                    // a unit without connected channels
    };
    for (const QList<ChannelRecord>& records : cases) {
        const QString p = path("case.dat");
        ASSERT_TRUE(file.save(p, records).ok());
        QByteArray expected;
        for (const ChannelRecord& r : records)
            expected += recordBytes(r);
        EXPECT_EQ(bytes(p), expected);
        // The empty list must come back as Ok with no records, unlike a missing file, which loads
        // as Broken.
        const SetValueContent back = file.load(p);
        ASSERT_EQ(back.status, SetValueParse::Ok);
        EXPECT_EQ(back.records, records);
    }
    ASSERT_TRUE(file.save(path("zero.dat"), {ChannelRecord{}}).ok());
    EXPECT_EQ(bytes(path("zero.dat")).size(), 392);
    ASSERT_TRUE(file.save(path("long.dat"), {filled(-1000, 17)}).ok());
    EXPECT_GT(bytes(path("long.dat")).size(), 600) << "a channel file larger than 600 bytes";
}

TEST_F(SetValueFileTest, FileOfAnotherWriterLoads)
{
    // A file as another writer may leave it: any header text, values
    // without blanks or leading zeros.
    QByteArray b = "\"VKD-100\"\r\n";
    // Value i lands at index i - 1, so the -5 written for i == 5 is looked for at records[0][4].
    for (int i = 1; i <= 127; ++i)
        b += QByteArray::number(i == 5 ? -5 : i * 10) + "\r\n";
    b += "\"other header\"\r\n";
    for (int i = 1; i <= 127; ++i)
        b += "0\r\n";
    put(path("other.dat"), b);
    const SetValueContent c = file.load(path("other.dat"));
    ASSERT_EQ(c.status, SetValueParse::Ok);
    ASSERT_EQ(c.records.size(), 2);
    EXPECT_EQ(c.records[0][0], 10);
    EXPECT_EQ(c.records[0][4], -5);
    EXPECT_EQ(c.records[0][126], 1270);
    EXPECT_EQ(c.records[1], ChannelRecord{});
}

TEST_F(SetValueFileTest, BrokenFilesGiveNoRecords)
{
    const QByteArray whole = recordBytes(filled(1, 1));
    QByteArray outOfRange = whole;
    outOfRange.replace("\r\n50\r\n", "\r\n32768\r\n");
    QByteArray notWhole = whole;
    notWhole.replace("\r\n50\r\n", "\r\n5.5\r\n");
    QByteArray text = whole;
    text.replace("\r\n50\r\n", "\r\nabc\r\n");
    QByteArray empty = whole;
    // An empty line among the values is an error, while empty lines after a complete record are
    // let through.
    empty.replace("\r\n50\r\n", "\r\n\r\n");
    const struct {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"cut short", whole.left(whole.size() - 10)},
        {"one and a half records", whole + whole.left(200)},
        {"a value beyond 16 bits", outOfRange},
        {"a value that is not whole", notWhole},
        {"a value that is no number", text},
        {"an empty value line", empty},
        {"only a header", "\"VKD-100\"\r\n"},
    };
    for (const auto& r : rows) {
        put(path("broken.dat"), r.bytes);
        const SetValueContent c = file.load(path("broken.dat"));
        EXPECT_EQ(c.status, SetValueParse::Broken) << r.what;
        EXPECT_TRUE(c.records.isEmpty()) << r.what;
    }
    EXPECT_EQ(file.load(path("missing.dat")).status, SetValueParse::Broken);
}

TEST_F(SetValueFileTest, EmptyLinesAtTheEndAreNoRecord)
{
    // recordBytes already ends its last line, so two empty lines follow the record.
    put(path("tail.dat"), recordBytes(filled(3, 0)) + "\r\n\r\n");
    const SetValueContent c = file.load(path("tail.dat"));
    ASSERT_EQ(c.status, SetValueParse::Ok);
    EXPECT_EQ(c.records.size(), 1);
}

TEST_F(SetValueFileTest, FailedSaveKeepsTheOldFile)
{
    const QString p = path("keep.dat");
    ASSERT_TRUE(file.save(p, {filled(1, 1)}).ok());
    const QByteArray before = bytes(p);
    // A disk that takes no more than 100 bytes of a file (also for the superuser).
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write over the limit fail with an
    // error that save() can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again without privileges. The new record
    // needs 392 bytes and cannot fit into 100.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult r = file.save(p, {ChannelRecord{}});
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are put back before the checks, as the limit holds for the whole process
    // and would also hit a test report written to a file.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(bytes(p).size(), before.size());
    EXPECT_EQ(bytes(p), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.dat"}) << "no temporary left";
}

TEST_F(SetValueFileTest, RecordOfParamAndBack)
{
    auto model = std::make_unique<DataModel>();
    // Items 0 and 128 get the non-zero values -60 and 68, so that copying one item too many at
    // either end would show in channel 4, where both must stay 0.
    for (int i = 0; i <= 130; ++i)
        model->Param(2, 3, i) = int16_t(i - 60);
    const ChannelRecord r = RecordOf(*model, 2, 3);
    EXPECT_EQ(r[0], 1 - 60);
    EXPECT_EQ(r[126], 127 - 60);
    StoreRecord(*model, 2, 4, r);
    EXPECT_EQ(model->Param(2, 4, 0), 0) << "item 0 is not part of a record";
    EXPECT_EQ(model->Param(2, 4, 127), 67);
    EXPECT_EQ(model->Param(2, 4, 128), 0) << "nor item 128";
}

} // namespace
} // namespace korvel::test
