// "End at once": the one way the program ends on the user's word or on a
// start-up failure. It closes the serial port when one is registered and
// ends the process on the spot, with no further event run: before the event
// loop, inside it, and from inside a modal dialog alike.
#pragma once

namespace korvel {

class _STDComm;

class EndAtOnce {
public:
    // The library object whose port is closed first; none before the main
    // window exists.
    void registerPort(_STDComm* port);

    [[noreturn]] void now(int exitCode = 0) const;

private:
    _STDComm* port_ = nullptr;
};

} // namespace korvel
