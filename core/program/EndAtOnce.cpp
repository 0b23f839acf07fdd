#include "core/program/EndAtOnce.h"

#include "korvel/STDComm.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace korvel {

void EndAtOnce::registerPort(_STDComm* port)
{
    port_ = port;
}

void EndAtOnce::registerTimerStop(std::function<void()> stopTimers)
{
    stopTimers_ = std::move(stopTimers);
}

void EndAtOnce::now(int exitCode) const
{
    if (stopTimers_)
        stopTimers_();
    if (port_) {
        try {
            port_->PortClose(); // does nothing on a closed port
        } catch (...) {
            // Ending must not fail because the device has gone.
        }
    }
    // Files and settings are written through as they change; only the C
    // streams may hold something. Skipping the destructors of the windows
    // and of the application object is what makes the end immediate, even
    // from inside a nested event loop.
    std::fflush(nullptr);
    ::_exit(exitCode);
}

} // namespace korvel
