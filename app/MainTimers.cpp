#include "app/MainTimers.h"

#include "core/poll/PortSetup.h"
#include "core/ui/GuardedTimer.h"

#include <utility>

namespace korvel {

namespace {

struct TimerSetup {
    const char* name;
    int intervalMs;
    bool onAtLoad;
};

// Timer1 .. Timer7: name, interval, and whether the window's load starts it.
constexpr std::array<TimerSetup, TimerCount> TimerSetups = {{
    {"Timer1", 1, false},    // the sequencer
    {"Timer2", 200, false},  // CSV logging tick
    {"Timer3", 2000, false}, // hide of the key-operation boxes
    {"Timer4", 1000, false}, // logging countdown
    {"Timer5", 500, true},   // hide of the "Communication error" box
    {"Timer6", 1000, false}, // communication-error recovery
    {"Timer7", 1000, false}, // capture and print
}};

} // namespace

MainTimers::MainTimers(QObject* parent)
{
    for (int i = 0; i < TimerCount; ++i) {
        auto* t = new GuardedTimer(parent);
        t->setObjectName(QString::fromLatin1(TimerSetups[std::size_t(i)].name));
        timers_[std::size_t(i)] = t;
        setInterval(MonitorTimer(i), TimerSetups[std::size_t(i)].intervalMs);
    }
}

void MainTimers::setHandler(MonitorTimer t, std::function<void()> handler)
{
    timer(t)->setHandler(std::move(handler));
}

void MainTimers::enableAsLoaded()
{
    for (int i = 0; i < TimerCount; ++i)
        setEnabled(MonitorTimer(i), TimerSetups[std::size_t(i)].onAtLoad);
}

GuardedTimer* MainTimers::timer(MonitorTimer t) const
{
    return timers_[std::size_t(t)];
}

void MainTimers::setEnabled(MonitorTimer t, bool on)
{
    GuardedTimer* tm = timer(t);
    if (!on)
        tm->stop();
    else if (!tm->isActive())
        tm->start();
}

bool MainTimers::enabled(MonitorTimer t) const
{
    return timer(t)->isActive();
}

void MainTimers::setInterval(MonitorTimer t, int ms)
{
    GuardedTimer* tm = timer(t);
    // The sequencer's 1 ms while the port is open asks for the precise timer.
    const Qt::TimerType type = ms <= SequencerIntervalPortMs ? Qt::PreciseTimer : Qt::CoarseTimer;
    if (tm->interval() == ms && tm->timerType() == type)
        return; // a running timer is not restarted
    const bool active = tm->isActive();
    tm->stop();
    tm->setTimerType(type);
    tm->setInterval(ms);
    if (active)
        tm->start();
}

} // namespace korvel
