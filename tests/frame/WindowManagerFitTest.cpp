// The start dialogs, the main window and the alarm history window under a
// real window manager on an X server (run_under_window_manager.py starts
// both and names the manager in KORVEL_TEST_WINDOW_MANAGER, "none" for none):
// the whole frame lies in the screen's available area, as the X server has
// it, from the moment the window shows; the buttons lie in the window and on
// the screen; where the area has room for the window and its frame, the
// window keeps its own size.
#include "app/MainDisp.h"
#include "core/DataModel.h"
#include "core/history/AlarmHistory.h"
#include "core/poll/PollState.h"
#include "core/settings/SerialSettings.h"
#include "core/settings/SettingsKeys.h"
#include "core/setup/UnitSetup.h"
#include "core/text/StringTable.h"
#include "core/ui/FitOnScreen.h"
#include "core/ui/MessageView.h"
#include "core/ui/ScreenPlacement.h"
#include "core/ui/SubDisp_History.h"
#include "core/ui/SubDisp_comm.h"
#include "core/ui/SubDisp_set.h"
#include "tests/frame/XScreenProbe.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>

namespace korvel::test {
namespace {

// Long enough for any window manager to take a window; a window that fits
// ends the wait at once.
constexpr int Patience = 5000;

std::string text(const QRect& r)
{
    std::ostringstream s;
    s << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return s.str();
}

class UnderWindowManager : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        ASSERT_TRUE(probe.connected()) << "no X server";
        manager = qEnvironmentVariable("KORVEL_TEST_WINDOW_MANAGER");
        ASSERT_FALSE(manager.isEmpty()) << "run it through run_under_window_manager.py";
        if (manager == QLatin1String("none")) {
            ASSERT_FALSE(probe.windowManagerRuns());
        } else {
            // The manager frames a new window, and the toolkit knows its work
            // area. A window that asks to be shown while the manager starts
            // may be left unshown: it asks again.
            QWidget sentinel;
            const auto window = std::uint32_t(sentinel.winId());
            const auto framed = [&] {
                return probe.frameExtentsSet(window) && probe.frameOf(window) != probe.clientOf(window);
            };
            for (int attempt = 0; attempt < 10 && !framed(); ++attempt) {
                sentinel.show();
                if (!QTest::qWaitFor(framed, Patience / 10))
                    sentinel.hide();
            }
            ASSERT_TRUE(framed()) << manager.toStdString() << " frames no window";
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return QGuiApplication::primaryScreen()->availableGeometry() == probe.workArea(); },
                Patience))
                << "the toolkit does not know the work area of " << manager.toStdString() << ": "
                << text(QGuiApplication::primaryScreen()->availableGeometry()) << " for "
                << text(probe.workArea());
        }
        area = probe.workArea();
    }

    // Whether a window stands where it first showed: one whose frame the
    // window manager did not announce may move once the frame has come.
    enum class Showing { InPlace, MayMove };

    // The window as the X server has it once it shows: the whole frame in
    // the area, where it was from the first moment, the controls in it and on
    // the screen, and its own size where the area holds it with its frame.
    void expectFramedOnScreen(QWidget& window, const QSize& ownSize,
                              std::initializer_list<const char*> controls, Showing showing = Showing::InPlace)
    {
        const auto client = std::uint32_t(window.winId());
        const bool managed = probe.windowManagerRuns();
        QRect first;
        const bool fits = QTest::qWaitFor(
            [&] {
                if (!window.windowHandle()->isExposed() || (managed && !probe.frameExtentsSet(client)))
                    return false;
                if (first.isNull())
                    first = probe.frameOf(client);
                return area.contains(probe.frameOf(client));
            },
            Patience);
        const QRect frame = probe.frameOf(client);
        const QRect inner = probe.clientOf(client);
        const std::string name = window.objectName().toStdString();
        EXPECT_TRUE(fits) << name << " framed " << text(frame) << " in " << text(area);
        if (showing == Showing::InPlace) {
            EXPECT_EQ(text(frame), text(first)) << name << " moved after it showed";
        }
        for (const char* control : controls) {
            const QWidget* w = window.findChild<QWidget*>(control);
            ASSERT_NE(w, nullptr) << control;
            EXPECT_TRUE(w->isVisible()) << control;
            const QRect global(inner.topLeft() + w->mapTo(&window, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inner.contains(global)) << control << " at " << text(global) << " in "
                                                << name << " " << text(inner);
            EXPECT_TRUE(area.contains(global)) << control << " at " << text(global) << " in "
                                               << text(area);
        }
        const QSize frameRoom = frame.size() - inner.size();
        if (ownSize.isValid() && area.width() >= ownSize.width() + frameRoom.width() &&
            area.height() >= ownSize.height() + frameRoom.height()) {
            EXPECT_EQ(inner.width(), ownSize.width()) << name;
            EXPECT_EQ(inner.height(), ownSize.height()) << name;
        }
    }

    XScreenProbe probe;
    QString manager;
    QRect area;
};

class WindowManagerFitTest : public UnderWindowManager, public ::testing::WithParamInterface<Language> {
protected:
    const StringTable strings{GetParam()};
    MemorySettingsStore settings;
    RecordingView view;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    const std::function<void(int)> end = [](int) {};
};

// All 95 units shown, the largest the dialog gets.
TEST_P(WindowManagerFitTest, TheUnitSetUpDialog)
{
    settings.set(SettingsSection, "VKD_No", "94");
    UnitSetup setup(*model, settings, strings, view, program.folder());
    SubDisp_set dialog(setup, strings, end);
    ASSERT_TRUE(dialog.load());
    dialog.show();
    expectFramedOnScreen(dialog, dialog.sizeHint(), {"Command1", "Command3", "Cmb_VKD"});
    // Scrolled down to the end, the last row shows whole above the
    // horizontal scroll bar.
    auto* rows = dialog.findChild<QScrollArea*>();
    ASSERT_NE(rows, nullptr);
    rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    for (const char* name : {"Label2_19", "Cmb_Select_19", "Cmb_No_19"}) {
        const QWidget* w = dialog.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        const QRect inView(w->mapTo(rows->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(rows->viewport()->rect().contains(inView))
            << name << " at " << text(inView) << " in " << text(rows->viewport()->rect());
    }
}

TEST_P(WindowManagerFitTest, TheSerialSettingsDialog)
{
    SerialChoice choice;
    SerialSettings serial{*model, choice, settings};
    SubDisp_comm dialog(serial, strings, view, end, SubDisp_comm::FrameClose::ShutDown);
    dialog.Form_Load();
    dialog.show();
    expectFramedOnScreen(dialog, dialog.sizeHint(), {"Command1", "Command3", "Chk_demo"});
}

TEST_P(WindowManagerFitTest, TheMainWindow)
{
    PollState poll;
    FixedClock clock;
    MessageView messages{strings};
    MainDisp window(*model, poll, settings, strings, messages, program.folder(), clock, end);
    window.Form_Load();
    window.closeSplashAndShowMain();
    expectFramedOnScreen(window, QSize(1024, 768), {"SSTab1", "StatusBar1"});
}

TEST_P(WindowManagerFitTest, TheAlarmHistoryWindow)
{
    FixedClock clock;
    AlarmHistory history{*model, settings, strings, clock, view};
    SubDisp_History window(history, strings);
    window.refill();
    window.show();
    expectFramedOnScreen(window, QSize(), {"Command1_1", "Command1_2", "MSFlexGrid1"});
}

// A window manager that does not say beforehand what frame a window will
// get: the window is fitted again once the frame has come.
TEST_F(UnderWindowManager, AWindowIsFittedAgainWhenAFrameComesUnannounced)
{
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    // The button in the window's bottom right corner, which is off the
    // screen unless the frame is counted.
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setObjectName(QStringLiteral("button"));
    auto* corner = new QHBoxLayout;
    corner->addStretch();
    corner->addWidget(button);
    auto* layout = new QVBoxLayout(&window);
    layout->addStretch();
    layout->addLayout(corner);
    // Larger than any screen of the run.
    const QSize wanted(3000, 2000);
    ScreenPlacement placement(
        window, [&](const QMargins& frame) { FitOnScreen(window, wanted, frame); },
        [](const QWindow&) { return QMargins(); });
    window.winId(); // the native window, as when it is about to show
    placement.beforeShow();
    window.show();
    expectFramedOnScreen(window, QSize(), {"button"}, Showing::MayMove);
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowManagerFitTest,
                         ::testing::Values(Language::English, Language::Japanese),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param == Language::English ? "English"
                                                                                : "Japanese");
                         });

} // namespace
} // namespace korvel::test
