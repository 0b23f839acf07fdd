/*
 * Checks the text that a numeric entry shows in its box as digits are keyed. A case prepares one
 * channel, lets SetEntryRange fill the limits for its item, and gives NumericEntryText to a
 * TenKeyEntry as its display rule, through which the keyed digits reach the box. The limits are
 * filled before the first key because the rule is handed them by reference when it runs.
 */
#include "EntryModel.h"

#include "entry/EntryLimits.h"
#include "entry/NumericEntryText.h"
#include "entry/TenKeyEntry.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::EC;
using test::EU;

struct DisplayCase {
    const char* name;
    int family;
    int item;
    int inputType;
    int item26;
    int keptPoint; // DecimalPoint of the channel
    std::vector<int> digits;
    bool empty;    // the box shows the digit string as it is
    const char* box;
};

class NumericEntryDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(NumericEntryDisplay, ShowsTheEntryInRangeTextUnits)
{
    const DisplayCase& c = GetParam();
    auto m = test::makeEntryModel();
    m->ModelType(EU) = static_cast<int16_t>(c.family);
    m->Param(EU, EC, 68) = static_cast<int16_t>(c.inputType);
    m->Param(EU, EC, 26) = static_cast<int16_t>(c.item26);
    m->DecimalPoint(EU, EC) = static_cast<int16_t>(c.keptPoint);
    EntryLimits limits;
    SetEntryRange(*m, EU, EC, c.item, limits);
    TenKeyEntry entry(6, [&](const TenKeyEntry& e) { return NumericEntryText(*m, limits, EU, EC, c.item, e); });
    for (int d : c.digits)
        entry.digit(d);
    // This key changes no digit but still runs the display rule, so an empty entry gets its text:
    // "0.0" for item 5, nothing for item 7.
    if (c.empty)
        entry.key(u'x');
    EXPECT_EQ(entry.boxText(), QString::fromUtf8(c.box));
}

// The point in force scales the digits: 1234 with two decimals shows 12.34. Family 2 takes the
// kept point 1, not the 3 in item 26, so 123 shows 12.3. Point 6 yields no text and the box stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Items, NumericEntryDisplay,
    ::testing::Values(
        DisplayCase{"TenthsItem", 0, 5, 0, 0, 0, {2, 5}, false, "2.5"},
        DisplayCase{"TenthsItemEmptyShowsZero", 0, 5, 0, 0, 0, {}, true, "0.0"},
        DisplayCase{"WholeItemShowsDigitString", 0, 7, 0, 0, 0, {3, 5, 0}, false, " 350"},
        DisplayCase{"WholeItemEmptyStaysEmpty", 0, 7, 0, 0, 0, {}, true, ""},
        DisplayCase{"DcTwoDecimals", 0, 1, 32, 2, 0, {1, 2, 3, 4}, false, "12.34"},
        DisplayCase{"DcNoDecimals", 0, 1, 32, 0, 0, {1, 2}, false, "12"},
        DisplayCase{"DcThreeDecimalsEmpty", 0, 17, 31, 3, 0, {}, true, "0.000"},
        DisplayCase{"Item10OnDc", 0, 10, 31, 1, 0, {5, 5}, false, "5.5"},
        DisplayCase{"Item10OnWholeType", 0, 10, 0, 0, 0, {3, 9, 2}, false, "39.2"},
        DisplayCase{"DcItemOutsideList", 0, 5, 31, 3, 0, {2, 5}, false, "2.5"},
        DisplayCase{"Family2UsesKeptPoint", 2, 1, 31, 3, 1, {1, 2, 3}, false, "12.3"},
        DisplayCase{"UnknownPointKeepsBox", 0, 1, 31, 6, 0, {1, 2}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel
