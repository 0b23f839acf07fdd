// The start-up read: every unit's own items, the channel probe that decides
// once per run which channels exist, and every setting item of each answering
// channel; in demonstration mode the same data from the model tables.
#pragma once

#include "core/StartupReadStep.h"
#include "transfer/DecimalPoint.h"

namespace korvel {

struct MonitorContext;

// The fixed data word that opens the units' special read ("P" to item "0000").
inline constexpr const char* SpecialReadAccessCode = "A55A";

class StartupRead : public StartupReadStep {
public:
    explicit StartupRead(MonitorContext& ctx);

    // Sequencer state 0, once per run; moves the splash's progress bar.
    void Setdata_read() override;

private:
    void readChannels(int u, int& progress);
    void readChannel(int u, int ch);
    void specialRead(int u, int ch);
    void fillDemonstration();

    MonitorContext& ctx_;
};

} // namespace korvel
