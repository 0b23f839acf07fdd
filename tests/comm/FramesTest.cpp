// Request frames and check codes of the four protocols.
#include "CheckCode.h"
#include "Frame.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(CheckCode, StandardSum)
{
    const TextCase cases[] = {
        {" ! 0080", "D7"},    // read of item 0080, channel 1, unit 0
        {"  P0000", "B0"},    // unit probe
        {"", "00"},           // empty text
        {"@@@@", "00"},       // codes add up to 256
        {"~~\x03", "01"},     // one digit gets its leading 0
        {"\x80\x80\x80", "80"}, // codes above 127 count as bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(calcSum(c.input), c.expected) << c.input;
}

TEST(CheckCode, MewtocolBcc)
{
    const TextCase cases[] = {
        {"%", "25"}, {"AB", "03"}, {"AA", "00"}, {"", "00"}, {"%01#RDD0000000001", "54"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calcBcc(c.input), c.expected) << c.input;
}

TEST(CheckCode, ModbusLrc)
{
    const TextCase cases[] = {
        {"010300000001", "FB"}, // address 01, function 03, start 0000, count 0001
        {"", ""},               // 2 characters or fewer: no LRC
        {"01", ""},
        {"013", "CF"},  // missing last digit counts as 0: 01 + 30
        {"0G03", "FD"}, // a character that is not a hex digit counts as 0
        {"ff01", "00"}, // lower-case digits are read; the sum wraps to 0
        {"0106000100 03", "C8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calcLrc(c.input), c.expected) << c.input;
}

// A pair is read up to its first character that is not a hex digit; a pair
// that is missing or starts with such a character has no value (a frame
// field takes 0 for it, a reply cannot be told apart by it).
TEST(CheckCode, HexPairAt)
{
    const struct {
        std::string text;
        size_t at;
        std::optional<uint8_t> expected;
    } cases[] = {
        {"0A", 0, 0x0A}, {"ff", 0, 0xFF}, {":0103", 1, 0x01}, {":0103", 3, 0x03},
        {"1G", 0, 0x01}, {"ABC", 2, 0x0C}, {"1\r", 0, 0x01},
        {"G1", 0, std::nullopt}, {"\r\n", 0, std::nullopt}, {"", 0, std::nullopt}, {"AB", 2, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexPairAt(c.text, c.at), c.expected) << c.text << " at " << c.at;
}

TEST(CheckCode, Crc16)
{
    const std::string digits = "123456789";
    EXPECT_EQ(crc16(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0x4B37);
    const uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(crcText(crc16(request, sizeof request)), bytes({0x84, 0x0A}));
    EXPECT_EQ(crc16(request, 0), 0xFFFF);
}

struct FrameCase {
    const char* name;
    int select;
    std::string a, s, c, i, d;
    Protocol protocol;
    std::string frame;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}


class FrameTable : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameTable, BuildsTheFrame)
{
    const FrameCase& fc = GetParam();
    const Frame f = makeFrame(fc.select, fc.a, fc.s, fc.c, fc.i, fc.d);
    EXPECT_EQ(f.protocol, fc.protocol);
    EXPECT_EQ(f.text, fc.frame);
    EXPECT_TRUE(f.sendable);
    if (f.protocol == Protocol::ModbusRtu) {
        EXPECT_EQ(std::string(f.rtuBytes.begin(), f.rtuBytes.end()), fc.frame);
    }
}

const std::string STX = "\x02", ETX = "\x03";

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTable,
    testing::Values(
        FrameCase{"StandardRead", 0, " ", "!", " ", "0080", "", Protocol::Standard, STX + " ! 0080D7" + ETX},
        FrameCase{"UnitProbe", 0, " ", " ", "P", "0000", "", Protocol::Standard, STX + "  P0000B0" + ETX},
        FrameCase{"StandardWrite", 0, "!", "\"", "P", "0001", "FFFF", Protocol::Standard,
                  STX + "!\"P0001FFFF" + "94" + ETX},
        FrameCase{"StandardWithRD", 0, "01", "", "RD", "D0000", "", Protocol::Standard,
                  STX + "01RDD0000" + "05" + ETX},
        FrameCase{"Mewtocol", 1, "01", "", "RD", "0000000001", "", Protocol::Mewtocol,
                  "%01#RDD000000000154\r"},
        FrameCase{"MewtocolOnly03IsStandard", 1, "01", "", "03", "00000001", "", Protocol::Standard,
                  STX + "010300000001" + "BB" + ETX},
        FrameCase{"LowerCaseRdIsStandard", 1, "01", "", "rd", "0000", "", Protocol::Standard,
                  STX + "01rd0000" + "09" + ETX},
        FrameCase{"ModbusAscii03", 2, "01", "", "03", "00000001", "", Protocol::ModbusAscii,
                  ":010300000001FB\r\n"},
        FrameCase{"ModbusAscii06", 2, "01", "", "06", "00010003", "0003", Protocol::ModbusAscii,
                  ":010600010003F5\r\n"},
        FrameCase{"ModbusAscii10", 2, "01", "", "10", "00000002", "00110022", Protocol::ModbusAscii,
                  ":0110000000020400110022B6\r\n"},
        FrameCase{"ModbusAscii04IsStandard", 2, "01", "", "04", "00000001", "", Protocol::Standard,
                  STX + "010400000001" + "BA" + ETX},
        FrameCase{"ModbusAsciiShortBody", 2, "", "", "03", "", "", Protocol::ModbusAscii, ":03\r\n"},
        FrameCase{"ModbusRtu03", 3, "01", "", "03", "00000001", "", Protocol::ModbusRtu,
                  bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A})},
        FrameCase{"ModbusRtu06", 3, "01", "", "06", "0001", "0003", Protocol::ModbusRtu,
                  bytes({0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0B})},
        FrameCase{"ModbusRtuHexPrefix", 3, "11", "", "03", "006B0003", "", Protocol::ModbusRtu,
                  bytes({0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87})},
        FrameCase{"ModbusRtu10IsStandard", 3, "01", "", "10", "0000", "", Protocol::Standard,
                  STX + "01100000" + "7E" + ETX}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(Frame, ModbusRtuPairsStopAtTheFirstNonHexCharacter)
{
    // "1G" reads as 1, a pair that starts with a non-hex character as 0,
    // missing pairs as 0.
    const Frame f = makeFrame(3, "1G", "", "03", "G1001", "");
    EXPECT_EQ(f.rtuBytes[0], 0x01);
    EXPECT_EQ(f.rtuBytes[2], 0x00);
    EXPECT_EQ(f.rtuBytes[3], 0x00);
    EXPECT_EQ(f.rtuBytes[4], 0x01);
    EXPECT_EQ(f.rtuBytes[5], 0x00);
    const uint16_t crc = crc16(f.rtuBytes.data(), 6);
    EXPECT_EQ(f.rtuBytes[6], crc & 0xFF);
    EXPECT_EQ(f.rtuBytes[7], crc >> 8);
}

TEST(Frame, ModbusRtuAddressBeyondOneByteIsNotSendable)
{
    EXPECT_FALSE(makeFrame(3, "100", "", "03", "00000001", "").sendable);
    EXPECT_FALSE(makeFrame(3, "FFFFFFFF", "", "06", "0000", "0000").sendable);
    EXPECT_TRUE(makeFrame(3, "FF", "", "03", "00000001", "").sendable);
}

} // namespace
