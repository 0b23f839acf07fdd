// Opening and closing the port: exclusive use, failures, CTS, pending output.
#include "CommFixture.h"
#include "STDCommClass.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace korveltest;
using korvel::ComError;
using korvel::ErrNotOpen;
using korvel::ErrOpen;

namespace {

// Turns a ComError into its number and gives 0 when nothing is thrown. The result of the call
// itself is dropped, so a PortOpen that returns false also counts as 0; other exceptions pass
// through to the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

korvel::STDCommPtr commOn(const std::string& path)
{
    auto c = korvel::createSTDComm();
    c->setComDevice(1, path);
    return c;
}

TEST(Port, OpenTwiceReopensTheSamePort)
{
    PtyPair pty;
    auto c = commOn(pty.slavePath());
    ASSERT_TRUE(c->PortOpen());
    // The second open closes the port first, or its own lock would refuse it.
    ASSERT_TRUE(c->PortOpen());
    EXPECT_GE(c->getCommID(), 0);
    FakeDevice device(pty.master(), [](size_t, const std::string&) {
        return std::vector<Chunk>{{stdReply(ACK, "  P0000")}};
    });
    EXPECT_EQ(c->RWcomm(" ", " ", "P", "0000", "", 1), stdReply(ACK, "  P0000"));
}

TEST(Port, CloseOnAClosedPortDoesNothing)
{
    auto c = korvel::createSTDComm();
    c->PortClose();
    c->PortClose();
    // A closed port shows the ID -1, whether it was closed or never opened.
    EXPECT_EQ(c->getCommID(), -1);
}

TEST(Port, ExchangesOnAClosedPortRaiseNotOpen)
{
    auto c = korvel::createSTDComm();
    EXPECT_EQ(errorOf([&] { c->RWcomm(" ", "!", " ", "0080", "", 1); }), ErrNotOpen);
    EXPECT_EQ(errorOf([&] { c->RecvBufClear(); }), ErrNotOpen);
    EXPECT_EQ(errorOf([&] { c->SendBufClear(); }), ErrNotOpen);
    EXPECT_EQ(errorOf([&] { c->getInputBuffer(); }), ErrNotOpen);
    // No attempt, no port needed.
    EXPECT_EQ(c->RWcomm(" ", "!", " ", "0080", "", 0), "");
}

TEST(Port, FlagsFollowTheLastFrameBuilt)
{
    auto c = korvel::createSTDComm();
    const auto frame = [&](int16_t protocol, const std::string& cmd) {
        c->setSelectProtocol(protocol);
        // The port is closed, so the exchange raises an error that errorOf swallows. The flags are
        // set all the same, because the frame is built before the port is needed.
        errorOf([&] { c->RWcomm("01", "", cmd, "00000001", "0001", 1); });
        return std::tuple(c->getMewtcolflg(), c->getModASCflg(), c->getModRTUflg());
    };
    EXPECT_EQ(frame(3, "03"), std::tuple(false, false, true));
    // Function 10 leaves the RTU flag down, while the same function in ASCII raises its flag in
    // the next case.
    EXPECT_EQ(frame(3, "10"), std::tuple(false, false, false));
    EXPECT_EQ(frame(2, "10"), std::tuple(false, true, false));
    EXPECT_EQ(frame(1, "WD"), std::tuple(true, false, false));
    // The command RD alone does not raise the MEWTOCOL flag: the protocol decides.
    EXPECT_EQ(frame(0, "RD"), std::tuple(false, false, false));
}

TEST(Port, MissingOrUnfitDeviceFailsTheOpen)
{
    // The first path does not exist. The second can be opened but is no terminal, so it fails when
    // terminal settings are asked of it.
    for (const std::string path : {"/nonexistent/ttyKorvel", "/dev/null"}) {
        auto c = commOn(path);
        EXPECT_EQ(errorOf([&] { c->PortOpen(); }), ErrOpen) << path;
        // With the message check on, the same failure comes back as false instead of an exception.
        c->setComMsgCheck(true);
        EXPECT_FALSE(c->PortOpen()) << path;
        EXPECT_EQ(c->getCommID(), -1);
    }
}

TEST(Port, EachComNumberHasItsOwnDevice)
{
    PtyPair one, two;
    auto c = commOn(one.slavePath());
    c->setComDevice(2, two.slavePath());
    c->setPort("COM2");
    ASSERT_TRUE(c->PortOpen());
    // COM2 is taken, COM1 is free.
    auto other = commOn(one.slavePath());
    // Success here shows that the first object opened the device set for COM2 and left that of
    // COM1 alone.
    EXPECT_TRUE(other->PortOpen());
    EXPECT_THROW(c->setComDevice(9, "/dev/null"), ComError);
}

TEST(Port, FailedOpenLeavesThePortClosedAndFree)
{
    PtyPair pty;
    auto c = commOn(pty.slavePath());
    ASSERT_TRUE(c->PortOpen());
    // The setter takes this speed without complaint; it is the open that refuses it. The failed
    // reopen also closes the port that was open before, as the next checks show.
    c->setBaudRate("38400");
    EXPECT_EQ(errorOf([&] { c->PortOpen(); }), ErrOpen);
    EXPECT_EQ(c->getCommID(), -1);
    EXPECT_EQ(errorOf([&] { c->RWcomm(" ", "!", " ", "0080", "", 1); }), ErrNotOpen);
    // A new object can open the device only if the failed open has given up its lock.
    EXPECT_TRUE(commOn(pty.slavePath())->PortOpen());
}

// Two objects on one device, then the device handed from one to the other.
// Returns 0, or the number of the step that went wrong.
int exclusiveScenario(bool plainOpenIsRefused)
{
    // Each check returns its own number because the scenario may run in a forked child, where an
    // exit status is all that gets back to the test.
    PtyPair pty;
    auto first = commOn(pty.slavePath());
    auto second = commOn(pty.slavePath());
    if (!first->PortOpen())
        return 1;
    // The refusal is tried in both manners: false with the message check on, then ErrOpen with it
    // off.
    second->setComMsgCheck(true);
    if (second->PortOpen())
        return 2;
    second->setComMsgCheck(false);
    if (errorOf([&] { second->PortOpen(); }) != ErrOpen)
        return 3;
    if (plainOpenIsRefused) {
        // A plain open knows nothing of the library's own lock, so a refusal here must come from
        // the terminal's exclusive mode.
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        if (fd >= 0) {
            ::close(fd);
            return 4;
        }
        // EBUSY is what exclusive mode gives; another error would mean that the open failed for a
        // different reason.
        if (errno != EBUSY)
            return 5;
    }
    // The device goes to the second object and back, which shows that closing lifts the lock for
    // both.
    first->PortClose();
    if (!second->PortOpen())
        return 6;
    second->PortClose();
    if (!first->PortOpen())
        return 7;
    return 0;
}

TEST(ExclusiveOpen, AsTheCurrentUser)
{
    // Root may open a terminal in spite of exclusive mode, so the plain open is tried only for
    // other users.
    EXPECT_EQ(exclusiveScenario(::geteuid() != 0), 0);
}

TEST(ExclusiveOpen, AsAnOrdinaryUser)
{
    if (::geteuid() != 0) {
        EXPECT_EQ(exclusiveScenario(true), 0);
        return;
    }
    const passwd* user = ::getpwnam("korveltest");
    if (!user)
        GTEST_SKIP() << "user korveltest missing (scripts/install-deps creates it)";
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    // Rights given up with setuid cannot be regained, so a child gives them up and the test
    // process stays root.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so it does not run on into the remaining tests or repeat the
    // parent's exit handlers.
    if (pid == 0) {
        // Groups go first: after setuid the process may no longer change them. The status 100
        // stands apart from the scenario's steps 1 to 7.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(100);
        ::_exit(exclusiveScenario(true));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // The status is the number of the step that failed, or 100 if the rights could not be dropped.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Device stand-ins for what a pseudo-terminal cannot show.
std::atomic<int> writes{0};
// The counters are global so that lambdas without captures can reach them. They are not reset, and
// one test alone uses the operations that change these two.
std::atomic<int> outputDiscards{0};

// Starts from the real terminal operations and replaces one, so the rest of the open works on the
// pseudo-terminal as usual.
korvel::PortOps ctsLowOps()
{
    korvel::PortOps ops = korvel::termiosPortOps();
    ops.cts = [](int) { return false; };
    return ops;
}

korvel::PortOps stuckOutputOps()
{
    korvel::PortOps ops = korvel::termiosPortOps();
    // Reports eight characters still waiting however often it is asked, so a close that waits for
    // output to leave must give up by itself.
    ops.outputWaiting = [](int) { return 8; };
    ops.write = [](int fd, const void* buf, size_t n) {
        ++writes;
        return ::write(fd, buf, n);
    };
    ops.discard = [](int fd, bool input) {
        // Only discards of output are counted; both kinds still reach the device.
        if (!input)
            ++outputDiscards;
        korvel::termiosPortOps().discard(fd, input);
    };
    return ops;
}

// Lets unique_ptr give the object back through Release instead of delete.
struct Released {
    void operator()(korvel::STDComm* c) const { c->Release(); }
};

TEST(Port, WithoutCtsTheOpenFailsWithItsMessage)
{
    // Static, so the operations outlive the object built on them.
    static const korvel::PortOps ops = ctsLowOps();
    PtyPair pty;
    std::unique_ptr<korvel::STDComm, Released> c(new korvel::STDComm(ops));
    c->setComDevice(1, pty.slavePath());
    std::vector<std::string> shown;
    c->setMessageBoxCallback([&](const std::string& text) { shown.push_back(text); });
    // Missing CTS returns false and shows a message even with the message check off, whereas a
    // device that cannot be opened raises ErrOpen. With the check on, the message is left out too,
    // so the count stays at 1.
    EXPECT_FALSE(c->PortOpen());
    EXPECT_EQ(shown, std::vector<std::string>{"Communications port cannot be opend.(通信ポートをオープン出来ません！)"});
    EXPECT_EQ(c->getCommID(), -1);
    c->setComMsgCheck(true);
    EXPECT_FALSE(c->PortOpen());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(commOn(pty.slavePath())->PortOpen()); // closed again, and free
}

TEST(Port, CloseGivesUpOutputThatNeverLeaves)
{
    static const korvel::PortOps ops = stuckOutputOps();
    PtyPair pty;
    std::unique_ptr<korvel::STDComm, Released> c(new korvel::STDComm(ops));
    c->setComDevice(1, pty.slavePath());
    c->setTimeOut(50);
    ASSERT_TRUE(c->PortOpen());
    // No device answers, so this ends after the short time-out. It leaves a last frame behind,
    // which the close must not write again.
    c->RWcomm(" ", "!", " ", "0080", "", 1);
    // The exchange has already raised the counter, so the later check compares with this value and
    // not with zero.
    const int written = writes;
    int yields = 0;
    c->setYieldCallback([&] { ++yields; });
    const auto start = std::chrono::steady_clock::now();
    c->PortClose();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(c->getCommID(), -1);
    EXPECT_EQ(writes, written); // the last frame is not sent again
    EXPECT_EQ(outputDiscards, 1);
    // The close keeps calling the yield callback while it waits, so a caller can go on with other
    // work.
    EXPECT_GT(yields, 0);
}

std::atomic<int> inputQueries{0};
std::atomic<int> deviceReads{0};

// Counts how often the device is asked for its input count and how often it is read, and passes
// both on unchanged.
korvel::PortOps countingOps()
{
    korvel::PortOps ops = korvel::termiosPortOps();
    ops.inputWaiting = [](int fd) {
        ++inputQueries;
        return korvel::termiosPortOps().inputWaiting(fd);
    };
    ops.read = [](int fd, void* buf, size_t n) {
        ++deviceReads;
        return ::read(fd, buf, n);
    };
    return ops;
}

// A reply is read from the device into the port's buffer in one system call
// and handed to the reading rule from there: the device is not asked for its
// input count character by character. What follows the reply stays waiting.
TEST(Port, AReplyIsTakenFromThePortsOwnBuffer)
{
    static const korvel::PortOps ops = countingOps();
    PtyPair pty;
    std::unique_ptr<korvel::STDComm, Released> c(new korvel::STDComm(ops));
    c->setComDevice(1, pty.slavePath());
    c->setTimeOut(1000);
    ASSERT_TRUE(c->PortOpen());
    const std::string reply = stdReply(ACK, "  P0000");
    FakeDevice device(pty.master(), [&](size_t, const std::string&) {
        return std::vector<Chunk>{{reply + "XYZ"}};
    });
    // Set to zero after the open, so that only the exchange is counted.
    inputQueries = 0;
    deviceReads = 0;
    EXPECT_EQ(c->RWcomm(" ", " ", "P", "0000", "", 1), reply);
    EXPECT_EQ(inputQueries, 0);
    // Reading character by character would need one call for each; the limit leaves room for a
    // reply that arrives in a few pieces.
    EXPECT_LE(deviceReads, 4) << "for " << reply.size() << " characters";
    EXPECT_EQ(c->getInputBuffer(), "X"); // one character per read after an exchange
    EXPECT_EQ(c->getInputBuffer(), "Y");
}

using InputBuffer = CommOnPty;

TEST_F(InputBuffer, TakesEverythingBeforeTheFirstExchangeAndOneCharacterAfter)
{
    // Written straight to the master, with no request before it. The pause gives the characters
    // time to reach the port.
    ASSERT_EQ(::write(pty.master(), "ABC", 3), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(comm->getInputBuffer(), "ABC");
    EXPECT_EQ(comm->getInputBuffer(), "");

    comm->setTimeOut(50);
    // This exchange is what changes the behaviour: before it one call empties the buffer, after it
    // each call takes one character.
    read(1);
    ASSERT_EQ(::write(pty.master(), "XYZ", 3), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(comm->getInputBuffer(), "X");
    EXPECT_EQ(comm->getInputBuffer(), "Y");
}

} // namespace

namespace {

TEST(Port, PseudoTerminalGoesRawWhateverItsCharacterSize)
{
    // The terminal keeps its usual echo here, and the check below makes sure of it, so that the
    // raw mode found later is the work of PortOpen.
    PtyPair pty(false);
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &before), 0);
    ASSERT_TRUE(before.c_lflag & ECHO);
    auto c = commOn(pty.slavePath());
    ASSERT_TRUE(c->PortOpen()); // 7 data bits, even parity: a pseudo-terminal may refuse them
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &after), 0);
    // Echo would send the device's own characters back to it, and canonical mode would hold a
    // reply back until a line end.
    EXPECT_FALSE(after.c_lflag & (ECHO | ICANON));
    // Output processing could change bytes of a frame, such as a line feed into CR LF.
    EXPECT_FALSE(after.c_oflag & OPOST);
    // With a minimum of 0 a read need not wait for a first character.
    EXPECT_EQ(after.c_cc[VMIN], 0);
}

} // namespace

namespace {

// What the open sets on the device. A pseudo-terminal holds the speed, the
// stop bits, the odd-parity flag and the handshaking, though not the
// character size or parity enable.
struct LineCase {
    // The texts go to the setters; the speed and the four flags are what the terminal must show
    // afterwards.
    const char* name;
    std::string baud, parity, stopBits, flow;
    speed_t speed;
    bool odd, twoStops, rtsCts, xonXoff;
};

TEST(Port, OpenAppliesTheLineSettings)
{
    // Parity is written in mixed case on purpose: "odd" and "None" must work like the upper-case
    // names. EVEN and NONE both expect the odd flag down, so this table cannot tell those two
    // apart.
    const LineCase cases[] = {
        {"Defaults", "9600", "EVEN", "1", "NONE", B9600, false, false, false, false},
        {"Slow", "2400", "odd", "2", "XON/XOFF", B2400, true, true, false, true},
        {"Medium", "4800", "None", "1", "RTS/CTS", B4800, false, false, true, false},
        {"Fast", "19200", "EVEN", "2", "BOTH", B19200, false, true, true, true},
    };
    // One terminal serves all cases and keeps its settings between them, so an open must also
    // clear what it does not want: "Medium" has to remove the odd parity, second stop bit and
    // XON/XOFF that "Slow" left.
    PtyPair pty;
    for (const LineCase& lc : cases) {
        auto c = commOn(pty.slavePath());
        c->setBaudRate(lc.baud);
        c->setPality(lc.parity);
        c->setStopBit(lc.stopBits);
        c->setFlow(lc.flow);
        ASSERT_TRUE(c->PortOpen()) << lc.name;
        termios t{};
        ASSERT_EQ(::tcgetattr(pty.slave(), &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), lc.speed) << lc.name;
        EXPECT_EQ(::cfgetispeed(&t), lc.speed) << lc.name;
        EXPECT_EQ((t.c_cflag & PARODD) != 0, lc.odd) << lc.name;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, lc.twoStops) << lc.name;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, lc.rtsCts) << lc.name;
        EXPECT_EQ((t.c_iflag & IXON) != 0, lc.xonXoff) << lc.name;
        EXPECT_EQ((t.c_iflag & IXOFF) != 0, lc.xonXoff) << lc.name;
        c->PortClose();
    }
}

// Flow reaches the open port at once; a refused text leaves it as it was.
TEST(Port, FlowReachesTheOpenPortAtOnce)
{
    PtyPair pty;
    auto c = commOn(pty.slavePath());
    ASSERT_TRUE(c->PortOpen());
    // Asks the terminal through the slave end, so it sees what really reached the device and not
    // what the object remembers.
    const auto handshaking = [&] {
        termios t{};
        ::tcgetattr(pty.slave(), &t);
        return std::pair((t.c_cflag & CRTSCTS) != 0, (t.c_iflag & IXON) != 0);
    };
    EXPECT_EQ(handshaking(), std::pair(false, false));
    c->setFlow("RTS/CTS");
    EXPECT_EQ(handshaking(), std::pair(true, false));
    // The trailing blank is enough for a refusal: the text must match exactly.
    EXPECT_EQ(errorOf([&] { c->setFlow("BOTH "); }), korvel::ErrFlow);
    EXPECT_EQ(handshaking(), std::pair(true, false));
    c->setFlow("XON/XOFF");
    // The change also switches RTS/CTS off; the new setting replaces the old one and is not added
    // to it.
    EXPECT_EQ(handshaking(), std::pair(false, true));
}

} // namespace
