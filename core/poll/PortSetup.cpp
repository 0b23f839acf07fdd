/*
 * Applies port, speed, time-out and device paths to the library object, opens the port and probes
 * the configured units, noting in UnitPresent which of them answered. communicate goes through
 * OpenCommPort to SetupPortAndFindUnits and turns its text result into the sequencer state.
 * Library errors are passed over on the way, so a port that cannot be opened shows up as units
 * that do not answer.
 */
#include "core/poll/PortSetup.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/poll/Exchange.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/settings/SerialSettings.h"
#include "core/settings/SettingsKeys.h"
#include "korvel/STDComm.h"

#include <array>
#include <exception>

namespace korvel {

namespace {

constexpr std::array<int, 14> TimeoutTable = {100, 200, 300, 400, 500, 600, 700,
                                              800, 900, 1000, 1500, 2000, 3000, 4000};


// A library call whose error is passed over: the set-up goes on with its next step.
template <class F>
void passOver(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

int TimeoutMs(int index)
{
    // Index 10 gives 1500; the steps are uneven from there on, hence a table and not a formula.
    return index >= 0 && index < int(TimeoutTable.size()) ? TimeoutTable[std::size_t(index)] : -1;
}

int SequencerIntervalMs(const DataModel& model)
{
    return model.DemoMode != 0 ? SequencerIntervalDemoMs : SequencerIntervalPortMs;
}

PortSetup::PortSetup(MonitorContext& ctx, const SerialChoice& choice) : ctx_(ctx), choice_(choice) {}

void PortSetup::communicate()
{
    passOver([&] { ctx_.comm.setEventsCheck(true); });
    ctx_.model.SeqState = OpenCommPort().empty() ? 7 : 0;
    ctx_.view.setTimerInterval(MonitorTimer::Timer1, SequencerIntervalMs(ctx_.model));
    ctx_.view.setTimerEnabled(MonitorTimer::Timer1, true);
}

std::string PortSetup::OpenCommPort()
{
    // Index 0 gives "COM1" and 7 gives "COM8"; an index outside that range gives an empty port
    // name.
    const std::string port =
        choice_.PortIndex >= 0 && choice_.PortIndex <= 7 ? "COM" + std::to_string(choice_.PortIndex + 1) : "";
    const std::string speed = choice_.SpeedIndex == 0 ? "9600" : "19200";
    return SetupPortAndFindUnits(port, speed);
}

std::string PortSetup::SetupPortAndFindUnits(const std::string& port, const std::string& speed)
{
    DataModel& m = ctx_.model;
    _STDComm& comm = ctx_.comm;

    // A reopen may find the port still open, so it is closed before its settings change.
    passOver([&] { comm.PortClose(); });
    const int ms = TimeoutMs(m.TimeoutIndex);
    // An index outside the table leaves the menu mark and the library's time-out as they were.
    if (ms > 0) {
        ctx_.view.checkTimeoutMenuItem(m.TimeoutIndex);
        passOver([&] { comm.setTimeOut(ms); });
    }
    applyComDevices(); // read each time, so that a reopen sees an edited mapping
    passOver([&] { comm.setPort(port); });
    passOver([&] { comm.setBaudRate(speed); });

    if (m.DemoMode != 0) {
        m.UnitPresent.fill(-1);
        return {};
    }

    unitsFound_ = 0;
    passOver([&] { comm.PortOpen(); });
    for (int u = 0; u <= m.MaxUnitIndex; ++u) {
        const std::string reply = Exchange(ctx_, u, 0, CmdRead, CmdCode(0), {});
        m.CommErrFlag = 0;
        // Any reply marks the unit present, even a NAK or a check error, since something answered
        // at that address.
        if (reply.empty()) {
            m.UnitPresent(u) = 0;
        } else {
            m.UnitPresent(u) = -1;
            ++unitsFound_;
        }
    }
    // Clears marks that an earlier set-up, such as the demonstration's fill of the whole array,
    // left above the configured range.
    for (int u = m.MaxUnitIndex + 1; u < UnitCount; ++u)
        m.UnitPresent(u) = 0;

    // The port is closed before the dialog shows, and state 7 is set here too for callers that do
    // not come through communicate.
    if (unitsFound_ == 0) {
        passOver([&] { comm.PortClose(); });
        ctx_.view.showSerialSettingsDialog();
        m.SeqState = 7;
        return {};
    }
    return "ok";
}

void PortSetup::mnuTime1_Click(int index)
{
    const int ms = TimeoutMs(index);
    if (ms < 0)
        return;
    ctx_.view.checkTimeoutMenuItem(index);
    passOver([&] { ctx_.comm.setTimeOut(ms); });
    ctx_.model.TimeoutIndex = int16_t(index);
    // The index is stored, not the milliseconds.
    ctx_.settings.set(SettingsSection, QStringLiteral("Time_Count"), QString::number(index));
}

void PortSetup::applyComDevices()
{
    for (int com = 1; com <= 8; ++com) {
        const QString path =
            ctx_.settings.get(PortsSection, QStringLiteral("COM%1").arg(com), QString()).trimmed();
        if (path.isEmpty())
            continue;
        passOver([&] { ctx_.comm.setComDevice(com, path.toStdString()); });
    }
}

} // namespace korvel
