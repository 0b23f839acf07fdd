// The one-channel page's item table and its other rules.
#include "core/DataModel.h"
#include "core/text/StringTable.h"
#include "display/OneChannelRules.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

// V, D and F(k) shorten the table below: show the value, show dashes, or show the value while
// option flag k is fitted. Rules that use no flag carry 0 in its place.
constexpr ItemRule V{ItemShow::Value, 0};
constexpr ItemRule D{ItemShow::Dash, 0};
constexpr ItemRule F(int k) { return {ItemShow::FlagValue, k}; }

struct Row {
    std::vector<int> items;
    std::array<ItemRule, 5> byFamily; // families 0..4; 5 and above as 2
};

// Each row lists items that share one set of rules, with one column per family. Item 74, for
// example, needs flag 3 in family 2, shows its value in family 4 whatever the flags, and is dashes
// in families 0, 1 and 3.
const std::vector<Row> Table = {
    {{5, 9, 22, 34}, {D, F(5), F(5), F(5), F(5)}},
    {{11, 35, 37, 41, 64}, {F(0), F(0), F(0), F(0), F(0)}},
    {{12, 36, 38, 42, 65}, {F(1), F(1), F(1), F(1), F(1)}},
    {{15}, {F(6), F(6), F(6), D, F(6)}},
    {{16, 17}, {F(4), F(4), F(4), D, D}},
    {{31, 32, 33}, {D, F(5), F(5), D, F(5)}},
    {{39, 43, 75}, {D, D, F(2), D, D}},
    {{40, 44, 76}, {D, D, F(3), D, D}},
    {{66}, {F(0), D, F(0), F(0), D}},
    {{67}, {D, D, F(1), D, D}},
    {{73}, {D, D, F(2), D, F(7)}},
    {{74}, {D, D, F(3), D, V}},
    {{77}, {D, D, F(7), D, D}},
};

TEST(OneChannelItems, TableByFamily)
{
    for (const Row& row : Table)
        for (int item : row.items) {
            for (int family = 0; family <= 4; ++family)
                EXPECT_EQ(oneChannelItemRule(item, family), row.byFamily[std::size_t(family)])
                    << item << " family " << family;
            // Families beyond the table, and a negative one, fall back to the column of family 2.
            for (int family : {5, 11, -1})
                EXPECT_EQ(oneChannelItemRule(item, family), row.byFamily[2]) << item << " family " << family;
        }
    // Items without a row in the table have the same rule in every family. Item 30 depends on
    // another item's value instead of a flag.
    for (int family = 0; family <= 6; ++family) {
        EXPECT_EQ(oneChannelItemRule(30, family), (ItemRule{ItemShow::ValueWhenP4Zero, 0}));
        for (int item : {1, 2, 3, 4, 6, 10, 13, 14, 18, 68, 72, 78, 127, 128, 131})
            EXPECT_EQ(oneChannelItemRule(item, family), V) << item << " family " << family;
    }
}

// Unit 1 gets a name, valid items from 0 to 191 and four answering channels. The tests add the
// family, flags and values they need to it.
class OneChannelTexts : public ::testing::Test {
protected:
    StringTable strings{Language::English};
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    void SetUp() override
    {
        model->ModelName(1) = QStringLiteral("PRS-10A");
        for (int i = 0; i < 192; ++i)
            model->ItemValid(1, i) = QStringLiteral("1");
        for (int ch = 1; ch <= 4; ++ch)
            model->ChEnabled(1, ch) = -1;
    }
};

// A channel that did not answer at start holds nothing that its unit sent:
// every row but the model's name is empty, whatever its rule.
TEST_F(OneChannelTexts, RowsOfAChannelThatNeverAnsweredAreEmpty)
{
    model->ModelType(1) = 4;
    model->OptionFlag(1, 2, 7) = QStringLiteral("1");
    model->Param(1, 2, 1) = 250;
    // In family 4, item 1 is a plain value, 39 is dashes, 73 needs flag 7, which is set, and 11
    // needs flag 0, which is not. Item 30 shows because item 4 is still 0. So the list covers each
    // kind of rule.
    const std::pair<int, const char*> rows[] = {{1, "250"}, {39, "----"}, {73, "0.0"}, {11, "----"}, {30, "0.0"}};
    for (const auto& [item, answered] : rows) {
        EXPECT_EQ(oneChannelItemText(*model, strings, 1, 2, item), answered) << item;
        // Switching the channel off must empty the row even where the rule gives dashes; it is
        // switched on again for the next item.
        model->ChEnabled(1, 2) = 0;
        EXPECT_EQ(oneChannelItemText(*model, strings, 1, 2, item), "") << item;
        model->ChEnabled(1, 2) = -1;
    }
    // Row 0 comes from the unit and not from the channel, so it keeps its text.
    model->ChEnabled(1, 2) = 0;
    EXPECT_EQ(oneChannelItemText(*model, strings, 1, 2, 0), "PRS-10A");
}

TEST_F(OneChannelTexts, FirstRowShowsTheModelNameAndFlagsGateValues)
{
    EXPECT_EQ(oneChannelItemText(*model, strings, 1, 2, 0), "PRS-10A");
    // Family 4 shows item 74 without a flag but wants flag 7 for item 73, so equal values of 7
    // give a number in one row and dashes in the other.
    model->ModelType(1) = 4;
    model->Param(1, 2, 74) = 7;
    model->Param(1, 2, 73) = 7;
    EXPECT_NE(oneChannelItemText(*model, strings, 1, 2, 74), "----");
    EXPECT_EQ(oneChannelItemText(*model, strings, 1, 2, 73), "----");
    model->OptionFlag(1, 2, 7) = QStringLiteral("1");
    EXPECT_NE(oneChannelItemText(*model, strings, 1, 2, 73), "----");
    // Family 2 wants flag 3 for item 74; flag 7, set above, does not help. In family 0 the row is
    // dashes even with flag 3 set.
    model->ModelType(1) = 2;
    EXPECT_EQ(oneChannelItemText(*model, strings, 1, 2, 74), "----");
    model->OptionFlag(1, 2, 3) = QStringLiteral("1");
    EXPECT_NE(oneChannelItemText(*model, strings, 1, 2, 74), "----");
    model->ModelType(1) = 0;
    EXPECT_EQ(oneChannelItemText(*model, strings, 1, 2, 74), "----");
}

TEST_F(OneChannelTexts, Item30OnlyWhileItem4IsZero)
{
    for (int family = 0; family <= 5; ++family) {
        model->ModelType(1) = int16_t(family);
        model->Param(1, 3, 4) = 0;
        EXPECT_NE(oneChannelItemText(*model, strings, 1, 3, 30), "----") << family;
        // A negative value hides item 30 too: the rule tests for zero, not for a positive number.
        model->Param(1, 3, 4) = -2;
        EXPECT_EQ(oneChannelItemText(*model, strings, 1, 3, 30), "----") << family;
    }
}

TEST(OneChannelRules, TemperatureUnitByInputType)
{
    // The cases sit on the edges of the ranges: 0 to 14 give text 215, 15 to 29 give 216, and
    // types outside them give 0, no unit.
    const std::pair<int, int> cases[] = {{0, 215}, {14, 215}, {15, 216}, {29, 216}, {30, 0}, {35, 0}, {-1, 0}};
    for (const auto& [type, id] : cases)
        EXPECT_EQ(temperatureUnitId(type), id) << type;
}

// In family 2 a 1 means on, while in families 0 and 6 a 0 does. Family 6 does not follow family 2
// here, unlike in the item table.
TEST(OneChannelRules, ControlOutputOnByFamily)
{
    EXPECT_TRUE(controlOutputOn(2, 1));
    EXPECT_FALSE(controlOutputOn(2, 0));
    EXPECT_FALSE(controlOutputOn(0, 1));
    EXPECT_TRUE(controlOutputOn(0, 0));
    EXPECT_TRUE(controlOutputOn(6, 0));
}

TEST(OneChannelRules, DemonstrationOutputComparesTheNumbersOfTheTexts)
{
    // The output is on while the first number is strictly greater than the second. "25.0" and "25"
    // are equal as numbers, so it is off, though the texts differ.
    EXPECT_TRUE(demoOutputOn("100.0", "99.9"));
    EXPECT_FALSE(demoOutputOn("25.0", "25"));
    EXPECT_FALSE(demoOutputOn("10", "20"));
    EXPECT_TRUE(demoOutputOn("5", "- - - -")); // overscale reads as 0
    EXPECT_FALSE(demoOutputOn("", "- - - -"));
    EXPECT_TRUE(demoOutputOn(" 1 2", "11"));   // blanks are skipped
}

TEST(OneChannelRules, CtItemsByExactModelName)
{
    EXPECT_EQ(ctValueItem("PRW-13A", 0), 134);
    EXPECT_EQ(ctValueItem("PRW-13A", 1), 135);
    // The name begins with PRW-13A but is not equal to it, so it gets the items of the other
    // models. A comparison by prefix would fail here.
    EXPECT_EQ(ctValueItem("PRW-13AX", 0), 136);
    EXPECT_EQ(ctValueItem("PRS-10A", 1), 137);
}

} // namespace
} // namespace korvel::test
