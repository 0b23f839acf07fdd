// The simulated bus on a real pseudo-terminal, driven by a raw client.
#include "RawClient.h"
#include "SimBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

using namespace korvel::sim;
using korvel::sim::test::RawClient;
using korvel::sim::test::request;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {
// A request runs from STX to ETX; a reply opens with ACK or NAK and closes with ETX.
const std::string ETX(1, '\x03');
const std::string ACK(1, '\x06');
const std::string NAK(1, '\x15');
// PV 30 is 001E in four hex digits. The last two digits before ETX are the sum: the characters
// after ACK up to there add up to 0x1FF, the low byte is FF, and its two's complement is 01.
const std::string PV_READ_REPLY = ACK + " ! 0080001E01" + ETX;

// Whole milliseconds, cut off and not rounded, so a span of 299.9 ms counts as 299 and cannot pass
// a check for 300.
long long msSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// The client is built from the device path before SetUp runs, so the bus must have its device from
// construction on, not from start(). Declared after the bus, the client is also destroyed before
// it.
class Bus : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus.addUnit(0, 2);
        bus.setItem(0, 1, kItemPV, 30);
        bus.start();
    }

    SimBus bus;
    RawClient client{bus.devicePath()};
};

TEST_F(Bus, AnswersOnTheSlaveSide)
{
    EXPECT_EQ(bus.devicePath().rfind("/dev/pts/", 0), 0u);
    // The first three arguments are unit, channel and command. Unit and channel are sent as 0x20
    // plus the number: a blank is unit 0, '!' (0x21) is channel 1, and a blank in the channel
    // place means the unit itself.
    EXPECT_EQ(client.exchange(request(' ', '!', ' ', "0080")), PV_READ_REPLY);
    EXPECT_EQ(client.exchange(request(' ', ' ', 'P', "0000")), ACK + "  P0000B0" + ETX);
    const auto log = bus.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].frame, "\x02 ! 0080D7\x03");
    EXPECT_EQ(log[1].frame, "\x02  P0000B0\x03");
    EXPECT_LE(log[0].receivedUs, log[0].sentUs);
    EXPECT_LE(log[0].sentUs, log[1].receivedUs);
}

TEST_F(Bus, AnAbsentUnitStaysSilentButIsLogged)
{
    // '#' is 0x23 and so unit 3, while SetUp added unit 0 alone.
    client.send(request('#', ' ', 'P', "0000"));
    EXPECT_EQ(client.drain(150ms), "");
    ASSERT_TRUE(bus.waitForLog(1, 1s));
    EXPECT_EQ(bus.log()[0].unit, 3);
    EXPECT_EQ(bus.log()[0].answer, Answer::Silent);
    EXPECT_EQ(bus.log()[0].sentUs, -1);
    EXPECT_EQ(bus.log()[0].note, "absent unit");
}

TEST_F(Bus, NoiseOnTheLineDoesNotDisturbTheNextRequest)
{
    // The noise holds an ETX and an ACK but no STX, so no frame begins and the log shows just the
    // real request.
    client.send("garbage\x03\x06more");
    EXPECT_EQ(client.exchange(request(' ', '!', ' ', "0080")), PV_READ_REPLY);
    EXPECT_EQ(bus.logSize(), 1u);
}

TEST_F(Bus, ASplitReplyArrivesInPiecesWithItsPauses)
{
    bus.addFault(OnEveryRead(Action::Split, 3, 80));
    const auto t0 = Clock::now();
    EXPECT_EQ(client.exchange(request(' ', '!', ' ', "0080")), PV_READ_REPLY);
    EXPECT_GE(msSince(t0), 160); // two pauses; the pieces themselves: SimResponder tests
}

TEST_F(Bus, ALateReplyComesAfterTheCallersTimeOut)
{
    bus.addFault(OnEveryRead(Action::Late, 0, 300));
    const auto t0 = Clock::now();
    // This wait gives up at 100 ms, but the reply is still on its way and must reach the next read
    // whole.
    EXPECT_EQ(client.exchange(request(' ', '!', ' ', "0080"), 100ms), "");
    EXPECT_EQ(client.reply(), PV_READ_REPLY);
    EXPECT_GE(msSince(t0), 300);
}

TEST_F(Bus, AnswersLeaveInTheOrderOfTheirRequests)
{
    // The delay hits the first request alone. The second could be answered at once but must queue
    // behind it, or the client would read the replies in swapped order.
    Fault late = OnEveryRead(Action::Late, 0, 200);
    late.times = 1;
    bus.addFault(late);
    client.send(request(' ', '!', ' ', "0080"));
    client.send(request(' ', ' ', 'P', "0000"));
    EXPECT_EQ(client.reply(), PV_READ_REPLY);
    EXPECT_EQ(client.reply(), ACK + "  P0000B0" + ETX);
}

TEST_F(Bus, StopsPromptlyWithAReplyPending)
{
    bus.addFault(OnEveryRead(Action::Late, 0, 60000));
    client.send(request(' ', '!', ' ', "0080"));
    // The request is logged before its reply is sent, so this wait ends with the 60 s delay still
    // running, which is the state stop() has to break off.
    ASSERT_TRUE(bus.waitForLog(1, 2s));
    const auto t0 = Clock::now();
    bus.stop();
    EXPECT_FALSE(bus.running());
    EXPECT_LT(msSince(t0), 2000);
}

TEST_F(Bus, ChangesWhileServingTakeEffect)
{
    std::atomic<bool> done{false};
    // The value flips between 31 and 30 while reads are served, so a reply must carry one of the
    // two whole values with its own matching sum.
    std::thread writer([&] {
        for (int v = 0; !done; v = (v + 1) % 2)
            bus.setItem(0, 1, kItemPV, v ? 30 : 31);
    });
    int replies = 0;
    for (int i = 0; i < 50; ++i) {
        const std::string r = client.exchange(request(' ', '!', ' ', "0080"));
        // The loop only counts and has no early return: leaving the test before the join would
        // destroy a joinable thread and end the process.
        replies += r == PV_READ_REPLY || r == ACK + " ! 0080001F00" + ETX;
    }
    done = true;
    writer.join();
    EXPECT_EQ(replies, 50);
    bus.holdKeys(0, 1, true);
    EXPECT_EQ(client.exchange(request(' ', '!', 'P', "0000")), NAK + " 5AB" + ETX);
}

// The scripts' clock here is real time since the bus started: the window is
// long enough that a loaded machine still asks inside it.
TEST_F(Bus, KeysInUseInsideAWindowOfTheClock)
{
    bus.addKeyWindow(0, 2, 0, 1500);
    EXPECT_EQ(client.exchange(request(' ', '"', 'P', "0000")), NAK + " 5AB" + ETX);
    // Waits 20 ms past the window's end. The end of a key operation is reported once: the first
    // probe afterwards gets NAK 0, the next one the ACK.
    while (bus.nowMs() < 1520)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(client.exchange(request(' ', '"', 'P', "0000")), NAK + " 0B0" + ETX);
    EXPECT_EQ(client.exchange(request(' ', '"', 'P', "0000")), ACK + " \"P0000AE" + ETX);
}

// Each call builds a fresh bus, so no earlier faults carry over into the run. The 40 reads become
// marks: '.' for the exact good reply, 'x' for anything else. No PV is set, so the good reply
// carries 0000.
std::string badSumPattern(uint32_t seed)
{
    SimBus bus;
    bus.addUnit(0, 1);
    bus.setSeed(seed);
    Fault f;
    f.action = Action::BadSum;
    f.probability = 0.5;
    bus.addFault(f);
    bus.start();
    RawClient client(bus.devicePath());
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
        const std::string r = client.exchange(request(' ', '!', ' ', "0080"));
        pattern += r == ACK + " ! 0080000017" + ETX ? '.' : 'x';
    }
    return pattern;
}

TEST(SeededFaults, SameSeedSameFaultsOverTheLine)
{
    const std::string a = badSumPattern(11);
    EXPECT_EQ(a, badSumPattern(11));
    // Equal patterns would prove little if the fault struck on every read or on none, so both
    // marks must occur as well.
    EXPECT_NE(a.find('x'), std::string::npos);
    EXPECT_NE(a.find('.'), std::string::npos);
}

TEST_F(Bus, WireTimingHoldsEachExchangeToTheLine)
{
    bus.setWireTiming(9600, 2);
    constexpr int kExchanges = 20;
    // 11 request and 15 reply characters, 10 bits each, plus the turnaround.
    const double wireMs = 26 * 10 * 1000.0 / 9600 + 2;
    const auto t0 = Clock::now();
    for (int i = 0; i < kExchanges; ++i)
        ASSERT_EQ(client.exchange(request(' ', '!', ' ', "0080")), PV_READ_REPLY);
    const auto totalMs = static_cast<double>(msSince(t0));
    // For 20 exchanges of 29.083 ms the floor is 581.67 ms; the 1 ms allowance covers the fraction
    // that msSince cuts off.
    EXPECT_GE(totalMs, kExchanges * wireMs - 1);
    EXPECT_LT(totalMs, kExchanges * wireMs * 3 + 2000); // generous: other tests run alongside

    std::vector<double> late;
    for (const LogEntry& e : bus.log()) {
        const double ms = static_cast<double>(e.sentUs - e.receivedUs) / 1000.0;
        EXPECT_GE(ms, wireMs - 0.01);
        late.push_back(ms - wireMs);
    }
    std::sort(late.begin(), late.end());
    RecordProperty("wire_ms", std::to_string(wireMs));
    RecordProperty("median_extra_ms", std::to_string(late[late.size() / 2]));
    std::printf("wire time %.3f ms per exchange; measured %.3f ms; median extra at the units %.3f ms\n",
                wireMs, totalMs / kExchanges, late[late.size() / 2]);
}

TEST_F(Bus, ClearLogStartsAfresh)
{
    client.exchange(request(' ', '!', ' ', "0080"));
    bus.clearLog();
    EXPECT_EQ(bus.logSize(), 0u);
    client.exchange(request(' ', ' ', 'P', "0000"));
    ASSERT_EQ(bus.logSize(), 1u);
    EXPECT_EQ(bus.log()[0].cmd, 'P');
    // The send time must land on the new first entry, though the log was emptied in between.
    EXPECT_GE(bus.log()[0].sentUs, bus.log()[0].receivedUs);
}

TEST_F(Bus, ALimitedLogKeepsOnlyTheNewestEntries)
{
    // A bus left serving for days must not keep every request it ever saw.
    bus.setLogLimit(3);
    const char* items[] = {"0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008"};
    for (const char* item : items)
        ASSERT_EQ(client.exchange(request(' ', '!', ' ', item)).substr(0, 1), ACK) << item;
    const auto log = bus.log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(bus.logSize(), 3u);
    EXPECT_EQ(log[0].item, "0006");
    EXPECT_EQ(log[1].item, "0007");
    EXPECT_EQ(log[2].item, "0008");
    EXPECT_GE(log[2].sentUs, log[2].receivedUs) << "the answer is still noted on its own entry";
}

// Whether the device is exclusive, seen through a fresh descriptor; false
// while it cannot be opened (a user other than root gets EBUSY then).
bool freeAgainWithin(const std::string& path, std::chrono::milliseconds bound)
{
    const auto deadline = Clock::now() + bound;
    while (Clock::now() < deadline) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            int exclusive = 1;
            const bool asked = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
            ::close(fd);
            if (asked && !exclusive)
                return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST_F(Bus, ADeviceLeftExclusiveByAClientThatDiedIsFreedAgain)
{
    // A serial adapter is free again once its owner has gone, however it went.
    const int fd = ::open(bus.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The lock goes when its open file is closed, while the exclusive flag stays on the terminal.
    // That flag left behind without a lock is what the test expects to see cleared.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::ioctl(fd, TIOCEXCL), 0);
    ::close(fd); // no TIOCNXCL: the way a killed process leaves it
    EXPECT_TRUE(freeAgainWithin(bus.devicePath(), 5s));
}

TEST_F(Bus, ALiveOwnerKeepsTheDeviceExclusive)
{
    const int fd = ::open(bus.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::ioctl(fd, TIOCEXCL), 0);
    std::this_thread::sleep_for(1500ms); // several of the bus's idle checks
    int exclusive = 0;
    // Asked through the owner's own descriptor, since a new open would fail with EBUSY for a user
    // other than root. The variable starts at 0, so a 1 has to come from the device.
    ASSERT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

TEST(BusSetup, RefusesOutOfRangeArguments)
{
    SimBus bus;
    // With units sent as 0x20 plus the number, 95 would be 0x7F, the DEL control character.
    EXPECT_THROW(bus.addUnit(95, 1), std::out_of_range);
    EXPECT_THROW(bus.addUnit(0, 17), std::out_of_range);
    EXPECT_THROW(bus.setItem(0, 17, 1, 0), std::out_of_range);
    EXPECT_THROW(bus.setItem(0, 1, 384, 0), std::out_of_range);
    EXPECT_THROW(bus.setItem(0, 1, 1, 65536), std::out_of_range);
    EXPECT_THROW(bus.setSpecialAddress(0, "FBAD"), std::invalid_argument);
    // Negative values are kept as 16-bit two's complement, so -1 reads back as 65535.
    bus.setItem(0, 1, 1, -1);
    EXPECT_EQ(bus.item(0, 1, 1), 0xFFFF);
}

TEST(BusSetup, DestructorStopsAServingBus)
{
    // There is no stop() call here: the time is taken after the closing brace, so it covers the
    // destructor.
    const auto t0 = Clock::now();
    {
        SimBus bus;
        bus.start();
        EXPECT_TRUE(bus.running());
    }
    EXPECT_LT(msSince(t0), 2000);
}

} // namespace
