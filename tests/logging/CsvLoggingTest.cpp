// The unit ticks, Start, Stop and Browse, and the rows that the two timers
// write at the cycle boundaries, on a fake clock.
#include "LoggingFixture.h"

#include "core/logging/LogFileName.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QTimeZone>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace korvel::test {
namespace {

using Answer = View::Answer;

const QString Header1 = QStringLiteral("\"Process variable data\",\"VKD-100 instrument number \",0,\"\",1,\"\",\"\"");
const QString Header2 = QStringLiteral("\"Date  : \",\"Time  :\",\"U0C1\",\"U0C2\",\"U1C1\",\"U1C2\",");

class CsvLoggingTest : public LoggingTest {
protected:
    void SetUp() override
    {
        LoggingTest::SetUp();
        configure(6, 2);
    }

    QStringList boxTexts() const
    {
        QStringList out;
        for (const RecordingView::Box& b : view.plain.boxes())
            out.append(b.text);
        return out;
    }

    QString defaultName() const { return DefaultLogFileName(program.folder(), clock.now()); }

    // Start at `at` with the cycle at `position` on the default file; its path.
    QString startDefaultAt(const QDateTime& at, int position)
    {
        clock.set(at);
        controls.position = position;
        controls.name.clear();
        start();
        return controls.name;
    }

    void expectStandby()
    {
        EXPECT_EQ(logStart(), QStringLiteral("0"));
        EXPECT_EQ(view.panel(2), QStringLiteral("Logging standby"));
        EXPECT_FALSE(view.timerEnabled(MonitorTimer::Timer2));
        EXPECT_FALSE(view.timerEnabled(MonitorTimer::Timer4));
        EXPECT_TRUE(controls.enabled);
    }
};

TEST_F(CsvLoggingTest, SixthTickShowsOneMessageAndLeavesFive)
{
    tick({0, 1, 2, 3, 4});
    EXPECT_TRUE(view.plain.boxes().isEmpty());
    tick({5});
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Only 5 units of the VKD-100 can be selected for logging.")});
    EXPECT_FALSE(controls.ticked[5]);
    EXPECT_EQ(logging->TickCount(), 5);
    // Unticking one and ticking another works without a message.
    controls.setUnitBoxTicked(2, false);
    tick({6});
    EXPECT_TRUE(controls.ticked[6]);
    EXPECT_EQ(logging->TickCount(), 5);
    EXPECT_EQ(view.plain.boxes().size(), 1);
}

TEST_F(CsvLoggingTest, StartWithoutLoggableUnitShowsMessageOnly)
{
    model->UnitPresent(3) = 0;
    tick({3}); // ticked but absent at start
    start();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("The VKD-100 for logging has not been selected.")});
    EXPECT_FALSE(view.plain.boxes().constFirst().waited) << "a box that holds nothing";
    EXPECT_TRUE(settings.writes().isEmpty());
    EXPECT_TRUE(view.plain.panelLog().isEmpty());
    EXPECT_FALSE(view.timerEnabled(MonitorTimer::Timer2));
    EXPECT_TRUE(controls.name.isEmpty());
    EXPECT_TRUE(QDir(program.filePath(QStringLiteral("Logging/2006/07"))).exists()) << "made by the button";
}

TEST_F(CsvLoggingTest, StartWithDefaultNameWritesHeadersAndOneRow)
{
    tick({0, 1});
    controls.append = true;
    start();
    const QString path = program.filePath(QStringLiteral("Logging/2006/07/2006_7_4_9_5_7.csv"));
    EXPECT_EQ(controls.name, path);
    EXPECT_EQ(fileBytes(path),
              (Header1 + "\r\n" + Header2 + "\r\n"
               + "\"2006/07/04\",\"09:05:07\",\"1.5\",\"2.5\",\"11.5\",\"12.5\",\r\n")
                  .toLatin1());
    EXPECT_EQ(logStart(), QStringLiteral("1"));
    EXPECT_EQ(view.panel(2), QStringLiteral("Logging"));
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer2));
    EXPECT_FALSE(controls.enabled);
    EXPECT_TRUE(view.plain.boxes().isEmpty());
    EXPECT_TRUE(controls.dialogs.isEmpty());
}

// A channel name written while the program ran in Japanese, logged while it
// runs in English: '?' in its place, and the log starts all the same.
TEST_F(CsvLoggingTest, NameTheCodePageCannotHoldIsLoggedWithQuestionMarks)
{
    model->ChannelName(0, 2) = QStringLiteral("炉2");
    tick({0, 1});
    start();
    const QString path = program.filePath(QStringLiteral("Logging/2006/07/2006_7_4_9_5_7.csv"));
    EXPECT_TRUE(fileBytes(path).contains("\"U0C1\",\"?2\",\"U1C1\"")) << fileBytes(path).toStdString();
    EXPECT_TRUE(view.plain.boxes().isEmpty());
    EXPECT_EQ(logStart(), QStringLiteral("1"));
}

TEST_F(CsvLoggingTest, ContinueAppendsBelowTheOldRows)
{
    tick({0, 1});
    const QString path = program.filePath(QStringLiteral("old.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"old\",\"row\",\r\n");
    }
    controls.name = path;
    start();
    const QStringList lines = logLines(path);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("\"old\",\"row\","));
    EXPECT_EQ(lines[1], Header1);
    EXPECT_EQ(lines[2], Header2);
    EXPECT_TRUE(view.plain.boxes().isEmpty());
}

struct NameChoice {
    const char* what;
    bool named;
    Answer overwrite;              // answer to "will be overwritten"
    std::optional<QString> chosen; // the file dialog's answer (relative to the folder)
    QStringList boxes;
    bool dialogShown;
    bool started;
};

TEST_F(CsvLoggingTest, NewFileNameIsSettledByQuestionAndDialog)
{
    const QString overwrite = QStringLiteral("The file currently indicated will be overwritten. Is this OK?");
    const QString designate = QStringLiteral("Designate a new file name.");
    const NameChoice cases[] = {
        {"named, overwrite", true, Answer::Yes, std::nullopt, {overwrite}, false, true},
        {"named, no, chosen", true, Answer::No, QStringLiteral("chosen.csv"), {overwrite, designate}, true, true},
        {"named, no, cancelled", true, Answer::No, std::nullopt, {overwrite, designate}, true, false},
        {"empty, chosen", false, Answer::Yes, QStringLiteral("chosen.csv"), {designate}, true, true},
        {"empty, cancelled", false, Answer::Yes, std::nullopt, {designate}, true, false},
    };
    const QString existing = program.filePath(QStringLiteral("existing.csv"));
    controls.append = false;
    tick({0});
    for (const NameChoice& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(existing);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("\"old\",\r\n");
        }
        QFile::remove(program.filePath(QStringLiteral("chosen.csv")));
        view.plain.clear();
        settings.clearWrites();
        controls.dialogs.clear();
        controls.name = c.named ? existing : QString();
        controls.dialogAnswer = c.chosen ? std::optional(program.filePath(*c.chosen)) : std::nullopt;
        view.plain.scriptAnswers({c.overwrite});
        logging->Command1_Click(0);

        EXPECT_EQ(boxTexts(), c.boxes);
        ASSERT_EQ(controls.dialogs.size(), c.dialogShown ? 1 : 0);
        if (c.dialogShown) {
            const LogFileDialog& d = controls.dialogs.first();
            EXPECT_EQ(d.proposedName, defaultName());
            EXPECT_EQ(d.initialFolder, program.filePath(QStringLiteral("Logging/")));
            EXPECT_EQ(d.defaultSuffix, QStringLiteral("csv"));
            EXPECT_EQ(d.filter, QStringLiteral("*.csv"));
        }
        EXPECT_EQ(view.timerEnabled(MonitorTimer::Timer2), c.started);
        if (!c.started) {
            // A cancelled dialog changes nothing.
            EXPECT_TRUE(settings.writes().isEmpty());
            EXPECT_TRUE(view.plain.panelLog().isEmpty());
            EXPECT_EQ(controls.name, c.named ? existing : QString());
            continue;
        }
        const QString written = c.chosen ? program.filePath(*c.chosen) : existing;
        EXPECT_EQ(controls.name, written);
        const QStringList lines = logLines(written);
        ASSERT_EQ(lines.size(), 3) << "a new file: headers and one row";
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"Process variable data\"")));
        logging->Command1_Click(1);
    }
}

struct ExistingChoice {
    const char* what;
    QList<Answer> answers;                 // to "will be overwritten", one per existing file chosen
    QList<std::optional<QString>> dialogs; // the file dialog's answers (relative to the folder)
    std::optional<QString> started;        // the file logged to, or nothing in standby
};

// With "Continue to save data" off, a file chosen in the dialog that exists
// is overwritten only after the question: Yes starts it afresh, No goes back
// to the dialog, Cancel stays in standby.
TEST_F(CsvLoggingTest, ExistingFileChosenForANewLogIsOverwrittenOnlyOnYes)
{
    const QString overwrite = QStringLiteral("The file currently indicated will be overwritten. Is this OK?");
    const QString designate = QStringLiteral("Designate a new file name.");
    const QString existing = QStringLiteral("existing.csv");
    const QString fresh = QStringLiteral("fresh.csv");
    const ExistingChoice cases[] = {
        {"yes", {Answer::Yes}, {existing}, existing},
        {"no, then a new file", {Answer::No}, {existing, fresh}, fresh},
        {"no, then the dialog cancelled", {Answer::No}, {existing, std::nullopt}, std::nullopt},
        {"no twice, then yes", {Answer::No, Answer::No, Answer::Yes}, {existing, existing, existing}, existing},
        {"cancel", {Answer::Cancel}, {existing}, std::nullopt},
    };
    const QByteArray old = "\"old\",\"row\",\r\n";
    controls.append = false;
    tick({0});
    for (const ExistingChoice& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(program.filePath(existing));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(old);
        }
        QFile::remove(program.filePath(fresh));
        view.plain.clear();
        settings.clearWrites();
        controls.dialogs.clear();
        controls.name.clear();
        controls.dialogScript.clear();
        for (const std::optional<QString>& d : c.dialogs)
            controls.dialogScript.append(d ? std::optional(program.filePath(*d)) : std::nullopt);
        view.plain.scriptAnswers({Answer::Ok}); // "Designate a new file name."
        for (Answer a : c.answers)
            view.plain.scriptAnswers({a});
        logging->Command1_Click(0);

        QStringList expectedBoxes{designate};
        for (qsizetype i = 0; i < c.answers.size(); ++i)
            expectedBoxes.append(overwrite);
        EXPECT_EQ(boxTexts(), expectedBoxes);
        for (const RecordingView::Box& b : view.plain.boxes().mid(1)) {
            EXPECT_EQ(b.buttons, View::Buttons::YesNoCancel);
            EXPECT_EQ(b.icon, View::Icon::Question);
        }
        EXPECT_EQ(controls.dialogs.size(), c.dialogs.size());
        EXPECT_EQ(view.timerEnabled(MonitorTimer::Timer2), c.started.has_value());
        if (!c.started) {
            EXPECT_EQ(fileBytes(program.filePath(existing)), old) << "the old rows stay";
            EXPECT_TRUE(controls.name.isEmpty());
            EXPECT_TRUE(settings.writes().isEmpty());
            EXPECT_TRUE(view.plain.panelLog().isEmpty());
            continue;
        }
        EXPECT_EQ(controls.name, program.filePath(*c.started));
        const QStringList lines = logLines(program.filePath(*c.started));
        ASSERT_EQ(lines.size(), 3) << "a new file: headers and one row";
        EXPECT_EQ(lines[0], QStringLiteral("\"Process variable data\",\"VKD-100 instrument number \",0,\"\",\"\""));
        if (*c.started != existing) {
            EXPECT_EQ(fileBytes(program.filePath(existing)), old) << "the old rows stay";
        }
        stop();
    }
}

TEST_F(CsvLoggingTest, BrowseSetsTheNameAndCancelKeepsIt)
{
    controls.name = QStringLiteral("/before.csv");
    logging->Command1_Click(2);
    EXPECT_EQ(controls.name, QStringLiteral("/before.csv"));
    controls.dialogAnswer = program.filePath(QStringLiteral("picked.csv"));
    logging->Command1_Click(2);
    EXPECT_EQ(controls.name, program.filePath(QStringLiteral("picked.csv")));
    EXPECT_EQ(controls.dialogs.size(), 2);
    EXPECT_TRUE(view.plain.boxes().isEmpty());
    EXPECT_TRUE(settings.writes().isEmpty());
    EXPECT_EQ(QDir::currentPath(), program.path());
}

TEST_F(CsvLoggingTest, StopEndsLoggingAndDoesNothingInStandby)
{
    logging->Command1_Click(1);
    EXPECT_TRUE(settings.writes().isEmpty());
    EXPECT_TRUE(view.plain.panelLog().isEmpty());

    tick({0});
    start();
    ASSERT_TRUE(view.timerEnabled(MonitorTimer::Timer2));
    ASSERT_TRUE(view.timerEnabled(MonitorTimer::Timer4));
    logging->Command1_Click(1);
    expectStandby();
    EXPECT_TRUE(view.plain.boxes().isEmpty());
}

// The start-up step runs Start again after the port was reopened.
TEST_F(CsvLoggingTest, StartWhileLoggingRunsChangesNothing)
{
    tick({0});
    controls.append = false;
    controls.name = program.filePath(QStringLiteral("running.csv"));
    view.plain.scriptAnswers({Answer::Yes});
    start();
    ASSERT_TRUE(view.timerEnabled(MonitorTimer::Timer2));
    const QByteArray before = fileBytes(controls.name);
    view.plain.clear();
    settings.clearWrites();
    start();
    EXPECT_TRUE(view.plain.boxes().isEmpty()) << "no overwrite question";
    EXPECT_TRUE(controls.dialogs.isEmpty());
    EXPECT_TRUE(settings.writes().isEmpty());
    EXPECT_EQ(fileBytes(controls.name), before);
}

const QString FileOpenText = QStringLiteral("Cannot write to the file. Check if the logging file is open.");
const QString DiskFullText = QStringLiteral("Cannot write to the logging file.\nThere is no space left on the disk.");
const QString NoPermissionText =
    QStringLiteral("Cannot write to the logging file.\nWriting to the file is not permitted.");

const QString ParentPart = QStringLiteral("A part of the path between slashes is \"..\".");
const QString NoFileName = QStringLiteral("The name does not end in a file name.");
const QString IsFolder = QStringLiteral("It is a folder, not a file.");
const QString NotRegular = QStringLiteral("It is a pipe, a device or another special file, not a regular file.");

// The box of a name that is refused before anything is written.
QString refused(const QString& name, const QString& why)
{
    return QStringLiteral("The logging file name cannot be used: ") + name + u'\n' + why;
}

struct StartFailure {
    QString name;
    QString text;
};

TEST_F(CsvLoggingTest, FileThatCannotBeWrittenFallsBackToStandby)
{
    tick({0});
    const QString escape = program.filePath(QStringLiteral("../escape.csv"));
    const QString link = program.filePath(QStringLiteral("folder-link.csv"));
    ASSERT_TRUE(QFile::link(program.filePath(QStringLiteral("Logging")), link));
    const StartFailure cases[] = {
        {program.filePath(QStringLiteral("NoSuchFolder/log.csv")), FileOpenText}, // cannot be opened
        {escape, refused(escape, ParentPart)},                                    // not a file name to write
        {QStringLiteral("."), refused(QStringLiteral("."), NoFileName)},          // folders
        {QStringLiteral("Logging/."), refused(QStringLiteral("Logging/."), NoFileName)},
        {QStringLiteral("Logging/"), refused(QStringLiteral("Logging/"), NoFileName)},
        {QStringLiteral("Logging"), refused(QStringLiteral("Logging"), IsFolder)},
        {link, refused(link, IsFolder)},
        {QStringLiteral("/dev/null"), refused(QStringLiteral("/dev/null"), NotRegular)}, // a device
    };
    for (const StartFailure& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        view.plain.clear();
        controls.name = c.name;
        start();
        EXPECT_EQ(boxTexts(), QStringList{c.text});
        EXPECT_FALSE(view.plain.boxes().value(0).waited);
        expectStandby();
    }
    EXPECT_FALSE(QFile::exists(escape));
}

// Dots within a name are part of it: only ".." standing alone between
// slashes names the folder above.
TEST_F(CsvLoggingTest, DotsWithinANameAreAFileName)
{
    tick({0});
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("runs..old")));
    for (const char* name : {"run..2.csv", "a..csv", "..a.csv", "runs..old/b.csv"}) {
        SCOPED_TRACE(name);
        view.plain.clear();
        controls.name = program.filePath(QString::fromLatin1(name));
        start();
        EXPECT_TRUE(view.plain.boxes().isEmpty()) << boxTexts().join(u'|').toStdString();
        EXPECT_EQ(logLines(controls.name).size(), 3);
        stop();
    }
}

// A FIFO or a device named as the log is refused without opening it: an
// open of a FIFO would wait for a reader for ever. Each case runs in a child
// process that an alarm ends should it hang, which fails the case.
TEST_F(CsvLoggingTest, PipeOrDeviceIsRefusedWithoutWaiting)
{
    const QString fifo = program.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString good = program.filePath(QStringLiteral("good.csv"));
    tick({0});
    for (const QString& name : {fifo, QStringLiteral("/dev/full")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EXIT(
            {
                ::alarm(30);
                const QStringList refusal{refused(name, NotRegular)};
                // At Start: standby with the box.
                controls.name = name;
                start();
                const QStringList atStart = boxTexts();
                bool ok = atStart == refusal && !view.timerEnabled(MonitorTimer::Timer2);
                // At a row: logging goes on with the box.
                view.plain.clear();
                controls.name = good;
                start();
                controls.name = name;
                run(10);
                const QStringList atRow = boxTexts();
                ok = ok && atRow == refusal && view.timerEnabled(MonitorTimer::Timer2);
                if (!ok)
                    std::fprintf(stderr, "at start: %s\nat a row: %s\n", qPrintable(atStart.join(u'|')),
                                 qPrintable(atRow.join(u'|')));
                ::_exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A full disk is named in the box, at Start and at a row.
TEST_F(CsvLoggingTest, FullDiskIsNamedInTheBox)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    tick({0});
    start();
    ASSERT_TRUE(disk.fill());
    controls.name = disk.filePath(QStringLiteral("log.csv"));
    run(10);
    EXPECT_EQ(boxTexts(), QStringList{DiskFullText});
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer2));
    stop();
    view.plain.clear();
    start();
    EXPECT_EQ(boxTexts(), QStringList{DiskFullText});
    expectStandby();
}

struct RowFailure {
    const char* what;
    QString name;
    bool unprivileged; // attempted as a user who may not write the file
    QString text;
};

// A row that cannot be written says why, where the cause is known.
TEST_F(CsvLoggingTest, RowFailureNamesItsCause)
{
    tick({0});
    start();
    const QString path = controls.name;
    const RowFailure cases[] = {
        {"folder gone", program.filePath(QStringLiteral("NoSuchFolder/log.csv")), false, FileOpenText},
        {"not ours to write", path, true, NoPermissionText},
    };
    for (const RowFailure& c : cases) {
        SCOPED_TRACE(c.what);
        view.plain.clear();
        controls.name = c.name;
        const auto nextRowSaysIt = [&] {
            run(10);
            return boxTexts() == QStringList{c.text} && view.timerEnabled(MonitorTimer::Timer2);
        };
        if (!c.unprivileged) {
            EXPECT_TRUE(nextRowSaysIt()) << boxTexts().join(u'|').toStdString();
            continue;
        }
        // Root may write anything: the row is attempted as an unprivileged user.
        EXPECT_EXIT(
            {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                    ::_exit(2);
                ::_exit(nextRowSaysIt() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(CsvLoggingTest, FailedRowKeepsLoggingAndTriesOneCycleLater)
{
    tick({0});
    clock.set(QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));
    start();
    const QString path = controls.name;
    run(15); // a row at 08:00:10
    ASSERT_EQ(rowStamps(path).size(), 2);
    const QByteArray before = fileBytes(path);

    // The file cannot be reached: the row at 08:00:20 fails once, with one box.
    controls.name = program.filePath(QStringLiteral("NoSuchFolder/log.csv"));
    run(6);
    ASSERT_EQ(view.plain.boxes().size(), 1);
    EXPECT_FALSE(view.plain.boxes()[0].waited) << "the rows go on behind the box";
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer2)) << "logging goes on";
    EXPECT_EQ(logStart(), QStringLiteral("1"));
    EXPECT_EQ(logging->LogNextSec(), 8 * 3600 + 30);
    EXPECT_EQ(fileBytes(path), before) << "the rows already written stay";

    // The file is there again: the next attempt comes one cycle after the failed one.
    controls.name = path;
    run(10);
    EXPECT_EQ(rowStamps(path), (QStringList{QStringLiteral("2026/03/02 08:00:00"), QStringLiteral("2026/03/02 08:00:10"),
                                            QStringLiteral("2026/03/02 08:00:30")}));
    EXPECT_EQ(view.plain.boxes().size(), 1);
}

struct ClockCase {
    const char* what;
    QDateTime start;
    int position;
    int before;      // seconds run from the start
    QDateTime setTo; // where the clock is then set by hand (none when invalid)
    int after;       // seconds run after that
    QStringList rows;
};

// Rows fall one cycle apart over days, months, years and the changes of
// daylight saving, none lost or doubled. A clock set back by more than a
// cycle re-arms the next row one cycle from the new time (a smaller step
// keeps the old due time); a clock set forward past the due time, over
// midnight too, finds the row due at once.
TEST_F(CsvLoggingTest, RowsFollowTheClockAcrossDaysAndClockSteps)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid()) << "time zone data missing";
    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    };
    // A wall time in Berlin with its offset from UTC in hours, 1 in winter
    // and 2 in summer: the hour that the end of summer time repeats is told
    // apart by its offset.
    const auto inBerlin = [&](int mo, int d, int h, int mi, int s, int offset) {
        return QDateTime(QDate(2026, mo, d), QTime(h, mi, s), QTimeZone(offset * 3600)).toTimeZone(berlin);
    };
    const QDateTime none;
    const ClockCase cases[] = {
        {"10 s", at(2026, 3, 2, 9, 0, 0), 0, 35, none, 0,
         {"2026/03/02 09:00:00", "2026/03/02 09:00:10", "2026/03/02 09:00:20", "2026/03/02 09:00:30"}},
        {"60 s just before midnight and the new year", at(2026, 12, 31, 23, 59, 30), 4, 181, none, 0,
         {"2026/12/31 23:59:30", "2027/01/01 00:00:30", "2027/01/01 00:01:30", "2027/01/01 00:02:30"}},
        {"30 s over the month's end", at(2026, 1, 31, 23, 59, 50), 3, 61, none, 0,
         {"2026/01/31 23:59:50", "2026/02/01 00:00:20", "2026/02/01 00:00:50"}},
        {"10 s, due past midnight", at(2026, 6, 30, 23, 59, 55), 0, 21, none, 0,
         {"2026/06/30 23:59:55", "2026/07/01 00:00:05", "2026/07/01 00:00:15"}},
        {"1 h from 22:30", at(2026, 5, 5, 22, 30, 0), 11, 2 * 3600 + 5, none, 0,
         {"2026/05/05 22:30:00", "2026/05/05 23:30:00", "2026/05/06 00:30:00"}},
        {"15 s", at(2026, 5, 5, 12, 0, 7), 1, 31, none, 0,
         {"2026/05/05 12:00:07", "2026/05/05 12:00:22", "2026/05/05 12:00:37"}},
        {"daylight saving begins, 10 s", inBerlin(3, 29, 1, 59, 35, 1), 0, 45, none, 0,
         {"2026/03/29 01:59:35", "2026/03/29 01:59:45", "2026/03/29 01:59:55", "2026/03/29 03:00:05",
          "2026/03/29 03:00:15"}},
        {"daylight saving ends, 10 s", inBerlin(10, 25, 2, 59, 35, 2), 0, 45, none, 0,
         {"2026/10/25 02:59:35", "2026/10/25 02:59:45", "2026/10/25 02:59:55", "2026/10/25 02:00:05",
          "2026/10/25 02:00:15"}},
        {"daylight saving ends, 1 h", inBerlin(10, 25, 2, 30, 0, 2), 11, 2 * 3600 + 5, none, 0,
         {"2026/10/25 02:30:00", "2026/10/25 02:30:00", "2026/10/25 03:30:00"}},
        {"an hour back, 10 s", at(2026, 3, 2, 10, 0, 0), 0, 15, at(2026, 3, 2, 9, 0, 3), 25,
         {"2026/03/02 10:00:00", "2026/03/02 10:00:10", "2026/03/02 09:00:13", "2026/03/02 09:00:23"}},
        {"an hour back, 20 min", at(2026, 3, 2, 11, 0, 0), 9, 60, at(2026, 3, 2, 10, 1, 0), 2405,
         {"2026/03/02 11:00:00", "2026/03/02 10:21:00", "2026/03/02 10:41:00"}},
        {"back over midnight", at(2026, 3, 2, 0, 0, 30), 0, 5, at(2026, 3, 1, 23, 59, 0), 25,
         {"2026/03/02 00:00:30", "2026/03/01 23:59:10", "2026/03/01 23:59:20"}},
        {"back to just before midnight", at(2026, 3, 2, 12, 0, 0), 0, 5, at(2026, 3, 1, 23, 59, 55), 21,
         {"2026/03/02 12:00:00", "2026/03/02 00:00:05", "2026/03/02 00:00:15"}},
        {"less than a cycle back", at(2026, 3, 2, 13, 0, 0), 4, 5, at(2026, 3, 2, 12, 59, 35), 90,
         {"2026/03/02 13:00:00", "2026/03/02 13:01:00"}},
        {"an hour forward, 10 s", at(2026, 3, 2, 14, 0, 0), 0, 15, at(2026, 3, 2, 15, 0, 15), 25,
         {"2026/03/02 14:00:00", "2026/03/02 14:00:10", "2026/03/02 15:00:15", "2026/03/02 15:00:25",
          "2026/03/02 15:00:35"}},
        {"an hour forward over midnight", at(2026, 3, 2, 23, 40, 6), 0, 14, at(2026, 3, 3, 0, 40, 20), 25,
         {"2026/03/02 23:40:06", "2026/03/02 23:40:16", "2026/03/03 00:40:20", "2026/03/03 00:40:30",
          "2026/03/03 00:40:40"}},
        {"less than a cycle forward over midnight", at(2026, 3, 2, 23, 59, 30), 4, 10,
         at(2026, 3, 3, 0, 0, 30), 65, {"2026/03/02 23:59:30", "2026/03/03 00:00:30", "2026/03/03 00:01:30"}},
    };
    tick({0});
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = startDefaultAt(c.start, c.position); // one file per case
        EXPECT_EQ(logging->LogCycleSec(), LogCycleTable[std::size_t(c.position)]);
        run(c.before);
        if (c.setTo.isValid()) {
            clock.set(c.setTo);
            run(c.after);
        }
        EXPECT_EQ(path, DefaultLogFileName(program.folder(), c.start)) << "the file of the start, all along";
        EXPECT_EQ(rowStamps(path), c.rows);
        stop();
    }
    EXPECT_TRUE(view.plain.boxes().isEmpty());
}

TEST_F(CsvLoggingTest, NoCycleChosenMeansTenSeconds)
{
    controls.position = -1;
    clock.set(QDateTime(QDate(2026, 1, 1), QTime(23, 59, 58)));
    logging->ScheduleLogging();
    EXPECT_EQ(controls.position, 0);
    EXPECT_EQ(logging->LogCycleSec(), 10);
    EXPECT_EQ(logging->LogNextSec(), 8) << "past midnight, wrapped";
}

// The countdown releases the done marker one cycle after a row.
TEST_F(CsvLoggingTest, CountdownReleasesAfterTheCycle)
{
    tick({0});
    controls.position = 0;
    start();
    EXPECT_EQ(logging->LogDone(), 1);
    EXPECT_EQ(logging->LogCountdown(), 10);
    for (int i = 0; i < 10; ++i)
        logging->Timer4_Timer();
    EXPECT_EQ(logging->LogCountdown(), 0);
    EXPECT_EQ(logging->LogDone(), 1);
    logging->Timer4_Timer();
    EXPECT_EQ(logging->LogDone(), 0);
    EXPECT_FALSE(view.timerEnabled(MonitorTimer::Timer4));
}

} // namespace
} // namespace korvel::test
