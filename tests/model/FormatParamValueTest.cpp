/*
 * Tests how FormatParamValue turns one raw item of one channel into display text, and how
 * FormatChannelValue holds that text back until the channel has answered. Most tests are tables of
 * Case rows: check() passes each row to format(), which builds a new model, writes the row's
 * settings and raw value, and formats it with FakeStrings. The result depends on the item, the
 * model family, the input type, and sometimes a decimal point or status word. Two outcomes must be
 * kept apart: "----" and an empty text.
 */
#include "FakeStrings.h"
#include "FormatTestModel.h"

#include "core/text/ValueFormat.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace korvel {
namespace {

using test::C;
using test::U;

// One value of one item on a channel of family `family` with input type t.
struct Case {
    // Goes into ModelType; the same item can mean different things in different families, so the
    // rows name it first.
    int family;
    int t;    // input type, item 68
    int item;
    // The raw number before any decimal point is placed: 123 shown in tenths is "12.3".
    int v;
    const char* expected;
    // Number of decimals for linear input types: 2 turns 1234 into "12.34". Rows for item 26
    // itself set this equal to v.
    int p26 = 0;    // the channel's item 26
    // Rows often give this a different value from p26, so that reading the wrong one of the two
    // changes the text.
    int kept = 0;   // DecimalPoint, kept by the program for family 2
    int status = 0; // Status85
};

class FormatParamValueTest : public ::testing::Test {
protected:
    // Builds a new model for every row, so settings of one row cannot leak into the next.
    QString format(const Case& c, Language lang = Language::English)
    {
        auto m = test::makeFormatModel();
        m->ModelType(U) = int16_t(c.family);
        m->Param(U, C, 68) = int16_t(c.t);
        m->Param(U, C, 26) = int16_t(c.p26);
        m->DecimalPoint(U, C) = int16_t(c.kept);
        m->Status85(U, C) = int16_t(c.status);
        // Both range texts are padded to six characters, and the padding must survive into the
        // item 68 text.
        m->TypeRangeLow(U, 0) = QStringLiteral("  -200");
        m->TypeRangeHigh(U, 0) = QStringLiteral("  1372");
        // Written through setRaw and not straight into Param, because some items are read from
        // other arrays of the model.
        test::setRaw(*m, U, C, c.item, c.v);
        return FormatParamValue(*m, test::FakeStrings(lang), U, C, c.item);
    }

    // EXPECT lets the remaining rows run after a failure. The message does not print status, so
    // failing rows of item 57 must be told apart by their other fields.
    void check(std::initializer_list<Case> cases, Language lang = Language::English)
    {
        for (const Case& c : cases)
            EXPECT_EQ(format(c, lang), QString::fromUtf8(c.expected))
                << "family " << c.family << ", type " << c.t << ", item " << c.item << ", v " << c.v
                << ", item 26 " << c.p26 << ", kept " << c.kept;
    }
};

// ---- Validity -------------------------------------------------------------

TEST_F(FormatParamValueTest, AnItemTheModelLacksShowsDashesWhateverItsRule)
{
    // Neither blank text nor a number other than 1 makes an item valid. Item 0 is in the list
    // because it shows an empty text when valid: dashes here prove that validity is checked before
    // the item's own rule.
    for (const char* valid : {"0", "", " ", "2", "x", "-1"}) {
        for (int item : {0, 1, 3, 18, 26, 31, 57, 68, 112, 128, 129, 133, 161}) {
            auto m = test::makeFormatModel();
            m->ItemValid(U, item) = QString::fromLatin1(valid);
            for (int v : {0, 1, 1234}) {
                test::setRaw(*m, U, C, item, v);
                EXPECT_EQ(FormatParamValue(*m, test::FakeStrings(), U, C, item), "----")
                    << "valid '" << valid << "', item " << item << ", v " << v;
            }
        }
    }
}

TEST_F(FormatParamValueTest, ValidityIsTheNumberOfTheText)
{
    // All of these read as the number 1, so comparing the text with "1" would wrongly reject five
    // of the six.
    for (const char* valid : {"1", " 1", "1 ", "1.0", "+1", "01"}) {
        auto m = test::makeFormatModel();
        m->ItemValid(U, 6) = QString::fromLatin1(valid);
        m->Param(U, C, 6) = 42;
        EXPECT_EQ(FormatParamValue(*m, test::FakeStrings(), U, C, 6), "42") << valid;
    }
}

TEST_F(FormatParamValueTest, ItemsAboveTheModelFilesRowsAreMissing)
{
    // The model file fills rows 0..191 only.
    auto m = test::makeFormatModel();
    // Index 200 is within the array, so nothing throws; the stored 5 stays the same in both checks
    // and only the validity text changes.
    m->Param(U, C, 200) = 5;
    EXPECT_EQ(FormatParamValue(*m, test::FakeStrings(), U, C, 200), "----");
    m->ItemValid(U, 200) = "1";
    EXPECT_EQ(FormatParamValue(*m, test::FakeStrings(), U, C, 200), "5");
}

// ---- Source of the value ---------------------------------------------------

TEST_F(FormatParamValueTest, MonitoredItemsComeFromThePollsArrays)
{
    for (int item : {128, 129, 130, 133, 134, 135, 136, 137, 161, 162}) {
        auto m = test::makeFormatModel();
        // A decoy in the image: if the formatter read Param for these items, 999 would show
        // instead of 12.
        m->Param(U, C, item) = 999;
        test::setRaw(*m, U, C, item, 12);
        // Items 129, 130 and 134 to 137 are shown in tenths, so raw 12 becomes "1.2"; 128, 133,
        // 161 and 162 show it whole under this model's input type.
        const QString expected = (item >= 129 && item <= 137 && item != 133) ? "1.2" : "12";
        EXPECT_EQ(FormatParamValue(*m, test::FakeStrings(), U, C, item), expected) << item;
    }
    // Item 131 is stored apart by the poll but shown from the image.
    auto m = test::makeFormatModel();
    m->Item83(U, C) = 7;
    m->Param(U, C, 131) = 8;
    EXPECT_EQ(FormatParamValue(*m, test::FakeStrings(), U, C, 131), "8");
}

TEST_F(FormatParamValueTest, UnitsOwnValueInColumnZero)
{
    // Column 1 holds a different number, so a formatter that moved channel 0 on to the first
    // channel would show 5.
    auto m = test::makeFormatModel();
    m->PV(U, 0) = 321;
    m->PV(U, 1) = 5;
    EXPECT_EQ(FormatParamValue(*m, test::FakeStrings(), U, 0, 128), "321");
}

// ---- The rules by item -------------------------------------------------------

TEST_F(FormatParamValueTest, Item0IsEmpty)
{
    check({{0, 0, 0, 0, ""}, {2, 1, 0, 123, ""}});
}

TEST_F(FormatParamValueTest, Item3AutoTuning)
{
    // Any value other than 0 counts as on, as the row with -1 shows.
    check({{0, 0, 3, 0, "AT Cancel"}, {0, 0, 3, 1, "AT Perform"}, {2, 0, 3, -1, "AT Perform"}});
}

TEST_F(FormatParamValueTest, Item4)
{
    // Families 1 and 4 go by input type: tenths for 1, 7, 30 and 35, whole for 0, 2 and 29. The
    // other families here show tenths whatever the type. Types 30 and 35 give tenths although item
    // 26 is 0, so this item does not follow it.
    check({
        {1, 1, 4, 123, "12.3"}, {1, 30, 4, 123, "12.3"}, {1, 35, 4, 123, "12.3"}, {1, 0, 4, 123, "123"},
        {4, 7, 4, 123, "12.3"}, {4, 2, 4, -123, "-123"}, {4, 29, 4, 5, "5"},
        {0, 0, 4, 123, "12.3"}, {2, 2, 4, 123, "12.3"}, {3, 30, 4, -5, "-0.5"}, {9, 0, 4, 123, "12.3"},
    });
}

TEST_F(FormatParamValueTest, TenthsItems)
{
    // A zero before the point is kept, also behind a minus sign: -5 gives "-0.5" and 0 gives
    // "0.0".
    for (int item : {5, 15, 27, 77, 129, 130, 134, 135, 136, 137})
        check({{0, 0, item, -5, "-0.5"}, {2, 30, item, 1234, "123.4"}, {1, 1, item, 0, "0.0"}});
}

TEST_F(FormatParamValueTest, WholeItems)
{
    // Decimal points are set in two of the rows and must have no effect.
    for (int item : {6, 7, 8, 9, 16, 28, 29, 32, 33, 41, 42, 43, 44, 72, 83})
        check({{0, 1, item, -12, "-12"}, {2, 30, item, 0, "0", 2, 2}, {4, 31, item, 1234, "1234", 3}});
}

TEST_F(FormatParamValueTest, ItemsByItem26ForLinearInputs)
{
    // Types 30, 31 and 35 take their decimals from item 26, so 1234 with 2 is "12.34" and -1999
    // with 3 is "-1.999". Types 0, 29 and 36 show tenths even when item 26 says otherwise. A point
    // of 5 is out of range and gives an empty text.
    for (int item : {10, 21, 22, 30, 34, 37, 38, 39, 40, 82})
        check({
            {0, 30, item, 1234, "12.34", 2}, {0, 35, item, 1234, "1234", 0}, {1, 31, item, -1999, "-1.999", 3},
            {0, 30, item, 1234, "", 5},
            {2, 30, item, 1234, "123.4", 1, 3}, // family 2 too uses item 26 here
            {0, 0, item, 1234, "123.4", 3}, {0, 29, item, -5, "-0.5"}, {0, 36, item, 5, "0.5", 2},
        });
}

TEST_F(FormatParamValueTest, Item18)
{
    // Family 2 reads this as a save setting, where 0, 1 and 2 all mean "Save"; the other families
    // read the same numbers as lock levels. Values outside 0 to 3 give an empty text in both.
    check({
        {2, 0, 18, 0, "Save"}, {2, 0, 18, 1, "Save"}, {2, 0, 18, 2, "Save"}, {2, 0, 18, 3, "No save"},
        {2, 0, 18, 4, ""}, {2, 0, 18, -1, ""},
        {0, 0, 18, 0, "Unlock"}, {1, 0, 18, 1, "Lock 1"}, {3, 0, 18, 2, "Lock 2"}, {4, 0, 18, 3, "Lock 3"},
        {0, 0, 18, 4, ""}, {7, 0, 18, -1, ""},
    });
}

TEST_F(FormatParamValueTest, Items19And20)
{
    // Types that are not linear differ here: 1 and 27 give tenths, 2 and -1 give whole numbers.
    for (int item : {19, 20})
        check({
            {0, 1, item, 123, "12.3"}, {0, 27, item, 123, "12.3"}, {2, 31, item, -1999, "-1.999", 3},
            {2, 30, item, 1234, "12.34", 2, 0}, // item 26, not the kept point
            {0, 30, item, 1234, "", 4}, {0, 2, item, 123, "123"}, {0, -1, item, 123, "123"},
        });
}

TEST_F(FormatParamValueTest, Items24And25)
{
    // Family 1 shows a value for linear types only and dashes for the others. For linear types
    // family 2 uses the kept point while the rest use item 26: in the last row item 26 is 0 and
    // the kept point 3, and family 4 still shows "1234".
    for (int item : {24, 25})
        check({
            {1, 0, item, 1234, "----"}, {1, 1, item, 1234, "----"}, {1, 30, item, 1234, "12.34", 2},
            {1, 36, item, 1234, "----"},
            {3, 0, item, 1234, "1234"}, {3, 1, item, 1234, "123.4"}, {3, 30, item, 1234, "1.234", 3},
            {2, 30, item, 1234, "12.34", 0, 2}, // family 2: the kept point
            {2, 30, item, 1234, "", 0, 4}, {0, 12, item, -5, "-0.5"}, {4, 30, item, 1234, "1234", 0, 3},
        });
}

// Types up to 29, including -1, show dashes because the point has no use there. Otherwise 0 to 3
// choose the pattern with that many places after the point, and anything else gives an empty text.
TEST_F(FormatParamValueTest, Item26DecimalPoint)
{
    // v is item 26 itself, so p26 follows v here.
    check({
        {0, 0, 26, 1, "----", 1}, {2, 29, 26, 1, "----", 1, 1}, {0, -1, 26, 1, "----", 1},
        {0, 30, 26, 0, "XXXX", 0}, {0, 30, 26, 1, "XXX. X", 1}, {1, 33, 26, 2, "XX. XX", 2},
        {4, 35, 26, 3, "X. XXX", 3}, {0, 30, 26, 4, "", 4}, {0, 30, 26, -1, "", -1},
        {2, 30, 26, 0, "X. XXX", 0, 3}, // family 2: the kept point, not the item
        {2, 30, 26, 3, "XXXX", 3, 0}, {2, 31, 26, 1, "", 1, 7},
        {0, 36, 26, 2, "XX. XX", 2}, // above 35 is not "up to 29"
    });
}

TEST_F(FormatParamValueTest, Item31Cooling)
{
    check({{0, 0, 31, 0, "Air cooling"}, {0, 0, 31, 1, "Oil cooling"}, {2, 0, 31, 2, "Water cooling"},
           {0, 0, 31, 3, ""}, {0, 0, 31, -1, ""}});
}

TEST_F(FormatParamValueTest, Items35And36AlarmTypes)
{
    // The value is not an offset into the string ids: 2 gives text 203 but 7 gives text 202, so
    // the formatter needs an explicit mapping. The value 10 is already past its end.
    for (int item : {35, 36})
        check({{0, 0, item, 0, "No alarm action"}, {2, 0, item, 7, "High limit alarm with standby"},
               {1, 0, item, 2, "Low limit alarm"}, {0, 0, item, 10, ""}, {0, 0, item, -1, ""}});
}

TEST_F(FormatParamValueTest, Item50)
{
    check({{0, 0, 50, 0, "OFF indication"}, {0, 0, 50, 1, "No indication"}, {0, 0, 50, 2, "PV indication"},
           {0, 0, 50, 3, "PV indication + Alarm 1 and Alarm 2 output active"}, {0, 0, 50, 4, ""},
           {0, 0, 50, -1, ""}});
}

TEST_F(FormatParamValueTest, Item55)
{
    // The sense is reversed between families: in family 2 a nonzero value means allowed, while in
    // families 1, 3 and 4 zero means OUT and nonzero OFF. Families 0 and 5 give an empty text.
    check({
        {2, 0, 55, 0, "Control prohibited"}, {2, 0, 55, 1, "Control allowed"}, {2, 0, 55, -3, "Control allowed"},
        {1, 0, 55, 0, "Control output OUT"}, {1, 0, 55, 1, "Control output OFF"},
        {3, 0, 55, 0, "Control output OUT"}, {4, 0, 55, 2, "Control output OFF"},
        {0, 0, 55, 0, ""}, {0, 0, 55, 1, ""}, {5, 0, 55, 1, ""},
    });
}

TEST_F(FormatParamValueTest, Item56)
{
    // Unlike item 55, family 3 has no text here.
    check({
        {2, 0, 56, 0, "Control prohibited"}, {2, 0, 56, 1, "Control allowed"},
        {1, 0, 56, 0, "Auto control"}, {4, 0, 56, 1, "Manual control"},
        {0, 0, 56, 0, ""}, {3, 0, 56, 1, ""}, {6, 0, 56, 0, ""},
    });
}

TEST_F(FormatParamValueTest, Item57GatedByStatusBit14)
{
    // Only bit 14 (0x4000) opens the gate. 0xC000 also has bit 15 set and is negative as int16_t,
    // yet must pass; 0xBFFF has every bit but 14 and must show dashes. Families 0 and 2 give an
    // empty text whatever the status.
    check({
        {1, 0, 57, 123, "12.3", 0, 0, 0x4000}, {4, 0, 57, -5, "-0.5", 0, 0, 0x4000},
        {1, 0, 57, 123, "12.3", 0, 0, int16_t(0xC000)}, {1, 0, 57, 123, "----", 0, 0, 0},
        {4, 0, 57, 123, "----", 0, 0, int16_t(0xBFFF)},
        {2, 0, 57, 123, "", 0, 0, 0}, {2, 0, 57, 123, "", 0, 0, 0x4000}, {0, 0, 57, 123, "", 0, 0, 0x4000},
    });
}

TEST_F(FormatParamValueTest, Items64And65)
{
    // Any nonzero value means deenergized, and family 3 has no text for either state.
    for (int item : {64, 65})
        check({{0, 0, item, 0, "Energized"}, {2, 0, item, 1, "Deenergized"}, {4, 0, item, -1, "Deenergized"},
               {3, 0, item, 0, ""}, {3, 0, item, 1, ""}});
}

TEST_F(FormatParamValueTest, AlarmHoldItems)
{
    for (int item : {66, 67, 75, 76})
        check({{0, 0, item, 0, "Alarm Not holding"}, {2, 0, item, 1, "Aalarm Holding"}, {4, 0, item, 9, "Aalarm Holding"}});
}

TEST_F(FormatParamValueTest, Item68InputType)
{
    // The text joins the type name, the padded low limit, " to ", the padded high limit and the
    // unit. Type 36 gives an empty text, not dashes.
    check({{0, 0, 68, 0, "K(  -200 to   1372 deg.C)"}, {0, 36, 68, 36, ""}});
}

TEST_F(FormatParamValueTest, Item69Direction)
{
    check({{0, 0, 69, 0, "Heating(reverse)"}, {0, 0, 69, 1, "Cooling(direct)"}});
}

TEST_F(FormatParamValueTest, Items73And74)
{
    // In family 2 both items are alarm types. Elsewhere they are numbers with fixed places: item
    // 73 gives tenths even with item 26 at 3, and item 74 stays whole even with type 1, so 55
    // becomes "5.5" and "55".
    check({
        {2, 0, 73, 3, "High/Low limits alarm"}, {2, 0, 73, 11, ""}, {0, 0, 73, 55, "5.5"}, {4, 30, 73, 55, "5.5", 3},
        {2, 0, 74, 9, "High/Low limits alarm with standby"}, {2, 0, 74, -1, ""}, {1, 1, 74, 55, "55"},
    });
}

TEST_F(FormatParamValueTest, Item80)
{
    // Family 2 treats this as a switch where any nonzero value is on; family 4 treats it as a
    // choice from 0 to 6.
    check({
        {2, 0, 80, 0, "Control output off"}, {2, 0, 80, 2, "Control output on"},
        {4, 0, 80, 0, "All are backlit."}, {4, 0, 80, 1, "Only PV diplay is backlit."},
        {4, 0, 80, 2, "Only SV display is backlit."}, {4, 0, 80, 3, "Only action indicators are backlit."},
        {4, 0, 80, 4, "PV and SV displays are backlit."}, {4, 0, 80, 5, "PV and action indicators are backlit."},
        {4, 0, 80, 6, "SV and action indicators are backlit."}, {4, 0, 80, 7, ""}, {4, 0, 80, -1, ""},
        {0, 0, 80, 0, ""}, {1, 0, 80, 1, ""}, {3, 0, 80, 1, ""},
    });
}

TEST_F(FormatParamValueTest, Item81)
{
    // Family 2 falls back to "Alarm reset none" for values other than 1 and 2, whereas family 4
    // gives an empty text outside 0 to 6.
    check({
        {2, 0, 81, 0, "Alarm reset none"}, {2, 0, 81, 1, "Alarm HOLD reset 1"}, {2, 0, 81, 2, "Alarm HOLD reset 2"},
        {2, 0, 81, 3, "Alarm reset none"}, {2, 0, 81, -1, "Alarm reset none"},
        {4, 0, 81, 0, "Green"}, {4, 0, 81, 1, "Red"}, {4, 0, 81, 2, "Orange"},
        {4, 0, 81, 3, "Alarm 1 or Alarm 2 is ON: From Green to Red"},
        {4, 0, 81, 4, "Alarm 1 or Alarm 2 is ON: From Orange to Red"},
        {4, 0, 81, 5, "PV color changes continuously"},
        {4, 0, 81, 6, "PV color changes continuously + Alarm 1 or Alarm 2 is on (Red)"},
        {4, 0, 81, 7, ""}, {4, 0, 81, -1, ""}, {0, 0, 81, 1, ""}, {1, 0, 81, 0, ""},
    });
}

TEST_F(FormatParamValueTest, Item111KeyLock)
{
    // Family 2 shows nothing for this item, whether the value is 0 or 1.
    check({{0, 0, 111, 0, "Key unlock"}, {4, 0, 111, 1, "Key lock"}, {2, 0, 111, 0, ""}, {2, 0, 111, 1, ""}});
}

TEST_F(FormatParamValueTest, Item112IsAlwaysDashes)
{
    check({{0, 0, 112, 0, "----"}, {2, 30, 112, 5, "----", 1, 1}});
}

TEST_F(FormatParamValueTest, AllOtherItemsByInputType)
{
    // The general rule for items without one of their own: types 1, 16 and 27 give tenths, the
    // linear types use a stored point, and 0, 29, 36 and -1 give whole numbers. An item given its
    // own rule must leave this list.
    for (int item : {1, 2, 11, 14, 17, 23, 45, 49, 51, 54, 58, 63, 70, 71, 78, 79, 84, 110, 113, 127, 128, 131,
                     132, 133, 138, 160, 161, 162, 191})
        check({
            {0, 1, item, 1234, "123.4"}, {2, 16, item, -5, "-0.5"}, {1, 27, item, 0, "0.0"},
            {0, 30, item, 1234, "12.34", 2},  // a linear input shows item 26's point
            {0, 30, item, 1234, "", 5},       // an impossible point gives nothing, not dashes
            {3, 35, item, -1999, "-1.999", 3},
            {2, 30, item, 1234, "123.4", 3, 1}, // family 2: the kept point, item 26 ignored
            {2, 31, item, 1234, "", 0, 4},
            {0, 0, item, 1234, "1234"}, {4, 29, item, -12, "-12"}, {0, -1, item, 7, "7"}, {0, 36, item, 7, "7"},
        });
}

// The pages and the entry show a channel's items as the formatter gives
// them once the channel has answered at start; before, its image holds only
// the 0 of the start, which no unit sent.
TEST_F(FormatParamValueTest, ChannelValuesOnlyOfAChannelThatAnswered)
{
    const test::FakeStrings strings;
    // A mix of text, dash and number items, so the blank must come from the channel's state and
    // not from one item's rule.
    for (int item : {1, 3, 68, 112, 129, 130, 136}) {
        auto m = test::makeFormatModel();
        m->ItemValid(U, 112) = QStringLiteral("0");
        test::setRaw(*m, U, C, item, 0);
        // Testing 1 as well as 0 shows that a merely nonzero flag is not enough; of the values
        // tried, only -1 counts as answered.
        for (int16_t enabled : {0, 1}) {
            m->ChEnabled(U, C) = enabled;
            EXPECT_EQ(FormatChannelValue(*m, strings, U, C, item), "") << "item " << item << ", " << enabled;
        }
        m->ChEnabled(U, C) = -1;
        EXPECT_EQ(FormatChannelValue(*m, strings, U, C, item), FormatParamValue(*m, strings, U, C, item))
            << "item " << item;
        // Without this check the comparison above would also pass if both functions returned an
        // empty text.
        EXPECT_NE(FormatChannelValue(*m, strings, U, C, item), "") << "item " << item;
    }
}

TEST_F(FormatParamValueTest, JapaneseTexts)
{
    // The last argument selects the Japanese half of the string table. The range text then closes
    // up around "～", as that entry has no spaces, while the padding of the limits stays; numbers
    // and dashes are the same as in English.
    check({
        {0, 0, 3, 0, "オ－トチューニング停止"},
        {0, 0, 3, 1, "オ－トチューニング実行"},
        {2, 0, 18, 3, "保存しない"},
        {0, 0, 18, 0, "ロックなし"},
        {0, 0, 31, 2, "水冷"},
        {0, 0, 35, 4, "上下限範囲警報"},
        {0, 0, 50, 3, "PV表示＋警報(1、2)出力有効"},
        {1, 0, 55, 0, "制御出力 OUT"},
        {4, 0, 56, 1, "手動制御"},
        {0, 0, 66, 1, "保持する"},
        {0, 0, 68, 0, "K(  -200～  1372℃)"},
        {0, 0, 69, 1, "冷却(正動作)"},
        {4, 0, 80, 6, "SV表示＋動作表示点灯"},
        {4, 0, 81, 6, "PV連動表示切替＋警報1または警報2 ON時 赤"},
        {2, 0, 81, 0, "警報リセットなし"},
        {0, 0, 111, 1, "キーロック"},
        {0, 1, 128, -5, "-0.5"}, // the point is "." in every language
        {0, 30, 1, 1234, "1.234", 3},
        {0, 0, 112, 0, "----"},
    }, Language::Japanese);
}

} // namespace
} // namespace korvel
