// Connecting the monitor to its units: the serial settings applied to the
// library object, the port opened, every configured unit probed; the reopen
// fall-back; the time-out menu; the COM-port mapping of the settings store.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

struct MonitorContext;
struct SerialChoice;
struct DataModel;

// The reply time-out of TimeoutIndex 0..13 in ms, or -1 outside the table.
int TimeoutMs(int index);

// The sequencer's timer interval: 1 ms while the port is open (the line sets
// the pace), 16 ms in demonstration mode, so that a demonstration does not
// keep a core busy.
inline constexpr int SequencerIntervalPortMs = 1;
inline constexpr int SequencerIntervalDemoMs = 16;
int SequencerIntervalMs(const DataModel& model);

class PortSetup {
public:
    PortSetup(MonitorContext& ctx, const SerialChoice& choice);

    // Once at start: the port opened and the units probed,
    // SeqState 0 (a unit answered) or 7, the sequencer's timer switched on.
    void communicate();

    // "ok" when at least one unit answered, else empty.
    std::string OpenCommPort();
    std::string SetupPortAndFindUnits(const std::string& port, const std::string& speed);

    // The time-out menu item Index (0..13) chosen; other indexes do nothing.
    void mnuTime1_Click(int index);

    // Settings group "Ports", keys "COM1".."COM8": each path found goes to the
    // library; a port without a key keeps the library's default device.
    // Applied by every set-up of the port.
    void applyComDevices();

    int16_t unitsFound() const { return unitsFound_; }

private:
    MonitorContext& ctx_;
    const SerialChoice& choice_;
    int16_t unitsFound_ = 0;
};

} // namespace korvel
