// The start dialogs, the main window and the alarm history window fit the
// available area of screens from 640x480 up, in both languages: the window
// and the buttons that take the user on lie on the screen, and where the
// screen has room the windows keep the size they ask for.
#include "app/MainDisp.h"
#include "core/DataModel.h"
#include "core/history/AlarmHistory.h"
#include "core/poll/PollState.h"
#include "core/settings/SerialSettings.h"
#include "core/settings/SettingsKeys.h"
#include "core/setup/UnitSetup.h"
#include "core/text/StringTable.h"
#include "core/ui/MessageView.h"
#include "core/ui/SubDisp_History.h"
#include "core/ui/SubDisp_comm.h"
#include "core/ui/SubDisp_set.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>

namespace korvel::test {
namespace {

struct ScreenCase {
    const char* screen; // a screen of small_screens.json
    Language language;
};

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.screen << (c.language == Language::English ? " English" : " Japanese");
}

std::string text(const QRect& r)
{
    std::ostringstream s;
    s << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return s.str();
}

class FitOnScreenTest : public MonitorTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == QLatin1String(GetParam().screen))
                screen = s;
        ASSERT_NE(screen, nullptr) << "no screen " << GetParam().screen;
        area = screen->availableGeometry();
    }

    // Puts `window` on the screen of the case, where it would open.
    void putOnScreen(QWidget& window)
    {
        window.setScreen(screen);
        window.move(screen->geometry().topLeft());
    }
    // What the window's event loop does first: scroll bars follow the
    // room that their areas were given.
    static void settle() { QCoreApplication::processEvents(); }

    // The whole window, frame included, lies on the screen's available area.
    void expectOnScreen(const QWidget& window) const
    {
        EXPECT_TRUE(window.isVisible()) << window.objectName().toStdString();
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << window.objectName().toStdString() << " at " << text(window.frameGeometry())
            << " in " << text(area);
    }

    // The control is shown whole, inside its window, on the screen.
    void expectReachable(const QWidget* control) const
    {
        ASSERT_NE(control, nullptr);
        const QString name = control->objectName();
        EXPECT_TRUE(control->isVisible()) << name.toStdString();
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name.toStdString();
        const QRect onWindow(control->mapTo(control->window(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(control->window()->rect().contains(onWindow))
            << name.toStdString() << " at " << text(onWindow) << " in its window";
        const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(area.contains(global)) << name.toStdString() << " at " << text(global) << " in "
                                           << text(area);
    }

    bool large() const { return QLatin1String(GetParam().screen) == QLatin1String("large"); }

    QScreen* screen = nullptr;
    QRect area;
    const StringTable strings{GetParam().language};
    MemorySettingsStore settings;
    RecordingView view;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    QList<int> ends;
    const std::function<void(int)> end = [this](int code) { ends.append(code); };

    // The unit set-up dialog with all 95 units shown, on the screen of the
    // case; none when it does not load.
    std::unique_ptr<SubDisp_set> showAllUnits()
    {
        settings.set(SettingsSection, "VKD_No", "94");
        auto dialog = std::make_unique<SubDisp_set>(unitSetup, strings, end);
        if (!dialog->load())
            return nullptr;
        putOnScreen(*dialog);
        dialog->show();
        settle();
        return dialog;
    }
    UnitSetup unitSetup{*model, settings, strings, view, program.folder()};
};

// All 95 units shown: the rows scroll where the screen is too small for
// them, and the last one can be brought into sight.
TEST_P(FitOnScreenTest, TheUnitSetUpDialogKeepsItsButtonsOnTheScreen)
{
    const auto shown = showAllUnits();
    ASSERT_NE(shown, nullptr);
    SubDisp_set& dialog = *shown;

    expectOnScreen(dialog);
    expectReachable(dialog.findChild<QPushButton*>("Command1"));
    expectReachable(dialog.findChild<QPushButton*>("Command3"));
    expectReachable(dialog.findChild<QComboBox*>("Cmb_VKD"));
    auto* rows = dialog.findChild<QScrollArea*>();
    ASSERT_NE(rows, nullptr);
    if (large()) {
        EXPECT_EQ(dialog.size(), dialog.sizeHint());
        EXPECT_FALSE(rows->verticalScrollBar()->isVisible());
        EXPECT_FALSE(rows->horizontalScrollBar()->isVisible());
    }
    for (const char* name : {"Cmb_Select_0", "Cmb_No_94"}) {
        auto* row = dialog.findChild<QComboBox*>(name);
        ASSERT_NE(row, nullptr) << name;
        rows->ensureWidgetVisible(row, 0, 0);
        const QRect inView(row->mapTo(rows->viewport(), QPoint(0, 0)), row->size());
        EXPECT_TRUE(rows->viewport()->rect().contains(inView)) << name << " at " << text(inView);
        expectReachable(row);
    }
    EXPECT_TRUE(ends.isEmpty());
}

// How a box of the unit set-up dialog takes the focus, and from where the
// rows stood scrolled before.
struct FocusMove {
    const char* how;
    bool scrolledToEnd; // else to the start
    const char* box;
    std::function<void(SubDisp_set& dialog, QComboBox& box)> move;
};

QPoint viewportPoint(QScrollArea& rows, QWidget& w, QPoint at)
{
    return w.mapTo(rows.viewport(), at);
}

const FocusMove focusMoves[] = {
    {"Tab from Shut down", true, "Cmb_Select_0",
     [](SubDisp_set& dialog, QComboBox&) {
         auto* shutDown = dialog.findChild<QPushButton*>("Command3");
         shutDown->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(shutDown, Qt::Key_Tab);
     }},
    {"Shift+Tab from the unit count", false, "Cmb_No_94",
     [](SubDisp_set& dialog, QComboBox&) {
         auto* count = dialog.findChild<QComboBox*>("Cmb_VKD");
         count->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(count, Qt::Key_Tab, Qt::ShiftModifier);
     }},
    {"a click on the part in view", false, "Cmb_No_94",
     [](SubDisp_set& dialog, QComboBox& box) {
         // The rows scrolled so that the box's left edge shows at the right.
         auto* rows = dialog.findChild<QScrollArea*>();
         QScrollBar* across = rows->horizontalScrollBar();
         across->setValue(across->value() + viewportPoint(*rows, box, QPoint(0, 0)).x() -
                          (rows->viewport()->width() - 10));
         const QPoint inView(std::max(0, rows->viewport()->width() - 5 -
                                                 viewportPoint(*rows, box, QPoint(0, 0)).x()),
                             box.height() / 2);
         QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, inView);
         box.hidePopup();
     }},
    // As an accessibility bridge or any other code gives the focus.
    {"a call of setFocus", true, "Cmb_Select_0",
     [](SubDisp_set&, QComboBox& box) { box.setFocus(Qt::OtherFocusReason); }},
};

// All 95 units shown: a box that takes the focus, by whatever means, shows
// whole, wherever the rows stood scrolled.
TEST_P(FitOnScreenTest, ABoxThatTakesTheFocusScrollsIntoView)
{
    const auto shown = showAllUnits();
    ASSERT_NE(shown, nullptr);
    SubDisp_set& dialog = *shown;
    auto* rows = dialog.findChild<QScrollArea*>();
    ASSERT_NE(rows, nullptr);
    for (const FocusMove& m : focusMoves) {
        auto* box = dialog.findChild<QComboBox*>(m.box);
        ASSERT_NE(box, nullptr) << m.box;
        // A list that opened on a click took the window's activation with it.
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (QScrollBar* bar : {rows->horizontalScrollBar(), rows->verticalScrollBar()})
            bar->setValue(m.scrolledToEnd ? bar->maximum() : bar->minimum());
        dialog.findChild<QComboBox*>("Cmb_VKD")->setFocus(Qt::OtherFocusReason);
        m.move(dialog, *box);
        settle();
        EXPECT_EQ(dialog.focusWidget(), box) << m.how;
        const QRect inView(viewportPoint(*rows, *box, QPoint(0, 0)), box->size());
        EXPECT_TRUE(rows->viewport()->rect().contains(inView))
            << m.how << ": " << m.box << " at " << text(inView) << " in " << text(rows->viewport()->rect());
    }
    EXPECT_TRUE(ends.isEmpty());
}

TEST_P(FitOnScreenTest, TheSerialSettingsDialogKeepsItsButtonsOnTheScreen)
{
    SerialChoice choice;
    SerialSettings serial{*model, choice, settings};
    SubDisp_comm dialog(serial, strings, view, end, SubDisp_comm::FrameClose::ShutDown);
    dialog.Form_Load();
    putOnScreen(dialog);
    dialog.show();
    settle();

    expectOnScreen(dialog);
    for (const char* name : {"Command1", "Command3"})
        expectReachable(dialog.findChild<QPushButton*>(name));
    for (const char* name : {"Combo_Port", "Combo1"})
        expectReachable(dialog.findChild<QComboBox*>(name));
    if (large()) {
        EXPECT_EQ(dialog.size(), dialog.sizeHint());
    }
}

TEST_P(FitOnScreenTest, TheMainWindowOpensOnTheScreen)
{
    PollState poll;
    FixedClock clock;
    MessageView messages{strings};
    MainDisp window(*model, poll, settings, strings, messages, program.folder(), clock, end);
    window.Form_Load();
    putOnScreen(window);
    window.closeSplashAndShowMain();
    settle();

    expectOnScreen(window);
    expectReachable(window.findChild<QTabWidget*>("SSTab1"));
    expectReachable(window.findChild<QStatusBar*>("StatusBar1"));
    if (large()) {
        EXPECT_EQ(window.size(), QSize(1024, 768));
    }
}

TEST_P(FitOnScreenTest, TheAlarmHistoryWindowOpensOnTheScreen)
{
    FixedClock clock;
    AlarmHistory history{*model, settings, strings, clock, view};
    SubDisp_History window(history, strings);
    window.refill();
    putOnScreen(window);
    window.show();
    settle();

    expectOnScreen(window);
    for (const char* name : {"Command1_1", "Command1_2"})
        expectReachable(window.findChild<QPushButton*>(name));
    expectReachable(window.findChild<QTableWidget*>("MSFlexGrid1"));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitOnScreenTest,
    ::testing::Values(ScreenCase{"large", Language::English}, ScreenCase{"large", Language::Japanese},
                      ScreenCase{"wide", Language::English}, ScreenCase{"wide", Language::Japanese},
                      ScreenCase{"svga", Language::English}, ScreenCase{"svga", Language::Japanese},
                      ScreenCase{"vga", Language::English}, ScreenCase{"vga", Language::Japanese}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) {
        return std::string(info.param.screen) +
               (info.param.language == Language::English ? "English" : "Japanese");
    });

} // namespace
} // namespace korvel::test
