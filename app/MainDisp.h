// The main window: the six pages of SSTab1, the menus, the status bar with
// its three panels and the "Communication error" box, and the seven timers.
// It shows and forwards: the sequencer, the port set-up, the history and the
// other parts do the work through the MonitorView it implements.
#pragma once

#include "core/MonitorView.h"
#include "core/ProgramFolder.h"
#include "core/ui/ScreenPlacement.h"
#include "display/DisplayState.h"
#include "korvel/KorvelComm10.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace korvel {

struct DataModel;
struct PollState;
struct WindowState;
class CsvLogging;
class LoggingResume;
class StartupLogging;
class Korvel_ChartCtl;
class LoggingPage;
class MainDisplayPage;
class MainMenus;
class MainTimers;
class EntryDialogHost;
class MessageView;
class OneChannelPage;
class OpuningDisp;
class PageRefresh;
class SettingPage;
class SettingEntry;
class UnitSettingPage;

class MainDisp : public QMainWindow, public MonitorView {
    Q_OBJECT
public:
    // `endAtOnce(exitCode)` ends the program; in the program it does not return.
    using EndRoutine = std::function<void(int exitCode)>;
    MainDisp(DataModel& model, PollState& poll, SettingsStore& settings, const Strings& strings,
             MessageView& messages, const ProgramFolder& folder, const Clock& clock,
             EndRoutine endAtOnce, QWidget* parent = nullptr);
    ~MainDisp() override;

    // The window's load, without showing it: the library object, the unit,
    // channel and item lists, the poll phase and every caption.
    void Form_Load();
    // The library object VKD100Com, from Form_Load to the end.
    _STDComm& VKD100Com() const { return *comm_; }
    // The saved window state, then the channel names.
    void regRead();
    // The chart's settings.
    void system_init();
    // ChName.dat into the channel names and the captions of the unit shown; a
    // missing file ends the program.
    void ReadChannelNameFile();
    // Closing the window and mnuEnd: the state stored, then the question.
    // True when the user answered No (Cancel): the program goes on.
    bool Form_Unload();
    void mnuEnd_Click();
    // The channel-name and alarm-colour dialogs, modal.
    void mnuCHname_Click();
    void mnuColor_Click();

    // What a timer runs on each tick, behind its re-entry guard; the status
    // panels it writes show once it returns.
    void setTimerHandler(MonitorTimer timer, std::function<void()> handler);
    // The menu entries, for the parts that do their work to connect to.
    MainMenus& menus() const { return *menus_; }
    // The splash while it exists; progress goes there.
    void setSplash(OpuningDisp* splash);

    Korvel_ChartCtl& chart() { return *chart_; }
    CsvLogging& logging() { return *logging_; }
    // The logging part of the sequencer's start-up step.
    StartupLogging& startupLogging();
    QTabWidget* SSTab1() const { return sstab1_; }
    MainDisplayPage* mainDisplayPage() const { return page0_; }
    OneChannelPage* oneChannelPage() const { return page1_; }
    SettingPage* settingPage() const { return page2_; }
    UnitSettingPage* unitSettingPage() const { return page3_; }
    // The page buttons' handlers and the dialogs they open.
    SettingEntry& settingEntry() const { return *entry_; }
    EntryDialogHost& entryDialogs() const { return *entryDialogs_; }
    LoggingPage* loggingPage() const { return page4_; }
    // SelectDispItem, SSTab1_Click and Select_Command_Click, and what they keep.
    PageRefresh& pageRefresh() const { return *refresh_; }
    DisplayState& displayState() { return display_; }
    QAction* timeoutMenuItem(int index) const;

    // View
    void setStatusPanel(int panel, const QString& text) override;
    Answer messageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                      const QString& title = QString()) override;
    void showMessage(const QString& text) override;
    void beep() override;

    // MonitorView
    void setCommErrorBoxVisible(bool visible) override;
    void setKeyOperationBoxesVisible(bool visible) override;
    void setChannelErrorMarkVisible(int ch, bool visible) override;
    void setTimerEnabled(MonitorTimer timer, bool on) override;
    bool timerEnabled(MonitorTimer timer) const override;
    void setTimerInterval(MonitorTimer timer, int ms) override;
    void checkTimeoutMenuItem(int index) override;
    void showSerialSettingsDialog() override;
    void setProgressMaximum(int max) override;
    void setProgressValue(int value) override;
    void closeSplashAndShowMain() override;
    void refreshPage() override;
    void setChartMaxCh(int16_t value) override;
    bool chartRunSaved() const override;
    void chartAutoRun() override;

signals:
    // No unit answered at the start: the serial-settings dialog is wanted.
    void serialSettingsDialogAsked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildStatusBar();
    void fillLists();
    void setCaptions();
    WindowState windowState() const;

    DataModel& model_;
    PollState& poll_;
    SettingsStore& settings_;
    const Strings& strings_;
    MessageView& messages_;
    ProgramFolder folder_;
    EndRoutine endAtOnce_;
    STDCommPtr comm_;
    QPointer<OpuningDisp> splash_;

    QTabWidget* sstab1_;
    MainDisplayPage* page0_;
    OneChannelPage* page1_;
    SettingPage* page2_;
    UnitSettingPage* page3_;
    LoggingPage* page4_;
    Korvel_ChartCtl* chart_;
    std::unique_ptr<CsvLogging> logging_;
    std::unique_ptr<LoggingResume> loggingResume_;
    DisplayState display_;
    std::unique_ptr<PageRefresh> refresh_;
    std::unique_ptr<EntryDialogHost> entryDialogs_;
    std::unique_ptr<SettingEntry> entry_;
    std::array<QLabel*, 3> panels_{};
    QLineEdit* textReadmsg2_ = nullptr;
    std::unique_ptr<MainMenus> menus_;
    std::unique_ptr<MainTimers> timers_;
    ScreenPlacement placement_;
};

} // namespace korvel
