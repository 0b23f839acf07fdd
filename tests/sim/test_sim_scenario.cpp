// Scenario files: every statement, and clear messages for bad ones.
#include "RawClient.h"
#include "SimBus.h"
#include "SimScenario.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace korvel::sim;
using korvel::sim::test::RawClient;
using korvel::sim::test::request;

namespace {
const std::string ETX(1, '\x03');
const std::string ACK(1, '\x06');
const std::string NAK(1, '\x15');

// The last argument takes the place of a file name and comes back in error messages, as in
// "test:3: ".
void load(SimBus& bus, const std::string& text)
{
    std::istringstream in(text);
    loadScenario(bus, in, "test");
}

TEST(Scenario, StatementsSetUpTheBus)
{
    SimBus bus;
    load(bus, R"(
        # units
        unit 0-1 channels 4
        unit 5 channels 2 special FBB0
        item * * 128 -1          # every channel of every unit
        item 5 0 128 0x1E        # the unit itself
        sequence 0 1 133 0 4 4 0
        probe 1 2 read silent
        probe 1 3 write nak 7
        special 5 1 0x0600
        accesscode 1111
        clearcode 2222
        seed 3
    )");
    EXPECT_TRUE(bus.unitPresent(1));
    EXPECT_FALSE(bus.unitPresent(2));
    EXPECT_EQ(bus.channelCount(5), 2);
    // -1 is stored as its 16-bit word. Unit 1 got four channels and unit 5 two, so these are the
    // last channels that '*' has to reach.
    EXPECT_EQ(bus.item(1, 4, 128), 0xFFFF);
    EXPECT_EQ(bus.item(5, 2, 128), 0xFFFF);
    EXPECT_EQ(bus.item(5, 0, 128), 0x1E);
    EXPECT_EQ(bus.item(0, 0, 128), 0) << "'*' channels are the controllers only";
    EXPECT_EQ(bus.accessCode(), "1111");
    EXPECT_EQ(bus.clearCode(), "2222");

    bus.start();
    RawClient c(bus.devicePath());
    std::string statuses;
    // ACK and the seven echoed characters come first, so the four data digits start at offset 8.
    // 0x0085 is item 133, whose sequence moves on with each read.
    for (int i = 0; i < 4; ++i)
        statuses += c.exchange(request(' ', '!', ' ', "0085")).substr(8, 4) + " ";
    EXPECT_EQ(statuses, "0000 0004 0004 0000 ");
    // The expected answer is nothing, so the wait runs to its end; 100 ms keeps it short.
    EXPECT_EQ(c.exchange(request('!', '"', ' ', "0000"), std::chrono::milliseconds(100)), "");
    EXPECT_EQ(c.exchange(request('!', '#', 'P', "0000")), NAK + "!7" + "A8" + ETX);
    // '%' is unit 5. The access code set by the scenario must go in first, or the special read
    // after it would be refused.
    EXPECT_EQ(c.exchange(request('%', '!', 'P', "0000", "1111")).substr(0, 1), ACK);
    EXPECT_EQ(c.exchange(request('%', '!', 'a', "FBB0")), ACK + "%!aFBB0060099" + ETX);
}

TEST(Scenario, FaultsAndKeys)
{
    SimBus bus;
    load(bus, R"(
        unit 0 channels 1
        fault read 0 1 128 nak 6 skip 1 times 1
        fault writeprobe * * * silent from 0 to 3600s
        keys 0 0 0 10s endcode 2
        wire 19200 1
    )");
    bus.start();
    RawClient c(bus.devicePath());
    // skip 1 lets the first read through, times 1 spends the rule on the second, and the third is
    // answered again.
    EXPECT_EQ(c.exchange(request(' ', '!', ' ', "0080")).substr(0, 1), ACK);
    EXPECT_EQ(c.exchange(request(' ', '!', ' ', "0080")), NAK + " 6AA" + ETX);
    EXPECT_EQ(c.exchange(request(' ', '!', ' ', "0080")).substr(0, 1), ACK);
    EXPECT_EQ(c.exchange(request(' ', '!', 'P', "0000"), std::chrono::milliseconds(100)), "");
    // This write carries data for item 5, so the silent writeprobe fault does not take it; the key
    // window on channel 0 refuses it. A window of 10 s leaves time for the exchanges before.
    EXPECT_EQ(c.exchange(request(' ', ' ', 'P', "0005", "0001")), NAK + " 5AB" + ETX);
}

TEST(Scenario, SlowUnit)
{
    SimBus bus;
    load(bus, R"(
        unit 0 channels 1
        fault any 0 * * slow 20
    )");
    bus.start();
    RawClient c(bus.devicePath());
    EXPECT_EQ(c.exchange(request(' ', '!', ' ', "0080")).substr(0, 1), ACK);
    ASSERT_EQ(bus.log().size(), 1u);
    // The answer is an ordinary ACK, so the fault shows only in the delay and in this note.
    EXPECT_EQ(bus.log()[0].note, "fault slow");
}

struct BadLine {
    const char* text;
    const char* message;
};

class ScenarioErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioErrors, NameTheLineAndTheReason)
{
    SimBus bus;
    try {
        load(bus, std::string("unit 0 channels 2\n\n") + GetParam().text + "\n");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const ScenarioError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("test:3: ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
}

// Each row needs only a part of the message to match. Values may run from -32768 to 65535, so a
// 16-bit word can be given as signed or unsigned.
INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioErrors,
    ::testing::Values(BadLine{"bogus 1 2", "unknown statement 'bogus'"},
                      BadLine{"unit 95 channels 1", "'95' is outside 0..94"},
                      BadLine{"unit 0 channels 17", "'17' is outside 0..16"},
                      BadLine{"unit 0 chans 2", "expected 'unit UNITS channels N'"},
                      BadLine{"item 0 1 384 5", "'384' is outside 0..383"},
                      BadLine{"item 0 1 128 70000", "'70000' is outside -32768..65535"},
                      BadLine{"item 0 1 128 12x", "'12x' is not a number"},
                      BadLine{"item 0 1 128", "needs more words"},
                      BadLine{"item 3 * 128 1", "names no channel"}, // unit 3 has no channels
                      BadLine{"steps 0 1 133 5s", "expected TIME=VALUE"},
                      BadLine{"wave 0 1 128 0 10 0", "period above 0"},
                      BadLine{"keys 0 1 5s 2s", "TO must come after FROM"},
                      BadLine{"probe 0 1 both ack", "expected 'read' or 'write'"},
                      BadLine{"fault read 0 1 128 explode", "unknown fault action 'explode'"},
                      BadLine{"fault reed 0 1 128 silent", "unknown fault target"},
                      BadLine{"fault read 0 1 128 silent prob 2", "prob takes a number from 0 to 1"},
                      BadLine{"fault read 0 1 128 silent often 2", "unknown fault option 'often'"},
                      BadLine{"accesscode 12345", "four characters"},
                      BadLine{"unit 0 channels 2 special FBAD", "FBAC or FBB0"},
                      BadLine{"seed 1 2", "unexpected '2'"}));

TEST(Scenario, TheDemoScenarioServesFourUnitsOfSixteen)
{
    SimBus bus;
    loadScenarioFile(bus, SIM_DEMO_SCENARIO);
    for (int u = 0; u < 4; ++u) {
        EXPECT_TRUE(bus.unitPresent(u));
        EXPECT_EQ(bus.channelCount(u), 16);
    }
    EXPECT_FALSE(bus.unitPresent(4));
    // Has to follow the load, since a scenario can set its own wire timing.
    bus.setWireTiming(0, 0); // no need to wait for the line here
    bus.start();
    RawClient c(bus.devicePath());
    // The corners of the address range: ' ' and '#' are units 0 and 3, '!' and '0' are channels 1
    // and 16 (0x30 - 0x20).
    for (char unit : {' ', '#'}) {
        for (char ch : {'!', '0'}) {
            const std::string r = c.exchange(request(unit, ch, ' ', "0080"));
            // ACK, seven echoed characters, four digits, two for the sum and ETX make 15. Stopping
            // here on another length keeps substr and stoi off a short reply.
            ASSERT_EQ(r.size(), 15u);
            const int pv = std::stoi(r.substr(8, 4), nullptr, 16);
            EXPECT_GE(pv, 200);
            EXPECT_LE(pv, 350);
        }
    }
    EXPECT_EQ(c.exchange(request('$', '!', ' ', "0080"), std::chrono::milliseconds(100)), "");
}

TEST(Scenario, TheSparseScenarioLeavesChannelsOut)
{
    SimBus bus;
    loadScenarioFile(bus, SIM_SPARSE_SCENARIO);
    // Channel 3 is within this count although it stays silent below: a count of 4 does not mean
    // that four channels answer.
    EXPECT_EQ(bus.channelCount(0), 4);
    EXPECT_EQ(bus.channelCount(1), 8);
    EXPECT_EQ(bus.channelCount(2), 1);
    EXPECT_FALSE(bus.unitPresent(3));
    bus.start();
    RawClient c(bus.devicePath());
    const auto probe = [&](char ch) {
        return c.exchange(request(' ', ch, ' ', "0000"), std::chrono::milliseconds(100));
    };
    EXPECT_NE(probe('$'), "");  // unit 0, channel 4
    EXPECT_EQ(probe('#'), "");  // channel 3 never answers the start-up probe
}

TEST(Scenario, AMissingFileIsAnError)
{
    SimBus bus;
    EXPECT_THROW(loadScenarioFile(bus, "/nonexistent/scenario.txt"), ScenarioError);
}

} // namespace
