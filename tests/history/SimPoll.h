// The monitor's poll against the simulated units: unit 0 with two channels
// on a pseudo-terminal, found by the port set-up and read at start, with the
// real sequencer, edge detector and recovery tick around a given history
// (and the start-up step's part of CSV logging, where given).
#pragma once

#include "core/history/AlarmChk.h"
#include "core/DataModel.h"
#include "core/MonitorContext.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Recovery.h"
#include "core/poll/Sequencer.h"
#include "core/StartupLogging.h"
#include "core/settings/SerialSettings.h"
#include "tests/support/FakeElapsedTime.h"
#include "tests/support/RecordingMonitorView.h"
#include "transfer/Reread.h"
#include "transfer/Setdata_read.h"

#include "SimBus.h"

#include <korvel/KorvelComm10.h>

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace korvel::test {

class SimPoll {
public:
    // With `logging`, the start-up step runs its part of CSV logging.
    SimPoll(DataModel& model, SettingsStore& settings, const Strings& strings, HistoryWriter& history,
            StartupLogging* logging = nullptr)
        : model_(model), settings_(settings), logging_(logging), detector(model, history),
          ctx{model, poll, *comm, settings, strings, monitor, history, detector, elapsed}
    {
    }
    ~SimPoll()
    {
        try {
            comm->PortClose();
        } catch (const std::exception&) {
        }
    }
    SimPoll(const SimPoll&) = delete;
    SimPoll& operator=(const SimPoll&) = delete;

    // The unit on the line (channel 1 reads 251), the port open and the
    // start-up step done: the poll is next.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(open());
        seq.Timer1_Timer(); // the start-up step
        ASSERT_EQ(model_.SeqState, 1);
    }

    // The unit on the line and the port open: the start-up step is next.
    void open()
    {
        for (int n = 1; n <= 8; ++n)
            comm->setComDevice(n, "/nonexistent/ttyKorvel" + std::to_string(n));
        bus.addUnit(0, 2);
        bus.setItem(0, 1, sim::kItemPV, 251);
        bus.start();
        settings_.set(QStringLiteral("Ports"), QStringLiteral("COM1"), QString::fromStdString(bus.devicePath()));
        model_.MaxUnitIndex = 0;
        model_.ModelType(0) = 1;
        model_.ChCountM1(0) = 1;
        model_.RetryCount = 1;
        model_.TimeoutIndex = 9; // 1000 ms: a loaded machine must not turn a late answer into silence

        port.communicate();
        ASSERT_EQ(model_.SeqState, 0) << "no unit answered";
    }

private:
    DataModel& model_;
    SettingsStore& settings_;
    StartupLogging* logging_;

public:
    sim::SimBus bus;
    STDCommPtr comm = createSTDComm();
    PollState poll;
    RecordingMonitorView monitor;
    AlarmEdgeDetector detector;
    FakeElapsedTime elapsed;
    MonitorContext ctx;
    SerialChoice choice;
    PortSetup port{ctx, choice};
    StartupRead startup{ctx};
    Reread reread{ctx};
    Sequencer seq{ctx, port, startup, reread, nullptr, logging_};
    Recovery recovery{ctx, &seq};
};

} // namespace korvel::test
