// The history window, offscreen.
#include "core/ui/SubDisp_History.h"
#include "HistoryFixture.h"
#include "core/settings/SettingsKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace korvel::test {
namespace {

// Drives the history window through its real widgets, found by object name, and compares them with
// the ring behind it. Events are written into the history with a clock that moves only when told,
// so row, time, channel and text of each one can be worked out in advance. They reach the grid in
// two ways, by refill() from the ring and by direct writes while the window is open, and the tests
// cover both.
class SubDispHistoryTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        // events() cycles through channels 1 to 16, so each of them needs a name of its own.
        for (int ch = 1; ch <= 16; ++ch)
            model->ChannelName(0, ch) = QStringLiteral("Zone %1").arg(ch);
    }

    // A table widget has no item for a cell that was never set; such a cell reads as empty here,
    // the same as one with blank text.
    static QString cell(const QTableWidget* grid, int row, int col)
    {
        const QTableWidgetItem* item = grid->item(row, col);
        return item ? item->text() : QString();
    }
    // Alarm 1 of channels 1, 2, .. turning on and off by turns, a second apart.
    void events(int n)
    {
        // count_ runs on across calls, so a second call continues the sequence. Count 0 is channel
        // 1 turning on (-1), count 1 is channel 2 turning off (0), and count 16 is channel 1
        // again. The clock moves before the write, so the first event is stamped 9:5:8, one second
        // after the fixture's start time.
        for (int i = 0; i < n; ++i, ++count_) {
            clock.advanceSeconds(1);
            history.History_Write(QStringLiteral("Alarm1"), 0, int16_t(count_ % 16 + 1), count_ % 2 ? 0 : -1);
        }
    }
    void expectColumnsFit(Language language);

private:
    int count_ = 0;
};

TEST_F(SubDispHistoryTest, LoadSetsCaptionsAndTheGridFormat)
{
    SubDisp_History window(history, strings);
    EXPECT_EQ(window.windowTitle(), "Alarm history");
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_TRUE(grid);
    // Row 0 repeats the captions, so ring row n is grid row n; rows 1 to 101 lie below it.
    EXPECT_EQ(grid->rowCount(), 102);
    EXPECT_EQ(grid->columnCount(), 5);
    EXPECT_TRUE(grid->verticalHeader()->isHidden());
    const QStringList headers = {"Date", "Time", "VKD-100", "Channel", "Contents"};
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(grid->horizontalHeaderItem(col)->text(), headers[col]);
        EXPECT_EQ(cell(grid, 0, col), headers[col]);
    }
    // Each column as wide as its header text: the last, widened by the
    // blanks, is the widest; "Time           " is wider than "Date         ".
    EXPECT_GT(grid->columnWidth(4), 3 * grid->columnWidth(1));
    EXPECT_GT(grid->columnWidth(1), grid->columnWidth(0));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    auto* erase = window.findChild<QPushButton*>(QStringLiteral("Command1_1"));
    auto* exit = window.findChild<QPushButton*>(QStringLiteral("Command1_2"));
    ASSERT_TRUE(erase && exit);
    EXPECT_EQ(erase->text(), "Erase");
    EXPECT_EQ(exit->text(), "Exit");
}

TEST_F(SubDispHistoryTest, JapaneseCaptions)
{
    // The fixture's own table is English. This one is declared before the window, so it outlives
    // it.
    const StringTable japanese(Language::Japanese);
    SubDisp_History window(history, japanese);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("アラームヒストリ画面"));
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("日付"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("チャンネル"));
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), QStringLiteral("内容"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("Command1_1"))->text(), QStringLiteral("消去"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("Command1_2"))->text(), QStringLiteral("終了"));
}

// Every cell's text fits its column, for what the ring holds when the window
// opens and for events that come while it is open.
void SubDispHistoryTest::expectColumnsFit(Language language)
{
    const auto expectFits = [](const QTableWidget* grid) {
        // Qt's item views draw cell text inside this margin on the left and on the right, hence
        // twice the margin in the check below. Without it a text could pass and still be cut off.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int col = 0; col < grid->columnCount(); ++col) {
                const QString text = cell(grid, row, col);
                EXPECT_LE(grid->fontMetrics().horizontalAdvance(text) + 2 * margin, grid->columnWidth(col))
                    << "row " << row << " column " << col << ": " << text.toStdString();
            }
        }
    };
    settings.set(SettingsSection, QStringLiteral("Chname00"), QStringLiteral("Furnace line A (west)"));
    model->ChannelName(0, 1) = QStringLiteral("Zone 1 of the long annealing oven");
    // The time is written without leading zeros, so a two-digit hour, minute and second give the
    // longest form. The names set above are long for the same reason.
    clock.set(QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58)));
    const StringTable texts(language);
    // A separate ring, because the fixture's history is bound to the English strings. The window
    // is declared after it and is therefore destroyed first.
    AlarmHistory ring{*model, settings, texts, clock, view};
    ring.setAlarmHistoryPath(historyPath());
    // Written before the window exists, so this line can only arrive through refill(); the later
    // one tests widths for a line written straight into the grid.
    ring.History_Write(QStringLiteral("HB1_1"), 0, 1, -1);
    SubDisp_History window(ring, texts);
    window.refill();
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    expectFits(grid);
    ring.History_Write(QString(), 0, 1, 0); // while the window is open
    expectFits(grid);
}

TEST_F(SubDispHistoryTest, ColumnsFitTheirContentInEnglish)
{
    expectColumnsFit(Language::English);
}

TEST_F(SubDispHistoryTest, ColumnsFitTheirContentInJapanese)
{
    expectColumnsFit(Language::Japanese);
}

TEST_F(SubDispHistoryTest, RefillShowsTheRing)
{
    // The ring holds 100 rows, so events 101 to 103 land in rows 1 to 3.
    events(103); // rows 1..3 overwritten
    SubDisp_History window(history, strings);
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    window.refill();
    for (int row = 1; row <= 100; ++row) {
        // ASSERT stops at the first difference instead of reporting up to 500 cells.
        for (int col = 0; col <= 4; ++col)
            ASSERT_EQ(cell(grid, row, col), history.text(col, row)) << row << "," << col;
    }
    // Event 103 comes 103 seconds after 9:5:7, which is 9:6:50; event 3, which had this row
    // before, was at 9:5:10.
    EXPECT_EQ(cell(grid, 3, 1), "9:6:50 AM");
    EXPECT_TRUE(cell(grid, 101, 0).isEmpty());
}

TEST_F(SubDispHistoryTest, EventsReachTheOpenWindowAtOnce)
{
    SubDisp_History window(history, strings);
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    window.refill();
    EXPECT_EQ(history.grid(), &window);
    // No refill() follows, so the text can only have come from the history writing into its
    // registered grid.
    events(1);
    EXPECT_EQ(cell(grid, 1, 4), "Alarm 1 was turned on.");
    EXPECT_EQ(cell(grid, 1, 3), "Zone 1");
    grid->setItem(2, 0, new QTableWidgetItem(QStringLiteral("stale")));
    events(1);
    EXPECT_EQ(cell(grid, 2, 4), "Alarm 1 was turned off.");
    EXPECT_TRUE(cell(grid, 3, 0).isEmpty());
}

TEST_F(SubDispHistoryTest, EraseButtonEmptiesGridAndRing)
{
    events(7);
    SubDisp_History window(history, strings);
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    window.refill();
    // Makes sure there was something to erase; otherwise the checks for empty cells would prove
    // nothing.
    ASSERT_FALSE(cell(grid, 7, 4).isEmpty());
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1_1")), Qt::LeftButton);
    // HistRow() is the row the next event takes, so writing starts again at the top.
    EXPECT_EQ(history.HistRow(), 1);
    for (int row = 1; row <= 100; ++row) {
        for (int col = 0; col <= 4; ++col) {
            ASSERT_TRUE(cell(grid, row, col).isEmpty()) << row;
            ASSERT_TRUE(history.text(col, row).isEmpty()) << row;
        }
    }
    EXPECT_EQ(cell(grid, 0, 0), "Date");
    // Erasing does not reset count_, which is now 7: channel 7 % 16 + 1 = 8, and odd, so the alarm
    // turns off. It lands in row 1.
    events(1); // the eighth event
    EXPECT_EQ(cell(grid, 1, 4), "Alarm 1 was turned off.");
    EXPECT_EQ(cell(grid, 1, 3), "Zone 8");
}

// The menu command: the window opens modally with the ring's rows; Exit
// closes it, and the history stops feeding the discarded grid.
TEST_F(SubDispHistoryTest, MenuCommandOpensTheWindowAndExitClosesIt)
{
    events(4);
    QStringList seen;
    bool modal = false;
    // numhyst_Click() blocks until the window closes, so the checks are queued beforehand and run
    // inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<SubDisp_History*>(QApplication::activeModalWidget());
        if (!window) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<SubDisp_History*>(w); d && d->isVisible())
                    window = d;
        }
        // A failed ASSERT leaves only this lambda, not the test; the window then stays open until
        // the watchdog closes it.
        ASSERT_TRUE(window);
        modal = window->isModal();
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
        // Reads one row past the four events, to see that the row after the last one is blank.
        // This must come before the click on Exit, as the window is gone once numhyst_Click()
        // returns.
        for (int row = 1; row <= 5; ++row)
            seen << cell(grid, row, 4);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command1_2")), Qt::LeftButton);
    });
    // Keeps a window that Exit failed to close from hanging the whole run. The timer is
    // single-shot, so if it is still active afterwards it never fired, and it was Exit that closed
    // the window.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    watchdog.start(10000);
    numhyst_Click(history, strings, nullptr);
    EXPECT_TRUE(watchdog.isActive()) << "Exit did not close the window";
    EXPECT_TRUE(modal);
    EXPECT_EQ(seen, QStringList({"Alarm 1 was turned on.", "Alarm 1 was turned off.", "Alarm 1 was turned on.",
                                 "Alarm 1 was turned off.", ""}));
    EXPECT_EQ(history.grid(), nullptr);
    // With no grid registered, the fifth event goes to the ring alone; a pointer left to the
    // closed window would be written through here.
    events(1);
    EXPECT_EQ(history.text(4, 5), "Alarm 1 was turned on.");
}

} // namespace
} // namespace korvel::test
