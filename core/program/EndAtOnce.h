// "End at once": the one way the program ends on the user's word or on a
// start-up failure. It closes the serial port when one is registered and
// ends the process on the spot, with no further event run: before the event
// loop, inside it, and from inside a modal dialog alike.
#pragma once

#include <functional>

namespace korvel {

class _STDComm;

class EndAtOnce {
public:
    // The library object whose port is closed first; none before the main
    // window exists.
    void registerPort(_STDComm* port);
    // Stops the program's timers. It runs before the port closes: closing
    // yields to the window's events while output drains, and a timer tick
    // there would run an exchange in the middle of the close.
    void registerTimerStop(std::function<void()> stopTimers);

    [[noreturn]] void now(int exitCode = 0) const;

private:
    _STDComm* port_ = nullptr;
    std::function<void()> stopTimers_;
};

} // namespace korvel
