/*
 * Builds the main window and passes calls between it and the parts that do the work. The
 * constructor makes the pages, the logging, the menus and the timers and links them. Form_Load
 * then creates the library object and fills the lists and captions, and regRead puts the saved
 * state and the channel names over those defaults. VKD100Com() dereferences what Form_Load
 * creates, so it may be used only after that. Status texts and message boxes go through messages_,
 * page updates through refresh_, and both ways of closing the window meet in Form_Unload.
 */
#include "app/MainDisp.h"

#include "app/MainMenus.h"
#include "app/MainTimers.h"
#include "chart/ChartPropertyBag.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/setup/ChannelNameFile.h"
#include "core/logging/CsvLogging.h"
#include "core/logging/LoggingResume.h"
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/program/ProgramEnd.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/WindowSettings.h"
#include "core/ui/ControlName.h"
#include "core/ui/FitOnScreen.h"
#include "core/ui/LoggingPage.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/MessageView.h"
#include "core/ui/OpuningDisp.h"
#include "core/ui/SubDisp_Alarm.h"
#include "core/ui/SubDisp_Chname.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/PageRefresh.h"
#include "display/PenFeed.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "entry/SettingEntry.h"
#include "entry/ui/EntryDialogHost.h"
#include "entry/ui/EntryWiring.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <utility>

namespace korvel {

namespace {

// Room for all six page tabs and a page of 16 channels; a smaller window,
// as on a small screen, scrolls its pages.
constexpr QSize OpeningSize(1024, 768);

// A page keeps the size its controls need: in a window made smaller than
// that, it scrolls rather than squeezing them. Without a frame of its own the
// holder leaves the page where it stood.
QScrollArea* scrolling(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Lets the page grow with the tab; scroll bars come only when the view is smaller than the
    // page's minimum size.
    area->setWidgetResizable(true);
    // Not a stop of its own for the keyboard or a click: the focus goes where
    // it went on the page alone, and the area scrolls to the control that has it.
    area->setFocusPolicy(Qt::NoFocus);
    // The area becomes the page's parent and deletes it. setWidget also switches the page's
    // background fill on, so switching it off has to come after this call.
    area->setWidget(page);
    // The tab's own background shows through, as it did behind the page.
    area->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    return area;
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order here: logging_
// needs page4_, and loggingResume_ needs both, so they must stay declared after it. The function
// given to loggingResume_ puts work off to the next turn of the event loop; with this window as
// the timer's context, work still waiting is dropped if the window goes first.
MainDisp::MainDisp(DataModel& model, PollState& poll, SettingsStore& settings,
                   const Strings& strings, MessageView& messages, const ProgramFolder& folder,
                   const Clock& clock, EndRoutine endAtOnce, QWidget* parent)
    : QMainWindow(parent), model_(model), poll_(poll), settings_(settings), strings_(strings),
      messages_(messages), folder_(folder), endAtOnce_(std::move(endAtOnce)),
      sstab1_(named<QTabWidget>(this, "SSTab1")), page0_(new MainDisplayPage),
      page1_(new OneChannelPage), page2_(new SettingPage), page3_(new UnitSettingPage),
      page4_(new LoggingPage), chart_(new Korvel_ChartCtl(model, settings, strings, messages, folder)),
      logging_(std::make_unique<CsvLogging>(model, settings, strings, clock, folder, *this, *page4_)),
      loggingResume_(std::make_unique<LoggingResume>(
          model, settings, strings, *this, *page4_, *logging_,
          [this](std::function<void()> work) { QTimer::singleShot(0, this, std::move(work)); })),
      placement_(*this, [this](const QMargins& frame) { FitOnScreen(*this, OpeningSize, frame); })
{
    // The page and the logging need each other. The page is made first and handed to CsvLogging,
    // so the way back can be set only here.
    page4_->forwardTo(*logging_);
    setObjectName(QStringLiteral("MainDisp"));
    chart_->setFocusAfterPicker(sstab1_);
    // The order here fixes the tab numbers: 0 to 4 are page0_ to page4_, and 5 is the chart. The
    // captions in setCaptions and the saved page number count the same way, so a page moved here
    // must move there too. The tabs stay blank until setCaptions.
    for (QWidget* page : {static_cast<QWidget*>(page0_), static_cast<QWidget*>(page1_),
                          static_cast<QWidget*>(page2_), static_cast<QWidget*>(page3_),
                          static_cast<QWidget*>(page4_), static_cast<QWidget*>(chart_)})
        sstab1_->addTab(scrolling(page), QString());
    setCentralWidget(sstab1_);
    // Another pair that needs each other: the host exists first, the entry takes it, and attach
    // closes the circle before the page controls are connected.
    entryDialogs_ = std::make_unique<EntryDialogHost>(this, sstab1_);
    entry_ = std::make_unique<SettingEntry>(model_, settings_, strings_, *this, *entryDialogs_);
    entryDialogs_->attach(*entry_);
    ConnectSettingEntry(*entry_, *page1_, *page2_, *page3_);
    // The menus come before refresh_, which is given the mnuClear action.
    menus_ = std::make_unique<MainMenus>(*this);
    connect(menus_->mnuEnd(), &QAction::triggered, this, &MainDisp::mnuEnd_Click);
    connect(menus_->mnuCHname(), &QAction::triggered, this, &MainDisp::mnuCHname_Click);
    connect(menus_->mnuColor(), &QAction::triggered, this, &MainDisp::mnuColor_Click);
    buildStatusBar();
    timers_ = std::make_unique<MainTimers>(this);
    refresh_ = std::make_unique<PageRefresh>(
        model_, strings_, display_,
        DisplayPages{sstab1_, page0_, page1_, page2_, page3_, menus_->mnuClear()},
        [this] { feedPens(model_, strings_, *chart_); });
    // The user's choice of page and of item; a choice made by code runs
    // these only where it says so.
    connect(sstab1_, &QTabWidget::currentChanged, this, [this] { refresh_->SSTab1_Click(); });
    connect(page2_->Select_Command, &QComboBox::activated, this,
            [this] { refresh_->Select_Command_Click(); });
    resize(OpeningSize);
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares most of them.
MainDisp::~MainDisp() = default;

void MainDisp::buildStatusBar()
{
    auto* bar = named<QStatusBar>(this, "StatusBar1");
    bar->setSizeGripEnabled(false);
    for (int p = 0; p < 3; ++p) {
        // The array counts from 0 but the names from 1: panels_[0] is named with index 1.
        panels_[std::size_t(p)] = named<QLabel>(bar, arrayName("StatusBar1", p + 1));
        panels_[std::size_t(p)]->setFrameShape(QFrame::Panel);
        panels_[std::size_t(p)]->setFrameShadow(QFrame::Sunken);
    }
    panels_[0]->setMinimumWidth(60);
    panels_[1]->setMinimumWidth(160);
    panels_[2]->setMinimumWidth(220);
    // The "Communication error" box takes the bar's right half.
    textReadmsg2_ = makeErrorBox(bar, "Text_readmsg2");
    // The first two panels have no stretch. The third and the error box share the spare width 1 to
    // 2, so of 300 spare pixels about 100 go to the panel and 200 to the box.
    bar->addPermanentWidget(panels_[0]);
    bar->addPermanentWidget(panels_[1]);
    bar->addPermanentWidget(panels_[2], 1);
    bar->addPermanentWidget(textReadmsg2_, 2);
    setStatusBar(bar);
    messages_.setStatusLabels(panels_[0], panels_[1], panels_[2]);
}

// Wraps the handler so that panel texts written during a tick are held by messages_ until it ends.
// The handler is moved into the wrapper and lives as long as the timer keeps it.
void MainDisp::setTimerHandler(MonitorTimer timer, std::function<void()> handler)
{
    timers_->setHandler(timer, [this, handler = std::move(handler)] {
        messages_.holdStatusPanelsDuring(handler);
    });
}

void MainDisp::setSplash(OpuningDisp* splash)
{
    splash_ = splash;
}

QAction* MainDisp::timeoutMenuItem(int index) const
{
    return menus_->timeoutMenuItem(index);
}

// Runs once, after the constructor and before the timer handlers are set. createSTDComm comes
// first and may throw; the caller catches that and ends the program, with no list filled and no
// timer started.
void MainDisp::Form_Load()
{
    comm_ = createSTDComm();
    // Exchanges run with EventsCheck true; should one yield, the window's
    // events are processed (the timers' guards keep the steps apart).
    comm_->setYieldCallback([this] {
        // Texts held back during a timer step are shown first, so that the event pass below can
        // paint them while the step is still running.
        messages_.showStatusTexts();
        QCoreApplication::processEvents();
    });
    comm_->setMessageBoxCallback(
        [this](const std::string& text) { messages_.messageBox(QString::fromStdString(text)); });
    fillLists();
    poll_.PollChDone = 0;
    poll_.PollPhase = 0;
    setCaptions();
    // The window keeps no saved chart properties: every property reads as
    // its default.
    chart_->UserControl_ReadProperties(ChartPropertyBag());
    messages_.setParentWidget(this);
    // Starts Timer5 alone; the other six stay stopped until someone enables them.
    timers_->enableAsLoaded();
}

// Fills every list from the model and the settings, before any saved state is applied. In the unit
// lists the row equals the unit number: with MaxUnitIndex 3 they hold 0, 1, 2, 3. Other code
// relies on this and takes currentIndex() as the unit.
void MainDisp::fillLists()
{
    for (QComboBox* list : {page0_->Cmb_ChNo, page1_->Cmb_VKDNo, page2_->Cmb_ChNo1,
                            page3_->Cmb_ChNo2}) {
        list->clear();
        for (int u = 0; u <= model_.MaxUnitIndex; ++u)
            list->addItem(QString::number(u));
        list->setCurrentIndex(0);
    }

    // Channel names of unit 0 from the store's defaults; ChName.dat replaces them.
    const int unit = page1_->Cmb_VKDNo->currentIndex();
    page1_->Cmb_CHName->clear();
    // ChCountM1 is one less than the number of channels: 15 gives channels 1 to 16. The labels are
    // indexed by channel, while the list row is one lower, so channel 1 stands in row 0.
    for (int ch = 1; ch <= model_.ChCountM1(unit) + 1; ++ch) {
        const QString name = ChnameSetting(settings_, ch);
        page1_->Cmb_CHName->addItem(name);
        page2_->label_setdata[std::size_t(ch)]->setText(name);
    }
    page1_->Cmb_CHName->setCurrentIndex(0);

    page2_->Select_Command->clear();
    // Items count from 1 and rows from 0: row 0 is item 1 and row 126 is item 127. The names are
    // those of unit 0.
    for (int i = 1; i <= 127; ++i)
        page2_->Select_Command->addItem(model_.ItemName(0, i));
    page2_->Select_Command->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the handler for the chosen item has to be called
    // by hand.
    refresh_->Select_Command_Click();
}

void MainDisp::setCaptions()
{
    setWindowTitle(strings_.text(1_sid));
    menus_->setCaptions(strings_);

    // In tab order, not in the order of the numbers: tab 3 takes text 299, tab 4 (logging) 304 and
    // tab 5 (chart) 303.
    constexpr std::array<int, PageCount> pageCaptions = {300_sid, 301_sid, 302_sid,
                                                         299_sid, 304_sid, 303_sid};
    for (int p = 0; p < PageCount; ++p)
        sstab1_->setTabText(p, strings_.text(pageCaptions[std::size_t(p)]));

    page0_->setCaptions(strings_);
    page1_->setCaptions(strings_);
    page2_->setCaptions(strings_);
    page3_->setCaptions(strings_);
    page4_->setCaptions(strings_);
    setBoxText(textReadmsg2_, strings_.text(451_sid));
}

// The counterpart of windowState(): what that collects for saving is put back into the controls
// and the model here. A field added to one usually needs its line in the other.
void MainDisp::regRead()
{
    const WindowState state = readWindowState(settings_, model_.MaxUnitIndex);
    {
        // Keeps currentChanged from running SSTab1_Click while the page is restored, before the
        // channel names have been read. The braces end the blocking right after, so later clicks
        // are heard again.
        const QSignalBlocker restoring(sstab1_);
        sstab1_->setCurrentIndex(state.page);
    }
    page4_->Logging_time->setCurrentIndex(state.logCycle);
    page4_->Check2->setChecked(state.continueSave);
    for (int u = 0; u < state.unitLogged.size(); ++u)
        page4_->Chk_VKD[std::size_t(u)]->setChecked(state.unitLogged[u]);
    model_.AlarmColor1 = state.alarmColors[0];
    model_.AlarmColor2 = state.alarmColors[1];
    model_.AlarmColor3 = state.alarmColors[2];
    model_.AlarmColor4 = state.alarmColors[3];
    // Last, because a missing name file ends the program, and because the names read here replace
    // those fillLists took from the settings.
    ReadChannelNameFile();
}

void MainDisp::system_init()
{
    chart_->system_init();
}

// Runs at the start from regRead and again whenever the channel-name dialog calls back. Only a
// complete read changes the captions; after any other result the screen keeps the names it had.
void MainDisp::ReadChannelNameFile()
{
    const ChannelNameRead read =
        readChannelNames(model_, folder_, strings_, *this);
    if (read == ChannelNameRead::Missing) {
        // Exit code 1 marks the failure. The return matters only for an end routine that comes
        // back, and keeps it from going on to the captions.
        endAtOnce_(1);
        return;
    }
    if (read != ChannelNameRead::Complete)
        return;

    const int u = model_.CurViewUnit;
    page1_->Cmb_CHName->clear();
    // Every frame on the page gets a title, up to ChannelCount. The list further down stops at the
    // number of channels the unit has, so it can be shorter.
    for (int ch = 1; ch <= ChannelCount; ++ch)
        page0_->Frame_All[std::size_t(ch)]->setTitle(model_.ChannelName(u, ch));
    refresh_->captionSettingNames();
    for (int ch = 1; ch <= model_.ChCountM1(u) + 1; ++ch)
        page1_->Cmb_CHName->addItem(model_.ChannelName(u, ch));
    // Refilling the list loses the user's choice, so it goes back to the first channel.
    page1_->Cmb_CHName->setCurrentIndex(0);
}

WindowState MainDisp::windowState() const
{
    WindowState state;
    state.page = sstab1_->currentIndex();
    // A list with nothing chosen reports -1; that is stored as cycle 0, a row that can be set
    // again.
    state.logCycle = qMax(0, page4_->Logging_time->currentIndex());
    state.continueSave = page4_->Check2->isChecked();
    state.logFileName = page4_->Savename_text->text();
    // One flag per unit, appended in unit order, so that position u in the list belongs to unit u
    // when regRead reads it back.
    for (int u = 0; u <= model_.MaxUnitIndex; ++u)
        state.unitLogged.append(page4_->Chk_VKD[std::size_t(u)]->isChecked());
    state.alarmColors = {model_.AlarmColor1, model_.AlarmColor2, model_.AlarmColor3,
                         model_.AlarmColor4};
    return state;
}

// The result says whether the window stays, not whether it closed. The state is collected before
// the question, so the values are those on the screen at that moment. After a Yes, endAtOnce_(0)
// does not return in the program; false is reached only with a routine that does.
bool MainDisp::Form_Unload()
{
    if (!confirmProgramEnd(settings_, *this, strings_, windowState()))
        return true;
    endAtOnce_(0);
    return false;
}

// The dialog gets ReadChannelNameFile as its callback, so new names reach the pages without this
// method having to look at the dialog's result. exec() runs its own event loop, so the timers can
// tick while the dialog is open.
void MainDisp::mnuCHname_Click()
{
    SubDisp_Chname dialog(model_, settings_, strings_, folder_, *this,
                          [this] { ReadChannelNameFile(); }, this);
    dialog.Form_Load();
    dialog.exec();
}

void MainDisp::mnuColor_Click()
{
    beep();
    SubDisp_Alarm dialog(model_, settings_, strings_, *this, this);
    dialog.Form_Load();
    dialog.exec();
}

void MainDisp::mnuEnd_Click()
{
    // The result can be dropped: after a No there is nothing to undo, and after a Yes the program
    // has ended.
    Form_Unload();
}

void MainDisp::closeEvent(QCloseEvent* event)
{
    // True means the user wants to go on, so the close is refused and the window stays open.
    if (Form_Unload())
        event->ignore();
    else
        event->accept();
}

// ---- View ---------------------------------------------------------------

void MainDisp::setStatusPanel(int panel, const QString& text)
{
    messages_.setStatusPanel(panel, text);
}

View::Answer MainDisp::messageBox(const QString& text, Buttons buttons, Icon icon,
                                  const QString& title)
{
    return messages_.messageBox(text, buttons, icon, title);
}

void MainDisp::showMessage(const QString& text)
{
    messages_.showMessage(text);
}

void MainDisp::beep()
{
    messages_.beep();
}

// ---- MonitorView ----------------------------------------------------------

void MainDisp::setCommErrorBoxVisible(bool visible)
{
    textReadmsg2_->setVisible(visible);
}

// One call switches the box on three pages together, so the user sees it whichever of them is in
// front.
void MainDisp::setKeyOperationBoxesVisible(bool visible)
{
    page1_->Text_readmsg3->setVisible(visible);
    page2_->Text_readmsg4->setVisible(visible);
    page3_->Text_readmsg5->setVisible(visible);
}

void MainDisp::setChannelErrorMarkVisible(int ch, bool visible)
{
    // Channels count from 1. Zero or a number above ChannelCount is ignored and does not reach the
    // array.
    if (ch >= 1 && ch <= ChannelCount)
        page0_->Lbl_Error[std::size_t(ch)]->setVisible(visible);
}

void MainDisp::setTimerEnabled(MonitorTimer t, bool on)
{
    timers_->setEnabled(t, on);
}

bool MainDisp::timerEnabled(MonitorTimer t) const
{
    return timers_->enabled(t);
}

void MainDisp::setTimerInterval(MonitorTimer t, int ms)
{
    timers_->setInterval(t, ms);
}

void MainDisp::checkTimeoutMenuItem(int index)
{
    menus_->checkTimeoutMenuItem(index);
}

void MainDisp::showSerialSettingsDialog()
{
    // MonitorProgram answers this signal directly with a modal dialog, so the call comes back only
    // when that dialog has closed.
    emit serialSettingsDialogAsked();
}

void MainDisp::setProgressMaximum(int max)
{
    // Without a splash, before it is set or after it has closed, progress is dropped. splash_ also
    // turns null by itself if the splash is deleted elsewhere.
    if (splash_)
        splash_->setProgressMaximum(max);
}

void MainDisp::setProgressValue(int value)
{
    if (splash_)
        splash_->setProgressValue(value);
}

void MainDisp::closeSplashAndShowMain()
{
    // Fitted, as it shows, with the frame the window manager will put
    // around it.
    show();
    raise();
    activateWindow();
    // The splash goes after the main window is up, so the screen is not left empty between them.
    // deleteLater puts the deletion off to the event loop; clearing the pointer at once stops
    // progress calls from reaching a closed splash.
    if (splash_) {
        splash_->close();
        splash_->deleteLater();
        splash_ = nullptr;
    }
}

void MainDisp::refreshPage()
{
    refresh_->SelectDispItem();
}

StartupLogging& MainDisp::startupLogging()
{
    return *loggingResume_;
}

void MainDisp::setChartMaxCh(int16_t value)
{
    chart_->setChartMaxCh(value);
}

bool MainDisp::chartRunSaved() const
{
    return chart_->ChartRunSaved != 0;
}

void MainDisp::chartAutoRun()
{
    chart_->auto_run();
}

} // namespace korvel
