// Exchanges end to end against a scripted device on a pseudo-terminal.
#include "CommFixture.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <pthread.h>
#include <chrono>
#include <sys/ioctl.h>
#include <ctime>
#include <thread>

using namespace korveltest;
using korvel::ComError;

namespace {

// RWcomm returns this single character in place of a reply when the last attempt ended in a check
// failure; an empty string means that it timed out or that nothing was sent.
const std::string ESC(1, '\x1b');
// The body is a unit " ", a controller "!", a command " " (read) and the item 0080; the reply
// echoes all four before its data, 00FA.
const std::string kRequest = stdRequest(" ! 0080");
const std::string kReply = stdReply(ACK, " ! 008000FA");

// The two sum digits sit just before the closing ETX, at size - 3 and size - 2. Only letters
// change, so the sum of the reply passed in must contain one for the result to differ.
std::string withLowerCaseSum(std::string reply)
{
    for (size_t i = reply.size() - 3; i < reply.size() - 1; ++i)
        reply[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(reply[i])));
    return reply;
}

std::string withWrongSum(std::string reply)
{
    // Swapping the last sum digit for '0', or for '1' when it is '0' already, gives a different
    // but well-formed sum whatever the body, so only the comparison can fail.
    reply[reply.size() - 2] = reply[reply.size() - 2] == '0' ? '1' : '0';
    return reply;
}

// Called before asserting that nothing was sent: a frame sent by mistake needs real time to cross
// the pseudo-terminal, and an immediate check could miss it.
void settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

using Exchange = CommOnPty;

TEST_F(Exchange, ReadReturnsTheWholeReply)
{
    answer([](size_t, const std::string&) { return std::vector<Chunk>{{kReply}}; });
    const std::string reply = read();
    EXPECT_EQ(reply, kReply);
    EXPECT_EQ(comm->GetNData(reply, 1), "00FA");
    // Exactly one request shows that a good first reply stops the remaining attempts.
    EXPECT_EQ(device->requests(), std::vector<std::string>{kRequest});
    EXPECT_EQ(comm->getOutputBuffer(), kRequest);
}

struct ReplyCase {
    const char* name;
    std::string sent;
    std::string expected;
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}


class ReadingRule : public CommOnPty, public testing::WithParamInterface<ReplyCase> {};

TEST_P(ReadingRule, FindsTheReplyInWhatArrives)
{
    const std::string sent = GetParam().sent;
    answer([sent](size_t, const std::string&) { return std::vector<Chunk>{{sent}}; });
    EXPECT_EQ(read(1), GetParam().expected);
    // The single attempt has to find the reply by itself; a second request would mean that a retry
    // had rescued it.
    EXPECT_EQ(device->requestCount(), 1u);
}

// An ETX ahead of any ACK ends nothing, and an ACK or NAK in mid-reply starts the reply afresh:
// ACK " ! 00" followed by kReply gives kReply alone. An ACK reply for 0081 is passed over when
// 0080 was asked, but a NAK carries no item to compare, so it ends the wait.
INSTANTIATE_TEST_SUITE_P(
    Standard, ReadingRule,
    testing::Values(
        ReplyCase{"NoiseBeforeAck", "zz\x03q" + kReply, kReply},
        ReplyCase{"SecondAckMidReply", std::string(1, ACK) + " ! 00" + kReply, kReply},
        ReplyCase{"NakRestartsToo", std::string(1, ACK) + " ! 0080" + stdReply(NAK, " 5"), stdReply(NAK, " 5")},
        ReplyCase{"WrongItemEchoThenRightReply", stdReply(ACK, " ! 00811234") + kReply, kReply},
        ReplyCase{"NakToReadEndsWhateverItsItem", stdReply(NAK, " 5"), stdReply(NAK, " 5")},
        ReplyCase{"LowerCaseSumIsACheckFailure", withLowerCaseSum(kReply), ESC}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The command character goes into the request and into the replies built for it, so one test body
// serves every command.
struct EchoCase {
    const char* name;
    std::string cmd;
};

void PrintTo(const EchoCase& c, std::ostream* os)
{
    *os << c.name;
}

class ItemEcho : public CommOnPty, public testing::WithParamInterface<EchoCase> {};

// Every command waits for the reply that echoes it: replies to another item,
// another controller, another unit or another command (late replies of
// earlier exchanges) are passed over; a NAK from another unit too.
TEST_P(ItemEcho, DecidesWhichReplyEndsTheWait)
{
    const std::string cmd = GetParam().cmd;
    // Each of these differs from the request in one field: item 0081, controller '"', unit "!",
    // another command, and last a NAK from unit "!". The other command is "P" except when "P"
    // itself is under test, where " " takes its place; otherwise that reply would be a true echo.
    const std::string others = stdReply(ACK, " !" + cmd + "00811234") + stdReply(ACK, " \"" + cmd + "00801234") +
                               stdReply(ACK, "!!" + cmd + "00801234") + stdReply(ACK, " !" + std::string(cmd == "P" ? " " : "P") + "0080") +
                               stdReply(NAK, "!5");
    // The data 5678 differs from the 1234 in the replies ahead of it, and all of them arrive in
    // one chunk, so the wait must go on through what has already been received.
    const std::string own = stdReply(ACK, " !" + cmd + "00805678");
    answer([others, own](size_t, const std::string&) { return std::vector<Chunk>{{others + own}}; });
    EXPECT_EQ(comm->RWcomm(" ", "!", cmd, "0080", "", 1), own);
}

INSTANTIATE_TEST_SUITE_P(CommandTypes, ItemEcho,
                         testing::Values(EchoCase{"Read", " "}, EchoCase{"Code34", "\""}, EchoCase{"Write", "P"},
                                         EchoCase{"SpecialA", "a"}, EchoCase{"SpecialQ", "q"},
                                         EchoCase{"Code33", "!"}),
                         [](const testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

// A well-formed reply to another item counts as silence, not as a check failure: both attempts are
// used up and the result is empty rather than ESC.
TEST_F(Exchange, WrongItemEchoAloneTimesOut)
{
    comm->setTimeOut(150);
    answer([](size_t, const std::string&) { return std::vector<Chunk>{{stdReply(ACK, " ! 00811234")}}; });
    EXPECT_EQ(read(2), "");
    EXPECT_EQ(device->requestCount(), 2u);
}

TEST_F(Exchange, WriteEndsAtTheFirstEtxOfItsOwnReply)
{
    const std::string reply = stdReply(ACK, " !P0080");
    answer([reply](size_t, const std::string&) { return std::vector<Chunk>{{reply + "tail"}}; });
    EXPECT_EQ(comm->RWcomm(" ", "!", "P", "0080", "00FA", 1), reply);
    // The data of a write follows the item directly: 0080 and 00FA become 008000FA.
    EXPECT_EQ(device->requests()[0], stdRequest(" !P008000FA"));
}

TEST_F(Exchange, WrongSumOnEveryAttemptGivesTheCheckErrorMarker)
{
    answer([](size_t, const std::string&) { return std::vector<Chunk>{{withWrongSum(kReply)}}; });
    EXPECT_EQ(read(3), ESC);
    // A check failure is retried like a time-out, and each retry sends the identical frame.
    EXPECT_EQ(device->requests(), std::vector<std::string>(3, kRequest));
}

TEST_F(Exchange, CheckFailureThenGoodReplyReturnsTheReply)
{
    answer([](size_t i, const std::string&) {
        return std::vector<Chunk>{{i == 0 ? withWrongSum(kReply) : kReply}};
    });
    EXPECT_EQ(read(3), kReply);
    // The good second reply ends the exchange, so the third attempt is never sent.
    EXPECT_EQ(device->requestCount(), 2u);
}

// Zero and negative attempt counts both return before a frame is even built, which the empty
// output buffer shows.
TEST_F(Exchange, NoAttemptsSendsNothing)
{
    answer([](size_t, const std::string&) { return std::vector<Chunk>{{kReply}}; });
    EXPECT_EQ(read(0), "");
    EXPECT_EQ(read(-1), "");
    settle();
    EXPECT_EQ(device->requestCount(), 0u);
    EXPECT_EQ(comm->getOutputBuffer(), "");
}

TEST_F(Exchange, ReplySplitAcrossReads)
{
    answer([](size_t, const std::string&) {
        // The cuts fall after the controller and after the first data digit, so neither the echo
        // nor the data arrives whole in one chunk.
        return std::vector<Chunk>{{kReply.substr(0, 3)}, {kReply.substr(3, 6), 30}, {kReply.substr(9), 30}};
    });
    comm->setTimeOut(1000);
    EXPECT_EQ(read(1), kReply);
}

TEST_F(Exchange, SilentDeviceGivesEmptyAfterEveryAttempt)
{
    comm->setTimeOut(100);
    answer([](size_t, const std::string&) { return std::vector<Chunk>{}; });
    EXPECT_EQ(read(3), "");
    EXPECT_EQ(device->requestCount(), 3u);
}

// On a fake line: what hangs on when a reply comes, with no load of the
// machine to move it.
class ExchangeTiming : public CommOnFakeLine {
protected:
    void answer(Responder responder) { line.answer(std::move(responder)); }
    std::string read(int16_t tries) { return comm->RWcomm(" ", "!", " ", "0080", "", tries); }
};

// Characters that keep arriving do not move the attempt's deadline.
TEST_F(ExchangeTiming, DeadlineIsFixedWhileNoiseKeepsArriving)
{
    comm->setTimeOut(200);
    // If each character restarted the time-out, the wait would outlast 200 ms. The line's own
    // clock lets the test demand exactly 200.
    answer([](size_t, const std::string&) { return std::vector<Chunk>(150, Chunk{"z", 20}); });
    const korvel::Millis start = line.now();
    EXPECT_EQ(read(1), "");
    EXPECT_EQ(line.now() - start, 200);
}

// The last attempt decides the result, so the earlier time-out does not hide the check failure.
TEST_F(ExchangeTiming, TimeOutThenCheckFailureOnTheLastAttemptGivesTheMarker)
{
    comm->setTimeOut(150);
    answer([](size_t i, const std::string&) {
        return i == 0 ? std::vector<Chunk>{} : std::vector<Chunk>{{withWrongSum(kReply)}};
    });
    EXPECT_EQ(read(2), ESC);
    EXPECT_EQ(line.frames().size(), 2u);
}

// The reverse order: the marker from the first attempt is not carried over once the last one times
// out.
TEST_F(ExchangeTiming, CheckFailureThenTimeOutOnTheLastAttemptGivesEmpty)
{
    comm->setTimeOut(150);
    answer([](size_t i, const std::string&) {
        return i == 0 ? std::vector<Chunk>{{withWrongSum(kReply)}} : std::vector<Chunk>{};
    });
    EXPECT_EQ(read(2), "");
    EXPECT_EQ(line.frames().size(), 2u);
}

// While the host wants its events, it gets them every 10 ms of a wait.
TEST_F(ExchangeTiming, YieldsToTheHostOnlyWhileEventsCheckIsFalse)
{
    int yields = 0;
    comm->setYieldCallback([&] { ++yields; });
    comm->setTimeOut(100);
    answer([](size_t, const std::string&) { return std::vector<Chunk>{}; });
    read(1);
    EXPECT_EQ(yields, 0);
    comm->setEventsCheck(false);
    read(1);
    // A wait of 100 ms with a yield every 10 ms gives at least 10. The count starts from the zero
    // just checked, so all of them belong to the second read.
    EXPECT_GE(yields, 10);
}

// What is left after a reply stays readable until the next exchange starts,
// and never answers it.
TEST_F(ExchangeTiming, LeftoversOfOneExchangeNeverAnswerTheNext)
{
    const std::string first = stdReply(ACK, " ! 00800001");
    const std::string stale = stdReply(ACK, " ! 00800002");
    const std::string fresh = stdReply(ACK, " ! 00800003");
    answer([&](size_t i, const std::string&) {
        // The stale reply echoes the same item, so only discarding it before the second frame
        // keeps it from being accepted. The fresh one comes 50 ms later, which would let a
        // surviving stale reply win.
        return i == 1 ? std::vector<Chunk>{{fresh, 50}} : std::vector<Chunk>{{first + stale}};
    });
    EXPECT_EQ(read(1), first);
    EXPECT_EQ(read(1), fresh);
    EXPECT_EQ(read(1), first);
    // This ACK is the first byte of the stale reply, left unread because the third read stopped at
    // the ETX of its own reply.
    EXPECT_EQ(comm->getInputBuffer(), std::string(1, ACK)); // input length 1
}

TEST_F(ExchangeTiming, RecvBufClearDropsWhatWaits)
{
    answer([](size_t i, const std::string&) {
        // The device stays silent on the second request, so a non-empty second read could come
        // only from the leftover with value 1111.
        return i == 0 ? std::vector<Chunk>{{kReply + stdReply(ACK, " ! 00801111")}} : std::vector<Chunk>{};
    });
    comm->setTimeOut(150);
    EXPECT_EQ(read(1), kReply);
    comm->RecvBufClear();
    comm->SendBufClear();
    EXPECT_EQ(read(1), "");
}

// CPU time of the calling thread alone. A thread blocked in poll() or asleep uses almost none, so
// comparing it with wall time reveals a busy loop.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST_F(Exchange, VanishedDeviceGivesEmptyWithoutSpinning)
{
    comm->setTimeOut(200);
    // With the master closed, poll() on the other end reports the hang-up at once instead of
    // blocking, so a loop relying on poll() alone to pass the time would spin.
    pty.closeMaster();
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuSeconds();
    EXPECT_EQ(read(2), "");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(threadCpuSeconds() - cpu, wall / 2);
    comm->PortClose();
    EXPECT_EQ(comm->getCommID(), -1);
}

// The host's window keeps its events while an exchange waits on a device that
// has gone, as it does while waiting on a live one.
TEST_F(Exchange, VanishedDeviceStillYieldsToTheHost)
{
    int yields = 0;
    comm->setYieldCallback([&] { ++yields; });
    comm->setEventsCheck(false);
    comm->setTimeOut(200);
    pty.closeMaster();
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuSeconds();
    EXPECT_EQ(read(1), "");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A 200 ms wait has room for about 20 yields at 10 ms each; the low bound leaves slack for a
    // loaded machine.
    EXPECT_GT(yields, 2);
    EXPECT_LT(threadCpuSeconds() - cpu, wall / 2);
}

// An empty handler is enough to interrupt poll(), and one must be installed because the default
// action of SIGUSR1 ends the process.
void onSignal(int) {}

// Signals that interrupt poll() neither end the wait early nor make it spin.
TEST_F(Exchange, SignalsDoNotCutTheWaitShort)
{
    struct sigaction action {};
    action.sa_handler = onSignal; // no SA_RESTART: poll() returns EINTR
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    comm->setTimeOut(300);
    answer([](size_t, const std::string&) { return std::vector<Chunk>{}; });
    // Taken here, on the thread that will wait; inside the lambda pthread_self() would name the
    // interrupter. pthread_kill() then aims each signal at this thread, roughly every 5 ms.
    const pthread_t waiter = pthread_self();
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        while (!done) {
            pthread_kill(waiter, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuSeconds();
    const std::string reply = read(1);
    const double busy = threadCpuSeconds() - cpu;
    const auto waited = std::chrono::steady_clock::now() - start;
    // The interrupter must be stopped and joined before the old action is restored, or a late
    // SIGUSR1 could meet the default action and end the test process.
    done = true;
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(reply, "");
    // The deadline is taken on a millisecond clock.
    EXPECT_GE(waited, std::chrono::milliseconds(290));
    EXPECT_LT(busy, std::chrono::duration<double>(waited).count() / 2);
}

TEST_F(Exchange, ModbusRtuAddressBeyondOneByteSendsNothing)
{
    answer([](size_t, const std::string&) { return std::vector<Chunk>{}; }, '\n');
    comm->setSelectProtocol(3);
    // The address is hexadecimal: 100 is 256, one more than a byte holds. The exchange is refused
    // despite its three attempts, yet the RTU flag is set.
    EXPECT_EQ(comm->RWcomm("100", "", "03", "00000001", "", 3), "");
    EXPECT_TRUE(comm->getModRTUflg());
    settle();
    // Starting from -1 means that the 0 expected below must have come from the FIONREAD call,
    // which counts the bytes waiting at the master end.
    int waiting = -1;
    ASSERT_EQ(ioctl(pty.master(), FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 0);
}

// The terminator is passed to the scripted device with the reply, and in each case it is the
// character that also closes the reply.
struct ShortCase {
    const char* name;
    int protocol;
    std::string cmd;
    std::string item;
    char terminator;
    std::string sent;
};

void PrintTo(const ShortCase& c, std::ostream* os)
{
    *os << c.name;
}


class ShortReply : public CommOnPty, public testing::WithParamInterface<ShortCase> {};

// A reply too short to hold its check code is a check failure.
TEST_P(ShortReply, IsACheckFailure)
{
    const ShortCase& c = GetParam();
    const std::string sent = c.sent;
    answer([sent](size_t, const std::string&) { return std::vector<Chunk>{{sent}}; }, c.terminator);
    comm->setSelectProtocol(static_cast<int16_t>(c.protocol));
    EXPECT_EQ(comm->RWcomm("01", "", c.cmd, c.item, "0001", 1), ESC);
}

// The replies hold their start and end characters and at most one character between, where these
// protocols need two check digits. "\x06" and "0\x03" are separate literals because a hex escape
// takes every hex digit after it: "\x060" would be the one character 0x60.
INSTANTIATE_TEST_SUITE_P(Protocols, ShortReply,
                         testing::Values(ShortCase{"Standard", 0, "P", "0080", '\x03', "\x06\x03"},
                                         ShortCase{"StandardOneDigit", 0, "P", "0080", '\x03', "\x06" "0\x03"},
                                         ShortCase{"Mewtocol", 1, "WD", "0000000001", '\r', "%\r"},
                                         ShortCase{"ModbusAscii", 2, "06", "0001", '\n', ":\r\n"},
                                         ShortCase{"ModbusAsciiFour", 2, "06", "0001", '\n', ":0\r\n"}),
                         [](const testing::TestParamInfo<ShortCase>& info) { return std::string(info.param.name); });

} // namespace
