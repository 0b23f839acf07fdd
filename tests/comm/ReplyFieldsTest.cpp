// Data words of replies: GetNData and isDataNum.
#include "FakeDevice.h"
#include "ReplyFields.h"

#include <korvel/STDComm.h>

#include <gtest/gtest.h>

using namespace korvel;
using korveltest::stdReply;

namespace {

// One reply with what both functions must make of it: data is the result of getNData for index n,
// where 0 asks for the whole data and 1 is the first group, and groups is the result of isDataNum.
struct FieldCase {
    const char* name;
    std::string reply;
    int n;
    std::string data;
    int16_t groups;
};

// googletest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}


class ReplyFieldTable : public testing::TestWithParam<FieldCase> {};

TEST_P(ReplyFieldTable, TakesTheDataOut)
{
    const FieldCase& c = GetParam();
    // The two results are checked apart because they can differ: six data characters hold a full
    // first group of four, yet count as 0 groups since they do not divide evenly.
    EXPECT_EQ(getNData(c.reply, c.n), c.data);
    EXPECT_EQ(isDataNum(c.reply), c.groups);
}

const std::string ACK(1, korveltest::ACK);
// Sixteen different digits make four narrow groups or two wide ones, and show which group was
// taken: narrow group 4 is CDEF, wide group 2 is 89ABCDEF.
const std::string d16 = "0123456789ABCDEF";

// The MEWTOCOL data lies between the six leading characters and the last three, so 12345678 gives
// 3412 and 7856. A short last group is left unswapped: 123456 gives 341256 and counts as 0 groups.
// Modbus data starts after seven characters and ends four before the end, whether the two check
// characters are hex digits or raw bytes.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReplyFieldTable,
    testing::Values(
        // Standard replies: data from the 9th character, the width by the command type.
        FieldCase{"ReadReply", stdReply(6, " ! 008000FA"), 1, "00FA", 1},
        FieldCase{"ReadReplyWhole", stdReply(6, " ! 008000FA"), 0, "00FA", 1},
        FieldCase{"ReadReplySecondGroupMissing", stdReply(6, " ! 008000FA"), 2, "", 1},
        FieldCase{"FourteenCharacters", stdReply(6, " ! 0080FFF"), 1, "", 0},
        FieldCase{"ProbeReplyWithoutData", stdReply(6, "  P0000"), 1, "", 0},
        FieldCase{"WideGroups", stdReply(6, " !!0080" + d16), 2, "89ABCDEF", 2},
        FieldCase{"WideGroupsOneShort", stdReply(6, " !!0080" + d16.substr(0, 15)), 2, "", 0},
        FieldCase{"HashIsWide", stdReply(6, " !#0080" + d16), 1, "01234567", 2},
        FieldCase{"QuoteIsNarrow", stdReply(6, " !\"0080" + d16), 4, "CDEF", 4},
        FieldCase{"BackquoteIsNarrow", stdReply(6, " !`0080" + d16.substr(0, 8)), 2, "4567", 2},
        FieldCase{"LowerAIsNarrow", stdReply(6, " !a0080" + d16.substr(0, 8)), 1, "0123", 2},
        FieldCase{"LowerBIsNarrow", stdReply(6, " !b0080" + d16.substr(0, 6)), 1, "0123", 0},
        FieldCase{"WriteHasNoGroups", stdReply(6, " !P008000FA"), 1, "", 0},
        FieldCase{"WriteWholeBody", stdReply(6, " !P008000FA"), 0, "00FA", 0},
        FieldCase{"NegativeIndex", stdReply(6, " ! 008000FA"), -1, "", 1},
        // MEWTOCOL-COM: groups of four with their halves swapped.
        FieldCase{"MewtocolFirst", "%01$RD12345678XX\r", 1, "3412", 2},
        FieldCase{"MewtocolSecond", "%01$RD12345678XX\r", 2, "7856", 2},
        FieldCase{"MewtocolWhole", "%01$RD12345678XX\r", 0, "34127856", 2},
        FieldCase{"MewtocolShortLastGroup", "%01$RD123456XX\r", 0, "341256", 0},
        FieldCase{"MewtocolShortest", "%01$RD1234XX\r", 1, "3412", 1},
        FieldCase{"MewtocolTooShort", "%01$RD123XX\r", 0, "", 0},
        // Modbus, ASCII and RTU as rebuilt.
        FieldCase{"ModbusOneRegister", ":0103021234E4\r\n", 1, "1234", 1},
        FieldCase{"ModbusTooShort", ":01030212E4\r\n", 1, "", 0},
        FieldCase{"ModbusRtuTwoRegisters", ":01030400110022\xFF\xFF\r\n", 2, "0022", 2},
        FieldCase{"ModbusException", ":018302\xFF\xFF\r\n", 0, "", 0},
        // The check-error marker and no reply.
        FieldCase{"CheckErrorMarker", "\x1b", 0, "", 0},
        FieldCase{"NoReply", "", 1, "", 0}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The frame adds one character before the 11 of the body and three after it, which puts ABCD at
// offset 8.
TEST(ReplyFields, FifteenCharacterReadReplyGivesCharactersNineToTwelve)
{
    const std::string reply = stdReply(6, " ! 0080ABCD");
    ASSERT_EQ(reply.size(), 15u);
    EXPECT_EQ(getNData(reply, 1), reply.substr(8, 4));
}

TEST(ReplyFields, WideGroupNeedsTwentySevenCharacters)
{
    const std::string reply = stdReply(6, " !!0080" + d16);
    ASSERT_EQ(reply.size(), 27u);
    EXPECT_EQ(getNData(reply, 2), reply.substr(16, 8));
}

} // namespace

namespace {

// isDataNum is 16-bit: a count that does not fit is an overflow, never a
// wrapped or negative count.
TEST(ReplyFields, GroupCountBeyondSixteenBitsIsAnOverflow)
{
    const auto readReply = [](size_t groups) { return stdReply(6, " ! 0080" + std::string(groups * 4, '0')); };
    EXPECT_EQ(isDataNum(readReply(32767)), 32767);
    // Cut to 16 bits, 32768 would become -32768 and 65537 would become 1, so both a negative and a
    // believable wrong count are ruled out.
    for (size_t groups : {32768u, 65537u}) {
        try {
            const int16_t n = isDataNum(readReply(groups));
            ADD_FAILURE() << groups << " groups counted as " << n;
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), ErrOverflow);
        }
    }
    // The index is not held to 16 bits: group 40000 can be taken from a reply whose groups
    // isDataNum refuses to count.
    EXPECT_EQ(getNData(readReply(40000), 40000), "0000");
}

} // namespace
