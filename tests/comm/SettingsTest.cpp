// Defaults, accessors, settings checks and the numbered errors.
#include "ComErrors.h"
#include "PtyPair.h"

#include <korvel/KorvelComm10.h>

#include <gtest/gtest.h>

#include <functional>

using namespace korvel;

namespace {

// Runs f and gives the number of the ComError it raised, 0 when none.
int errorOf(const std::function<void()>& f, std::string* description = nullptr)
{
    // Only ComError is caught; any other exception leaves the helper and fails the test. The
    // description is written only when an error was raised, so callers look at it after checking
    // the number.
    try {
        f();
    } catch (const ComError& e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

TEST(Settings, Defaults)
{
    auto c = createSTDComm();
    EXPECT_FALSE(c->getMewtcolflg());
    EXPECT_FALSE(c->getModASCflg());
    EXPECT_FALSE(c->getModRTUflg());
    EXPECT_EQ(c->getModRTUspeed(), 0);
    EXPECT_FALSE(c->getBSuccessFlag());
    EXPECT_EQ(c->getPort(), "COM1");
    EXPECT_EQ(c->getBaudRate(), "9600");
    EXPECT_EQ(c->getDataBit(), "7");
    EXPECT_EQ(c->getPality(), "EVEN");
    EXPECT_EQ(c->getStopBit(), "1");
    EXPECT_EQ(c->getFlow(), "NONE");
    EXPECT_EQ(c->getInputBufSize(), 1024);
    EXPECT_EQ(c->getOutputBufSize(), 512);
    EXPECT_EQ(c->getRThreshold(), 4);
    EXPECT_EQ(c->getOutputBuffer(), "");
    EXPECT_EQ(c->getRecvError(), "");
    EXPECT_FALSE(c->getEventsCheck());
    EXPECT_FALSE(c->getComMsgCheck());
    EXPECT_EQ(c->getSelectProtocol(), 0);
    // -1 means that no port is open; after a successful open the number is 0 or more, as
    // OpenChecksEverySetting expects.
    EXPECT_EQ(c->getCommID(), -1);
}

// These setters raise nothing, even for a parity or a speed that the open refuses later, so a
// caller learns of a bad text only from PortOpen.
TEST(Settings, TextsAreStoredUncheckedUntilTheOpen)
{
    auto c = createSTDComm();
    c->setBaudRate("38400");
    c->setDataBit("9");
    c->setPality("mark");
    c->setStopBit("3");
    c->setRecvError("anything");
    // The length is given because the text holds a zero byte: without it the string would end
    // after its first character.
    c->setOutputBuffer(std::string("\x01\x00\xFF", 3));
    c->setBSuccessFlag(true);
    EXPECT_EQ(c->getBaudRate(), "38400");
    EXPECT_EQ(c->getDataBit(), "9");
    EXPECT_EQ(c->getPality(), "mark");
    EXPECT_EQ(c->getStopBit(), "3");
    EXPECT_EQ(c->getRecvError(), "anything");
    EXPECT_EQ(c->getOutputBuffer(), std::string("\x01\x00\xFF", 3));
    EXPECT_TRUE(c->getBSuccessFlag());
}

struct PortCase {
    std::string text;
    int error;       // 0: accepted
    std::string get; // Port Get afterwards
};

// Letter case does not matter, but the rest of the text must match COM1 to COM8 exactly: a blank
// or a second digit is refused. Each case starts from a new object, so a refused text reads back
// as the default COM1.
TEST(Settings, PortNumberCheck)
{
    const PortCase cases[] = {
        {"com3", 0, "COM3"}, {"Com8", 0, "COM8"}, {"COM1", 0, "COM1"}, {"COM9", ErrPort, "COM1"},
        {"COM0", ErrPort, "COM1"}, {"COM10", ErrPort, "COM1"}, {"COM 3", ErrPort, "COM1"}, {"", ErrPort, "COM1"},
        {"LPT1", ErrPort, "COM1"},
    };
    for (const PortCase& pc : cases) {
        auto c = createSTDComm();
        std::string description;
        EXPECT_EQ(errorOf([&] { c->setPort(pc.text); }, &description), pc.error) << pc.text;
        if (pc.error) {
            EXPECT_EQ(description, "このプロパティにはCOM1～COM8までの値を代入してください。");
        }
        EXPECT_EQ(c->getPort(), pc.get) << pc.text;
    }
}

TEST(Settings, SilencedPortErrorBecomesThePortsOwnError)
{
    auto c = createSTDComm();
    // The flag does not silence setPort itself: it still raises, but with another number and text.
    // It is PortOpen that then returns false instead of raising.
    c->setComMsgCheck(true);
    std::string description;
    EXPECT_EQ(errorOf([&] { c->setPort("COM9"); }, &description), ErrPortNumber);
    EXPECT_EQ(description, "Invalid port number.(ポート番号が正しくありません！)");
    // The refused text stays stored, so the open refuses it quietly.
    EXPECT_FALSE(c->PortOpen());
    EXPECT_EQ(c->getPort(), "COM1");
}

TEST(Settings, RefusedPortTextStaysUntilPortIsRead)
{
    korveltest::PtyPair pty;
    auto c = createSTDComm();
    // COM1 is tied to a device that can be opened, so the first open can fail only because of the
    // refused text, and the second shows that nothing else was in the way.
    c->setComDevice(1, pty.slavePath());
    EXPECT_EQ(errorOf([&] { c->setPort("COM9"); }), ErrPort);
    EXPECT_EQ(errorOf([&] { c->PortOpen(); }), ErrOpen);
    // Port Get writes the port's own number back over the stored text.
    EXPECT_EQ(c->getPort(), "COM1");
    EXPECT_TRUE(c->PortOpen());
}

// Flow is compared with its letter case, unlike port and parity: NONE passes and none does not. A
// trailing blank is refused too.
TEST(Settings, FlowCheck)
{
    const std::pair<std::string, int> accepted[] = {{"NONE", 0}, {"XON/XOFF", 1}, {"RTS/CTS", 2}, {"BOTH", 3}};
    for (const auto& entry : accepted) {
        const std::string& text = entry.first; // a lambda may not capture a structured binding
        auto c = createSTDComm();
        EXPECT_EQ(errorOf([&] { c->setFlow(text); }), 0) << text;
        EXPECT_EQ(c->getFlow(), text);
    }
    for (const std::string text : {"none", "Xon/Xoff", "RTSXonXoff", "", "BOTH "}) {
        auto c = createSTDComm();
        // A value other than the default is set first; otherwise the final check could not tell
        // unchanged handshaking from a reset to NONE.
        c->setFlow("RTS/CTS");
        c->setComMsgCheck(true); // the flow error is raised all the same
        std::string description;
        EXPECT_EQ(errorOf([&] { c->setFlow(text); }, &description), ErrFlow) << text;
        EXPECT_EQ(description, "このプロパティには None, Xon/Xoff, RTS/CTS, RTSXonXoff 中の一つを代入してください");
        // The handshaking is unchanged, and Get reads it back over the stored text.
        EXPECT_EQ(c->getFlow(), "RTS/CTS");
    }
}

TEST(Settings, RefusedFlowTextStaysUntilFlowIsRead)
{
    korveltest::PtyPair pty;
    auto c = createSTDComm();
    c->setComDevice(1, pty.slavePath());
    EXPECT_EQ(errorOf([&] { c->setFlow("none"); }), ErrFlow);
    EXPECT_EQ(errorOf([&] { c->PortOpen(); }), ErrOpen);
    // This read is a needed step, not just a check: it replaces the refused text with NONE, and
    // without it the open below would fail again.
    EXPECT_EQ(c->getFlow(), "NONE");
    EXPECT_TRUE(c->PortOpen());
}

TEST(Settings, SelectProtocolOutsideItsRangeReadsAsZero)
{
    auto c = createSTDComm();
    // One object takes all the values in turn, so the order matters: 7 comes after 1 and must read
    // as 0, which shows that a value out of range replaces the earlier one and is not ignored.
    const std::pair<int16_t, int16_t> cases[] = {{3, 3}, {1, 1}, {7, 0}, {-1, 0}, {2, 2}, {4, 0}};
    for (const auto& [set, get] : cases) {
        c->setSelectProtocol(set);
        EXPECT_EQ(c->getSelectProtocol(), get) << set;
    }
}

TEST(Settings, FlagsAreStoredAsGiven)
{
    auto c = createSTDComm();
    c->setEventsCheck(true);
    EXPECT_TRUE(c->getEventsCheck());
    c->setComMsgCheck(true);
    EXPECT_TRUE(c->getComMsgCheck());
    EXPECT_TRUE(c->getComMsgCheck()); // reading changes nothing
    EXPECT_TRUE(c->getEventsCheck());
    // 77 is none of the gaps that an open sets from the speed, so reading it back shows that the
    // setter keeps the number as given.
    c->setModRTUspeed(77);
    c->setMewtcolflg(true);
    EXPECT_EQ(c->getModRTUspeed(), 77);
    EXPECT_TRUE(c->getMewtcolflg());
}

TEST(Settings, BufferSizesAndThresholdFitSixteenBits)
{
    auto c = createSTDComm();
    c->setInputBufSize(4096);
    c->setOutputBufSize(32767);
    c->setRThreshold(1);
    EXPECT_EQ(c->getInputBufSize(), 4096);
    EXPECT_EQ(c->getOutputBufSize(), 32767);
    EXPECT_EQ(c->getRThreshold(), 1);
    // A value outside -32768 to 32767 raises an overflow and must leave the stored one alone,
    // which the last three checks confirm: after 40000 is refused, the input size is still 4096.
    EXPECT_EQ(errorOf([&] { c->setInputBufSize(40000); }), ErrOverflow);
    EXPECT_EQ(errorOf([&] { c->setOutputBufSize(-40000); }), ErrOverflow);
    EXPECT_EQ(errorOf([&] { c->setRThreshold(32768); }), ErrOverflow);
    EXPECT_EQ(c->getInputBufSize(), 4096);
    EXPECT_EQ(c->getOutputBufSize(), 32767);
    EXPECT_EQ(c->getRThreshold(), 1);
}

// The set function changes one new object just before its open, and opens tells whether PortOpen
// must accept the result.
struct OpenCase {
    const char* name;
    std::function<void(_STDComm&)> set;
    bool opens;
};

// Each setting is checked at the open; any refusal comes out as 30019, or false.
TEST(Settings, OpenChecksEverySetting)
{
    const OpenCase cases[] = {
        {"Defaults", [](_STDComm&) {}, true},
        {"EvenInLowerCase", [](_STDComm& c) { c.setPality("even"); }, true},
        {"OddNone8Bits2Stops",
         [](_STDComm& c) {
             c.setPality("Odd");
             c.setDataBit("8");
             c.setStopBit("2");
         },
         true},
        {"ParityNone", [](_STDComm& c) { c.setPality("NONE"); }, true},
        {"Baud38400", [](_STDComm& c) { c.setBaudRate("38400"); }, false},
        {"BaudWithBlank", [](_STDComm& c) { c.setBaudRate("9600 "); }, false},
        {"ParityMark", [](_STDComm& c) { c.setPality("MARK"); }, false},
        {"DataBits6", [](_STDComm& c) { c.setDataBit("6"); }, false},
        {"StopBits15", [](_STDComm& c) { c.setStopBit("1.5"); }, false},
        {"FlowInLowerCase",
         [](_STDComm& c) {
             // setFlow raises at once for this text but still stores it. The error is swallowed
             // here so that the open is what meets the refused text.
             try {
                 c.setFlow("none");
             } catch (const ComError&) {
             }
         },
         false},
    };
    korveltest::PtyPair pty;
    for (const OpenCase& oc : cases) {
        // Each case runs twice: a refusal raises ErrOpen when messages are on, and gives only a
        // false result when they are silenced.
        for (bool silenced : {false, true}) {
            auto c = createSTDComm();
            c->setComDevice(1, pty.slavePath());
            oc.set(*c);
            c->setComMsgCheck(silenced);
            std::string description;
            bool opened = false;
            const int error = errorOf([&] { opened = c->PortOpen(); }, &description);
            EXPECT_EQ(opened, oc.opens) << oc.name;
            // The condition groups as (opens or silenced), so an error is expected only for a
            // refused setting with messages on.
            EXPECT_EQ(error, oc.opens || silenced ? 0 : ErrOpen) << oc.name;
            if (error) {
                EXPECT_EQ(description, "通信コントロールの接続中に原因不明エラーが発生しました。");
            }
            EXPECT_EQ(c->getCommID() >= 0, oc.opens) << oc.name;
            // This also runs after a refused open, so PortClose must accept a port that is not
            // open.
            c->PortClose();
        }
    }
}

// The same object is opened again for each speed without a close between, so PortOpen must also
// work on an open port and take up the new speed.
TEST(Settings, BaudSetsTheModbusRtuGap)
{
    korveltest::PtyPair pty;
    const std::pair<std::string, int16_t> cases[] = {{"2400", 38}, {"4800", 20}, {"9600", 10}, {"19200", 6}};
    auto c = createSTDComm();
    c->setComDevice(1, pty.slavePath());
    for (const auto& [baud, gap] : cases) {
        c->setBaudRate(baud);
        ASSERT_TRUE(c->PortOpen()) << baud;
        EXPECT_EQ(c->getModRTUspeed(), gap);
    }
    c->setBaudRate("38400");
    EXPECT_EQ(errorOf([&] { c->PortOpen(); }), ErrOpen);
    // A refused open leaves the gap alone: 6 is still the value from 19200, the last speed that
    // was accepted.
    EXPECT_EQ(c->getModRTUspeed(), 6);
}

// The numbers are written out, so changing the value of an error constant does not change what is
// expected here. The open reports a bad speed, parity, data or stop bit as 30019, so in these
// tests the texts of 30002 to 30005 are reached only through this table.
TEST(Settings, ErrorDescriptions)
{
    const std::pair<int, std::string> cases[] = {
        {30001, "このプロパティにはCOM1～COM8までの値を代入してください。"},
        {30002, "このプロパティには 2400、4800、9600、19200 の何れかの値を代入してください"},
        {30003, "このプロパティには None, Even or Odd を代入してください"},
        {30004, "このプロパティには 7 or 8 を代入してください"},
        {30005, "このプロパティには 1 or 2 を代入してください"},
        {30006, "このプロパティには None, Xon/Xoff, RTS/CTS, RTSXonXoff 中の一つを代入してください"},
        {30019, "通信コントロールの接続中に原因不明エラーが発生しました。"},
        {30020, "Communications port is not open.(通信ポートがオープンされていません！)"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(errorDescription(number), text) << number;
        std::string description;
        const int raised = number; // a lambda may not capture a structured binding
        // The raised error must carry the same number and text that errorDescription gives for it,
        // so the two ways of getting a text cannot drift apart.
        EXPECT_EQ(errorOf([&] { raiseError(raised); }, &description), number);
        EXPECT_EQ(description, text);
    }
}

} // namespace
