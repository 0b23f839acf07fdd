// The sequencer: every tick of Timer1 runs one step chosen by SeqState (the
// start-up read, a poll step, a re-read, a write, or reopening the port), and
// the poll step walks over all configured units and channels, one channel per
// tick, reading the item that the phase table names.
#pragma once

#include "core/poll/RereadSpacing.h"

#include <cstdint>
#include <functional>

namespace korvel {

struct MonitorContext;
class PortSetup;
class StartupReadStep;
class RereadSteps;
class ParamWrites;
class StartupLogging;

class Sequencer {
public:
    // writes may be null: states 4 to 6 then write nothing; logging may be
    // null: the start-up step leaves CSV logging alone.
    Sequencer(MonitorContext& ctx, PortSetup& port, StartupReadStep& startup, RereadSteps& reread,
              ParamWrites* writes = nullptr, StartupLogging* logging = nullptr);

    // The tick of Timer1. A tick that comes while a step is under way (inside
    // a message box or dialog that the step opened) returns at once.
    void Timer1_Timer();
    // One poll step at the poll cursor.
    void PollStep();
    // The re-read requests that the channel's status word calls for.
    void statecomchk(int16_t unit, int16_t ch);
    // Hide timers of the key-operation boxes (2 s, once) and of the
    // "Communication error" box (every 500 ms).
    void Timer3_Timer();
    void Timer5_Timer();

    bool stepRunning() const { return stepRunning_; }
    // Runs `work` as a step, for work that a handler does outside a tick (the
    // unit set-value load): a tick that comes meanwhile, inside a message box
    // that the work opens, returns at once and leaves the mailbox alone.
    void runAsStep(const std::function<void()>& work);

private:
    void startupStep();
    void reopenStep();
    // Each true when the unit or channel answered: any reply, a NAK too.
    bool probe(int16_t u, int16_t ch);
    bool readPhaseItem(int16_t u, int16_t ch); // false in a unit-item phase
    bool readChannelItem(int16_t u, int16_t ch, int16_t item);
    void rereadUnconfirmed(int16_t u, int16_t ch, bool unitAnswered, bool channelAnswered);
    void readOwed(int16_t u, int16_t ch, bool answered);
    void channelReadFailed(int16_t u, int16_t ch);
    void requestUnitReread(int16_t u);
    void requestChannelReread(int16_t u, int16_t ch);
    void advanceCursor(int16_t u, int16_t ch);
    void refreshChart();

    MonitorContext& ctx_;
    PortSetup& port_;
    StartupReadStep& startup_;
    RereadSteps& reread_;
    ParamWrites* writes_;
    StartupLogging* logging_;
    RereadSpacing spacing_;
    bool stepRunning_ = false;
};

} // namespace korvel
