// The simulated units' own framing against worked examples.
#include "SimFrame.h"

#include <gtest/gtest.h>

using namespace korvel::sim;

namespace {
const std::string STX(1, '\x02');
const std::string ETX(1, '\x03');
const std::string ACK(1, '\x06');
const std::string NAK(1, '\x15');

struct SumCase {
    const char* body;
    const char* sum;
};

class FrameSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(FrameSum, MatchesWorkedExample)
{
    EXPECT_EQ(frameSum(GetParam().body), GetParam().sum);
}

// The sum is the two's complement of the low byte of all characters added up. In the first example
// they add up to 0x129; the low byte 0x29 gives 0x100 - 0x29 = 0xD7.
INSTANTIATE_TEST_SUITE_P(
    Examples, FrameSum,
    ::testing::Values(SumCase{" ! 0080", "D7"},   // read of PV, channel 1 of unit 0
                      SumCase{"  P0000", "B0"},   // unit probe of unit 0
                      SumCase{"", "00"},          // nothing to add
                      SumCase{"\x80\x80", "00"},  // codes adding up to 256
                      SumCase{"\x01", "FF"},      // upper case, two digits
                      SumCase{" 0", "B0"},        // a NAK body
                      SumCase{"!!P0003012C", "D5"}));

TEST(FrameReader, TakesTheD7ExampleFromALine)
{
    FrameReader r;
    // The four characters ahead of STX must be skipped. raw keeps STX and ETX, while body loses
    // them and the two sum digits.
    const std::string line = "junk" + STX + " ! 0080D7" + ETX;
    std::optional<Frame> got;
    for (char c : line) {
        if (auto f = r.push(c))
            got = f;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->raw, STX + " ! 0080D7" + ETX);
    EXPECT_EQ(got->body, " ! 0080");
    EXPECT_TRUE(got->sumOk);
}

TEST(FrameReader, FlagsAWrongOrLowerCaseSum)
{
    // D8 is a wrong value, d7 the right value in lower case. Both frames still come out of the
    // reader, but flagged.
    for (const std::string sum : {"D8", "d7"}) {
        FrameReader r;
        std::optional<Frame> got;
        for (char c : STX + " ! 0080" + sum + ETX) {
            if (auto f = r.push(c))
                got = f;
        }
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->sumOk) << sum;
    }
}

TEST(FrameReader, AnStxDropsAPartialFrame)
{
    FrameReader r;
    std::vector<Frame> frames;
    // The second STX throws away the five characters collected before it, so one frame comes out,
    // not two.
    for (char c : STX + " ! 00" + STX + "  P0000B0" + ETX) {
        if (auto f = r.push(c))
            frames.push_back(*f);
    }
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, "  P0000");
    EXPECT_TRUE(frames[0].sumOk);
}

TEST(FrameReader, DropsAnEndlessFrameAndRecovers)
{
    FrameReader r;
    int complete = 0;
    // 200 characters exceed what the reader collects, so the ETX after them completes nothing. The
    // next frame goes through the same reader to show that it starts again at an STX.
    for (char c : STX + std::string(200, 'x') + ETX)
        complete += r.push(c) ? 1 : 0;
    EXPECT_EQ(complete, 0);
    for (char c : STX + "  P0000B0" + ETX)
        complete += r.push(c) ? 1 : 0;
    EXPECT_EQ(complete, 1);
}

TEST(FrameReader, AShortFrameHasNoBody)
{
    FrameReader r;
    std::optional<Frame> got;
    // One character cannot hold the two sum digits. The frame is still reported, with an empty
    // body and sumOk false.
    for (char c : STX + "B" + ETX) {
        if (auto f = r.push(c))
            got = f;
    }
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->body.empty());
    EXPECT_FALSE(got->sumOk);
}

TEST(DecodeRequest, SplitsTheFields)
{
    const auto r = decodeRequest("\"!P00050001");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->addr, '"');
    EXPECT_EQ(r->sub, '!');
    EXPECT_EQ(r->cmd, 'P');
    EXPECT_EQ(r->item, "0005");
    EXPECT_EQ(r->data, "0001");
    // Six characters are one too few: addr, sub and cmd take three, and the item needs four.
    EXPECT_FALSE(decodeRequest(" ! 008"));
}

TEST(Replies, AckAndNakFrames)
{
    Request req;
    req.addr = ' ';
    req.sub = '!';
    req.cmd = ' ';
    req.item = "0080";
    // An ACK reply echoes the seven request characters before the data, and the sum covers both. A
    // NAK carries just the address and the code: 0x21 + 0x35 = 0x56 gives AA.
    EXPECT_EQ(ackReply(req, "001E"), ACK + " ! 0080001E01" + ETX);
    EXPECT_EQ(nakReply('!', '5'), NAK + "!5AA" + ETX);
    EXPECT_EQ(nakReply(' ', '4'), NAK + " 4AC" + ETX);
}

TEST(Hex, FourDigitsBothWays)
{
    EXPECT_EQ(hex4(26), "001A");
    EXPECT_EQ(hex4(0xFFFF), "FFFF");
    EXPECT_EQ(hex4(static_cast<unsigned>(-1)), "FFFF");
    EXPECT_EQ(parseHex4("fbAC"), 0xFBACu);
    EXPECT_FALSE(parseHex4("00G0"));
    EXPECT_FALSE(parseHex4("000"));
}

} // namespace
