// The running monitor: the shared state, the platform services and every
// part of the program, put together and started in the start's order.
#pragma once

#include "core/history/AlarmChk.h"
#include "core/history/AlarmHistory.h"
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/ProgramFolder.h"
#include "core/settings/SerialSettings.h"
#include "core/program/LauncherFileOpener.h"
#include "core/program/SteadyElapsedTime.h"
#include "core/program/StartProcedure.h"
#include "core/setup/UnitSetup.h"
#include "core/ui/MessageView.h"
#include "core/ui/OpuningDisp.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace korvel {

struct MonitorContext;
class DataClear;
class EndAtOnce;
class MainDisp;
class ParamWriter;
class PortSetup;
class Recovery;
class Reread;
class Sequencer;
class SetValueTransfer;
class StartupRead;
class WindowPrinter;

class MonitorProgram : public StartSteps {
public:
    using EndRoutine = std::function<void(int exitCode)>;

    // The library object is registered with `endAtOnce` once it exists. The
    // program ends through `end`, by default endAtOnce.now (tests record it).
    MonitorProgram(SettingsStore& settings, const Strings& strings, const Clock& clock,
                   ProgramFolder folder, EndAtOnce& endAtOnce, EndRoutine end = {});
    ~MonitorProgram() override;

    // Main: from here on the sequencer drives the program.
    void start();

    bool showUnitSetup() override;
    bool showSerialSettings() override;
    void showSplash() override;
    void loadMainWindow() override;
    void regRead() override;
    void system_init() override;
    void communicate() override;

    DataModel& model() { return *model_; }
    MainDisp* mainWindow() const { return main_.get(); }
    OpuningDisp* splash() const { return splash_; }

private:
    void showSerialSettingsAgain();
    void buildMenuCommands();
    // Each timer and menu entry to the part that does its work.
    void connectTimers();
    void connectMenus();
    void mnuSave_CH_Click();
    void mnuSave_ALL_Click();
    void numhelp2_Click();
    void numabout_Click();

    SettingsStore& settings_;
    const Strings& strings_;
    const Clock& clock_;
    SteadyElapsedTime elapsed_;
    ProgramFolder folder_;
    EndAtOnce& endAtOnce_;
    EndRoutine end_;

    std::unique_ptr<DataModel> model_;
    std::unique_ptr<PollState> poll_;
    MessageView messages_;
    LauncherFileOpener opener_;
    AlarmHistory history_;
    AlarmEdgeDetector alarms_;
    SerialChoice choice_;
    SerialSettings serial_;
    UnitSetup unitSetup_;
    StartProcedure start_;

    QPointer<OpuningDisp> splash_;
    std::unique_ptr<MainDisp> main_;
    std::unique_ptr<MonitorContext> ctx_;
    std::unique_ptr<PortSetup> port_;
    std::unique_ptr<StartupRead> startupRead_;
    std::unique_ptr<Reread> reread_;
    std::unique_ptr<ParamWriter> writer_;
    std::unique_ptr<Sequencer> sequencer_;
    std::unique_ptr<Recovery> recovery_;
    std::unique_ptr<DataClear> dataClear_;
    std::unique_ptr<SetValueTransfer> setValues_;
    std::unique_ptr<WindowPrinter> printer_;
};

} // namespace korvel
