// The frames a unit still owes a reply to, and whose reply a reply can be.
#include "FakeDevice.h"
#include "OwedReplies.h"

#include <gtest/gtest.h>

using korvel::OwedReplies;
using korvel::SentFrame;
using korveltest::ACK;
using korveltest::NAK;
using korveltest::stdReply;
using korveltest::stdRequest;
using Verdict = OwedReplies::Verdict;

namespace {

constexpr korvel::Millis kWindow = 600;

// A frame of unit " " to a channel, written at `at`.
SentFrame frame(const std::string& channel, const std::string& cmdItem, const std::string& data, korvel::Millis at)
{
    const std::string echo = channel + cmdItem;
    return {" ", channel, echo, stdRequest(" " + echo + data), at, at + kWindow};
}

SentFrame readOf(const std::string& channel, const std::string& item, korvel::Millis at)
{
    return frame(channel, " " + item, "", at);
}

SentFrame writeOf(const std::string& item, const std::string& data, korvel::Millis at)
{
    return frame("!", "P" + item, data, at);
}

const std::string kNak = stdReply(NAK, " 2");

std::string ackOf(const SentFrame& f)
{
    return stdReply(ACK, f.unit + f.echo + (f.echo[1] == ' ' ? "00FA" : ""));
}

TEST(OwedReplies, WhoseAReplyIs)
{
    const SentFrame write1 = writeOf("0080", "0001", 0);
    const SentFrame write1Again = writeOf("0080", "0001", 300);
    const SentFrame write2 = writeOf("0080", "0002", 300);
    const SentFrame read81 = readOf("!", "0081", 300);
    const SentFrame otherUnit{"!", "!", "! 0080", stdRequest("!! 0080"), 0, kWindow};
    const struct {
        const char* name;
        std::vector<SentFrame> owed;
        SentFrame current;
        std::string reply;
        Verdict expected;
        std::vector<std::string> cameBefore = {};
    } cases[] = {
        {"nothing owed, its ACK", {}, write2, ackOf(write2), Verdict::Own},
        {"nothing owed, a NAK", {}, write2, kNak, Verdict::Own},
        {"nothing owed, an ACK of another item", {}, write2, ackOf(read81), Verdict::Other},
        {"another write of the item owed, its ACK", {write1}, write2, ackOf(write2), Verdict::Unsure},
        {"another write of the item owed, a NAK", {write1}, write2, kNak, Verdict::Unsure},
        {"a read owed, the write's ACK", {readOf("!", "0081", 0)}, write2, ackOf(write2), Verdict::Own},
        {"a read owed, a NAK", {readOf("!", "0081", 0)}, write2, kNak, Verdict::Unsure},
        {"the same write sent before, its ACK", {write1}, write1Again, ackOf(write1), Verdict::SameRequest},
        {"the same write sent before, a NAK", {write1}, write1Again, kNak, Verdict::SameRequest},
        {"the same and another, a NAK", {readOf("\"", "0081", 0), write1}, write1Again, kNak, Verdict::Unsure},
        {"another unit owes, a NAK", {otherUnit}, write2, kNak, Verdict::Own},
        {"a reply too short to hold the echo", {write1}, write2, std::string("\x06\x03"), Verdict::Unsure},
        {"another write whose NAK came, a NAK", {write1}, write2, kNak, Verdict::Own, {kNak}},
        {"another write whose NAK came, its ACK", {write1}, write2, ackOf(write2), Verdict::Unsure, {kNak}},
        {"a read whose ACK came, the write's NAK", {readOf("!", "0081", 0)}, write2, kNak, Verdict::Own,
         {ackOf(readOf("!", "0081", 0))}},
    };
    for (const auto& c : cases) {
        OwedReplies owed;
        for (const SentFrame& f : c.owed)
            owed.owe(f, false);
        for (const std::string& r : c.cameBefore)
            owed.came(r);
        EXPECT_EQ(owed.judge(c.reply, c.current), c.expected) << c.name;
    }
}

// A unit answers in order: an ACK settles the first frame it echoes and the
// frames before it; a NAK names no frame, so those frames send no NAK any
// more but may still send an ACK until their window closes.
TEST(OwedReplies, AReplySettlesTheFirstFrameItCanAnswer)
{
    const SentFrame probe = frame("!", "P0000", "", 0);
    const SentFrame read80 = readOf("!", "0080", 100);
    const SentFrame read81 = readOf("!", "0081", 200);
    const struct {
        const char* name;
        std::vector<std::string> replies;
        size_t left;
        size_t nakLeft;
    } cases[] = {
        {"a NAK: the first sends no NAK", {kNak}, 3, 2},
        {"two NAKs: the first two", {kNak, kNak}, 3, 1},
        {"the ACK of the second: the first two", {ackOf(read80)}, 1, 1},
        {"a NAK, then the ACK of the last: all", {kNak, ackOf(read81)}, 0, 0},
        {"the ACK of a frame not owed: none", {ackOf(readOf("!", "0082", 0))}, 3, 3},
        {"a reply of another unit: none", {stdReply(NAK, "!2")}, 3, 3},
    };
    for (const auto& c : cases) {
        OwedReplies owed;
        for (const SentFrame& f : {probe, read80, read81})
            owed.owe(f, false);
        for (const std::string& r : c.replies)
            owed.came(r);
        EXPECT_EQ(owed.count(" "), c.left) << c.name;
        EXPECT_EQ(owed.nakCount(" "), c.nakLeft) << c.name;
    }
}

// A frame whose window closes with nothing heard from its unit had no reply:
// its channel's frames no longer stand in the way of a NAK; a frame
// answered, or any reply heard within the window, keeps them in it.
TEST(OwedReplies, AChannelThatLetAWindowCloseUnheardIsPresumedSilent)
{
    const SentFrame silentRead = readOf("%", "0080", 0);
    const SentFrame laterRead = readOf("%", "0080", 300);
    const SentFrame probe = frame(" ", "P0000", "", 650);
    {
        OwedReplies owed;
        owed.owe(silentRead, false);
        owed.owe(laterRead, false);
        owed.expire(650);
        EXPECT_TRUE(owed.presumedSilent(" ", "%"));
        EXPECT_EQ(owed.count(" "), 1u) << "the later read is owed still";
        EXPECT_EQ(owed.judge(kNak, probe), Verdict::Own);
        EXPECT_EQ(owed.judge(ackOf(laterRead), laterRead), Verdict::SameRequest) << "its ACK still counts";
        owed.came(ackOf(laterRead));
        EXPECT_FALSE(owed.presumedSilent(" ", "%")) << "heard again";
    }
    {
        OwedReplies owed;
        owed.owe(silentRead, false);
        owed.owe(laterRead, false);
        owed.came(stdReply(ACK, " ! 008000FA")); // a reply of another channel within the window
        owed.expire(650);
        EXPECT_FALSE(owed.presumedSilent(" ", "%"));
    }
    {
        OwedReplies owed;
        owed.owe(silentRead, true);
        owed.expire(650);
        EXPECT_FALSE(owed.presumedSilent(" ", "%"));
        EXPECT_EQ(owed.count(" "), 0u);
    }
}

// The reply of the frame under way came: what was written before it has no
// reply to come, and a frame that heard nothing since it went out had none.
// After its ACK the unit owes nothing; after its NAK, which names no frame,
// the frames before it, and the current one, may still send an ACK until
// their window closes.
TEST(OwedReplies, TheCurrentFramesOwnReplySettlesItsUnit)
{
    const SentFrame unheard = readOf("%", "0080", 0);
    const SentFrame heard = readOf("&", "0080", 100);
    const SentFrame otherUnit{"!", "!", "! 0080", stdRequest("!! 0080"), 0, kWindow};
    const SentFrame current = frame(" ", "P0000", "", 200);
    for (const std::string& reply : {ackOf(current), kNak}) {
        OwedReplies owed;
        owed.owe(unheard, false);
        owed.owe(heard, true);
        owed.owe(otherUnit, false);
        owed.answered(current, reply);
        const bool byAck = reply[0] == ACK;
        EXPECT_EQ(owed.count(" "), byAck ? 0u : 3u) << reply;
        EXPECT_EQ(owed.nakCount(" "), 0u) << reply;
        EXPECT_EQ(owed.count("!"), 1u) << "another unit";
        EXPECT_TRUE(owed.presumedSilent(" ", "%"));
        EXPECT_FALSE(owed.presumedSilent(" ", "&"));
        owed.answered(frame("%", "P0000", "", 300), kNak);
        EXPECT_FALSE(owed.presumedSilent(" ", "%")) << "its channel answered";
    }
}

} // namespace
