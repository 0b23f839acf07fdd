// CSV logging as the sequencer's start-up step drives it: logging that ran at
// the last exit starts again, otherwise it stands by. The logging implements
// it; the sequencer only calls it.
#pragma once

#include <functional>

namespace korvel {

class StartupLogging {
public:
    virtual ~StartupLogging() = default;
    // Runs inside the start-up step, after the start-up read. `pollOnce` is
    // one poll step and page refresh, at the poll cursor.
    virtual void atStartup(const std::function<void()>& pollOnce) = 0;
};

} // namespace korvel
