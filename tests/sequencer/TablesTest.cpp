// The fixed tables of the sequencer and the readers, without a line.
#include "core/DataModel.h"
#include "core/poll/PhaseTable.h"
#include "core/poll/PortSetup.h"
#include "core/poll/ReplyClass.h"
#include "transfer/Setdata_read.h"
#include "transfer/SkipRules.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

// Checks functions that need no line: how a reply is classed by its first character, which item
// each poll phase asks for, which items the three readers take, and the timeout, interval and key
// tables. The tests work on literal values or on a DataModel built on the spot, so nothing carries
// over from one to the next. Phase items depend on the unit's family and on which items are valid,
// skip rules on the family and the status word, and the rows vary just those inputs.
TEST(ReplyClass, FirstCharacterDecides)
{
    struct Row {
        std::string reply;
        ReplyClass cls;
    };
    const Row rows[] = {
        {"\x06  P0000B0\x03", ReplyClass::Ack},
        {"\x15 5C\x03", ReplyClass::Nak},
        {"\x1b", ReplyClass::CheckError},
        {"", ReplyClass::None},
        {"\x02  0000\x03", ReplyClass::None}, // no known lead: treated as no reply
        {"A", ReplyClass::None},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ClassifyReply(r.reply), r.cls) << "reply of " << r.reply.size() << " bytes";
}

// The code sits at index 2, after the lead byte and one more character. A reply of only two
// characters has no code, and the result is then a zero character.
TEST(ReplyClass, NakCodeIsTheThirdCharacter)
{
    EXPECT_EQ(NakCode(std::string("\x15 5C\x03")), '5');
    EXPECT_EQ(NakCode(std::string("\x15!2C\x03")), '2');
    EXPECT_EQ(NakCode(std::string("\x15 ")), '\0');
}

// The item of every phase for one unit, as a text per phase.
std::vector<int> phaseItems(const DataModel& m, int unit)
{
    std::vector<int> items;
    for (int ph = 0; ph < PhaseCount; ++ph)
        items.push_back(PhaseItem(m, unit, ph));
    return items;
}

TEST(PhaseTable, FiftyTwoPhases)
{
    DataModel m;
    m.ModelType(0) = 4;
    for (int i : {5, 134, 135})
        m.ItemValid(0, i) = "1";
    // Even phases ask for 128, which makes 26 of the 52. From phase 11 on, every fourth phase
    // carries a unit item, in the order 10, 1 to 9, 11; the odd phases left over rotate through
    // 133, 129, 130, 134 and 135.
    const std::vector<int> expected = {
        128, 133, 128, 129, 128, 130, 128, 134, 128, 135, 128, 10, 128, 133, 128, 1,  128, 129,
        128, 2,   128, 130, 128, 3,   128, 134, 128, 4,   128, 135, 128, 5,  128, 133, 128, 6,
        128, 129, 128, 7,   128, 130, 128, 8,   128, 134, 128, 9,   128, 135, 128, 11};
    EXPECT_EQ(phaseItems(m, 0), expected);

    // Phases 3 and 7 also leave 3 when divided by 4 but carry channel items, hence the lower bound
    // of 11.
    for (int ph = 0; ph < PhaseCount; ++ph)
        EXPECT_EQ(IsUnitItemPhase(ph), ph >= 11 && ph % 4 == 3) << "phase " << ph;
}

TEST(PhaseTable, OutputTwoAndCurrentTransformersByFamilyAndValidity)
{
    struct Row {
        int family;
        std::vector<int> validItems;
        int phase5, phase7, phase9;
    };
    // A valid item 5 turns phase 5 from 129 into 130. Phases 7 and 9 need family 2 or 4 and a
    // valid item of the pair 134/136 or 135/137; the family then picks the number, 136 and 137 for
    // family 2, 134 and 135 for family 4. Otherwise they fall back to 129 and 133.
    const Row rows[] = {
        {0, {}, 129, 129, 133},
        {0, {5, 134, 135}, 130, 129, 133}, // families other than 2 and 4 have no CT item
        {2, {136, 137}, 129, 136, 137},
        {2, {134}, 129, 136, 133},         // one of the pair makes the family's item
        {2, {135}, 129, 129, 137},
        {4, {5, 134, 135}, 130, 134, 135},
        {4, {136, 137}, 129, 134, 135},
        {4, {}, 129, 129, 133},
        {3, {136, 137}, 129, 129, 133},
        {7, {5, 136, 137}, 130, 129, 133},
    };
    for (const Row& r : rows) {
        DataModel m;
        m.ModelType(3) = int16_t(r.family);
        for (int i : r.validItems)
            m.ItemValid(3, i) = "1";
        SCOPED_TRACE("family " + std::to_string(r.family));
        for (int ph : {5, 21, 41})
            EXPECT_EQ(PhaseItem(m, 3, ph), r.phase5);
        for (int ph : {7, 25, 45})
            EXPECT_EQ(PhaseItem(m, 3, ph), r.phase7);
        for (int ph : {9, 29, 49})
            EXPECT_EQ(PhaseItem(m, 3, ph), r.phase9);
    }
}

TEST(PhaseTable, StatusWordThreeOrSixTimesACycle)
{
    DataModel m;
    m.ModelType(0) = 2;
    m.ModelType(1) = 2;
    m.ItemValid(1, 137) = "1";
    auto count = [&](int unit) {
        const auto items = phaseItems(m, unit);
        return std::count(items.begin(), items.end(), 133);
    };
    // Phases 1, 13 and 33 always ask for the status word. Unit 0 has no valid CT item, so phases
    // 9, 29 and 49 fall back to 133 as well, giving 6; on unit 1 the valid item 137 takes those
    // three.
    EXPECT_EQ(count(0), 6);
    EXPECT_EQ(count(1), 3);
    const auto items = phaseItems(m, 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), 128), 26);
}

// Skip rules: the items whose reading depends on family or status.
constexpr int16_t B12 = 0x1000;
constexpr int16_t B14 = 0x4000;
constexpr int16_t B12B14 = 0x5000;

struct SkipRow {
    int family;
    int16_t status;
    int item;
    bool startup, channel, unit;
};

// GoogleTest uses this to print the row of a failure. std::hex stays in force on the stream, so
// std::dec has to follow the status or the item would come out in hex too.
void PrintTo(const SkipRow& r, std::ostream* os)
{
    *os << "family " << r.family << " status " << std::hex << r.status << std::dec << " item " << r.item;
}

class SkipRules : public ::testing::TestWithParam<SkipRow> {};

TEST_P(SkipRules, EachReaderByItsColumn)
{
    const SkipRow& r = GetParam();
    EXPECT_EQ(StartupReadTakes(r.family, r.status, r.item), r.startup) << "start-up read";
    EXPECT_EQ(ChannelRereadTakes(r.family, r.status, r.item), r.channel) << "channel re-read";
    EXPECT_EQ(UnitRereadTakes(r.family, r.status, r.item), r.unit) << "unit re-read";
}

// The start-up column reaches from item 1 to 191, both re-read columns from 1 to 127: 128 is true
// at start only, 0 and 192 nowhere. Items 133, 161 and 162 are false at start too, because the
// start asks for them ahead of the other items. The unit column can be wider than the other two:
// with family 0 and status 0 it alone takes 55.
INSTANTIATE_TEST_SUITE_P(
    Items, SkipRules,
    ::testing::Values(
        // item 26: the family-2 decimal point comes from the settings store at start
        SkipRow{2, 0, 26, false, true, true}, SkipRow{0, 0, 26, true, true, true},
        // item 55
        SkipRow{0, 0, 55, false, false, true}, SkipRow{2, B12, 55, true, true, true},
        SkipRow{3, B12, 55, true, true, true}, SkipRow{1, 0, 55, true, true, true},
        SkipRow{1, B12, 55, false, false, true}, SkipRow{4, B14, 55, true, true, true},
        SkipRow{4, B12, 55, false, false, true}, SkipRow{5, 0, 55, false, false, true},
        // item 56
        SkipRow{2, 0, 56, true, true, true}, SkipRow{1, B12B14, 56, true, true, true},
        SkipRow{1, B12, 56, false, false, false}, SkipRow{4, B14, 56, false, false, false},
        SkipRow{0, B12B14, 56, false, false, false}, SkipRow{3, B12B14, 56, false, false, false},
        // item 57
        SkipRow{1, B12B14, 57, true, true, true}, SkipRow{1, B14, 57, false, false, false},
        SkipRow{1, B12, 57, false, false, true}, SkipRow{4, B14, 57, false, false, true},
        SkipRow{4, B12, 57, false, false, false}, SkipRow{4, B12B14, 57, true, true, true},
        SkipRow{2, B12B14, 57, false, false, false},
        // item 81
        SkipRow{4, 0, 81, true, true, true}, SkipRow{0, 0, 81, false, false, true},
        SkipRow{2, 0, 81, false, false, false}, SkipRow{3, 0, 81, false, false, true},
        // never
        SkipRow{0, 0, 112, false, false, false}, SkipRow{4, 0, 160, false, false, false},
        SkipRow{0, 0, 133, false, false, false}, SkipRow{0, 0, 161, false, false, false},
        SkipRow{0, 0, 162, false, false, false},
        // beyond a loop's range
        SkipRow{0, 0, 0, false, false, false}, SkipRow{0, 0, 127, true, true, true},
        SkipRow{0, 0, 128, true, false, false}, SkipRow{0, 0, 192, false, false, false},
        // plain items
        SkipRow{2, B12B14, 1, true, true, true}, SkipRow{0, 0, 54, true, true, true},
        SkipRow{3, 0, 191, true, false, false}));

// Indexes 0 to 9 go up by 100 ms to 1000, then the steps widen to reach 4000 at index 13. An index
// just outside either end gives -1, which is no time but the sign of a missing entry.
TEST(PortTables, TimeoutOfEachIndex)
{
    const int ms[] = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1500, 2000, 3000, 4000};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(TimeoutMs(i), ms[i]);
    EXPECT_EQ(TimeoutMs(-1), -1);
    EXPECT_EQ(TimeoutMs(14), -1);
}

TEST(PortTables, SequencerIntervalByMode)
{
    DataModel m;
    EXPECT_EQ(SequencerIntervalMs(m), 1);
    m.DemoMode = -1;
    EXPECT_EQ(SequencerIntervalMs(m), 16);
}

// The number in the key is the channel plus one, padded with zeros to three digits, so channel 9
// gives 010.
TEST(StartupRead, DecimalPointKeys)
{
    EXPECT_EQ(DecimalPointKey(1), "Decimalpoint002");
    EXPECT_EQ(DecimalPointKey(9), "Decimalpoint010");
    EXPECT_EQ(DecimalPointKey(16), "Decimalpoint017");
}

} // namespace
} // namespace korvel
