/*
 * Checks the range that SetEntryRange works out for an edited item, both as limits and as the text
 * shown for it. Each test builds a model, writes the parameters, option bits or type ends the rule
 * depends on, and only then calls SetEntryRange, which fills an EntryLimits. Most items are
 * checked through whole-number limits, while item 10 has scaled float limits and is also checked
 * through accepts(). The table suites start from a new EntryLimits, but the object keeps its
 * contents between calls, and several tests at the end rely on that.
 */
#include "EntryModel.h"

#include "entry/EntryLimits.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <cmath>
#include <string>
#include <functional>
#include <vector>

namespace korvel {
namespace {

using test::EC;
using test::EU;

// One row of the item table. The limits are raw whole numbers, and tenth is -1 when they carry the
// tenths flag and 0 otherwise: -1999 and 8500 with -1 read "-199.9 to 850.0". The text may use
// other decimals, as a DC input follows its own decimal point.
struct LimitCase {
    const char* name;
    int family;
    int item;
    std::function<void(DataModel&)> setup; // Param etc. of the edited channel
    int low;
    int high;
    int tenth;
    const char* text;
};

// Sets P(n) of the edited channel.
auto P(std::vector<std::pair<int, int>> values)
{
    // The list is captured by value because the setup runs inside the test, long after P has
    // returned. Pairs are written in order, so a repeated number keeps its last value.
    return [values](DataModel& m) {
        for (auto [n, v] : values)
            m.Param(EU, EC, n) = static_cast<int16_t>(v);
    };
}

// Joins two setups into one. The second runs last, so its value stands where both write the same
// field.
auto with(std::function<void(DataModel&)> a, std::function<void(DataModel&)> b)
{
    return [a, b](DataModel& m) {
        a(m);
        b(m);
    };
}

// Replaces the whole option word instead of adding bits to it, so a case states each bit that is
// set; OA(0) clears them all.
auto OA(int v) { return [v](DataModel& m) { m.OptionA1(EU, EC) = static_cast<int16_t>(v); }; }
// Does the same for the status word, whose bits 4 and 6 widen the limits of items 28, 29, 32, 33
// and 57 in the cases below.
auto SA(int v) { return [v](DataModel& m) { m.StatusA2(EU, EC) = static_cast<int16_t>(v); }; }

class EntryLimitsByItem : public ::testing::TestWithParam<LimitCase> {};

TEST_P(EntryLimitsByItem, RangeFlagAndText)
{
    const LimitCase& c = GetParam();
    auto m = test::makeEntryModel();
    // The family goes in before the setup so that a case could still override it, and both must
    // precede SetEntryRange, which derives the limits from the model as it stands.
    m->ModelType(EU) = static_cast<int16_t>(c.family);
    c.setup(*m);
    EntryLimits limits;
    SetEntryRange(*m, EU, EC, c.item, limits);
    EXPECT_EQ(limits.SelRangeLow, c.low);
    EXPECT_EQ(limits.SelRangeHigh, c.high);
    EXPECT_EQ(limits.SelTenthFlag, c.tenth);
    // The text is compared with its blanks: item 6 expects " 0 to  1000" with room for a sign,
    // item 5 plain "0.0 to 10.0".
    EXPECT_EQ(limits.rangeText, QString::fromUtf8(c.text));
}

// Input ends of -200 and 1370 give a span of 1370 + 200 = 1570. Alarm type 1 allows the span both
// ways, type 3 runs from 0 to the span, and type 5 uses the input ends themselves. Item 68 at 0
// selects a whole-number type.
const auto span1570 = P({{24, 1370}, {25, -200}, {68, 0}});

// Neighbouring rows change one condition at a time, so a failure points to the branch that broke.
// The alarm rows with ends 11000 and -1000 have a span of 12000, which is held to -1999 and 9999,
// or to -2000 and 10000 in family 4. Items 28 and 29, like 32 and 33, bound each other: with item
// 29 at 10, item 28 starts at 10. Input types outside 0 to 35 give an empty range of 0 to 0 for
// items 19, 20 and 24.
INSTANTIATE_TEST_SUITE_P(
    Items, EntryLimitsByItem,
    ::testing::Values(
        LimitCase{"Sv_Family1Whole_TakesItems20And19", 1, 1,
                  P({{68, 0}, {20, -100}, {19, 1200}, {25, -200}, {24, 1370}}), -100, 1200, 0,
                  "-100 to  1200"},
        LimitCase{"Sv_Family1Dc_TakesItems25And24", 1, 1,
                  P({{68, 31}, {26, 0}, {20, -100}, {19, 1200}, {25, -50}, {24, 500}}), -50, 500, -1,
                  "-50 to 500"},
        LimitCase{"Sv_Family0Whole_TakesItems25And24", 0, 1,
                  P({{68, 0}, {20, -100}, {19, 1200}, {25, -200}, {24, 1370}}), -200, 1370, 0,
                  "-200 to  1370"},
        LimitCase{"Sv_TenthType_OneDecimal", 0, 1, P({{68, 1}, {25, -1999}, {24, 8500}}), -1999, 8500, -1,
                  "-199.9 to 850.0"},
        LimitCase{"Sv_DcTwoDecimals", 0, 1, P({{68, 32}, {26, 2}, {25, -1999}, {24, 9999}}), -1999, 9999,
                  -1, "-19.99 to 99.99"},
        LimitCase{"Sv_Family2TakesKeptDecimalPoint", 2, 1,
                  with(P({{68, 32}, {26, 3}, {25, -1999}, {24, 9999}}),
                       [](DataModel& m) { m.DecimalPoint(EU, EC) = 1; }),
                  -1999, 9999, -1, "-199.9 to 999.9"},
        LimitCase{"Item4_Family1Tenth", 1, 4, P({{68, 1}}), 0, 9999, -1, "0.0 to 999.9"},
        LimitCase{"Item4_Family4Tenth", 4, 4, P({{68, 22}}), 0, 10000, -1, "0.0 to 1000.0"},
        LimitCase{"Item4_Family1WholeFahrenheit", 1, 4, P({{68, 15}}), 0, 2000, -1, "0.0 to 200.0"},
        LimitCase{"Item4_Family4Dc", 4, 4, P({{68, 33}}), 0, 1000, -1, "0.0 to 100.0"},
        LimitCase{"Item4_Family1WholeCelsius", 1, 4, P({{68, 0}}), 0, 1000, 0, " 0 to  1000"},
        LimitCase{"Item4_OtherFamily", 0, 4, P({{68, 0}}), 0, 1100, -1, "0.0 to 110.0"},
        LimitCase{"Item5", 0, 5, P({}), 0, 100, -1, "0.0 to 10.0"},
        LimitCase{"Item6", 0, 6, P({}), 0, 1000, 0, " 0 to  1000"},
        LimitCase{"Item7", 0, 7, P({}), 0, 300, 0, " 0 to  300"},
        LimitCase{"Item8", 0, 8, P({}), 1, 120, 0, " 1 to  120"},
        LimitCase{"Alarm1_Type1", 0, 11, with(span1570, P({{35, 1}})), -1570, 1570, 0, "-1570 to  1570"},
        LimitCase{"Alarm2_Type3", 0, 12, with(span1570, P({{36, 3}})), 0, 1570, 0, " 0 to  1570"},
        LimitCase{"Alarm3_Type5", 0, 13, with(span1570, P({{73, 5}})), -200, 1370, 0, "-200 to  1370"},
        LimitCase{"Alarm4_TypeOutsideList", 0, 14, with(span1570, P({{74, 12}})), -200, 1370, 0,
                  "-200 to  1370"},
        LimitCase{"Alarm_SpanClamped", 0, 11, P({{24, 11000}, {25, -1000}, {35, 1}}), -1999, 9999, 0,
                  "-1999 to  9999"},
        LimitCase{"Alarm_SpanClampedFamily4", 4, 11, P({{24, 11000}, {25, -1000}, {35, 1}}), -2000, 10000,
                  0, "-2000 to  10000"},
        LimitCase{"Alarm_TenthType", 0, 11, P({{68, 11}, {24, 8500}, {25, -1999}, {35, 7}}), -1999, 9999,
                  -1, "-199.9 to 999.9"},
        LimitCase{"HeaterBreak_Family0Rating200", 0, 15, OA(0x400), 0, 200, -1, "0.0 to 20.0"},
        LimitCase{"HeaterBreak_Family0Rating50", 0, 77, OA(0), 0, 50, -1, "0.0 to 5.0"},
        LimitCase{"HeaterBreak_Family0Rating500", 3, 15, OA(0x600), 0, 500, -1, "0.0 to 50.0"},
        LimitCase{"HeaterBreak_Family2Bit7", 2, 15, OA(0x80), 0, 200, -1, "0.0 to 20.0"},
        LimitCase{"HeaterBreak_Family2", 2, 15, OA(0), 0, 1000, -1, "0.0 to 100.0"},
        LimitCase{"HeaterBreak_Family4Bit3", 4, 77, OA(0x8), 0, 500, -1, "0.0 to 50.0"},
        LimitCase{"Item17_Whole", 0, 17, P({{68, 0}}), 0, 150, 0, " 0 to  150"},
        LimitCase{"Item17_Tenth", 0, 17, P({{68, 1}}), 0, 1500, -1, "0.0 to 150.0"},
        LimitCase{"Item19_TypeEnds", 0, 19, P({{68, 0}}), -200, 1370, 0, "-200 to  1370"},
        LimitCase{"Item20_TenthTypeEndsRounded", 0, 20, P({{68, 11}}), -200, 850, 0, "-200 to  850"},
        LimitCase{"Item19_TypeAbove35IsEmpty", 0, 19, P({{68, 40}}), 0, 0, 0, "0 to 0"},
        LimitCase{"Item20_NegativeTypeIsEmpty", 0, 20, P({{68, -1}}), 0, 0, 0, " 0 to  0"},
        LimitCase{"Item21", 0, 21, P({}), -1000, 1000, -1, "-100.0 to 100.0"},
        LimitCase{"Item24_TenthType", 0, 24, P({{68, 11}}), -1999, 8500, -1, "-199.9 to 850.0"},
        LimitCase{"Item25_TenthTypeFamily4", 4, 25, P({{68, 11}}), -2000, 8500, -1, "-200.0 to 850.0"},
        LimitCase{"Item24_Whole", 0, 24, P({{68, 0}}), -200, 1370, 0, "-200 to  1370"},
        LimitCase{"Item24_TypeAbove35IsEmpty", 0, 24, P({{68, 99}}), 0, 0, 0, "0 to 0"},
        LimitCase{"Item28_Plain", 0, 28, P({{29, 10}}), 10, 100, 0, " 10 to  100"},
        LimitCase{"Item28_Bit4", 0, 28, with(P({{29, 10}}), SA(0x10)), 10, 105, 0, " 10 to  105"},
        LimitCase{"Item29_Bit4", 0, 29, with(P({{28, 90}}), SA(0x10)), -5, 90, 0, "-5 to  90"},
        LimitCase{"Item32_Bit6", 0, 32, with(P({{33, 0}}), SA(0x40)), 0, 105, 0, " 0 to  105"},
        LimitCase{"Item32_Bit4Ignored", 0, 32, with(P({{33, 0}}), SA(0x10)), 0, 100, 0, " 0 to  100"},
        LimitCase{"Item33_Bit6", 0, 33, with(P({{32, 80}}), SA(0x40)), -5, 80, 0, "-5 to  80"},
        LimitCase{"Item30", 0, 30, P({}), 1, 1000, -1, "0.1 to 100.0"},
        LimitCase{"Item82_DcDecimalPoint0", 0, 82, P({{68, 30}, {26, 0}}), 1, 1000, -1, "1 to 1000"},
        LimitCase{"Item41", 0, 41, P({}), 0, 9999, 0, " 0 to  9999"},
        LimitCase{"Item51_TenthType", 0, 51, P({{68, 1}}), 0, 10000, -1, "0.0 to 1000.0"},
        LimitCase{"Item51_Whole", 0, 51, P({{68, 0}}), 0, 10000, 0, " 0 to  10000"},
        LimitCase{"Item52_Dc", 0, 52, P({{68, 31}, {26, 3}}), 0, 10000, -1, "0.000 to 10.000"},
        LimitCase{"Item57_HeatCoolWide", 0, 57,
                  with(SA(0x10), [](DataModel& m) { m.OptionFlag(EU, EC, 5) = QStringLiteral("1"); }),
                  -1050, 1050, -1, "-105.0 to 105.0"},
        LimitCase{"Item57_HeatCool", 0, 57,
                  [](DataModel& m) { m.OptionFlag(EU, EC, 5) = QStringLiteral("1"); }, -1000, 1000, -1,
                  "-100.0 to 100.0"},
        LimitCase{"Item57_Wide", 0, 57, SA(0x10), -50, 1050, -1, "-5.0 to 105.0"},
        LimitCase{"Item57_Plain", 0, 57, SA(0), 0, 1000, -1, "0.0 to 100.0"},
        LimitCase{"Item71_WholeCelsius", 0, 71, P({{68, 5}}), 0, 50, 0, " 0 to  50"},
        LimitCase{"Item71_TenthCelsius", 0, 71, P({{68, 12}}), 0, 500, -1, "0.0 to 50.0"},
        LimitCase{"Item71_WholeFahrenheit", 0, 71, P({{68, 29}}), 0, 100, 0, " 0 to  100"},
        LimitCase{"Item71_TenthFahrenheit", 0, 71, P({{68, 27}}), 0, 1000, -1, "0.0 to 100.0"},
        LimitCase{"Item71_DcOnlyZero", 0, 71, P({{68, 31}}), 0, 0, 0, " 0 to  0"},
        LimitCase{"Item72", 0, 72, P({}), 0, 100, 0, " 0 to  100"},
        LimitCase{"Item73_Family4Bit3", 4, 73, OA(0x8), 0, 500, -1, "0.0 to 50.0"},
        LimitCase{"Item73_Family4", 4, 73, OA(0), 0, 200, -1, "0.0 to 20.0"},
        LimitCase{"Item83", 0, 83, P({}), 0, 99, 0, " 0 to  99"}),
    [](const auto& info) { return std::string(info.param.name); });

// A row for item 10, whose limits are floats in the unit shown on screen, with the scale telling
// which decimals apply. The scale is 0 for whole types, 1 for tenth types and 2 to 5 for DC inputs
// with 0 to 3 decimals.
struct TenCase {
    const char* name;
    int family;
    std::function<void(DataModel&)> setup;
    int scale;
    float low;
    float high;
    const char* text;
};

class ItemTenLimits : public ::testing::TestWithParam<TenCase> {};

TEST_P(ItemTenLimits, SymmetricRangeInDisplayUnits)
{
    const TenCase& c = GetParam();
    auto m = test::makeEntryModel();
    m->ModelType(EU) = static_cast<int16_t>(c.family);
    c.setup(*m);
    EntryLimits limits;
    // The two values lie outside every range in the table, so a rule that forgot to write its
    // limits would fail here. The unknown decimal point case needs this most, since it must give 0
    // and 0.
    limits.ItemTenLimitLow = -555.0f; // a previous call's limits never stay
    limits.ItemTenLimitHigh = 555.0f;
    SetEntryRange(*m, EU, EC, 10, limits);
    // The flag is -1 for item 10 even when no decimals are shown, as in "-123 to  123", so it
    // cannot be used to tell the scale.
    EXPECT_EQ(limits.SelTenthFlag, -1);
    EXPECT_EQ(limits.ItemTenScaleSel, c.scale);
    EXPECT_FLOAT_EQ(limits.ItemTenLimitLow, c.low);
    EXPECT_FLOAT_EQ(limits.ItemTenLimitHigh, c.high);
    EXPECT_EQ(limits.rangeText, QString::fromUtf8(c.text));
}

// The magnitude is the input span times item 4 per mille. Ends 0 and 1000 with one decimal and
// item 4 at 55 give 55 raw, shown as 5.5. Ends 0 and 10000 with two decimals and item 4 at 1500
// give 15000 raw, or 150.00, which is held at -19.99 and 99.99. The lower bound is nearer to zero
// than the upper, so a bounded range is no longer symmetric.
INSTANTIATE_TEST_SUITE_P(
    Item10, ItemTenLimits,
    ::testing::Values(
        TenCase{"WholeTypeCutToOneDecimal", 0, P({{68, 0}, {24, 1370}, {25, -200}, {4, 25}}), 0, -39.2f,
                39.2f, "-39.2 to 39.2"},
        // 1571 x 25 / 1000 = 39.275: shown as 39.2, so 39.2 is the limit.
        TenCase{"WholeTypeThreeDecimalsCut", 0, P({{68, 0}, {24, 1371}, {25, -200}, {4, 25}}), 0, -39.2f,
                39.2f, "-39.2 to 39.2"},
        TenCase{"TenthTypeWholeMagnitude", 0, P({{68, 1}, {24, 8500}, {25, -1500}, {4, 50}}), 1, -50.0f,
                50.0f, "-50.0 to 50.0"},
        TenCase{"DcOneDecimal", 0, P({{68, 31}, {26, 1}, {24, 1000}, {25, 0}, {4, 55}}), 3, -5.5f, 5.5f,
                "-5.5 to 5.5"},
        TenCase{"DcTwoDecimalsHeldAtBounds", 0, P({{68, 32}, {26, 2}, {24, 10000}, {25, 0}, {4, 1500}}), 4,
                -19.99f, 99.99f, "-19.99 to 99.99"},
        TenCase{"DcNoDecimalsGeneralText", 0, P({{68, 30}, {26, 0}, {24, 1000}, {25, 0}, {4, 123}}), 2,
                -123.0f, 123.0f, "-123 to  123"},
        TenCase{"DcThreeDecimalsBound", 0, P({{68, 33}, {26, 3}, {24, 20000}, {25, 0}, {4, 1000}}), 5,
                -1.999f, 9.999f, "-1.999 to 9.999"},
        TenCase{"Family2KeptDecimalPoint", 2,
                with(P({{68, 31}, {26, 0}, {24, 1000}, {25, 0}, {4, 55}}),
                     [](DataModel& m) { m.DecimalPoint(EU, EC) = 1; }),
                3, -5.5f, 5.5f, "-5.5 to 5.5"},
        TenCase{"WholeTypeHugeMagnitudeBounded", 0, P({{68, 0}, {24, 30000}, {25, -2000}, {4, 1000}}), 0,
                -199.9f, 999.9f, "-199.9 to 999.9"},
        TenCase{"DcUnknownDecimalPointIsEmpty", 0, P({{68, 31}, {26, 7}, {24, 1000}, {25, 0}, {4, 55}}), 2,
                0.0f, 0.0f, " 0 to  0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AcceptCase {
    const char* name;
    std::function<void(DataModel&)> setup;
    // The entry as a raw whole number in units of the last decimal shown: 392 means 39.2 at scale
    // 0, and 9999 means 99.99 with two decimals.
    long long v;
    bool accepted;
};

class ItemTenAccepts : public ::testing::TestWithParam<AcceptCase> {};

// Limits such as 39.2 or 9.999 have no exact float form. Comparing whole raw values keeps the
// entry equal to a limit from being refused through a tiny rounding error.
TEST_P(ItemTenAccepts, ComparesScaledLimitsAsWholeRawValues)
{
    auto m = test::makeEntryModel();
    GetParam().setup(*m);
    EntryLimits limits;
    SetEntryRange(*m, EU, EC, 10, limits);
    EXPECT_EQ(limits.accepts(10, GetParam().v), GetParam().accepted);
}

// The span of 1570 at 25 per mille is 39.25, cut to 39.2, so raw 392 is the last entry accepted on
// either side.
const auto scale0 = P({{68, 0}, {24, 1370}, {25, -200}, {4, 25}});
const auto dcTwo = P({{68, 32}, {26, 2}, {24, 10000}, {25, 0}, {4, 1500}});
// The span of 20000 at 1000 per mille would be 20.000, so the bounds of -1.999 and 9.999 decide
// instead.
const auto dcThree = P({{68, 33}, {26, 3}, {24, 20000}, {25, 0}, {4, 1000}});

// Tries entries exactly on a limit and one count beyond it, where an error in scaling or in the
// comparison shows first.
INSTANTIATE_TEST_SUITE_P(
    Item10, ItemTenAccepts,
    ::testing::Values(AcceptCase{"Scale0High", scale0, 392, true}, AcceptCase{"Scale0Above", scale0, 393, false},
                      AcceptCase{"Scale0Low", scale0, -392, true}, AcceptCase{"Scale0Below", scale0, -393, false},
                      AcceptCase{"DcTwoHigh", dcTwo, 9999, true}, AcceptCase{"DcTwoAbove", dcTwo, 10000, false},
                      AcceptCase{"DcTwoLow", dcTwo, -1999, true}, AcceptCase{"DcTwoBelow", dcTwo, -2000, false},
                      AcceptCase{"DcThreeHigh", dcThree, 9999, true},
                      AcceptCase{"DcThreeAbove", dcThree, 10000, false},
                      AcceptCase{"DcThreeLow", dcThree, -1999, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The ends of the input (items 25 and 24) for a sweep of item 4 over
// 1..1100: the input type and the decimal point of a DC input give the scale.
struct SweepCase {
    const char* name;
    int type;
    // Counts for DC inputs only, which here means types from 30 up; for the other types the sweep
    // takes the decimals from the type.
    int dp;
    int low;
    int high;
};

class ItemTenSweep : public ::testing::TestWithParam<SweepCase> {};

// Whatever range text item 10 shows, its two ends are accepted, the next
// entry beyond them is not, and no accepted entry lies beyond the exact
// range (the span times item 4 per mille) or the raw bounds -1999..9999.
TEST_P(ItemTenSweep, ShownLimitsAreTheAcceptedOnes)
{
    const SweepCase& c = GetParam();
    auto m = test::makeEntryModel();
    m->Param(EU, EC, 68) = static_cast<int16_t>(c.type);
    m->Param(EU, EC, 26) = static_cast<int16_t>(c.dp);
    m->Param(EU, EC, 25) = static_cast<int16_t>(c.low);
    m->Param(EU, EC, 24) = static_cast<int16_t>(c.high);
    // The ends count in tenths for a tenth type, in 10^-dp for a DC input.
    const int endDecimals = c.type >= 30 ? c.dp : (c.type == 1 || c.type == 11 ? 1 : 0);
    // Becomes 10 to the power of endDecimals, the number of raw counts in one display unit: 1 for
    // a whole type, 100 for a DC input with two decimals.
    long long endUnit = 1;
    for (int i = 0; i < endDecimals; ++i)
        endUnit *= 10;
    // Held in 64 bits because the products below outgrow 32: a span of 11998 times 1100 times a
    // factor of 1000 is about 13 billion.
    const long long span = c.high - c.low;
    for (int p4 = 1; p4 <= 1100; ++p4) {
        m->Param(EU, EC, 4) = static_cast<int16_t>(p4);
        // A new object for each step, so a step that set no limits could not pass on those of the
        // step before.
        EntryLimits limits;
        SetEntryRange(*m, EU, EC, 10, limits);
        const QStringList ends = limits.rangeText.split(QStringLiteral(" to "));
        // Stops the test before ends[1] is read if the text does not split into exactly two parts.
        ASSERT_EQ(ends.size(), 2) << limits.rangeText.toStdString();
        // The entry counts in units of the last decimal the text shows.
        const qsizetype point = ends[1].indexOf(u'.');
        long long factor = 1;
        for (qsizetype i = point < 0 ? 0 : ends[1].size() - point - 1; i > 0; --i)
            factor *= 10;
        // Rounding is needed because a parsed decimal times the factor can land just below the
        // whole number, and plain truncation would then lose one count.
        const long long low = std::llround(ends[0].trimmed().toDouble() * double(factor));
        const long long high = std::llround(ends[1].trimmed().toDouble() * double(factor));
        // Names the step in the failure message, since one case runs through 1100 values of item
        // 4.
        const std::string at = "P(4) = " + std::to_string(p4) + ": " + limits.rangeText.toStdString();
        ASSERT_TRUE(limits.accepts(10, high)) << at;
        ASSERT_TRUE(limits.accepts(10, low)) << at;
        ASSERT_FALSE(limits.accepts(10, high + 1)) << at;
        ASSERT_FALSE(limits.accepts(10, low - 1)) << at;
        // high / factor <= span * p4 / 1000 / endUnit, in whole numbers.
        const long long trueRange = span * p4 * factor;
        ASSERT_LE(high * 1000 * endUnit, trueRange) << at;
        ASSERT_LE(-low * 1000 * endUnit, trueRange) << at;
        ASSERT_LE(high, 9999) << at;
        ASSERT_GE(low, -1999) << at;
        // Nothing within the range is refused: one step more leaves it.
        ASSERT_TRUE(high == 9999 || (high + 1) * 1000 * endUnit > trueRange) << at;
        // 1 - low is the size of the next entry down: for -392 it is 393. An end already held at
        // its raw bound is exempt, because the exact range may reach further there.
        ASSERT_TRUE(low == -1999 || (1 - low) * 1000 * endUnit > trueRange) << at;
    }
}

// Wide spans run into the raw bounds during the sweep, as ends -200 and 1370 do from item 4 = 637
// on. The 0 to 777 case stays below them throughout, with 8.54 as its largest limit, so both the
// cut and the bounds get tested.
INSTANTIATE_TEST_SUITE_P(
    Item10, ItemTenSweep,
    ::testing::Values(SweepCase{"WholeK", 0, 0, -200, 1370}, SweepCase{"WholePt", 13, 0, -200, 850},
                      SweepCase{"TenthK", 1, 0, -1999, 4000}, SweepCase{"TenthPt", 11, 0, -1999, 8500},
                      SweepCase{"DcNoDecimals", 31, 0, -1999, 9999}, SweepCase{"DcOneDecimal", 31, 1, -1999, 9999},
                      SweepCase{"DcOneDecimalPositive", 31, 1, 0, 1000},
                      SweepCase{"DcTwoDecimals", 31, 2, -1999, 9999}, SweepCase{"DcTwoDecimalsNarrow", 31, 2, 0, 777},
                      SweepCase{"DcThreeDecimals", 31, 3, -1999, 9999},
                      SweepCase{"DcThreeDecimalsNarrow", 31, 3, -123, 4567}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryLimits, ItemWithoutRuleKeepsThePreviousLimits)
{
    auto m = test::makeEntryModel();
    EntryLimits limits;
    // Item 8 leaves 1 to 120 behind. Item 2 has no rule and changes nothing, so a caller that
    // reuses the object still sees the limits of item 8.
    SetEntryRange(*m, EU, EC, 8, limits);
    SetEntryRange(*m, EU, EC, 2, limits);
    EXPECT_EQ(limits.SelRangeLow, 1);
    EXPECT_EQ(limits.SelRangeHigh, 120);
    EXPECT_EQ(limits.rangeText, QStringLiteral(" 1 to  120"));
}

TEST(EntryLimits, Item73OutsideFamily4KeepsThePreviousLimits)
{
    auto m = test::makeEntryModel();
    EntryLimits limits;
    SetEntryRange(*m, EU, EC, 7, limits);
    // In family 4 this item would give a high limit of 200 or 500 with the flag at -1. The 300 and
    // 0 left by item 7 show that the rule was not applied.
    SetEntryRange(*m, EU, EC, 73, limits);
    EXPECT_EQ(limits.SelRangeHigh, 300);
    EXPECT_EQ(limits.SelTenthFlag, 0);
}

TEST(EntryLimits, DecimalPointWithoutPatternKeepsTheText)
{
    auto m = test::makeEntryModel();
    EntryLimits limits;
    SetEntryRange(*m, EU, EC, 7, limits);
    m->Param(EU, EC, 68) = 31;
    // The text patterns cover 0 to 3 decimals. With 4 the range text of item 7 stays in place, and
    // this test makes no claim about the numeric limits.
    m->Param(EU, EC, 26) = 4;
    SetEntryRange(*m, EU, EC, 1, limits);
    EXPECT_EQ(limits.rangeText, QStringLiteral(" 0 to  300"));
}

TEST(EntryLimits, TenfoldTypeEndsStayWithin16Bits)
{
    auto m = test::makeEntryModel();
    // A tenth type stores its ends tenfold, so 9999.9 becomes 99999, too large for 16 bits. The
    // ends are held at -32768 and 32767 instead of wrapping round to unrelated values.
    m->TypeRangeLow(EU, 1) = QStringLiteral("-9999.9");
    m->TypeRangeHigh(EU, 1) = QStringLiteral("9999.9");
    m->Param(EU, EC, 68) = 1;
    EntryLimits limits;
    SetEntryRange(*m, EU, EC, 24, limits);
    EXPECT_EQ(limits.SelRangeLow, -32768);
    EXPECT_EQ(limits.SelRangeHigh, 32767);
}

TEST(EntryLimits, TypeEndsRoundHalvesToEven)
{
    auto m = test::makeEntryModel();
    // -199.5 goes to -200 and 850.5 to 850, the even neighbour each time; rounding halves away
    // from zero would give 851. The blank before 850.5 also shows that leading spaces do not upset
    // the parsing.
    m->TypeRangeLow(EU, 0) = QStringLiteral("-199.5");
    m->TypeRangeHigh(EU, 0) = QStringLiteral(" 850.5");
    EntryLimits limits;
    SetEntryRange(*m, EU, EC, 19, limits);
    EXPECT_EQ(limits.SelRangeLow, -200);
    EXPECT_EQ(limits.SelRangeHigh, 850);
}

} // namespace
} // namespace korvel
