// The sequencer, port set-up and readers wired to the real library, which
// talks to simulated units. Ticks are driven directly.
//
// FakeLineFixture: the units on a fake line, the library on the line's clock.
// Time moves only while the library waits (or the test moves it), so no load
// of the machine can shift a reply across a time-out, and minutes of polling
// cost only their exchanges. The fixture for every case whose outcome hangs
// on time.
// SimFixture: the units on a pseudo-terminal in real time, for what needs a
// real device (a port opened by its path).
#pragma once

#include "RecordingHistory.h"
#include "tests/support/RecordingMonitorView.h"

#include "SimBus.h"
#include "SimFakeLine.h"
#include "core/DataModel.h"
#include "core/MonitorContext.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Sequencer.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "tests/support/FakeElapsedTime.h"
#include "tests/support/MemorySettingsStore.h"
#include "transfer/ParamWriter.h"
#include "transfer/Reread.h"
#include "transfer/Setdata_read.h"

#include <korvel/KorvelComm10.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace korvel::test {

// One request as the simulated units received it.
struct Req {
    int unit;
    int ch; // 0: the unit itself
    char cmd;
    std::string item;
    std::string data;
    bool operator==(const Req&) const = default;
};

inline void PrintTo(const Req& r, std::ostream* os)
{
    *os << "{u" << r.unit << " ch" << r.ch << " '" << r.cmd << "' " << r.item;
    if (!r.data.empty())
        *os << " " << r.data;
    *os << "}";
}

// Requests of the monitor, by their fields.
inline Req Read(int unit, int ch, const std::string& item) { return {unit, ch, ' ', item, ""}; }
inline Req ReadProbe(int unit, int ch) { return Read(unit, ch, "0000"); }
inline Req WriteProbe(int unit, int ch) { return {unit, ch, 'P', "0000", ""}; }
inline Req Write(int unit, int ch, const std::string& item, const std::string& data)
{
    return {unit, ch, 'P', item, data};
}

struct UnitConfig {
    int unit;
    int family;     // ModelType
    int channels;   // configured
    int simulated;  // channels that the simulated unit has; 0: the unit is absent
};

// The library as the program creates it, for the pseudo-terminal; on the
// fake line's port operations and clock, for the fake line.
inline STDCommPtr libraryOn(sim::SimBus&)
{
    return createSTDComm();
}

inline STDCommPtr libraryOn(sim::SimFakeLine&)
{
    return sim::SimFakeLine::newLibrary();
}

// The core's elapsed time: on the fake line, the line's clock; on the
// pseudo-terminal, a time that moves only when the test moves it.
template <class Line>
class ElapsedOn;

template <>
class ElapsedOn<sim::SimBus> : public FakeElapsedTime {
public:
    explicit ElapsedOn(const sim::SimBus&) {}
};

template <>
class ElapsedOn<sim::SimFakeLine> : public ElapsedTime {
public:
    explicit ElapsedOn(const sim::SimFakeLine& line) : line_(line) {}
    int64_t ms() const override { return line_.clockMs(); }

private:
    const sim::SimFakeLine& line_;
};

template <class Line>
class SimFixtureOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No test may reach a real serial device, whatever it maps.
        for (int n = 1; n <= 8; ++n)
            com->setComDevice(n, "/nonexistent/ttyKorvel" + std::to_string(n));
        settings.set(QStringLiteral("Ports"), QStringLiteral("COM1"), QString::fromStdString(bus.devicePath()));
        model.RetryCount = 1;
        // On the pseudo-terminal every answer must cross real time within the
        // time-out: 1 s, so that a loaded machine does not turn an answer into
        // a silence. On the fake line the shortest, 100 ms, costs nothing.
        model.TimeoutIndex = std::is_same_v<Line, sim::SimBus> ? 9 : 0;
        choice.RetryIndex = 0;
    }

    void TearDown() override
    {
        try {
            com->PortClose();
        } catch (const std::exception&) {
        }
    }

    // Units 0..MaxUnitIndex; every unit not named is configured with one
    // channel of family 0 and absent from the line.
    void configure(std::initializer_list<UnitConfig> units)
    {
        int max = 0;
        for (const UnitConfig& c : units)
            max = std::max(max, c.unit);
        model.MaxUnitIndex = int16_t(max);
        for (const UnitConfig& c : units) {
            model.ModelType(c.unit) = int16_t(c.family);
            model.ChCountM1(c.unit) = int16_t(c.channels - 1);
            if (c.simulated > 0)
                bus.addUnit(c.unit, c.simulated);
        }
    }

    void valid(int unit, std::initializer_list<int> items)
    {
        for (int i : items)
            model.ItemValid(unit, i) = QStringLiteral("1");
    }

    // The port opened, the units probed, then the start-up tick.
    void startMonitor()
    {
        if (!bus.running())
            bus.start();
        port.communicate();
        ASSERT_EQ(model.SeqState, 0) << "no unit answered";
        seq.Timer1_Timer();
        ASSERT_EQ(model.SeqState, 1);
    }

    std::vector<Req> requests() const
    {
        std::vector<Req> out;
        for (const sim::LogEntry& e : bus.log())
            out.push_back({e.unit, e.channel, e.cmd, e.item, e.data});
        return out;
    }

    std::vector<Req> takeRequests()
    {
        std::vector<Req> out = requests();
        bus.clearLog();
        return out;
    }

    // Every status word stored, for one channel, in order.
    std::vector<int16_t> statusChecks(int unit, int ch) const
    {
        std::vector<int16_t> out;
        for (const auto& c : alarms.checks)
            if (c.unit == unit && c.ch == ch)
                out.push_back(c.status);
        return out;
    }

    Line bus;
    STDCommPtr com = libraryOn(bus);
    DataModel model;
    PollState poll;
    MemorySettingsStore settings;
    StringTable strings{Language::English};
    RecordingMonitorView view;
    RecordingHistory history;
    RecordingAlarms alarms{model};
    ElapsedOn<Line> elapsed{bus};
    MonitorContext ctx{model, poll, *com, settings, strings, view, history, alarms, elapsed};
    SerialChoice choice;
    PortSetup port{ctx, choice};
    StartupRead startup{ctx};
    Reread reread{ctx};
    ParamWriter writer{ctx};
    Sequencer seq{ctx, port, startup, reread, &writer};
};

using SimFixture = SimFixtureOn<sim::SimBus>;

class FakeLineFixture : public SimFixtureOn<sim::SimFakeLine> {
protected:
    // The clock that the library and the units run on, in milliseconds
    // (bus.nowMs() is the units' scripts' clock: 0 when the line started).
    // The library's clock class stays out of sight here, since the monitor
    // has a Clock of its own in the same namespace; these reach its time.
    int64_t clockMs() const { return bus.clockMs(); }
    // The host busy elsewhere for a while: what is due meanwhile arrives.
    void advance(int64_t ms) { bus.advance(ms); }

    // The poll as the program's timer drives it: a step each time the
    // interval of Timer1 has passed, until `ms` have passed in all (the
    // exchanges' own waits count). The number of steps.
    int pollFor(int64_t ms)
    {
        const int64_t end = clockMs() + ms;
        int steps = 0;
        while (clockMs() < end) {
            advance(std::max(view.intervals.value(MonitorTimer::Timer1), 1));
            seq.Timer1_Timer();
            ++steps;
        }
        return steps;
    }
};

} // namespace korvel::test
