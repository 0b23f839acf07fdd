// The communication-error recovery tick (Timer6, every second): a channel in
// communication error is read again once the poll has read it successfully
// for three seconds, and an answer ends the error.
#pragma once

#include <cstdint>

namespace korvel {

struct MonitorContext;

class Recovery {
public:
    // Seconds between a failure and the next attempt at the channel.
    static constexpr int16_t RetrySeconds = 3;

    explicit Recovery(MonitorContext& ctx);

    void Timer6_Timer();

private:
    void tryChannel(int16_t unit, int16_t ch);

    MonitorContext& ctx_;
    bool running_ = false;
};

} // namespace korvel
