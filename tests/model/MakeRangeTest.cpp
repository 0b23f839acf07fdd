/*
 * Checks the input range text that MakeRange builds from the type in item 68. The text joins a
 * sensor or signal name, the low and high ends and, for temperature types, a unit and closing
 * parenthesis. The ends come from the unit's range rows, except for type 30, which takes them from
 * items 25 and 24. The table test gives each type a fresh rangeModel; the other two tests fill
 * single rows by hand to pin down spacing and the choice of unit.
 */
#include "FakeStrings.h"
#include "FormatTestModel.h"

#include "core/text/ValueFormat.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::C;
using test::U;

// Range texts of a family as a model file holds them: six characters each,
// distinct per row so that a wrong row shows.
std::unique_ptr<DataModel> rangeModel()
{
    auto m = test::makeFormatModel();
    // Rows 0 to 35 match the input types that have a text. The field width of 6 pads on the left,
    // so row 3 holds "   -30" and "  1003".
    for (int t = 0; t <= 35; ++t) {
        m->TypeRangeLow(U, t) = QStringLiteral("%1").arg(-t * 10, 6);
        m->TypeRangeHigh(U, t) = QStringLiteral("%1").arg(1000 + t, 6);
    }
    return m;
}

// t is the input type, which also picks the row of the range texts.
struct Case {
    int t;
    const char* english;
    const char* japanese;
};

TEST(MakeRange, ByInputType)
{
    // Type 20 shows how the parts combine: 20 - 15 = 5 gives the name B, while row 20 gives -200
    // and 1020. Types 36, -1 and 100 have no text at all.
    const Case cases[] = {
        {0, "K(     0 to   1000 deg.C)", "K(     0～  1000℃)"},
        {1, "K(   -10 to   1001 deg.C)", "K(   -10～  1001℃)"},
        {2, "J(   -20 to   1002 deg.C)", "J(   -20～  1002℃)"},
        {3, "R(   -30 to   1003 deg.C)", "R(   -30～  1003℃)"},
        {4, "S(   -40 to   1004 deg.C)", "S(   -40～  1004℃)"},
        {5, "B(   -50 to   1005 deg.C)", "B(   -50～  1005℃)"},
        {6, "E(   -60 to   1006 deg.C)", "E(   -60～  1006℃)"},
        {7, "T(   -70 to   1007 deg.C)", "T(   -70～  1007℃)"},
        {8, "N(   -80 to   1008 deg.C)", "N(   -80～  1008℃)"},
        {9, "PL-2(   -90 to   1009 deg.C)", "PL-Ⅱ(   -90～  1009℃)"},
        {10, "C(W/Re5-26)(  -100 to   1010 deg.C)", "C(W/Re5-26)(  -100～  1010℃)"},
        {11, "Pt100(  -110 to   1011 deg.C)", "Pt100(  -110～  1011℃)"},
        {12, "JPt100(  -120 to   1012 deg.C)", "JPt100(  -120～  1012℃)"},
        {13, "Pt100(  -130 to   1013 deg.C)", "Pt100(  -130～  1013℃)"},
        {14, "JPt100(  -140 to   1014 deg.C)", "JPt100(  -140～  1014℃)"},
        // Fahrenheit types: the prefix of t - 15, the range of row t itself.
        {15, "K(  -150 to   1015 deg.F)", "K(  -150～  1015ﾟF)"},
        {16, "K(  -160 to   1016 deg.F)", "K(  -160～  1016ﾟF)"},
        {20, "B(  -200 to   1020 deg.F)", "B(  -200～  1020ﾟF)"},
        {24, "PL-2(  -240 to   1024 deg.F)", "PL-Ⅱ(  -240～  1024ﾟF)"},
        {25, "C(W/Re5-26)(  -250 to   1025 deg.F)", "C(W/Re5-26)(  -250～  1025ﾟF)"},
        {29, "JPt100(  -290 to   1029 deg.F)", "JPt100(  -290～  1029ﾟF)"},
        // Item 25 (low) then item 24 (high), whole, no closing parenthesis.
        {30, " 4 to 20mA DC-1999 to 9999", " 4～20mA DC-1999～9999"},
        {31, " 0 to 20mA DC  -310 to   1031", " 0～20mA DC  -310～  1031"},
        {32, " 0 to 1V DC  -320 to   1032", " 0～1V DC  -320～  1032"},
        {33, " 0 to 5V DC  -330 to   1033", " 0～5V DC  -330～  1033"},
        {34, " 1 to 5V DC  -340 to   1034", " 1～5V DC  -340～  1034"},
        {35, " 0 to 10V DC  -350 to   1035", " 0～10V DC  -350～  1035"},
        {36, "", ""},
        {-1, "", ""},
        {100, "", ""},
    };
    for (const Case& c : cases) {
        auto m = rangeModel();
        m->Param(U, C, 68) = int16_t(c.t);
        // These ends are set for every type, so the other rows also prove that only type 30 uses
        // them. With the point of 2 applied, -1999 would read -19.99.
        m->Param(U, C, 25) = -1999;
        m->Param(U, C, 24) = 9999;
        m->Param(U, C, 26) = 2; // the 4-20 mA ends are shown raw, whatever the point
        EXPECT_EQ(MakeRange(*m, test::FakeStrings(Language::English), U, C, 68), QString::fromUtf8(c.english))
            << "type " << c.t;
        EXPECT_EQ(MakeRange(*m, test::FakeStrings(Language::Japanese), U, C, 68), QString::fromUtf8(c.japanese))
            << "type " << c.t;
    }
}

TEST(MakeRange, RangeTextsAreUsedAsTheyStand)
{
    // The stored texts are neither trimmed nor padded: the three blanks after the 0 stay in front
    // of " to ", and the four-character high end is not widened to six.
    auto m = test::makeFormatModel();
    m->TypeRangeLow(U, 3) = QStringLiteral("  0   ");
    m->TypeRangeHigh(U, 3) = QStringLiteral("1760");
    m->Param(U, C, 68) = 3;
    EXPECT_EQ(MakeRange(*m, test::FakeStrings(), U, C, 68), "R(  0    to 1760 deg.C)");
}

TEST(MakeRange, RangesBelongToTheUnit)
{
    // Item 68 is left at its initial 0 in both units, so both show type K and only the unit index
    // can make the ranges differ. makeFormatModel marks items valid on U alone, yet U + 1 gets its
    // text too.
    auto m = test::makeFormatModel();
    m->TypeRangeLow(U, 0) = "  -200";
    m->TypeRangeHigh(U, 0) = "  1372";
    m->TypeRangeLow(U + 1, 0) = "  -100";
    m->TypeRangeHigh(U + 1, 0) = "   500";
    EXPECT_EQ(MakeRange(*m, test::FakeStrings(), U, C, 68), "K(  -200 to   1372 deg.C)");
    EXPECT_EQ(MakeRange(*m, test::FakeStrings(), U + 1, C, 68), "K(  -100 to    500 deg.C)");
}

} // namespace
} // namespace korvel
