// The start-up read: every unit's own items, the channel probe that decides
// once per run which channels exist, and every setting item of each answering
// channel; in demonstration mode the same data from the model tables.
#pragma once

#include <QString>

namespace korvel {

struct MonitorContext;

// The fixed data word that opens the units' special read ("P" to item "0000").
inline constexpr const char* SpecialReadAccessCode = "A55A";

// Settings key of a family-2 channel's decimal point: "Decimalpoint002" for
// channel 1 .. "Decimalpoint017" for channel 16, shared by all units.
QString DecimalPointKey(int ch);

class StartupRead {
public:
    explicit StartupRead(MonitorContext& ctx);

    // Sequencer state 0, once per run; moves the splash's progress bar.
    void Setdata_read();

    // The family-2 decimal point of (u, ch) from the settings store into
    // DecimalPoint and Param(u, ch, 26), when the input type is above 29.
    void loadDecimalPoint(int u, int ch);

private:
    void readChannels(int u, int& progress);
    void readChannel(int u, int ch);
    void specialRead(int u, int ch);
    void fillDemonstration();

    MonitorContext& ctx_;
};

} // namespace korvel
