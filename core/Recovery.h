// The communication-error recovery tick (Timer6, every second): a channel in
// communication error is read again once the poll has read it successfully
// for three seconds, and an answer ends the error.
#pragma once

#include <cstdint>

namespace korvel {

struct DataModel;
struct PollState;
class _STDComm;
class AlarmCheck;
class HistoryWriter;
class MonitorView;

class Recovery {
public:
    // Seconds between a failure and the next attempt at the channel.
    static constexpr int16_t RetrySeconds = 3;

    Recovery(DataModel& model, PollState& poll, _STDComm& comm, AlarmCheck& alarms,
             HistoryWriter& history, MonitorView& view);

    void Timer6_Timer();

private:
    void tryChannel(int16_t unit, int16_t ch);

    DataModel& model_;
    PollState& poll_;
    _STDComm& comm_;
    AlarmCheck& alarms_;
    HistoryWriter& history_;
    MonitorView& view_;
    bool running_ = false;
};

} // namespace korvel
