// The communication-error recovery tick (Timer6, every second): a channel in
// communication error is read again once the poll has read it successfully
// for three seconds, and an answer ends the error.
#pragma once

#include <cstdint>

namespace korvel {

struct MonitorContext;
class Sequencer;

class Recovery {
public:
    // Seconds between a failure and the next attempt at the channel.
    static constexpr int16_t RetrySeconds = 3;

    // With a sequencer, a tick that comes while one of its steps runs (the
    // port closing and opening in state 7 yields to the window) waits for
    // the next second: no exchange runs while the port closes or opens.
    explicit Recovery(MonitorContext& ctx, const Sequencer* sequencer = nullptr);

    void Timer6_Timer();

private:
    void tryChannel(int16_t unit, int16_t ch);

    MonitorContext& ctx_;
    const Sequencer* sequencer_;
    bool running_ = false;
};

} // namespace korvel
