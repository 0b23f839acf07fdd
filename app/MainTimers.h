// The main window's seven timers, Timer1 .. Timer7: their names, their
// intervals and which of them run from the window's load. Each runs its
// handler behind a re-entry guard.
#pragma once

#include "app/MainDispHandlers.h"
#include "core/MonitorView.h"

#include <array>

class QObject;

namespace korvel {

class GuardedTimer;

class MainTimers {
public:
    // The timers become children of `parent`, stopped.
    explicit MainTimers(QObject* parent);

    void setHandlers(const std::array<std::function<void()>, TimerCount>& handlers);
    // Each timer on or off as the window's load leaves it.
    void enableAsLoaded();
    void setEnabled(MonitorTimer timer, bool on);
    bool enabled(MonitorTimer timer) const;
    void setInterval(MonitorTimer timer, int ms);

private:
    GuardedTimer* timer(MonitorTimer t) const;

    std::array<GuardedTimer*, TimerCount> timers_{};
};

} // namespace korvel
