#include "core/HistoryFile.h"
#include "HistoryFixture.h"

namespace korvel::test {
namespace {

TEST(HistoryFileName, NumbersWithoutLeadingZeros)
{
    const struct {
        QDateTime at;
        const char* name;
    } cases[] = {
        {QDateTime(QDate(2006, 7, 4), QTime(9, 5, 59)), "His_2006_7_4_9_5.txt"},
        {QDateTime(QDate(2023, 12, 31), QTime(23, 59)), "His_2023_12_31_23_59.txt"},
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), "His_2024_1_1_0_0.txt"},
        {QDateTime(QDate(2010, 10, 10), QTime(10, 10)), "His_2010_10_10_10_10.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryFileName(c.at), QString::fromLatin1(c.name));
}

class HistoryFileTest : public HistoryTest {
protected:
    ProgramFolder folder() const { return ProgramFolder(dir.path()); }
};

const QByteArray header = "\"VKD-100 Alarm history\",\"    Data  : 2006/07/04\"\r\n"
                          "\"Time\",\"Connect No\",\"Channel\",\"Contain\"\r\n";

TEST_F(HistoryFileTest, StartWritesTheTwoHeaderLines)
{
    const HistoryFileStart start = CreateHistoryFile(folder(), clock, Language::English);
    EXPECT_TRUE(start.written.ok()) << start.written.error.toStdString();
    EXPECT_EQ(start.path, dir.path() + QStringLiteral("/History/His_2006_7_4_9_5.txt"));
    EXPECT_EQ(fileBytes(start.path), header);
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/History")).entryList(QDir::Files),
              QStringList({"His_2006_7_4_9_5.txt"}));
}

TEST_F(HistoryFileTest, HeaderDateInTheShortDateFormat)
{
    const struct {
        const char* format;
        const char* date;
    } cases[] = {
        {"d.M.yy", "4.7.06"},
        {"d\u200F/M\u200F/yyyy", "4/7/2006"}, // right-to-left marks are left out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        QFile::remove(dir.path() + QStringLiteral("/History/His_2006_7_4_9_5.txt"));
        clock.setFormats(QString::fromUtf8(c.format), QStringLiteral("HH:mm:ss"));
        const HistoryFileStart start = CreateHistoryFile(folder(), clock, Language::English);
        EXPECT_TRUE(start.written.ok()) << start.written.error.toStdString();
        EXPECT_EQ(fileBytes(start.path), QByteArray("\"VKD-100 Alarm history\",\"    Data  : ") + c.date
                                             + "\"\r\n\"Time\",\"Connect No\",\"Channel\",\"Contain\"\r\n");
    }
}

// A second start in the same minute adds its header after the first run's
// lines; nothing of the first run is lost.
TEST_F(HistoryFileTest, SecondStartInTheSameMinuteAppends)
{
    const HistoryFileStart first = CreateHistoryFile(folder(), clock, Language::English);
    history.setAlarmHistoryPath(first.path);
    history.History_Write(QStringLiteral("Alarm1"), 0, 1, -1);
    clock.advanceSeconds(30);
    const HistoryFileStart second = CreateHistoryFile(folder(), clock, Language::English);
    ASSERT_EQ(second.path, first.path);
    EXPECT_TRUE(second.written.ok());
    EXPECT_EQ(fileBytes(first.path), header + "\"9:5:7 AM\",\"Ch00\",\"\",\"Alarm 1 was turned on.\"\r\n" + header);
}

TEST_F(HistoryFileTest, NextMinuteIsANewFile)
{
    const HistoryFileStart first = CreateHistoryFile(folder(), clock, Language::English);
    clock.advanceSeconds(60);
    const HistoryFileStart second = CreateHistoryFile(folder(), clock, Language::English);
    EXPECT_EQ(second.path, dir.path() + QStringLiteral("/History/His_2006_7_4_9_6.txt"));
    EXPECT_EQ(fileBytes(first.path), header);
    EXPECT_EQ(fileBytes(second.path), header);
}

// A start whose file cannot be made goes on; the first event reports it.
TEST_F(HistoryFileTest, MissingFolderIsPassedOver)
{
    ASSERT_TRUE(QDir(dir.path() + QStringLiteral("/History")).removeRecursively());
    const HistoryFileStart start = CreateHistoryFile(folder(), clock, Language::English);
    EXPECT_FALSE(start.written.ok());
    EXPECT_EQ(start.path, dir.path() + QStringLiteral("/History/His_2006_7_4_9_5.txt"));
    history.setAlarmHistoryPath(start.path);
    history.History_Write(QStringLiteral("Alarm1"), 0, 1, -1);
    EXPECT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(history.text(4, 1), "Alarm 1 was turned on.");
}

} // namespace
} // namespace korvel::test
