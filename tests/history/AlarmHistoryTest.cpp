/*
 * These tests check what one History_Write leaves behind. It takes date and time from the clock,
 * the unit's name from the settings, the channel's name from the model and the message from the
 * string table, and puts the five texts into the ring row that HistRow names. The same row goes to
 * a grid if one is set, and a line without the date is appended to the file at the set path. The
 * clock is set by hand, and the view and grid record what they are given, so ring, cells, boxes
 * and file bytes can be compared exactly. A failed file write shows a box, but the event still
 * enters the ring.
 */
#include "HistoryFixture.h"
#include "tests/support/SmallDisk.h"

#include <QDir>

#include <sys/stat.h>

namespace korvel::test {
namespace {

// Message by kind and state: the on text for -1, the off text for any other
// state; the empty kind's "occurred" text belongs to state 0.
TEST_F(HistoryTest, MessageByKindAndState)
{
    // NAK and CHKSUM have the same text for on and off. The last two rows show that a kind outside
    // the list gives an empty text, and that case counts: "alarm1" is not "Alarm1".
    const struct {
        const char* kind;
        const char* on;
        const char* off;
    } cases[] = {
        {"Alarm1", "Alarm 1 was turned on.", "Alarm 1 was turned off."},
        {"Alarm2", "Alarm 2 was turned on.", "Alarm 2 was turned off."},
        {"Alarm3", "Alarm 3 was turned on.", "Alarm 3 was turned off."},
        {"Alarm4", "Alarm 4 was turned on.", "Alarm 4 was turned off."},
        {"HB1", "Heater burnout alarm 1 was turned on.", "Heater burnout alarm 1 was turned off."},
        {"HB2", "Heater burnout alarm 2 was turned on.", "Heater burnout alarm 2 was turned off."},
        {"LP", "Loop break alarm was turned on.", "Loop break alarm was turned off."},
        {"UPS", "PV is in overscale.", "PV is now normal after overscale was released."},
        {"DOWNS", "PV is in underscale.", "PV is now normal after underscale is released."},
        {"HB1_1", "Actuator short circuit alarm 1 was turned on.",
         "Actuator short circuit alarm 1 was turned off."},
        {"HB2_1", "Actuator short circuit alarm 2 was turned on.",
         "Actuator short circuit alarm 2 was turned off."},
        {"NAK", "Negative acknowledgement was returned from controller.",
         "Negative acknowledgement was returned from controller."},
        {"CHKSUM", "Checksum error occurred.", "Checksum error occurred."},
        {"Alarm5", "", ""},
        {"alarm1", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QString::fromLatin1(c.kind);
        EXPECT_EQ(AlarmHistory::message(strings, kind, -1), QString::fromLatin1(c.on));
        EXPECT_EQ(AlarmHistory::message(strings, kind, 0), QString::fromLatin1(c.off));
        // State 1 takes the off text, so a caller that passes a plain true as 1 would report an
        // alarm as turned off; on has to be -1.
        EXPECT_EQ(AlarmHistory::message(strings, kind, 1), QString::fromLatin1(c.off));
    }
    // The empty kind: occurred for state 0, released for every other state.
    for (int16_t state : {-1, 1, 5, -32768})
        EXPECT_EQ(AlarmHistory::message(strings, QString(), state), "Communication error has been released.");
    EXPECT_EQ(AlarmHistory::message(strings, QString(), 0), "Communication error has occurred.");
    // A null and an empty QString compare equal in Qt, and both have to reach the communication
    // texts, not the empty text of an unknown kind.
    EXPECT_EQ(AlarmHistory::message(strings, QStringLiteral(""), 0), "Communication error has occurred.");
}

TEST_F(HistoryTest, JapaneseMessages)
{
    // The language comes with the table handed to message(), so both languages can be asked for in
    // one process without switching anything.
    const StringTable japanese(Language::Japanese);
    EXPECT_EQ(AlarmHistory::message(japanese, QStringLiteral("Alarm1"), -1),
              QStringLiteral("警報1の状態がONになりました。"));
    EXPECT_EQ(AlarmHistory::message(japanese, QString(), 0), QStringLiteral("通信異常が発生しました。"));
}

TEST_F(HistoryTest, RowHoldsDateTimeUnitChannelAndMessage)
{
    model->ChannelName(7, 3) = QStringLiteral("Oven 3");
    clock.set(QDateTime(QDate(2006, 7, 4), QTime(15, 5, 9)));
    history.History_Write(QStringLiteral("Alarm2"), 7, 3, -1);
    // 15:05:09 becomes 3:5:9 PM, without leading zeros in minutes and seconds. Unit 7 has no name
    // in the settings here, so its column falls back to Ch07 with two digits.
    EXPECT_EQ(ringRow(1), QStringList({"2006/07/04", "3:5:9 PM", "Ch07", "Oven 3", "Alarm 2 was turned on."}));
    EXPECT_EQ(history.HistRow(), 2);
    // An empty list of boxes also says that the line reached the file, since a failed write would
    // have shown one.
    EXPECT_TRUE(view.boxes().isEmpty());
}

TEST_F(HistoryTest, TimeOnTheTwelveHourClock)
{
    // The edges of the twelve-hour clock: hour 0 and hour 12 both print as 12, and PM begins at
    // noon itself, so 12:30 is PM and 0:00:05 is AM.
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(0, 0, 5), "12:0:5 AM"},   {QTime(1, 2, 3), "1:2:3 AM"},
        {QTime(11, 59, 59), "11:59:59 AM"}, {QTime(12, 30, 0), "12:30:0 PM"},
        {QTime(13, 0, 0), "1:0:0 PM"},    {QTime(23, 10, 45), "11:10:45 PM"},
    };
    // The test counts rows along with the history: a new ring starts at row 1 and each write takes
    // the next one.
    int row = 1;
    for (const auto& c : cases) {
        clock.set(QDateTime(QDate(2024, 12, 31), c.time));
        history.History_Write(QStringLiteral("LP"), 0, 1, -1);
        EXPECT_EQ(history.text(1, row), QString::fromLatin1(c.text));
        EXPECT_EQ(history.text(0, row), "2024/12/31");
        ++row;
    }
}

// The date is the user's short date with a four-digit year; the time takes
// only its separator from the user's format.
TEST_F(HistoryTest, DateAndTimeFromTheLocaleFormats)
{
    // The clock stays at 9:05:07 on 4 July 2006, so just the formats vary. "HH.mm.ss" is a 24-hour
    // format, yet the text is 9.5.7 AM: the dot is taken over and nothing else. Where the format
    // has no separator, or has Japanese characters in its place, a colon is used. In the date a
    // two-digit year is widened and the right-to-left marks are dropped.
    const struct {
        const char* date;
        const char* time;
        const char* dateText;
        const char* timeText;
    } cases[] = {
        {"dd.MM.yyyy", "HH.mm.ss", "04.07.2006", "9.5.7 AM"},
        {"M/d/yy", "h:mm:ss AP", "7/4/2006", "9:5:7 AM"},
        {"yyyy-MM-dd", "HH:mm:ss", "2006-07-04", "9:5:7 AM"},
        {"yyyyMMdd", "HHmmss", "20060704", "9:5:7 AM"}, // no separator at all
        {"d MMM yyyy", "HH:mm:ss", "4 Jul 2006", "9:5:7 AM"}, // the C locale
        {"d\u200F/M\u200F/yyyy", "h:mm:ss AP", "4/7/2006", "9:5:7 AM"}, // right-to-left marks
        {"yyyy/MM/dd", "H\u6642mm\u5206ss\u79D2", "2006/07/04", "9:5:7 AM"}, // Japanese long time
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // Read as UTF-8 because some formats hold characters outside Latin-1; the expected time
        // text below is plain ASCII.
        clock.setFormats(QString::fromUtf8(c.date), QString::fromUtf8(c.time));
        history.History_Write(QStringLiteral("UPS"), 0, 1, 0);
        EXPECT_EQ(history.text(0, row), QString::fromUtf8(c.dateText));
        EXPECT_EQ(history.text(1, row), QString::fromLatin1(c.timeText));
        ++row;
    }
}

TEST_F(HistoryTest, UnitColumnFromTheSettingsStore)
{
    // The key is Chname with the unit in two digits. The next entry has a fitting key under
    // another first argument, so unit 5 must still come out as Ch05.
    settings.set(QStringLiteral("TQV-VKD01M_R103"), QStringLiteral("Chname07"), QStringLiteral("Line A"));
    settings.set(QStringLiteral("Other"), QStringLiteral("Chname05"), QStringLiteral("not ours"));
    const struct {
        int unit;
        const char* name;
    } cases[] = {{5, "Ch05"}, {7, "Line A"}, {0, "Ch00"}, {10, "Ch10"}, {94, "Ch94"}};
    int row = 1;
    for (const auto& c : cases) {
        history.History_Write(QStringLiteral("NAK"), int16_t(c.unit), 1, 0);
        EXPECT_EQ(history.text(2, row++), QString::fromLatin1(c.name));
    }
}

TEST_F(HistoryTest, UnitItselfHasAnEmptyChannelColumn)
{
    // Channel 0 means the unit itself. Channel 1 gets a name so that a slip to the first channel
    // would show up in the empty column.
    model->ChannelName(2, 1) = QStringLiteral("first");
    history.History_Write(QStringLiteral("NAK"), 2, 0, 0);
    EXPECT_EQ(ringRow(1),
              QStringList({"2006/07/04", "9:5:7 AM", "Ch02", "", "Negative acknowledgement was returned from controller."}));
}

TEST_F(HistoryTest, UnknownKindWritesTheRowWithAnEmptyMessage)
{
    model->ChannelName(0, 4) = QStringLiteral("c4");
    history.History_Write(QStringLiteral("Bogus"), 0, 4, -1);
    EXPECT_EQ(ringRow(1), QStringList({"2006/07/04", "9:5:7 AM", "Ch00", "c4", ""}));
    // The unknown kind still uses a ring row and a file line, with the empty message kept as a
    // quoted field, so the line has its four fields like any other.
    EXPECT_EQ(fileBytes(historyPath()), QByteArray("\"9:5:7 AM\",\"Ch00\",\"c4\",\"\"\r\n"));
}

// 101 events: the 101st takes row 1, row 2 of the grid becomes the gap.
TEST_F(HistoryTest, RingOfOneHundredRows)
{
    RecordingGrid grid;
    history.setGrid(&grid);
    for (int i = 1; i <= 101; ++i) {
        // Event i happens i seconds after 10:00:00, so the time text tells which event a row
        // holds: event 101 reads 10:1:41 and event 3 reads 10:0:3.
        clock.set(QDateTime(QDate(2006, 7, 4), QTime(10, 0, 0)).addSecs(i));
        history.History_Write(i % 2 ? QStringLiteral("Alarm1") : QStringLiteral("Alarm2"), 0, 1, -1);
        // Rows count from 1: event 100 gives 99 % 100 + 1 = 100, and event 101 gives 100 % 100 + 1
        // = 1.
        const int row = (i - 1) % 100 + 1;
        // The hour stays at 10 throughout, so Qt's 24-hour "h" agrees with the twelve-hour text
        // once AM is added.
        ASSERT_EQ(history.text(1, row), clock.now().time().toString(QStringLiteral("h:m:s")) + " AM");
        for (int col = 0; col <= 4; ++col) {
            ASSERT_EQ(grid.cell(row, col), history.text(col, row)) << i;
            // The blank row below the newest one marks where the ring stands. After row 100 this
            // is row 101, which the ring does not have, so a grid must accept one row more than
            // the ring.
            ASSERT_TRUE(grid.cell(row + 1, col).isEmpty()) << i;
        }
        // The next row wraps as well: row 99 leads to 100, row 100 to 1.
        ASSERT_EQ(history.HistRow(), row % 100 + 1);
    }
    EXPECT_EQ(history.text(1, 1), "10:1:41 AM");
    EXPECT_EQ(history.text(4, 1), "Alarm 1 was turned on.");
    EXPECT_EQ(history.text(1, 100), "10:1:40 AM");
    EXPECT_EQ(history.text(1, 3), "10:0:3 AM");
    EXPECT_EQ(history.HistRow(), 2);
    // Row 100 cleared row 101 of the grid, the 101st event cleared row 2.
    EXPECT_TRUE(grid.cells.contains({101, 0}));
    EXPECT_TRUE(grid.cell(2, 4).isEmpty());
    EXPECT_EQ(grid.cell(3, 1), "10:0:3 AM");
    // The file keeps all of them.
    EXPECT_EQ(fileBytes(historyPath()).count("\r\n"), 101);
}

TEST_F(HistoryTest, EraseEmptiesRingAndGridButNotTheFile)
{
    RecordingGrid grid;
    history.setGrid(&grid);
    for (int i = 0; i < 5; ++i)
        history.History_Write(QStringLiteral("HB1"), 1, 1, -1);
    // Taken before Erase, so that the comparison below shows the file untouched, not merely
    // present.
    const QByteArray before = fileBytes(historyPath());
    history.Erase();
    EXPECT_EQ(history.HistRow(), 1);
    for (int row = 1; row <= 100; ++row) {
        for (int col = 0; col <= 4; ++col) {
            ASSERT_TRUE(history.text(col, row).isEmpty());
            ASSERT_TRUE(grid.cell(row, col).isEmpty());
        }
    }
    EXPECT_EQ(fileBytes(historyPath()), before);
    // The first event after Erase goes to row 1 again, although five rows had been used before.
    history.History_Write(QStringLiteral("HB1"), 1, 1, 0);
    EXPECT_EQ(history.text(4, 1), "Heater burnout alarm 1 was turned off.");
    EXPECT_EQ(history.HistRow(), 2);
}

TEST_F(HistoryTest, WithoutAGridOnlyTheRingIsWritten)
{
    RecordingGrid grid;
    history.setGrid(&grid);
    // Setting a grid and taking it away again tests the detaching, not just a history that had no
    // grid from the start. The count of 0 below also means that neither call of setGrid wrote a
    // cell.
    history.setGrid(nullptr);
    history.History_Write(QStringLiteral("LP"), 0, 1, -1);
    EXPECT_EQ(grid.writes, 0);
    EXPECT_EQ(history.text(4, 1), "Loop break alarm was turned on.");
}

// The file lines, byte for byte: time, unit, channel and message quoted,
// separated by commas and ended by CR LF, after what was there.
TEST_F(HistoryTest, FileLinesByteForByte)
{
    {
        // The inner block closes the file at its end, which puts the header on disk before the
        // history appends to it.
        QFile f(historyPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("header\r\n");
    }
    model->ChannelName(0, 1) = QStringLiteral("Oven 1");
    clock.set(QDateTime(QDate(2006, 7, 4), QTime(15, 5, 9)));
    history.History_Write(QStringLiteral("Alarm1"), 0, 1, -1);
    clock.set(QDateTime(QDate(2006, 7, 4), QTime(15, 5, 10)));
    history.History_Write(QStringLiteral("Alarm1"), 0, 1, 0);
    // Channel 0 leaves the name empty, but the field stays in the line as a pair of quotes, so the
    // message keeps its place as the fourth field.
    history.History_Write(QStringLiteral("NAK"), 5, 0, 0);
    history.History_Write(QString(), 0, 1, 0);
    history.History_Write(QString(), 0, 1, -1);
    EXPECT_EQ(fileBytes(historyPath()),
              QByteArray("header\r\n"
                         "\"3:5:9 PM\",\"Ch00\",\"Oven 1\",\"Alarm 1 was turned on.\"\r\n"
                         "\"3:5:10 PM\",\"Ch00\",\"Oven 1\",\"Alarm 1 was turned off.\"\r\n"
                         "\"3:5:10 PM\",\"Ch05\",\"\",\"Negative acknowledgement was returned from controller.\"\r\n"
                         "\"3:5:10 PM\",\"Ch00\",\"Oven 1\",\"Communication error has occurred.\"\r\n"
                         "\"3:5:10 PM\",\"Ch00\",\"Oven 1\",\"Communication error has been released.\"\r\n"));
}

TEST_F(HistoryTest, FileIsInTheAnsiCodePage)
{
    model->ChannelName(0, 2) = QStringLiteral("Fours \u00e9t\u00e9");
    history.History_Write(QStringLiteral("CHKSUM"), 0, 2, 0);
    // Each accented letter is the single byte E9 here, where UTF-8 would have written the two
    // bytes C3 A9.
    EXPECT_EQ(fileBytes(historyPath()),
              QByteArray("\"9:5:7 AM\",\"Ch00\",\"Fours \xe9t\xe9\",\"Checksum error occurred.\"\r\n"));
}

TEST_F(HistoryTest, JapaneseFileIsInCp932)
{
    const StringTable japanese(Language::Japanese);
    // A second history over the same model, settings, clock and view: the table is given at
    // construction, and the code page of the file goes with its language.
    AlarmHistory jaHistory(*model, settings, japanese, clock, view);
    jaHistory.setAlarmHistoryPath(historyPath());
    model->ChannelName(0, 1) = QStringLiteral("炉");
    jaHistory.History_Write(QStringLiteral("CHKSUM"), 0, 1, 0);
    // 炉 and the message in CP932.
    EXPECT_EQ(fileBytes(historyPath()),
              QByteArray("\"9:5:7 AM\",\"Ch00\",\"\x98\x46\",\"")
                  + QByteArray::fromHex("836083468362834e8354838083478389815b82aa94ad90b682b582dc82b582bd8142")
                  + QByteArray("\"\r\n"));
    EXPECT_TRUE(view.boxes().isEmpty());
}

// A quote inside a field would end it early: the file gets a single quote,
// the window keeps the text as it is.
TEST_F(HistoryTest, QuoteInAFieldBecomesASingleQuoteInTheFile)
{
    settings.set(QStringLiteral("TQV-VKD01M_R103"), QStringLiteral("Chname01"), QStringLiteral("Unit \"B\""));
    model->ChannelName(1, 1) = QStringLiteral("12\" pipe");
    history.History_Write(QStringLiteral("Alarm3"), 1, 1, -1);
    EXPECT_EQ(history.text(2, 1), "Unit \"B\"");
    EXPECT_EQ(history.text(3, 1), "12\" pipe");
    // The quotes around the fields stay double; those inside are replaced one for one, so 12" pipe
    // becomes 12' pipe in the file.
    EXPECT_EQ(fileBytes(historyPath()),
              QByteArray("\"9:5:7 AM\",\"Unit 'B'\",\"12' pipe\",\"Alarm 3 was turned on.\"\r\n"));
}

// A file that cannot be written: the message each time, with the cause where
// it is known, shown without waiting for it (the view keeps to one box at a
// time); the ring carries on.
TEST_F(HistoryTest, UnwritableFileShowsTheMessageAndTheRingGoesOn)
{
    // The text for a cause that is not told apart: a missing folder and an empty path both end
    // here.
    const QString unknown = QStringLiteral("Cannot write in the file. Check if the alarm history file is open.");
    const struct {
        const char* name;
        QString path;
        QString message;
    } cases[] = {
        {"a folder", dir.path() + QStringLiteral("/History"),
         QStringLiteral("Cannot write in the alarm history file.\nIt is a folder, not a file.")},
        {"no folder", dir.path() + QStringLiteral("/Missing/His_1.txt"), unknown},
        {"no path", QString(), unknown},
        // Its open must not wait for a reader: the poll would stop.
        {"a FIFO", dir.path() + QStringLiteral("/His_fifo.txt"),
         QStringLiteral("Cannot write in the alarm history file.\n"
                        "It is a pipe, a device or another special file, not a regular file.")},
    };
    // Mode 0600 lets the owner read and write, so the FIFO is turned down for its type and not for
    // a lack of permission.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path() + QStringLiteral("/His_fifo.txt")).constData(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.clear();
        // Erase sets the next row back to 1, which is what lets every case look at rows 1 and 2
        // and expect HistRow 3.
        history.Erase();
        history.setAlarmHistoryPath(c.path);
        history.History_Write(QStringLiteral("Alarm4"), 0, 1, -1);
        history.History_Write(QStringLiteral("Alarm4"), 0, 1, 0);
        // Two events, two boxes: the second failure is reported as well. This is an ASSERT because
        // the lines below index the list.
        ASSERT_EQ(view.boxes().size(), 2);
        EXPECT_EQ(view.boxes()[0].text, c.message);
        EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
        EXPECT_TRUE(view.boxes()[0].title.isEmpty());
        EXPECT_FALSE(view.boxes()[0].waited);
        EXPECT_EQ(history.text(4, 1), "Alarm 4 was turned on.");
        EXPECT_EQ(history.text(4, 2), "Alarm 4 was turned off.");
        EXPECT_EQ(history.HistRow(), 3);
    }
}

// A full disk, or one that takes no writes: the box says so, and the file
// keeps its lines without a part of the new one; the ring has the event.
TEST_F(HistoryTest, FullOrReadOnlyDiskIsNamedInTheMessage)
{
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer.
        bool (*make)(SmallDisk&);
        const char* message;
    } cases[] = {
        {"full", [](SmallDisk& d) { return d.fill(); },
         "Cannot write in the alarm history file.\nThere is no space left on the disk."},
        {"read-only", [](SmallDisk& d) { return d.makeReadOnly(); },
         "Cannot write in the alarm history file.\nWriting to the file is not permitted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new disk for each case, since one that is full or read-only could not take the earlier
        // lines of the next.
        SmallDisk disk;
        // Without the small disk there is nothing to test. The skip leaves the whole test, so the
        // later cases are not run either.
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        // Earlier lines up to a page boundary: the next line needs a page of its own.
        const QByteArray earlier = QByteArray(4094, 'x') + "\r\n";
        const QString path = disk.filePath(QStringLiteral("His_2006_7_4_9_5.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(earlier), earlier.size());
        file.close();
        // Done after the file is written and closed. Its 4094 + 2 bytes fill 4096 exactly; with
        // room left in the last page, a short line could still fit on a full disk and no error
        // would come.
        ASSERT_TRUE(c.make(disk));
        view.clear();
        history.setAlarmHistoryPath(path);
        // The ring is not erased between the cases, so the row is read before the write: 1 in the
        // first round, 2 in the second.
        const int row = history.HistRow();

        history.History_Write(QStringLiteral("Alarm1"), 0, 1, -1);
        ASSERT_EQ(view.boxes().size(), 1);
        EXPECT_EQ(view.boxes()[0].text, c.message);
        EXPECT_EQ(fileBytes(path), earlier);
        EXPECT_EQ(history.text(4, row), "Alarm 1 was turned on.");
    }
}

// A channel name written while the program ran in Japanese, read while it
// runs in English: the line is written with '?' for what the code page
// cannot hold, and the ring keeps the name as it is.
TEST_F(HistoryTest, TextTheCodePageCannotHoldIsWrittenWithQuestionMarks)
{
    model->ChannelName(0, 1) = QStringLiteral("炉 1");
    history.History_Write(QStringLiteral("Alarm1"), 0, 1, -1);
    // A character that cannot be encoded does not count as a failed write, so no box appears.
    EXPECT_TRUE(view.boxes().isEmpty());
    EXPECT_EQ(history.text(3, 1), "炉 1");
    model->ChannelName(0, 1) = QStringLiteral("Oven");
    history.History_Write(QStringLiteral("Alarm1"), 0, 1, 0);
    // One '?' stands for the one character 炉, and the rest of the name follows unchanged. The
    // second line shows that the file goes on as usual afterwards.
    EXPECT_EQ(fileBytes(historyPath()), QByteArray("\"9:5:7 AM\",\"Ch00\",\"? 1\",\"Alarm 1 was turned on.\"\r\n"
                                                   "\"9:5:7 AM\",\"Ch00\",\"Oven\",\"Alarm 1 was turned off.\"\r\n"));
}

} // namespace
} // namespace korvel::test
