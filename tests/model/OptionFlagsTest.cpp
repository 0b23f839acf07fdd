/*
 * Checks how UnpackOptionFlags turns the bits of a channel's option word into separate flag texts,
 * by a rule that depends on the unit's ModelType. Each family has its own table of words and
 * expected flags, run through one parameterized test. Single-bit words show where a bit goes, and
 * words with all other bits set show that those have no effect.
 */
#include "core/DataModel.h"
#include "core/poll/OptionFlags.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace korvel {
namespace {

// Flags 0..7, 11 and 12 as one text, e.g. "1000000000".
QString flagsOf(const DataModel& m, int unit, int ch)
{
    QString s;
    // Flags 11 and 12 stand at the ninth and tenth places. A flag never written is an empty string
    // and would shorten the result, so it cannot pass for "0".
    for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12})
        s += m.OptionFlag(unit, ch, f);
    return s;
}

// word is an int so that 0xFFFF can be written directly; the test narrows it to the stored 16
// bits.
struct Case {
    int family;
    int word;
    const char* flags; // flags 0..7, 11, 12
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << "family " << c.family << ", word 0x" << std::hex << c.word << std::dec;
}

class OptionFlagsTest : public ::testing::TestWithParam<Case> {};

TEST_P(OptionFlagsTest, Unpacks)
{
    const Case& c = GetParam();
    const auto m = std::make_unique<DataModel>();
    m->ModelType(3) = int16_t(c.family);
    m->OptionA1(3, 9) = int16_t(c.word);
    UnpackOptionFlags(*m, 3, 9);
    EXPECT_EQ(flagsOf(*m, 3, 9), QString::fromLatin1(c.flags));
    // These numbers belong to no flag in any family, so they must keep the empty text of a new
    // model.
    for (int f : {8, 9, 10, 13, 14, 15})
        EXPECT_TRUE(m->OptionFlag(3, 9, f).isEmpty()) << "flag " << f;
}

//                                       flags 0123456711 12
INSTANTIATE_TEST_SUITE_P(Family0, OptionFlagsTest, ::testing::Values(
    Case{0, 0x0000, "0000000000"},
    Case{0, 0x0024, "1000000000"}, // bits 2 and 5: flag 0 on, 4 and 6 off
    Case{0, 0x0004, "1000000000"},
    Case{0, 0x0080, "0000100000"},
    Case{0, 0x0040, "0000001000"},
    Case{0, 0xFF3B, "0000000000"}, // every other bit has no meaning here
    Case{0, 0xFFFF, "1000101000"}));

// Bits 2, 3, 7, 1 and 6 drive flags 0, 1, 4, 5 and 6 in that order.
INSTANTIATE_TEST_SUITE_P(Family1, OptionFlagsTest, ::testing::Values(
    Case{1, 0x0004, "1000000000"},
    Case{1, 0x0008, "0100000000"},
    Case{1, 0x0080, "0000100000"},
    Case{1, 0x0002, "0000010000"},
    Case{1, 0x0040, "0000001000"},
    Case{1, 0xFF31, "0000000000"},
    Case{1, 0xFFFF, "1100111000"}));

INSTANTIATE_TEST_SUITE_P(Family3, OptionFlagsTest, ::testing::Values(
    // Like family 1 except flags 4 and 6.
    Case{3, 0x0004, "1000000000"},
    Case{3, 0x0008, "0100000000"},
    Case{3, 0x0002, "0000010000"},
    Case{3, 0x00C0, "0000000000"},
    Case{3, 0xFFFF, "1100010000"}));

// Flag 7 needs bits 2 and 4 together: 0x0014 sets it, 0x0010 does not.
INSTANTIATE_TEST_SUITE_P(Family4, OptionFlagsTest, ::testing::Values(
    Case{4, 0x0000, "1000000000"}, // alarm 1 always fitted
    Case{4, 0x0020, "1100000000"},
    Case{4, 0x0040, "1000010000"},
    Case{4, 0x0010, "1000000000"}, // bit 2 clear: no heater-burnout flags, whatever bit 4 holds
    Case{4, 0x0004, "1000001000"},
    Case{4, 0x0014, "1000001100"},
    Case{4, 0xFFEB, "1100010000"},
    Case{4, 0xFFFF, "1100011100"}));

// Bits 5 and 6 each drive two flags: 0x0140 has bits 8 and 6, giving flag 5 and then 7 with 12.
INSTANTIATE_TEST_SUITE_P(Family2AndOthers, OptionFlagsTest, ::testing::Values(
    Case{2, 0x0024, "0010001010"}, // bits 2 and 5: flags 2, 6, 11 on, 0 off
    Case{2, 0x0001, "1000000000"},
    Case{2, 0x0002, "0100000000"},
    Case{2, 0x0004, "0010000000"},
    Case{2, 0x0008, "0001000000"},
    Case{2, 0x0010, "0000100000"},
    Case{2, 0x0100, "0000010000"},
    Case{2, 0x0020, "0000001010"},
    Case{2, 0x0040, "0000000101"},
    Case{2, 0xFF80, "0000010000"}, // bits 7 and 9..15 have no meaning
    Case{7, 0x0024, "0010001010"}, // type 7 unpacks like type 2
    Case{19, 0x0140, "0000010101"},
    Case{-1, 0x0001, "1000000000"}));

TEST(OptionFlags, EveryUnpackingRewritesTheFlags)
{
    // The first word turns all ten flags on, so the second must write "0" over each, not merely
    // set the ones that are on.
    const auto m = std::make_unique<DataModel>();
    m->ModelType(0) = 2;
    m->OptionA1(0, 1) = int16_t(0xFFFF);
    UnpackOptionFlags(*m, 0, 1);
    EXPECT_EQ(flagsOf(*m, 0, 1), "1111111111");
    m->OptionA1(0, 1) = 0;
    UnpackOptionFlags(*m, 0, 1);
    EXPECT_EQ(flagsOf(*m, 0, 1), "0000000000");
    EXPECT_TRUE(m->OptionFlag(0, 2, 0).isEmpty()); // other channels untouched
}

} // namespace
} // namespace korvel
