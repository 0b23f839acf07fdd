// The library KorvelComm10 against the simulated units: each side's framing
// checks the other's, on the pseudo-terminal and on the fake line alike.
#include "SimBus.h"
#include "SimFakeLine.h"

#include <korvel/KorvelComm10.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <type_traits>

using namespace korvel::sim;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {
const std::string STX(1, '\x02');
const std::string ETX(1, '\x03');
const std::string ACK(1, '\x06');
const std::string NAK(1, '\x15');
const std::string ESC(1, '\x1b');
constexpr int kReplyTimeOut = 2000;
constexpr int kSilenceTimeOut = 100;

// The argument only picks the overload by the type of line; its value is not used. On the
// pseudo-terminal the library comes from its ordinary factory, while the overload below takes one
// from the fake line.
korvel::STDCommPtr libraryOn(SimBus&)
{
    return korvel::createSTDComm();
}

korvel::STDCommPtr libraryOn(SimFakeLine&)
{
    return SimFakeLine::newLibrary();
}

// Puts the same units and the same library on either transport. com is built from bus and declared
// after it, so it is destroyed first, and TearDown closes the port while the units still exist.
template <class Line>
class CommOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus.addUnit(0, 2);
        bus.addUnit(2, 16);
        bus.setItem(0, 1, kItemPV, 30);
        bus.setItem(0, 1, 0, 0x0040);
        // Channel 0 stands for the unit itself, so these two items are kept apart from those of
        // channel 1. They come back in hex in the table below: 1000 as 03E8 and 250 as 00FA.
        bus.setItem(0, 0, 1, 1000);
        bus.setItem(0, 0, kItemPV, 250);
        bus.setItem(2, 16, kItemStatus, 4);
        bus.setSpecialWord(0, 1, 0x0600);
        bus.start();
        com->setComDevice(1, bus.devicePath());
        com->setPort("COM1");
        com->setBaudRate("9600");
        // Long enough that a loaded machine never misses a reply; only the
        // cases that expect silence shorten it, since they wait it out.
        com->setTimeOut(kReplyTimeOut);
        com->setEventsCheck(true);
        ASSERT_TRUE(com->PortOpen());
    }

    void TearDown() override { com->PortClose(); }

    std::string rw(const std::string& a, const std::string& s, const std::string& c, const std::string& i,
                   const std::string& d = "", int16_t tries = 1)
    {
        return com->RWcomm(a, s, c, i, d, tries);
    }

    Line bus;
    korvel::STDCommPtr com = libraryOn(bus);
};

using Comm = CommOn<SimBus>;
using CommOnFakeLine = CommOn<SimFakeLine>;

// The same cases on both transports.
template <class Line>
class BothLines : public CommOn<Line> {};
using Lines = ::testing::Types<SimBus, SimFakeLine>;

class LineName {
public:
    template <class Line>
    static std::string GetName(int)
    {
        return std::is_same_v<Line, SimBus> ? "Pty" : "FakeLine";
    }
};
TYPED_TEST_SUITE(BothLines, Lines, LineName);

// One exchange: the arguments of RWcomm, the exact bytes the units should log and the exact bytes
// the library should hand back, sums included. An empty reply stands for a time-out.
struct Row {
    const char* what;
    const char* addr;
    const char* sub;
    const char* cmd;
    const char* item;
    const char* data;
    std::string frame; // what the units must receive
    std::string reply; // what the library must return
};

TYPED_TEST(BothLines, RequestsAndRepliesOfTheMonitor)
{
    const Row table[] = {
        {"PV of channel 1 (sum D7)", " ", "!", " ", "0080", "", STX + " ! 0080D7" + ETX,
         ACK + " ! 0080001E01" + ETX},
        {"unit probe (sum B0)", " ", " ", "P", "0000", "", STX + "  P0000B0" + ETX, ACK + "  P0000B0" + ETX},
        {"channel probe", " ", "!", " ", "0000", "", STX + " ! 0000DF" + ETX, ACK + " ! 000000401B" + ETX},
        {"unit item 1", " ", " ", " ", "0001", "", STX + "   0001DF" + ETX, ACK + "   000103E8FF" + ETX},
        {"unit PV", " ", " ", " ", "0080", "", STX + "   0080D8" + ETX, ACK + "   008000FAF1" + ETX},
        {"status of unit 2 channel 16", "\"", "0", " ", "0085", "", STX + "\"0 0085C1" + ETX,
         ACK + "\"0 00850004FD" + ETX},
        {"write to channel 2", " ", "\"", "P", "0003", "012C", STX + " \"P0003012CD5" + ETX,
         ACK + " \"P0003AB" + ETX},
        {"access code", " ", "!", "P", "0000", "A55A", STX + " !P0000A55AC3" + ETX, ACK + " !P0000AF" + ETX},
        {"special read", " ", "!", "a", "FBAC", "", STX + " !aFBAC52" + ETX, ACK + " !aFBAC06008C" + ETX},
        {"end of special", " ", "!", "q", "0000", "0000", STX + " !q00000000CE" + ETX, ACK + " !q00008E" + ETX},
        {"item 112 before a re-read", " ", "!", "P", "0070", "0001", STX + " !P00700001E7" + ETX,
         ACK + " !P0070A8" + ETX},
        {"absent unit", "!", " ", "P", "0000", "", STX + "! P0000AF" + ETX, ""},
    };
    for (const Row& r : table) {
        // Each row starts with an empty log, so a size of 1 proves that the library asked once and
        // did not retry.
        this->bus.clearLog();
        // Just the absent unit has an empty reply, so it alone waits out the short time-out.
        this->com->setTimeOut(r.reply.empty() ? kSilenceTimeOut : kReplyTimeOut);
        EXPECT_EQ(this->rw(r.addr, r.sub, r.cmd, r.item, r.data), r.reply) << r.what;
        const auto log = this->bus.log();
        ASSERT_EQ(log.size(), 1u) << r.what;
        EXPECT_EQ(log[0].frame, r.frame) << r.what;
        EXPECT_TRUE(log[0].sumOk) << r.what;
    }
    // The writes must have reached the units' items and not merely been acknowledged: 012C is 300,
    // and item 0070 is 112 in decimal.
    EXPECT_EQ(this->bus.item(0, 2, 3), 300);
    EXPECT_EQ(this->bus.item(0, 1, kItemDataRead), 1);
}

TYPED_TEST(BothLines, TheLibraryTakesTheDataWordOutOfTheUnitsReplies)
{
    // -5 is sent as FFFB, and GetNData gives the data word back as hex text without turning it
    // into a signed number.
    this->bus.setItem(0, 1, kItemPV, -5);
    EXPECT_EQ(this->com->GetNData(this->rw(" ", "!", " ", "0080"), 1), "FFFB");
    this->rw(" ", "!", "P", "0000", "A55A");
    EXPECT_EQ(this->com->GetNData(this->rw(" ", "!", "a", "FBAC"), 1), "0600");
}

TYPED_TEST(BothLines, AProbePassFindsThePresentUnits)
{
    this->com->setTimeOut(kSilenceTimeOut);
    std::vector<bool> present;
    // Units 0 and 2 exist, and '!' addresses unit 1. With two tries allowed, a unit that answers
    // is asked once and the silent one twice: 1 + 2 + 1 = 4 requests.
    for (const char* addr : {" ", "!", "\""})
        present.push_back(!this->rw(addr, " ", " ", "0000", "", 2).empty());
    EXPECT_EQ(present, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(this->bus.logSize(), 4u) << "the silent unit was asked twice";
}

TYPED_TEST(BothLines, AKeyOperationStartsAndEndsAsTheProbesSeeIt)
{
    EXPECT_EQ(this->rw(" ", "!", "P", "0000"), ACK + " !P0000AF" + ETX);
    this->bus.holdKeys(0, 1, true);
    // While keys are held, the probe and the write are refused with 5, yet the read is still
    // answered. After the release one probe is refused with 0; the next is acknowledged, and so is
    // the write at the end.
    EXPECT_EQ(this->rw(" ", "!", "P", "0000"), NAK + " 5AB" + ETX);
    EXPECT_EQ(this->rw(" ", "!", "P", "0003", "0001"), NAK + " 5AB" + ETX);
    EXPECT_EQ(this->rw(" ", "!", " ", "0080"), ACK + " ! 0080001E01" + ETX);
    this->bus.holdKeys(0, 1, false);
    EXPECT_EQ(this->rw(" ", "!", "P", "0000"), NAK + " 0B0" + ETX);
    EXPECT_EQ(this->rw(" ", "!", "P", "0000"), ACK + " !P0000AF" + ETX);
    EXPECT_EQ(this->rw(" ", "!", "P", "0003", "0001"), ACK + " !P0003AC" + ETX);
}

// ---- faults reach the library as the right result class -------------------

const std::string PV_REPLY = ACK + " ! 0080001E01" + ETX;
const std::string WRITE_REPLY = ACK + "  P0005AB" + ETX;

// times limits how often the fault strikes: 1 spoils one matching request, -1 goes on through all
// the tries of the row. result tells the outcomes apart: the text of an ACK or NAK reply, ESC when
// the last attempt had a wrong sum, empty after a time-out.
struct FaultRow {
    const char* what;
    Target target; // Read: PV of channel 1; Write: item 5 of the unit itself
    Action action;
    char code;
    int count;
    int ms;
    int times;
    int16_t tries;
    std::string result; // a reply, the ESC marker or empty
    int requests;       // attempts the units see
};

// gtest picks up this overload when it prints the parameter; without it the row would be shown as
// raw bytes.
void PrintTo(const FaultRow& row, std::ostream* os)
{
    *os << row.what;
}

class CommFaults : public Comm, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(CommFaults, ReachTheLibraryAsTheirClass)
{
    const FaultRow& row = GetParam();
    Fault f;
    f.target = row.target;
    f.action = row.action;
    f.code = row.code;
    f.count = row.count;
    f.ms = row.ms;
    f.times = row.times;
    bus.addFault(f);
    // The time-out follows from the expected result, so rows with an empty result run with 100 ms.
    // That is why a pause or delay of 300 ms comes too late there, while three pieces 15 ms apart
    // fit well within 2000 ms.
    com->setTimeOut(row.result.empty() ? kSilenceTimeOut : kReplyTimeOut);
    const std::string got = row.target == Target::Write ? rw(" ", " ", "P", "0005", "0001", row.tries)
                                                        : rw(" ", "!", " ", "0080", "", row.tries);
    EXPECT_EQ(got, row.result);
    // Waits for the expected number of entries first; the exact comparison after it then catches a
    // request too many.
    EXPECT_TRUE(bus.waitForLog(static_cast<std::size_t>(row.requests), 1s));
    EXPECT_EQ(bus.logSize(), static_cast<std::size_t>(row.requests));
}

// The tries and requests columns belong together: silence and a wrong sum are tried again until
// the tries run out, while a NAK ends the call at once, so three tries lead to one request. When
// the sum is wrong on the first of two tries, the second brings the good reply.
INSTANTIATE_TEST_SUITE_P(
    Table, CommFaults,
    ::testing::Values(
        FaultRow{"silence", Target::Read, Action::Silent, 0, 0, 0, -1, 2, "", 2},
        FaultRow{"keys in use", Target::Write, Action::Nak, '5', 0, 0, -1, 3, NAK + " 5AB" + ETX, 1},
        FaultRow{"refused unit write", Target::Write, Action::Nak, '4', 0, 0, -1, 3, NAK + " 4AC" + ETX, 1},
        FaultRow{"wrong sum once, retried", Target::Read, Action::BadSum, 0, 0, 0, 1, 2, PV_REPLY, 2},
        FaultRow{"wrong sum on the last attempt", Target::Read, Action::BadSum, 0, 0, 0, 1, 1, ESC, 1},
        FaultRow{"wrong sum every attempt", Target::Read, Action::BadSum, 0, 0, 0, -1, 3, ESC, 3},
        FaultRow{"wrong sum on a write", Target::Write, Action::BadSum, 0, 0, 0, -1, 1, ESC, 1},
        FaultRow{"wrong item echo", Target::Read, Action::WrongEcho, 0, 0, 0, -1, 1, "", 1},
        FaultRow{"wrong echo, then the right reply", Target::Read, Action::WrongEchoThenRight, 0, 0, 0, -1, 1,
                 PV_REPLY, 1},
        FaultRow{"wrong echo never ends a write", Target::Write, Action::WrongEcho, 0, 0, 0, -1, 1, "", 1},
        FaultRow{"noise before the ACK", Target::Read, Action::Noise, 0, 12, 0, -1, 1, PV_REPLY, 1},
        FaultRow{"second ACK mid-reply", Target::Read, Action::SecondAck, 0, 0, 0, -1, 1, PV_REPLY, 1},
        FaultRow{"second ACK in a write reply", Target::Write, Action::SecondAck, 0, 0, 0, -1, 1, WRITE_REPLY, 1},
        FaultRow{"split with short pauses", Target::Read, Action::Split, 0, 3, 15, -1, 1, PV_REPLY, 1},
        FaultRow{"split past the time-out", Target::Read, Action::Split, 0, 2, 300, -1, 1, "", 1},
        FaultRow{"late reply", Target::Read, Action::Late, 0, 0, 300, -1, 1, "", 1}),
    [](const ::testing::TestParamInfo<FaultRow>& info) {
        // gtest allows only letters, digits and underscores in these names, so "late reply"
        // becomes late_reply. The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(CommOnFakeLine, ALateReplyFromOneAttemptEndsTheNext)
{
    // Attempt 1 times out at 400 ms; its reply, sent at 600 ms, is what
    // attempt 2 receives - as on a real line.
    com->setTimeOut(400);
    Fault late;
    late.target = Target::Read;
    late.action = Action::Late;
    late.ms = 600;
    late.times = 1;
    bus.addFault(late);
    // Attempt 2 goes out at 400 ms and gets the first reply about 200 ms later. Both attempts ask
    // for the same item, so the echo in the late reply matches and the library accepts it.
    EXPECT_EQ(rw(" ", "!", " ", "0080", "", 2), ACK + " ! 0080001E01" + ETX);
    const auto log = bus.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].note, "fault late");
    EXPECT_EQ(log[0].sentUs - log[0].receivedUs, 600000);
    EXPECT_GE(log[1].receivedUs - log[0].receivedUs, 400000);
    EXPECT_LT(log[1].receivedUs, log[0].sentUs) << "the retry went out before the late reply came";
}

// ---- timing ---------------------------------------------------------------

class CommTiming : public Comm, public ::testing::WithParamInterface<int> {};

TEST_P(CommTiming, ExchangesTakeTheWireTimeOfTheirCharacters)
{
    const int baud = GetParam();
    // SetUp opened the port at 9600 baud, so it is opened again once the rate has changed.
    com->setBaudRate(std::to_string(baud));
    ASSERT_TRUE(com->PortOpen());
    // A pseudo-terminal does not slow characters down to its baud rate, so the units hold each
    // answer back for the time a real line would take. The turnaround is 0 here.
    bus.setWireTiming(baud, 0);
    constexpr int kExchanges = 30;
    // For the 30 exchanges this gives 812.5 ms at 9600 baud and 406.25 ms at 19200.
    const double wireMs = kExchanges * 26 * 10 * 1000.0 / baud; // 11 + 15 characters each
    const auto t0 = Clock::now();
    for (int i = 0; i < kExchanges; ++i)
        ASSERT_EQ(rw(" ", "!", " ", "0080"), ACK + " ! 0080001E01" + ETX);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("%d baud: %d exchanges in %.1f ms, line %.1f ms, ratio %.3f\n", baud, kExchanges, ms, wireMs,
                ms / wireMs);
    RecordProperty("measured_ms", std::to_string(ms));
    RecordProperty("wire_ms", std::to_string(wireMs));
    EXPECT_GE(ms, wireMs - 1.0);
    EXPECT_LT(ms, wireMs * 2 + 1500); // generous: tests run side by side
}

INSTANTIATE_TEST_SUITE_P(Baud, CommTiming, ::testing::Values(9600, 19200));

// ---- the log --------------------------------------------------------------

TYPED_TEST(BothLines, TheLogRecordsWhatWasAskedInOrder)
{
    // Keys are held on channel 2 alone, so its write below is refused while the access code to
    // channel 1 is still acknowledged.
    this->bus.holdKeys(0, 2, true);
    this->rw(" ", " ", "P", "0000");
    this->rw(" ", "!", " ", "0000");
    this->rw(" ", "!", " ", "0085");
    this->rw(" ", "!", "P", "0000", "A55A");
    this->rw(" ", "!", "a", "FBAC");
    this->rw(" ", "!", "q", "0000", "0000");
    this->rw(" ", "\"", "P", "0003", "0001");
    this->com->setTimeOut(kSilenceTimeOut);
    this->rw("!", " ", "P", "0000");

    struct Expect {
        int unit;
        int channel;
        char cmd;
        const char* item;
        const char* data;
        Answer answer;
    };
    // The rows stand in the order of the calls above; the checks on entries 6 and 7 at the end
    // depend on it.
    const Expect expected[] = {
        {0, 0, 'P', "0000", "", Answer::Ack},     {0, 1, ' ', "0000", "", Answer::Ack},
        {0, 1, ' ', "0085", "", Answer::Ack},     {0, 1, 'P', "0000", "A55A", Answer::Ack},
        {0, 1, 'a', "FBAC", "", Answer::Ack},     {0, 1, 'q', "0000", "0000", Answer::Ack},
        {0, 2, 'P', "0003", "0001", Answer::Nak}, {1, 0, 'P', "0000", "", Answer::Silent},
    };
    const auto log = this->bus.log();
    ASSERT_EQ(log.size(), std::size(expected));
    for (std::size_t k = 0; k < log.size(); ++k) {
        SCOPED_TRACE("entry " + std::to_string(k));
        EXPECT_EQ(log[k].unit, expected[k].unit);
        EXPECT_EQ(log[k].channel, expected[k].channel);
        EXPECT_EQ(log[k].cmd, expected[k].cmd);
        EXPECT_EQ(log[k].item, expected[k].item);
        EXPECT_EQ(log[k].data, expected[k].data);
        EXPECT_EQ(log[k].answer, expected[k].answer);
        // Equal times are allowed: on the fake line an answer can arrive without the clock moving,
        // so two requests may share a stamp.
        if (k > 0) {
            EXPECT_GE(log[k].receivedUs, log[k - 1].receivedUs);
        }
    }
    EXPECT_EQ(log[6].nakCode, '5');
    EXPECT_EQ(log[6].reply, NAK + " 5AB" + ETX);
    EXPECT_EQ(log[7].note, "absent unit");
}

} // namespace
