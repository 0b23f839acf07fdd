// The program's windows and the toolkit's dialogs it opens, under a real
// window manager on an X server (run_under_window_manager.py starts both and
// names the manager in KORVEL_TEST_WINDOW_MANAGER, "none" for none) or under
// a stand-in one: the whole frame ends in the screen's available area, as
// the X server has it, and stays where it first showed under a manager that
// announces frames; the buttons lie in the window and on the screen; where
// the area has room for the window and its frame, the window keeps its own
// size. Each window's line on the output says how long its frame took to
// come and whether the window moved after it showed.
#include "app/MainDisp.h"
#include "core/DataModel.h"
#include "core/history/AlarmHistory.h"
#include "core/poll/PollState.h"
#include "core/settings/SerialSettings.h"
#include "core/settings/SettingsKeys.h"
#include "core/setup/UnitSetup.h"
#include "core/text/StringTable.h"
#include "core/ui/EveryWindowOnScreen.h"
#include "core/ui/FitOnScreen.h"
#include "core/ui/LoggingPage.h"
#include "core/ui/MessageView.h"
#include "core/ui/ScreenPlacement.h"
#include "core/ui/SubDisp_About.h"
#include "core/ui/SubDisp_Alarm.h"
#include "core/ui/SubDisp_History.h"
#include "core/ui/SubDisp_comm.h"
#include "core/ui/SubDisp_set.h"
#include "core/ui/WindowPrinter.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "chart/ui/Setting3_Disp.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/PageRefresh.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "tests/display/PlantModel.h"
#include "tests/frame/XScreenProbe.h"
#include "transfer/ui/SetValueFileDialog.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <vector>
#include <memory>
#include <sstream>

namespace korvel::test {
namespace {

// Long enough for a window manager that has just started on a busy machine
// to take the screen and frame its first window; a manager that is ready
// ends the wait at once.
constexpr int ManagerStart = 30000;

// Long enough for any window manager to take a window; a window that fits
// ends the wait at once.
constexpr int Patience = 5000;

std::string text(const QRect& r)
{
    std::ostringstream s;
    s << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return s.str();
}

// The buttons a window shows: those the user needs to answer it.
std::vector<const QWidget*> buttonsOf(const QWidget& window)
{
    std::vector<const QWidget*> buttons;
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisible())
            buttons.push_back(button);
    return buttons;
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
            // The manager has taken the screen (a busy machine may still be
            // starting it), frames a new window, and the toolkit knows its
            // work area. A window that asks to be shown while the manager
            // starts may be left unshown: it asks again.
            ASSERT_TRUE(QTest::qWaitFor([this] { return probe.windowManagerRuns(); }, ManagerStart))
                << manager.toStdString() << " does not run";
            QWidget sentinel;
            const auto window = std::uint32_t(sentinel.winId());
            for (int attempt = 0; attempt < 3 && !probe.framed(window); ++attempt) {
                sentinel.show();
                if (!QTest::qWaitFor([&] { return probe.framed(window); }, ManagerStart / 3))
                    sentinel.hide();
            }
            ASSERT_TRUE(probe.framed(window)) << manager.toStdString() << " frames no window";
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return QGuiApplication::primaryScreen()->availableGeometry() == probe.workArea(); },
                Patience))
                << "the toolkit does not know the work area of " << manager.toStdString() << ": "
                << text(QGuiApplication::primaryScreen()->availableGeometry()) << " for "
                << text(probe.workArea());
        }
        area = probe.workArea();
        // A manager that tells beforehand what frame a window will get lets
        // it show in place; under another it may move once, when the frame
        // has come.
        announces = manager == QLatin1String("none") || probe.managerAnnouncesFrames(2000);
        movesOff = manager.contains(QLatin1String("moves-off"));
    }

    // The window as the X server has it once it shows: the whole frame in
    // the area, where it was from the first moment where the manager
    // announces frames, the controls in it and on the screen, and its own
    // size where the area holds it with its frame.
    void expectFramedOnScreen(QWidget& window, const QSize& ownSize, const std::vector<const QWidget*>& controls)
    {
        const auto shown = std::chrono::steady_clock::now();
        const auto client = std::uint32_t(window.winId());
        const bool managed = probe.windowManagerRuns();
        QRect first;
        std::chrono::milliseconds framedAfter{-1};
        const auto inArea = [&] {
            if (!window.windowHandle()->isExposed() || (managed && !probe.framed(client)))
                return false;
            if (first.isNull()) {
                first = probe.frameOf(client);
                framedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - shown);
            }
            return area.contains(probe.frameOf(client));
        };
        bool fits = QTest::qWaitFor(inArea, Patience);
        const std::string name = window.objectName().toStdString();
        if (movesOff) {
            // The manager moves the window off the area after framing it;
            // the window comes back.
            EXPECT_TRUE(QTest::qWaitFor([&] { return probe.hasProperty(client, "_KORVEL_TEST_MOVED_OFF"); },
                                        Patience))
                << name << " was not moved";
            fits = QTest::qWaitFor(inArea, Patience);
        }
        // The frame in the area and the toolkit with the window's size, at
        // once: its layout has placed the controls in the window it has.
        const bool settled = QTest::qWaitFor(
            [&] { return inArea() && window.size() == probe.clientOf(client).size(); }, Patience);
        QCoreApplication::processEvents();
        const QRect frame = probe.frameOf(client);
        const QRect inner = probe.clientOf(client);
        EXPECT_TRUE(fits && settled) << name << " framed " << text(frame) << " in " << text(area) << ", "
                                     << window.width() << "x" << window.height() << " for the toolkit";
        // A window's frame is known before it shows where the manager says
        // it in time; on a busy machine it may say it later, and the window
        // moves once the frame has come.
        const auto* placement = window.findChild<ScreenPlacement*>(QString(), Qt::FindDirectChildrenOnly);
        const bool announcedInTime =
            manager == QLatin1String("none") || !placement || placement->frameAnnounced();
        std::cout << manager.toStdString() << " " << text(area) << ": " << name << " framed "
                  << framedAfter.count() << " ms after it showed"
                  << (frame != first ? ", moved from " + text(first) + " to " + text(frame) : std::string())
                  << (announces && !announcedInTime ? " (its frame was not said in time)" : "") << std::endl;
        if (announces && announcedInTime && !movesOff) {
            EXPECT_EQ(text(frame), text(first)) << name << " moved after it showed";
        }
        for (const QWidget* w : controls) {
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            const QRect global(inner.topLeft() + w->mapTo(&window, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inner.contains(global)) << w->objectName().toStdString() << " at " << text(global)
                                                << " in " << name << " " << text(inner);
            EXPECT_TRUE(area.contains(global)) << w->objectName().toStdString() << " at " << text(global)
                                               << " in " << text(area);
        }
        const QSize frameRoom = frame.size() - inner.size();
        if (ownSize.isValid() && area.width() >= ownSize.width() + frameRoom.width() &&
            area.height() >= ownSize.height() + frameRoom.height()) {
            EXPECT_EQ(inner.width(), ownSize.width()) << name;
            EXPECT_EQ(inner.height(), ownSize.height()) << name;
        }
    }

    void expectFramedOnScreen(QWidget& window, const QSize& ownSize, std::initializer_list<const char*> controls)
    {
        std::vector<const QWidget*> found;
        for (const char* control : controls) {
            const QWidget* w = window.findChild<QWidget*>(control);
            EXPECT_NE(w, nullptr) << control;
            if (w)
                found.push_back(w);
        }
        expectFramedOnScreen(window, ownSize, found);
    }

    // `open` opens a modal window and returns once it is closed: the window
    // is measured once it shows, with every button it shows, then closed.
    void expectModalOnScreen(const std::function<void()>& open, const char* what)
    {
        bool measured = false;
        QWidget* const before = QApplication::activeModalWidget();
        QTimer::singleShot(0, [&] {
            QWidget* shown = nullptr;
            const bool exposed = QTest::qWaitFor(
                [&] {
                    shown = QApplication::activeModalWidget();
                    return shown && shown != before && shown->windowHandle() &&
                           shown->windowHandle()->isExposed();
                },
                Patience);
            EXPECT_TRUE(exposed) << what << " did not show";
            if (shown && shown != before) {
                if (shown->objectName().isEmpty())
                    shown->setObjectName(QString::fromLatin1(what));
                expectFramedOnScreen(*shown, QSize(), buttonsOf(*shown));
                measured = true;
            }
            while (QWidget* open = QApplication::activeModalWidget()) {
                if (open == before)
                    break;
                open->close();
                QCoreApplication::processEvents();
            }
        });
        open();
        EXPECT_TRUE(measured) << what << " did not show";
    }

    XScreenProbe probe;
    QString manager;
    QRect area;
    bool announces = true;
    bool movesOff = false;
    const EveryWindowOnScreen everyWindow;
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

// The toolkit's dialogs and the program's small ones, opened over the main
// window as the menus open them.
TEST_P(WindowManagerFitTest, TheDialogsOverTheMainWindow)
{
    PollState poll;
    FixedClock clock;
    MessageView messages{strings};
    MainDisp main(*model, poll, settings, strings, messages, program.folder(), clock, end);
    main.Form_Load();
    main.closeSplashAndShowMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowHandle()->isExposed(); }, Patience));
    messages.setParentWidget(&main);
    const QString folder = program.folder().filePath(QStringLiteral("Setdata"));

    expectModalOnScreen([&] { WindowPrinter::dialogs(&main, strings).pdfFile(); }, "PrintFileDialog");
    expectModalOnScreen([&] { ChooseSetValueFileToSave(&main, folder, strings); }, "SetValueSaveAs");
    expectModalOnScreen([&] { ChooseSetValueFileToOpen(&main, folder, strings); }, "SetValueOpen");
    expectModalOnScreen([&] { WindowPrinter::dialogs(&main, strings).printer({QStringLiteral("PDF")}, 0); },
                        "prnselect");
    expectModalOnScreen(
        [&] {
            messages.messageBox(strings.text(17_sid) + u' ' + strings.text(414_sid), View::Buttons::YesNo,
                                View::Icon::Warning);
        },
        "MessageBox");
    expectModalOnScreen([&] { SubDisp_About(strings, view, &main).exec(); }, "SubDisp_About");
    SubDisp_Alarm colours(*model, settings, strings, view, &main);
    colours.Form_Load();
    expectModalOnScreen([&] { colours.exec(); }, "SubDisp_Alarm");
    colours.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return colours.windowHandle()->isExposed(); }, Patience));
    expectModalOnScreen([&] { colours.Cmd_Alm[0]->click(); }, "ColourPicker");
}

// The dialogs that the pages, the menus and the chart open over the main
// window of a plant: the channel names, the four setting entries, the
// chart's Y limit and the log file's "Browse".
TEST_P(WindowManagerFitTest, TheDialogsOfThePages)
{
    fillPlant(*model, program.folder(), strings);
    PollState poll;
    FixedClock clock;
    MessageView messages{strings};
    MainDisp main(*model, poll, settings, strings, messages, program.folder(), clock, end);
    main.Form_Load();
    main.closeSplashAndShowMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowHandle()->isExposed(); }, Patience));
    messages.setParentWidget(&main);
    model->DispRefresh = -1;
    model->SeqState = 1;
    const auto showPage = [&](int page) {
        main.SSTab1()->setCurrentIndex(page);
        main.refreshPage();
    };

    expectModalOnScreen([&] { main.mnuCHname_Click(); }, "SubDisp_Chname");

    showPage(1);
    expectModalOnScreen([&] { main.oneChannelPage()->Cmd_1ch_sv->click(); }, "Setting_Disp");

    showPage(2);
    SettingPage& set = *main.settingPage();
    // An item whose values are chosen from a list.
    set.Select_Command->setCurrentIndex(35 - 1);
    main.pageRefresh().Select_Command_Click();
    main.refreshPage();
    ASSERT_TRUE(set.Cmd_change2[1]->isEnabled());
    expectModalOnScreen([&] { set.Cmd_change2[1]->click(); }, "Select_Disp");

    showPage(3);
    UnitSettingPage& unit = *main.unitSettingPage();
    expectModalOnScreen([&] { unit.Cmd_VKD[2]->click(); }, "Select2_Disp");
    ASSERT_TRUE(unit.Cmd_VKD[7]->isEnabled());
    expectModalOnScreen([&] { unit.Cmd_VKD[7]->click(); }, "Setting2_Disp");

    LoggingPage* logging = main.findChild<LoggingPage*>();
    ASSERT_NE(logging, nullptr);
    expectModalOnScreen([&] { logging->Command1[2]->click(); }, "LogFileDialog");

    main.chart().lblSH_Click();
    Setting3_Disp* limit = main.chart().yLimitDialog();
    ASSERT_NE(limit, nullptr);
    expectFramedOnScreen(*limit, QSize(), buttonsOf(*limit));
    limit->close();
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
    ScreenPlacement::Frames unannounced = ScreenPlacement::ServerFrames();
    unannounced.announced = [](QWindow&) -> std::optional<QMargins> { return std::nullopt; };
    new ScreenPlacement(window, [&](const QMargins& frame) { FitOnScreen(window, wanted, frame); },
                        unannounced);
    announces = false;
    window.show();
    expectFramedOnScreen(window, QSize(), {"button"});
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowManagerFitTest,
                         ::testing::Values(Language::English, Language::Japanese),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param == Language::English ? "English"
                                                                                : "Japanese");
                         });

} // namespace
} // namespace korvel::test
