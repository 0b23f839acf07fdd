/*
 * Owns the parts of the running program and puts them together in the order they depend on each
 * other. start() hands control to start_ along with this object, whose methods are the single
 * steps of the start. The central step is loadMainWindow: it creates the window and its library
 * object, then the context that the polling, transfer and recovery parts share, and connects
 * timers and menus last. regRead, system_init and communicate do nothing while the part they need
 * does not exist.
 */
#include "app/MonitorProgram.h"

#include "core/logging/CsvLogging.h"
#include "transfer/DataClear.h"
#include "core/program/EndAtOnce.h"
#include "core/program/HelpFile.h"
#include "core/MonitorContext.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Recovery.h"
#include "core/poll/Sequencer.h"
#include "core/text/WriteFailureText.h"
#include "app/MainDisp.h"
#include "app/MainMenus.h"
#include "core/ui/OpuningDisp.h"
#include "core/ui/SubDisp_About.h"
#include "core/ui/SubDisp_History.h"
#include "core/ui/SubDisp_comm.h"
#include "core/ui/SubDisp_set.h"
#include "core/ui/WindowPrinter.h"
#include "display/ui/OneChannelPage.h"
#include "transfer/ParamWriter.h"
#include "transfer/Reread.h"
#include "transfer/SetValueTransfer.h"
#include "transfer/Setdata_read.h"
#include "transfer/ui/SubDisp_AllSaveLoad.h"
#include "transfer/ui/SubDisp_SaveLoad.h"

#include <QAction>
#include <QComboBox>

#include <QtGlobal>
#include <exception>
#include <utility>

namespace korvel {

// An empty `end` means the program ends through endAtOnce. That object is kept by reference and
// must outlive this one. The folder is moved into folder_ first, so the members after it are given
// folder_ and not the emptied parameter.
MonitorProgram::MonitorProgram(SettingsStore& settings, const Strings& strings,
                               const Clock& clock, ProgramFolder folder, EndAtOnce& endAtOnce,
                               EndRoutine end)
    : settings_(settings), strings_(strings), clock_(clock), folder_(std::move(folder)),
      endAtOnce_(endAtOnce),
      end_(end ? std::move(end) : EndRoutine([&endAtOnce](int code) { endAtOnce.now(code); })),
      model_(std::make_unique<DataModel>()), poll_(std::make_unique<PollState>()),
      messages_(strings), history_(*model_, settings, strings, clock, messages_),
      alarms_(*model_, history_), serial_(*model_, choice_, settings),
      unitSetup_(*model_, settings, strings, messages_, folder_),
      start_(*model_, *poll_, folder_, clock, strings.language(), history_)
{
    // Settings are written from handlers and steps alike: the box does not
    // hold them, and the next write tries again with every value, but for
    // one that cannot be kept at all, which the store drops.
    settings_.setWriteFailureHandler([this](FileStatus status) {
        // A value that cannot be kept at all has its own text. Every other failure gets the
        // general text with its cause added.
        messages_.showMessage(status == FileStatus::Unrepresentable
                                  ? strings_.text(991_sid)
                                  : WithWriteFailureCause(strings_, strings_.text(944_sid), status));
    });
}

MonitorProgram::~MonitorProgram()
{
    // The handler holds `this`, and the settings live on after this object. It is removed first,
    // so that a write while the window is being destroyed no longer opens a box.
    settings_.setWriteFailureHandler({});
    // The window's timers call into the parts below; they go first.
    main_.reset();
}

// The single entry point; the steps below run as start_ asks for them.
void MonitorProgram::start()
{
    start_.Main(*this);
}

bool MonitorProgram::showUnitSetup()
{
    SubDisp_set dialog(unitSetup_, strings_, end_);
    // When load() reports false the dialog is not shown at all, and the caller gets the same false
    // as after a cancel.
    if (!dialog.load())
        return false;
    return dialog.exec() == QDialog::Accepted;
}

// The first showing, with no owner window. It differs from showSerialSettingsAgain in what closing
// by the frame means: ShutDown here, KeepLoaded there.
bool MonitorProgram::showSerialSettings()
{
    SubDisp_comm dialog(serial_, strings_, messages_, end_, SubDisp_comm::FrameClose::ShutDown);
    dialog.Form_Load();
    return dialog.exec() == QDialog::Accepted;
}

void MonitorProgram::showSerialSettingsAgain()
{
    // No unit answered: the splash goes before the dialog comes back. The
    // dialog belongs to the main window only once that is on the screen; it
    // stands in the middle of the screen either way.
    if (splash_) {
        // The window forgets the splash before it is deleted, so no progress call can reach it.
        if (main_)
            main_->setSplash(nullptr);
        splash_->close();
        delete splash_.data();
    }
    QWidget* owner = main_ && main_->isVisible() ? main_.get() : nullptr;
    SubDisp_comm dialog(serial_, strings_, messages_, end_, SubDisp_comm::FrameClose::KeepLoaded, owner);
    dialog.Form_Load();
    // The result is not looked at; serial_ and port_ are both built on choice_, which carries the
    // chosen port.
    dialog.exec();
}

void MonitorProgram::showSplash()
{
    // The splash has no parent. It is deleted either by closeSplashAndShowMain or by
    // showSerialSettingsAgain, whichever comes first, and splash_ only watches it.
    auto* splash = new OpuningDisp(strings_);
    splash_ = splash;
    splash->showNow();
}

// The order matters throughout. The splash is handed over before Form_Load, and nothing that needs
// the library object is built until Form_Load has succeeded. Each later part takes references to
// earlier ones: the sequencer needs the port set-up, both readers and the writer, and the recovery
// needs the sequencer.
void MonitorProgram::loadMainWindow()
{
    main_ = std::make_unique<MainDisp>(*model_, *poll_, settings_, strings_, messages_, folder_,
                                       clock_, end_);
    main_->setSplash(splash_);
    try {
        main_->Form_Load();
    } catch (const std::exception& e) {
        // Without the library object there is nothing to monitor.
        qCritical("%s", e.what());
        // In the program this does not return. With an end routine that does, the return leaves
        // port_ empty, and communicate() then does nothing.
        end_(1);
        return;
    }
    // Possible only after Form_Load, which creates the library object. From here on the end
    // routine knows the port and can stop all seven timers.
    endAtOnce_.registerPort(&main_->VKD100Com());
    endAtOnce_.registerTimerStop([this] {
        for (MonitorTimer t : {MonitorTimer::Timer1, MonitorTimer::Timer2, MonitorTimer::Timer3,
                               MonitorTimer::Timer4, MonitorTimer::Timer5, MonitorTimer::Timer6,
                               MonitorTimer::Timer7})
            main_->setTimerEnabled(t, false);
    });

    // One set of references for all the parts below, so they work on the same model, poll state
    // and window.
    ctx_ = std::make_unique<MonitorContext>(MonitorContext{*model_, *poll_, main_->VKD100Com(),
                                                           settings_, strings_, *main_, history_,
                                                           alarms_, elapsed_});
    port_ = std::make_unique<PortSetup>(*ctx_, choice_);
    startupRead_ = std::make_unique<StartupRead>(*ctx_);
    reread_ = std::make_unique<Reread>(*ctx_);
    writer_ = std::make_unique<ParamWriter>(*ctx_);
    sequencer_ = std::make_unique<Sequencer>(*ctx_, *port_, *startupRead_, *reread_, writer_.get(),
                                             &main_->startupLogging());
    recovery_ = std::make_unique<Recovery>(*ctx_, sequencer_.get());
    // The commands come before both connect calls: those copy the bare pointers out of port_,
    // printer_ and others, and a part built later would be captured as null.
    buildMenuCommands();
    connectTimers();
    connectMenus();
}

void MonitorProgram::buildMenuCommands()
{
    // Clearing data uses the same Reread object that the sequencer was given.
    dataClear_ = std::make_unique<DataClear>(*ctx_, *reread_);
    // Shares the writer and the sequencer with the polling, and works in the Setdata folder under
    // the program folder.
    setValues_ = std::make_unique<SetValueTransfer>(*ctx_, *writer_, *sequencer_,
                                                    folder_.filePath(QStringLiteral("Setdata")));
    printer_ = std::make_unique<WindowPrinter>(*main_, *main_, strings_,
                                               WindowPrinter::dialogs(main_.get(), strings_));
}

// Gives each timer its one handler. The sequencer has Timer1, 3 and 5, the logging 2 and 4, the
// recovery 6 and the printer 7. The lambdas hold bare pointers, so these parts must not be
// replaced while the window exists.
void MonitorProgram::connectTimers()
{
    MainDisp& w = *main_;
    w.setTimerHandler(MonitorTimer::Timer1, [s = sequencer_.get()] { s->Timer1_Timer(); });
    w.setTimerHandler(MonitorTimer::Timer2, [l = &w.logging()] { l->Timer2_Timer(); });
    w.setTimerHandler(MonitorTimer::Timer3, [s = sequencer_.get()] { s->Timer3_Timer(); });
    w.setTimerHandler(MonitorTimer::Timer4, [l = &w.logging()] { l->Timer4_Timer(); });
    w.setTimerHandler(MonitorTimer::Timer5, [s = sequencer_.get()] { s->Timer5_Timer(); });
    w.setTimerHandler(MonitorTimer::Timer6, [r = recovery_.get()] { r->Timer6_Timer(); });
    w.setTimerHandler(MonitorTimer::Timer7, [p = printer_.get()] { p->Timer7_Timer(); });
}

void MonitorProgram::connectMenus()
{
    MainDisp* w = main_.get();
    const MainMenus& menus = w->menus();
    // The index is copied into each connection, so every entry passes its own: the eleventh, 1500
    // msec, calls mnuTime1_Click(10).
    for (int i = 0; i < TimeoutMenuItems; ++i)
        QObject::connect(menus.timeoutMenuItem(i), &QAction::triggered, w,
                         [port = port_.get(), i] { port->mnuTime1_Click(i); });
    // The window is the context of this and the other connections, so they end with it and no
    // click can arrive afterwards.
    QObject::connect(menus.mnuFilePrint(), &QAction::triggered, w,
                     [p = printer_.get()] { p->mnuFilePrint_Click(); });
    QObject::connect(menus.mnuClear(), &QAction::triggered, w, [this] {
        // The unit is read at the click, not when connecting. The row in that list equals the unit
        // number, so row 2 clears unit 2.
        dataClear_->mnuClear_Click(main_->oneChannelPage()->Cmb_VKDNo->currentIndex());
    });
    QObject::connect(menus.mnuSave_CH(), &QAction::triggered, w, [this] { mnuSave_CH_Click(); });
    QObject::connect(menus.mnuSave_ALL(), &QAction::triggered, w, [this] { mnuSave_ALL_Click(); });
    QObject::connect(menus.numhyst(), &QAction::triggered, w,
                     [this] { numhyst_Click(history_, strings_, main_.get()); });
    QObject::connect(menus.numhelp2(), &QAction::triggered, w, [this] { numhelp2_Click(); });
    QObject::connect(menus.numabout(), &QAction::triggered, w, [this] { numabout_Click(); });
    QObject::connect(w, &MainDisp::serialSettingsDialogAsked, w, [this] { showSerialSettingsAgain(); });
}

// This dialog and the one for all channels work through the same setValues_. Both are modal and
// belong to the main window, and Form_Load must run before exec.
void MonitorProgram::mnuSave_CH_Click()
{
    SubDisp_SaveLoad dialog(*model_, strings_, *setValues_, main_.get());
    dialog.Form_Load();
    dialog.exec();
}

void MonitorProgram::mnuSave_ALL_Click()
{
    SubDisp_AllSaveLoad dialog(*model_, strings_, *setValues_, main_.get());
    dialog.Form_Load();
    dialog.exec();
}

// The help pages of the running language, in the desktop's browser.
void MonitorProgram::numhelp2_Click()
{
    OpenHelpFile(folder_.filePath(HelpFileName(strings_.language())), opener_, strings_, messages_);
}

void MonitorProgram::numabout_Click()
{
    SubDisp_About dialog(strings_, messages_, main_.get());
    dialog.exec();
}

void MonitorProgram::regRead()
{
    // Before loadMainWindow there is no window, and the call passes without effect.
    if (main_)
        main_->regRead();
}

void MonitorProgram::system_init()
{
    if (main_)
        main_->system_init();
}

void MonitorProgram::communicate()
{
    // port_ exists only once loadMainWindow has got past Form_Load; until then there is no port to
    // talk to.
    if (port_)
        port_->communicate();
}

} // namespace korvel
