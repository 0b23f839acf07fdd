#include "core/ui/GuardedTimer.h"

#include <QtGlobal>
#include <exception>
#include <utility>

namespace korvel {

GuardedTimer::GuardedTimer(QObject* parent) : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &GuardedTimer::tick);
}

void GuardedTimer::setHandler(std::function<void()> handler)
{
    handler_ = std::move(handler);
}

void GuardedTimer::tick()
{
    if (running_ || !handler_)
        return;
    running_ = true;
    try {
        handler_();
    } catch (const std::exception& e) {
        // A failed step gives up, as every handler of the program does; the
        // next tick runs again. An exception must not leave the event loop.
        qWarning("%s: %s", qPrintable(objectName()), e.what());
    }
    running_ = false;
}

} // namespace korvel
