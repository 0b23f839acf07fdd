// The start-up read that the sequencer runs in its state 0.
#pragma once

namespace korvel {

class StartupReadStep {
public:
    virtual ~StartupReadStep() = default;
    virtual void Setdata_read() = 0; // every item of every answering channel, once per run
};

} // namespace korvel
