// State of the poll and of the per-channel communication-error recovery,
// shared by the sequencer and the recovery tick. Flags: -1 true, 0 false.
#pragma once

#include "core/DataModel.h"

namespace korvel {

struct PollState {
    int16_t PollUnit = 0;   // unit of the next poll step
    int16_t PollCh = 1;     // channel of the next poll step
    int16_t PollPhase = 0;  // 0..51, position in the phase table
    int16_t PollChDone = 0; // channel handled by the current step
    FixedArray<int16_t, Units> UnitKeyOp; // -1 while the unit's keys are in use
    ChannelWords ChKeyOp;                 // -1 while the channel's keys are in use
    ChannelWords ATSeen;                  // -1 while auto-tuning was last seen running

    ChannelWords RetryPending;   // -1 while the poll's reads of the channel keep failing
    ChannelWords RetryCountdown; // seconds until the recovery tick tries the channel
    ChannelWords ErrLogged;      // -1 once the error's "occurred" line is written
    int16_t ErrChCount = 0;      // channels in communication error
};

} // namespace korvel
