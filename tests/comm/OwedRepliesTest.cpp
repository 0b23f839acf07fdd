// The frames owed a reply, and whose a reply is: standard frames of unit " "
// with a time-out of 300 ms (a window of 600 ms after the write).
#include "FakeDevice.h"
#include "Frame.h"
#include "OwedReplies.h"

#include <gtest/gtest.h>

using korvel::makeFrame;
using korvel::Millis;
using korvel::OwedReplies;
using korvel::Protocol;
using korveltest::ACK;
using korveltest::NAK;
using korveltest::stdReply;
using Verdict = OwedReplies::Verdict;

namespace {

constexpr Millis kTimeOut = 300;

struct Sent {
    korvel::Frame frame;
    Millis at; // written
};

Sent readOf(const std::string& channel, const std::string& item, Millis at)
{
    return {makeFrame(0, " ", channel, " ", item, ""), at};
}

Sent writeOf(const std::string& item, const std::string& data, Millis at)
{
    return {makeFrame(0, " ", "!", "P", item, data), at};
}

void send(OwedReplies& owed, const Sent& s)
{
    owed.sent(s.frame, s.at, s.at + 2 * kTimeOut);
    owed.attemptOver();
}

const std::string kNak = stdReply(NAK, " 2");

std::string ackOf(const Sent& s)
{
    const korvel::Frame& f = s.frame;
    return stdReply(ACK, f.echoAddress + f.echoRest + (f.echoRest[1] == ' ' ? "00FA" : ""));
}

// Whose a reply is, for the frame under way, with other frames owed.
TEST(OwedReplies, WhoseAReplyIs)
{
    const Sent write1 = writeOf("0080", "0001", 0);
    const Sent write1Again = writeOf("0080", "0001", 300);
    const Sent write2 = writeOf("0080", "0002", 300);
    const Sent read81 = readOf("!", "0081", 300);
    const Sent otherUnit{makeFrame(0, "!", "!", " ", "0080", ""), 0};
    const struct {
        const char* name;
        std::vector<Sent> owed;
        Sent current;
        std::string reply;
        Verdict expected;
    } cases[] = {
        {"nothing owed, its ACK", {}, write2, ackOf(write2), Verdict::Own},
        {"nothing owed, a NAK", {}, write2, kNak, Verdict::Own},
        {"nothing owed, an ACK of another item", {}, write2, ackOf(read81), Verdict::Other},
        {"another write of the item owed, its ACK", {write1}, write2, ackOf(write2), Verdict::Doubt},
        {"another write of the item owed, a NAK", {write1}, write2, kNak, Verdict::Doubt},
        {"a read owed, the write's ACK", {readOf("!", "0081", 0)}, write2, ackOf(write2), Verdict::Own},
        {"a read owed, a NAK", {readOf("!", "0081", 0)}, write2, kNak, Verdict::Doubt},
        {"the same write sent before, its ACK", {write1}, write1Again, ackOf(write1), Verdict::Own},
        {"the same write sent before, a NAK", {write1}, write1Again, kNak, Verdict::Own},
        {"the same and another, a NAK", {readOf("\"", "0081", 0), write1}, write1Again, kNak, Verdict::Doubt},
        {"another unit owes, a NAK", {otherUnit}, write2, kNak, Verdict::Own},
        {"a reply too short to hold the echo", {write1}, write2, std::string("\x06\x03"), Verdict::Doubt},
    };
    for (const auto& c : cases) {
        OwedReplies owed;
        // Every channel answered a moment before.
        for (const std::string ch : {"!", "\""}) {
            const Sent hello = readOf(ch, "0000", -100);
            owed.sent(hello.frame, -100, 500);
            owed.came(Protocol::Standard, ackOf(hello), true, -90);
            owed.attemptOver();
        }
        for (const Sent& s : c.owed)
            send(owed, s);
        owed.sent(c.current.frame, c.current.at, c.current.at + 2 * kTimeOut);
        EXPECT_EQ(owed.came(Protocol::Standard, c.reply, true, c.current.at + 10), c.expected) << c.name;
    }
}

// A unit answers in order: a reply settles the first frame it may answer and
// every frame before it, even when it may be a later frame's; what it cannot
// have answered stays owed. A garbled reply settles nothing.
TEST(OwedReplies, AReplySettlesTheFirstFrameItMayAnswer)
{
    const Sent write1 = writeOf("0080", "0001", 0);
    const Sent read81 = readOf("!", "0081", 100);
    const Sent write2 = writeOf("0080", "0002", 200);
    const struct {
        const char* name;
        std::vector<std::string> before; // replies that came first
        bool good;
        std::string reply; // then, for write2
        Verdict expected;
    } cases[] = {
        {"a NAK settles the first write: the second's ACK is its own", {kNak}, true, ackOf(write2), Verdict::Own},
        {"two NAKs settle the write and the read", {kNak, kNak}, true, kNak, Verdict::Own},
        {"the read's ACK settles the write before it", {ackOf(read81)}, true, ackOf(write2), Verdict::Own},
        {"a garbled NAK settles nothing", {kNak}, false, ackOf(write2), Verdict::Doubt},
        {"an ACK of no frame owed settles nothing", {ackOf(readOf("!", "0082", 0))}, true, kNak, Verdict::Doubt},
    };
    for (const auto& c : cases) {
        OwedReplies owed;
        const Sent hello = readOf("!", "0000", -100);
        owed.sent(hello.frame, -100, 500);
        owed.came(Protocol::Standard, ackOf(hello), true, -90);
        send(owed, write1);
        send(owed, read81);
        owed.sent(write2.frame, write2.at, write2.at + 2 * kTimeOut);
        for (const std::string& r : c.before)
            owed.came(Protocol::Standard, r, c.good, 250);
        EXPECT_EQ(owed.came(Protocol::Standard, c.reply, true, 260), c.expected) << c.name;
    }
}

// A frame left unanswered stays owed past its window while its device may
// only be stalled (asked in vain for seconds): a NAK may still be its. A
// device asked in vain longer was away, and a channel never heard is silent:
// their frames whose window closed answer no NAK.
TEST(OwedReplies, HowLongAnUnansweredFrameStaysOwed)
{
    const struct {
        const char* name;
        bool heard;     // the channel answered before, when the device last spoke
        Millis askedAt; // the first frame sent since it last spoke, unanswered
        Millis nakAt;   // when the NAK comes, while a probe of another channel waits
        Verdict expected;
    } cases[] = {
        {"stalled, within the window", true, -700, 500, Verdict::Doubt},
        {"stalled, past the window", true, -700, 2000, Verdict::Doubt},
        {"asked in vain for long, within the window", true, -5000, 500, Verdict::Doubt},
        {"asked in vain for long, past the window", true, -5000, 700, Verdict::Own},
        {"never heard, within the window", false, -700, 500, Verdict::Own},
        {"never heard, past the window", false, -700, 700, Verdict::Own},
    };
    for (const auto& c : cases) {
        OwedReplies owed;
        // The device spoke before, for this channel or another.
        const Sent hello = readOf(c.heard ? "!" : "#", "0000", c.askedAt - 100);
        owed.sent(hello.frame, hello.at, hello.at + 2 * kTimeOut);
        owed.came(Protocol::Standard, ackOf(hello), true, hello.at + 10);
        owed.attemptOver();
        // Its first frame since went unanswered all its window; the last is owed.
        send(owed, readOf("!", "0080", c.askedAt));
        send(owed, readOf("!", "0081", 0));
        const Sent probe{makeFrame(0, " ", "\"", "P", "0000", ""), c.nakAt - 5};
        owed.sent(probe.frame, probe.at, probe.at + 2 * kTimeOut);
        EXPECT_EQ(owed.came(Protocol::Standard, kNak, true, c.nakAt), c.expected) << c.name;
    }
}

} // namespace
