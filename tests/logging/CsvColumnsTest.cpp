// Which units and channels a row holds, the header rows in both languages
// byte for byte, and a channel name with quotes read back by Python's csv.
#include "LoggingFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>

namespace korvel::test {
namespace {

// Each test shapes the model, ticks units and then starts logging, in that order, because Start
// already writes both header rows and a first row of values. The tests then check that file,
// either as lines or fields or as raw bytes or through a real CSV reader. No timer needs to run,
// so a fresh log has three lines.
class CsvColumns : public LoggingTest {
protected:
    explicit CsvColumns(Language language = Language::English) : LoggingTest(language) {}

    void SetUp() override
    {
        LoggingTest::SetUp();
        configure(3, 3);
    }

    // Start with the default name; the lines written.
    QStringList startAndRead()
    {
        start();
        EXPECT_TRUE(view.plain.boxes().isEmpty());
        // An empty name is filled in by Start, so the path can be read only afterwards.
        return logLines(controls.name);
    }
};

TEST_F(CsvColumns, AbsentAndUntickedUnitsHaveNoColumns)
{
    model->ChCountM1(2) = 1; // two channels
    model->UnitPresent(1) = 0;
    tick({1, 2, 3}); // 1 ticked but absent; 0 present but not ticked
    const QStringList lines = startAndRead();
    ASSERT_EQ(lines.size(), 3);
    // A unit's number stands over its first channel and "" over the rest: 2,"" for two channels,
    // then 3,"","" for three. The last "" matches the empty field that the trailing comma makes in
    // the rows below, so all have eight fields.
    EXPECT_EQ(lines[0], QStringLiteral(
        "\"Process variable data\",\"VKD-100 instrument number \",2,\"\",3,\"\",\"\",\"\""));
    EXPECT_EQ(lines[1], QStringLiteral(
        "\"Date  : \",\"Time  :\",\"U2C1\",\"U2C2\",\"U3C1\",\"U3C2\",\"U3C3\","));
    // Skips date and time. The values identify their source: 21.5 is unit 2, channel 1.
    EXPECT_EQ(fieldsOf(lines[2]).mid(2),
              (QStringList{"21.5", "22.5", "31.5", "32.5", "33.5", ""}));
}

TEST_F(CsvColumns, UnmeasuredChannelsAreEmptyAndKeepTheirPlace)
{
    model->ChCommError(0, 2) = -1;  // in communication error now
    model->ChEnabled(0, 3) = 0;     // never answered: its PV was never read
    // A zero that must not reach the file as if it had been measured.
    model->PV(0, 3) = 0;
    const QStringList lines = (tick({0}), startAndRead());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("\"2006/07/04\",\"09:05:07\",\"1.5\",\"\",\"\","));
}

struct StampCase {
    QString dateFormat;
    QString timeFormat;
    QDateTime at;
    QStringList stamp; // date and time fields of the row
};

// The user's formats, the year always in four digits as in the alarm history.
TEST_F(CsvColumns, DateAndTimeInTheUsersFormats)
{
    // These short formats have a two-digit year, so the four digits expected below show that the
    // logger widens it.
    const auto shortDate = [](const char* locale) {
        return QLocale(QString::fromLatin1(locale)).dateFormat(QLocale::ShortFormat);
    };
    const StampCase cases[] = {
        {QStringLiteral("d/M/yyyy"), QStringLiteral("h:mm:ss AP"), QDateTime(QDate(2026, 2, 3), QTime(15, 4, 5)),
         {"3/2/2026", "3:04:05 PM"}},
        {shortDate("en_US"), QStringLiteral("HH:mm:ss"), QDateTime(QDate(2026, 12, 17), QTime(8, 0, 0)),
         {"12/17/2026", "08:00:00"}},
        {shortDate("de_DE"), QStringLiteral("HH:mm:ss"), QDateTime(QDate(2026, 2, 3), QTime(23, 59, 59)),
         {"03.02.2026", "23:59:59"}},
    };
    tick({0});
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.dateFormat.toStdString());
        clock.setFormats(c.dateFormat, c.timeFormat);
        clock.set(c.at);
        // The previous case left its path here. Clearing it makes Start derive a new name from the
        // clock just set, giving each case its own three-line file.
        controls.name.clear();
        const QStringList lines = startAndRead();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(fieldsOf(lines[2]).mid(0, 2), c.stamp);
        // Start does nothing while logging runs, so the next case needs standby.
        stop();
    }
}

TEST_F(CsvColumns, ModelLackingThePvItemShowsDashes)
{
    model->ItemValid(0, 128) = QStringLiteral("0");
    tick({0});
    const QStringList lines = startAndRead();
    ASSERT_EQ(lines.size(), 3);
    // Dashes fill all three channel columns, unlike the empty fields of a channel that was not
    // measured.
    EXPECT_EQ(fieldsOf(lines[2]).mid(2), (QStringList{"----", "----", "----", ""}));
}

class CsvColumnsJapanese : public CsvColumns {
protected:
    CsvColumnsJapanese() : CsvColumns(Language::Japanese) {}
};

TEST_F(CsvColumnsJapanese, HeaderRowsInShiftJis)
{
    model->ChCountM1(0) = 1;
    model->ChannelName(0, 1) = QStringLiteral("炉1");
    tick({0});
    start();
    const QByteArray bytes = fileBytes(controls.name);
    // The literals are split after \x83 and \x98 because a hex escape would otherwise take in the
    // following "f" or "F1" as more digits.
    const QByteArray expected = QByteArray("\"PV\x83" "f\x81[\x83^\",\"VKD-100\x8b@\x8a\xed\x94\xd4\x8d\x86\",0,\"\",\"\"\r\n"
                                           "\"\x93\xfa\x95t  : \",\"\x8e\x9e\x8a\xd4  :\",\"\x98" "F1\",\"U0C2\",\r\n"
                                           "\"2006/07/04\",\"09:05:07\",\"1.5\",\"2.5\",\r\n");
    EXPECT_EQ(bytes, expected);
}

TEST_F(CsvColumns, QuotedNameReadBackByPythonIntoItsColumns)
{
    // Holds both a quote and the separator: unless quotes are doubled, the reader would not return
    // this name whole and later columns could shift.
    model->ChannelName(0, 1) = QStringLiteral("Oven \"A\", top");
    model->ChannelName(0, 2) = QStringLiteral("\"");
    tick({0});
    start();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  controls.name});
    // Also false when Python cannot be started, so the test then fails instead of parsing empty
    // output.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), 3);
    const QJsonArray names = rows[1].toArray();
    const QJsonArray values = rows[2].toArray();
    // Date, time, three channels and the empty field after the trailing comma.
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names[2].toString(), QStringLiteral("Oven \"A\", top"));
    EXPECT_EQ(names[3].toString(), QStringLiteral("\""));
    EXPECT_EQ(names[4].toString(), QStringLiteral("U0C3"));
    ASSERT_EQ(values.size(), 6);
    EXPECT_EQ(values[2].toString(), QStringLiteral("1.5"));
    EXPECT_EQ(values[3].toString(), QStringLiteral("2.5"));
    EXPECT_EQ(values[4].toString(), QStringLiteral("3.5"));
    EXPECT_EQ(rows[0].toArray().size(), 6) << "header 1 spans the same columns";
}

} // namespace
} // namespace korvel::test
