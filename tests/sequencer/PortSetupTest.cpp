// Opening the port and probing the units; the time-out menu; the COM mapping.
#include "SimFixture.h"

#include "core/settings/SettingsKeys.h"

namespace korvel::test {
namespace {

using sim::Probe;
using sim::ProbeAnswer;

// Checks how opening the port finds the units and what state it leaves the sequencer in.
// OpenCommPort sends a read probe to channel 0 of each configured unit and sets UnitPresent from
// the replies; communicate builds on that and also sets Timer1. SeqState 0 means the poll can
// start, 7 that no unit was found or that the demonstration runs. The simulated line is started
// before the port is opened, after the units are configured.
class PortSetupTest : public SimFixture {};

TEST_F(PortSetupTest, UnitsThatAnswerArePresent)
{
    configure({{0, 0, 1, 1}, {1, 0, 1, 0}, {2, 0, 1, 1}});
    bus.start();
    EXPECT_EQ(port.OpenCommPort(), "ok");
    EXPECT_EQ(port.unitsFound(), 2);
    EXPECT_EQ(model.UnitPresent(0), -1);
    EXPECT_EQ(model.UnitPresent(1), 0);
    EXPECT_EQ(model.UnitPresent(2), -1);
    for (int u = 3; u < UnitCount; ++u)
        ASSERT_EQ(model.UnitPresent(u), 0) << "unit " << u;
    // The silent unit 1 is asked once and does not stop the search; units outside the
    // configuration get no probe at all.
    EXPECT_EQ(requests(), (std::vector<Req>{ReadProbe(0, 0), ReadProbe(1, 0), ReadProbe(2, 0)}));
    EXPECT_EQ(model.CommErrFlag, 0);
    EXPECT_EQ(view.serialDialogs, 0);
}

TEST_F(PortSetupTest, NakAndWrongSumCountAsPresent)
{
    configure({{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}});
    // Three kinds of reply to the same probe: a refusal and a wrong check code both prove that a
    // unit is there, silence does not.
    bus.setProbeAnswer(0, 0, Probe::Read, {ProbeAnswer::Kind::Nak, '2'});
    sim::Fault badSum = sim::FaultAt(sim::Target::ReadProbe, 1, -1, -1, sim::Action::BadSum);
    bus.addFault(badSum);
    bus.setProbeAnswer(2, 0, Probe::Read, {ProbeAnswer::Kind::Silent, '0'});
    bus.start();
    EXPECT_EQ(port.OpenCommPort(), "ok");
    EXPECT_EQ(model.UnitPresent(0), -1);
    EXPECT_EQ(model.UnitPresent(1), -1);
    EXPECT_EQ(model.UnitPresent(2), 0);
}

TEST_F(PortSetupTest, CommunicateStartsTheSequencer)
{
    configure({{0, 0, 1, 1}});
    model.TimeoutIndex = 10;
    bus.start();
    port.communicate();
    EXPECT_EQ(model.SeqState, 0);
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer1));
    EXPECT_EQ(view.intervals.value(MonitorTimer::Timer1), 1);
    EXPECT_EQ(view.timeoutMenuItem, 10) << "\"1500 msec(&A)\" ticked";
    EXPECT_TRUE(com->getEventsCheck());
    EXPECT_EQ(com->getPort(), "COM1");
    EXPECT_EQ(com->getBaudRate(), "9600");
}

TEST_F(PortSetupTest, PortAndSpeedFromTheChoiceAndTheMapping)
{
    configure({{0, 0, 1, 1}});
    choice.PortIndex = 2;
    choice.SpeedIndex = 1;
    // COM1 leads to a path that does not exist, so the test fails if the choice of COM3 (index 2)
    // is ignored.
    settings.set("Ports", "COM1", "/nonexistent/ttyKorvel");
    settings.set("Ports", "COM3", QString::fromStdString(bus.devicePath()));
    bus.start();
    port.communicate();
    EXPECT_EQ(model.SeqState, 0);
    EXPECT_EQ(com->getPort(), "COM3");
    EXPECT_EQ(com->getBaudRate(), "19200");
}

TEST_F(PortSetupTest, NoUnitAnsweringShowsTheDialogAndReopensLater)
{
    configure({{0, 0, 1, 0}, {1, 0, 1, 0}});
    bus.start();
    port.communicate();
    EXPECT_EQ(model.SeqState, 7);
    EXPECT_EQ(view.serialDialogs, 1);
    EXPECT_EQ(port.unitsFound(), 0);
    // Timer1 keeps running in state 7, which is what makes a later attempt possible.
    EXPECT_TRUE(view.timerEnabled(MonitorTimer::Timer1));
    EXPECT_EQ(requests(), (std::vector<Req>{ReadProbe(0, 0), ReadProbe(1, 0)}));
}

TEST_F(PortSetupTest, APortThatCannotBeOpenedFindsNoUnit)
{
    configure({{0, 0, 1, 1}});
    settings.set("Ports", "COM1", "/nonexistent/ttyKorvel");
    // An empty callback takes the library's error message, so the failed opening is seen through
    // the return value and the dialog count.
    com->setMessageBoxCallback([](const std::string&) {});
    bus.start();
    EXPECT_EQ(port.OpenCommPort(), "");
    EXPECT_EQ(model.SeqState, 7);
    EXPECT_EQ(model.UnitPresent(0), 0);
    EXPECT_EQ(view.serialDialogs, 1);
    EXPECT_TRUE(requests().empty());
}

TEST_F(PortSetupTest, DemonstrationOpensNothing)
{
    configure({{0, 0, 1, 1}});
    model.DemoMode = -1;
    bus.start();
    port.communicate();
    EXPECT_EQ(model.SeqState, 7);
    // Every unit counts as present, even those not configured. The state is 7 as after a failed
    // search, but without a dialog and with a Timer1 interval of 16.
    for (int u = 0; u < UnitCount; ++u)
        ASSERT_EQ(model.UnitPresent(u), -1) << "unit " << u;
    EXPECT_EQ(view.serialDialogs, 0);
    EXPECT_EQ(view.intervals.value(MonitorTimer::Timer1), 16);
    EXPECT_TRUE(requests().empty());
}

TEST_F(PortSetupTest, TimeoutMenu)
{
    port.mnuTime1_Click(3);
    EXPECT_EQ(view.timeoutMenuItem, 3);
    EXPECT_EQ(model.TimeoutIndex, 3);
    EXPECT_EQ(settings.get(SettingsSection, "Time_Count", "<none>"), "3");

    // Drops the write of the first click, so that the check below sees what index 14 causes: it is
    // refused, and both the model and the settings keep 3.
    settings.clearWrites();
    port.mnuTime1_Click(14);
    EXPECT_EQ(model.TimeoutIndex, 3);
    EXPECT_TRUE(settings.writes().isEmpty());
}

} // namespace
} // namespace korvel::test
