/*
 * These tests cover the start of a history file. CreateHistoryFile builds the name from the
 * clock's date, hour and minute, appends two header lines in the History folder, and returns the
 * path together with the outcome of the write. The path is then handed to the history, whose event
 * lines follow the header. As the name stops at the minute, two starts can share a file, and the
 * tests move the clock by seconds to land inside the same minute or in the next.
 */
#include "core/history/HistoryFile.h"
#include "core/history/ShortDate.h"
#include "core/program/SystemClock.h"
#include "HistoryFixture.h"

namespace korvel::test {
namespace {

TEST(HistoryFileName, NumbersWithoutLeadingZeros)
{
    // Seconds are dropped, not rounded: 9:05:59 still gives 9_5.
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
    // The History folder below this one has to exist beforehand; the test that removes it shows
    // that a start does not create it.
    ProgramFolder folder() const { return ProgramFolder(dir.path()); }
};

// Fits the fixture's own date and date format; the locale test builds its header itself. Events
// carry four fields, as in the second line, because the date stands in the first.
const QByteArray header = "\"VKD-100 Alarm history\",\"    Data  : \",\"2006/07/04\"\r\n"
                          "\"Time\",\"Connect No\",\"Channel\",\"Contain\"\r\n";

TEST_F(HistoryFileTest, StartWritesTheTwoHeaderLines)
{
    const HistoryFileStart start = CreateHistoryFile(folder(), clock, Language::English);
    EXPECT_TRUE(start.written.ok()) << start.written.error.toStdString();
    EXPECT_EQ(start.path, dir.path() + QStringLiteral("/History/His_2006_7_4_9_5.txt"));
    EXPECT_EQ(fileBytes(start.path), header);
    // The list has one entry, so no helper file is left beside the history file.
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/History")).entryList(QDir::Files),
              QStringList({"His_2006_7_4_9_5.txt"}));
}

// The date is a field of its own, the locale's short date with a four-digit
// year, and the history's Date column shows the very same text.
TEST_F(HistoryFileTest, HeaderDateIsTheDateColumnsShortDate)
{
    const struct {
        const char* locale;
        const char* date;
    } cases[] = {
        {"C", "4 Jul 2006"},
        {"en_US", "7/4/2006"},
        {"en_GB", "04/07/2006"},
        {"de_DE", "04.07.2006"},
        {"ja_JP", "2006/07/04"},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The clock stands still, so every round gets the same file name. Without the removal the
        // new header would be added after the last round's and the byte comparison would fail.
        QFile::remove(dir.path() + QStringLiteral("/History/His_2006_7_4_9_5.txt"));
        const QLocale locale = QLatin1String(c.locale) == QLatin1String("C") ? QLocale::c() : QLocale(QLatin1String(c.locale));
        // The format comes from the real SystemClock for that locale, while the fixture's clock
        // keeps the time fixed, so the expected dates do not depend on the machine.
        clock.setFormats(SystemClock(locale).shortDateFormat(), QStringLiteral("HH:mm:ss"));
        const HistoryFileStart start = CreateHistoryFile(folder(), clock, Language::English);
        EXPECT_TRUE(start.written.ok()) << start.written.error.toStdString();
        EXPECT_EQ(fileBytes(start.path), QByteArray("\"VKD-100 Alarm history\",\"    Data  : \",\"") + c.date
                                             + "\"\r\n\"Time\",\"Connect No\",\"Channel\",\"Contain\"\r\n");
        history.History_Write(QStringLiteral("UPS"), 0, 1, 0);
        EXPECT_EQ(history.text(0, row++), QString::fromLatin1(c.date));
    }
}

TEST(FourDigitYearFormat, WidensShortYearsOnly)
{
    // A single y is widened like yy, four stay as they are, and right-to-left marks are taken out.
    const struct {
        const char* format;
        const char* widened;
    } cases[] = {
        {"M/d/yy", "M/d/yyyy"},
        {"d.M.yy", "d.M.yyyy"},
        {"yyyy/MM/dd", "yyyy/MM/dd"},
        {"y-M-d", "yyyy-M-d"},
        {"d\u200F/M\u200F/yyyy", "d/M/yyyy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FourDigitYearFormat(QString::fromUtf8(c.format)), QString::fromUtf8(c.widened));
}

// A second start in the same minute adds its header after the first run's
// lines; nothing of the first run is lost.
TEST_F(HistoryFileTest, SecondStartInTheSameMinuteAppends)
{
    const HistoryFileStart first = CreateHistoryFile(folder(), clock, Language::English);
    history.setAlarmHistoryPath(first.path);
    history.History_Write(QStringLiteral("Alarm1"), 0, 1, -1);
    // 9:05:07 becomes 9:05:37, still the same minute and so the same name.
    clock.advanceSeconds(30);
    const HistoryFileStart second = CreateHistoryFile(folder(), clock, Language::English);
    ASSERT_EQ(second.path, first.path);
    EXPECT_TRUE(second.written.ok());
    EXPECT_EQ(fileBytes(first.path), header + "\"9:5:7 AM\",\"Ch00\",\"\",\"Alarm 1 was turned on.\"\r\n" + header);
}

TEST_F(HistoryFileTest, NextMinuteIsANewFile)
{
    const HistoryFileStart first = CreateHistoryFile(folder(), clock, Language::English);
    // 9:05:07 becomes 9:06:07, which changes the last number of the name from 5 to 6.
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
    // The start has no view to show a box on; it reports the failure through its result alone.
    EXPECT_FALSE(start.written.ok());
    // The path is filled in even though the write failed, so the history can be given it and try
    // again at the first event.
    EXPECT_EQ(start.path, dir.path() + QStringLiteral("/History/His_2006_7_4_9_5.txt"));
    history.setAlarmHistoryPath(start.path);
    history.History_Write(QStringLiteral("Alarm1"), 0, 1, -1);
    EXPECT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(history.text(4, 1), "Alarm 1 was turned on.");
}

} // namespace
} // namespace korvel::test
