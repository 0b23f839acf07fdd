// The program's start, in its fixed order: the folders and this run's alarm
// history file, the unit set-up and serial-settings dialogs, the splash, the
// main window's load and saved state, the chart's settings, and the port.
// From its last step on the sequencer drives the program.
#pragma once

#include "core/ProgramFolder.h"
#include "core/Services.h"

namespace korvel {

struct DataModel;
struct PollState;
class AlarmHistory;

// The steps of the start that need windows, the chart or the port.
class StartSteps {
public:
    virtual ~StartSteps() = default;
    // The modal dialogs; false when the program has been ended in them.
    virtual bool showUnitSetup() = 0;      // SubDisp_set
    virtual bool showSerialSettings() = 0; // SubDisp_comm
    virtual void showSplash() = 0;         // OpuningDisp, not modal, painted at once
    virtual void loadMainWindow() = 0;     // MainDisp's Form_Load, not shown
    virtual void regRead() = 0;
    virtual void system_init() = 0;
    virtual void communicate() = 0;
};

class StartProcedure {
public:
    StartProcedure(DataModel& model, PollState& poll, ProgramFolder folder, const Clock& clock,
                   Language language, AlarmHistory& history);

    // Main. A step that fails is passed over and the next one runs; only the
    // dialogs end the start (and the program).
    void Main(StartSteps& steps);

    // The program folder made current; the folders Logging/yyyy/MM, History
    // and Setdata where missing, and the history file with its header.
    void prepareFiles();

private:
    DataModel& model_;
    PollState& poll_;
    ProgramFolder folder_;
    const Clock& clock_;
    Language language_;
    AlarmHistory& history_;
};

} // namespace korvel
