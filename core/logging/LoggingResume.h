// The logging part of the start-up step. With "log_start" 1 logging ran at
// the last exit: the file name comes back from "Log_Filename", the boxes of
// the units that did not answer are unticked, each ticked unit gets one poll
// step so that the first row carries read values, and Start runs once the
// step has returned. Otherwise logging stands by. A log that already runs
// (the port was reopened) goes on as it is. Every time the boxes above the
// last configured unit go.
#pragma once

#include "core/StartupLogging.h"

#include <functional>

namespace korvel {

struct DataModel;
class CsvLogging;
class LoggingControls;
class SettingsStore;
class Strings;
class View;

class LoggingResume : public StartupLogging {
public:
    // Runs work once the step that asks has returned: the window queues it
    // on its event loop.
    using AfterStep = std::function<void(std::function<void()> work)>;

    LoggingResume(const DataModel& model, SettingsStore& settings, const Strings& strings, View& view,
                  LoggingControls& controls, CsvLogging& logging, AfterStep afterStep);

    void atStartup(const std::function<void()>& pollOnce) override;

private:
    void resume(const std::function<void()>& pollOnce);
    // A unit that did not answer cannot be logged: its box is disabled and unticked.
    void enableUnitBoxes();

    const DataModel& model_;
    SettingsStore& settings_;
    const Strings& strings_;
    View& view_;
    LoggingControls& controls_;
    CsvLogging& logging_;
    AfterStep afterStep_;
};

} // namespace korvel
