// The setting page's decision table, row by row and family by family, its
// edge cases, the panels and the command table.
#include "core/DataModel.h"
#include "display/DisplayColours.h"
#include "display/SettingRow.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

// The mask with bit k set, so flag(5) is 0x0020. k must stay within 0 to 15: from 16 on, the cast
// to 16 bits would drop the bit and leave 0.
constexpr uint16_t flag(int k) { return uint16_t(1u << k); }
// Every option flag present as "1". A row that stays closed or unsettable under this mask is held
// back by something other than a missing flag.
constexpr uint16_t AllFlags = 0xFFFF;

// One row of the expected table. Item and family stand apart from the facts so that one set of
// facts can serve several rows, as bit12 does further down.
struct Case {
    int item;
    int family;
    SettingRowFacts facts; // item and family are set from the case
    RowState state;
    // 0 goes with the settable states and with NoCommand; the unsettable and closed states expect
    // a non-zero number.
    int reason;
};

// Sets only the "1" mask and P4. A flag left out of flagsOne is not entered in flagsZero either,
// so with(0) means "not known to be 1" rather than "read as 0". The two differ for item 11, which
// needs a flag read as "0" to be refused.
SettingRowFacts with(uint16_t flagsOne, int p4 = 0)
{
    SettingRowFacts f;
    f.flagsOne = flagsOne;
    f.p4 = p4;
    return f;
}

// Builds facts for cases that need more than flags and P4: the callable changes a
// default-constructed object in place, and whatever it leaves alone keeps its default.
template <class Change>
SettingRowFacts facts(Change change)
{
    SettingRowFacts f;
    change(f);
    return f;
}

// Runs each case through decideSettingRow. The checks are EXPECT, so one wrong row does not hide
// those after it, and the message carries item and family because all rows fail at the same source
// line.
void expectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // The case is const, so item and family go into a copy; values a case put in those two
        // fields of its facts would be overwritten here.
        SettingRowFacts f = c.facts;
        f.item = c.item;
        f.family = c.family;
        const RowDecision d = decideSettingRow(f);
        EXPECT_EQ(int(d.state), int(c.state)) << "item " << c.item << " family " << c.family;
        EXPECT_EQ(d.reason, c.reason) << "item " << c.item << " family " << c.family;
    }
}

// Short names keep a case on one line. V, U and X belong to panel 0, S and SU to panel 1, C and CH
// to panel 2, as PanelOfStateAndOfItem checks.
constexpr RowState V = RowState::Value;
constexpr RowState U = RowState::Unsettable;
constexpr RowState X = RowState::Closed;
constexpr RowState S = RowState::Selection;
constexpr RowState SU = RowState::SelectionUnsettable;
constexpr RowState C = RowState::Command;
constexpr RowState CH = RowState::NoCommand;

TEST(SettingRow, ItemsSettableOnEveryFamily)
{
    // Default facts suffice here: no flag or parameter has to be set for these items to be open.
    std::vector<Case> cases;
    for (int item : {1, 4, 21, 27, 28, 29})
        for (int family : {0, 1, 2, 3, 4, 7})
            cases.push_back({item, family, {}, V, 0});
    for (int family : {0, 2, 9})
        cases.push_back({3, family, {}, C, 0});
    for (int item : {18, 68, 69})
        for (int family : {0, 4, 5})
            cases.push_back({item, family, {}, S, 0});
    expectCases(cases);
}

TEST(SettingRow, ClosedItemsAndItemsOutsideTheList)
{
    std::vector<Case> cases;
    // All flags and a non-zero P4 are given so that nothing that opens other rows can open these.
    // 0, -3 and 400 check that a number outside the list yields Closed.
    for (int item : {0, -3, 2, 23, 45, 47, 49, 53, 54, 58, 60, 63, 70, 78, 79, 84, 100, 110, 112, 120, 127, 400})
        for (int family : {0, 2, 4, 6})
            cases.push_back({item, family, with(AllFlags, 5), X, 221});
    expectCases(cases);
}

TEST(SettingRow, HeatingCoolingItems)
{
    // Two refusals are told apart: 221 when the family rules the item out although flag 5 is "1",
    // and 225 when the family would allow it but flag 5 is missing. Item 34 is also refused when
    // P4 and P5 are both non-zero: 3 and 2 give 221, while a zero in either one leaves it
    // settable.
    expectCases({
        {5, 0, with(AllFlags, 1), U, 221},
        {5, 1, with(0, 1), U, 225},
        {5, 1, with(flag(5), 1), V, 0},
        {9, 3, with(flag(5), 0), U, 221},
        {22, 0, with(flag(5)), U, 221},
        {22, 2, with(flag(5)), V, 0},
        {22, 4, with(0), U, 225},
        {31, 1, with(flag(5)), S, 0},
        {31, 2, with(0), SU, 225},
        {31, 4, with(flag(5)), S, 0},
        {31, 0, with(flag(5)), SU, 221},
        {31, 3, with(flag(5)), SU, 221},
        {31, 6, with(flag(5)), SU, 221},
        {32, 0, with(flag(5)), U, 221},
        {33, 3, with(flag(5)), U, 221},
        {32, 1, with(flag(5)), V, 0},
        {33, 8, with(0), U, 225},
        {34, 0, with(flag(5)), U, 221},
        {34, 2, with(0), U, 225},
        {34, 2, facts([](auto& f) { f.flagsOne = flag(5); f.p4 = 3; f.p5 = 2; }), U, 221},
        {34, 2, facts([](auto& f) { f.flagsOne = flag(5); f.p4 = 3; f.p5 = 0; }), V, 0},
        {34, 2, facts([](auto& f) { f.flagsOne = flag(5); f.p4 = 0; f.p5 = 2; }), V, 0},
    });
}

TEST(SettingRow, ItemsThatFollowProportionalBand)
{
    // P4 counts as on when it is non-zero, so -1 still opens item 72. At zero, item 7 closes while
    // item 8 only becomes unsettable, and item 30 works the other way round, settable only at
    // zero. For item 8 a statusA2 of 16 closes the row even with P4 on; 8 has no such effect.
    expectCases({
        {6, 0, with(0, 1), V, 0},
        {7, 5, with(0, 0), X, 221},
        {72, 2, with(0, -1), V, 0},
        {8, 1, with(0, 1), V, 0},
        {8, 1, with(0, 0), U, 221},
        {8, 1, facts([](auto& f) { f.p4 = 1; f.statusA2 = 16; }), X, 221},
        {8, 1, facts([](auto& f) { f.p4 = 1; f.statusA2 = 8; }), V, 0},
        {30, 0, with(0, 0), V, 0},
        {30, 4, with(0, 2), U, 221},
        // Item 10: types 1 and 4 never; the others by P4, P6 and P7.
        {10, 0, facts([](auto& f) { f.p4 = 10; f.p6 = 5; f.p7 = 0; }), U, 221},
        {10, 0, facts([](auto& f) { f.p4 = 10; f.p6 = 0; }), V, 0},
        {10, 0, facts([](auto& f) { f.p4 = 10; f.p6 = 5; f.p7 = -1; }), V, 0},
        {10, 2, facts([](auto& f) { f.p4 = 0; }), U, 221},
        {10, 1, facts([](auto& f) { f.p4 = 10; }), U, 221},
        {10, 4, facts([](auto& f) { f.p4 = 10; }), U, 221},
        {10, 6, facts([](auto& f) { f.p4 = -4; f.p6 = 5; }), V, 0},
    });
}

TEST(SettingRow, AlarmItems)
{
    // The kind of row can depend on the family: item 73 is a selection under flag 2 on family 2
    // (271 without it), but a value under flag 7 on family 4 (223 without it). Item 35 needs flag
    // 0 as "1", so an unread flag refuses it with 266, although the same unread flag lets item 11
    // through. Item 36 reports 267 on families 0 and 5 even with flag 1 set, where items 64 to 67
    // report 221 for a family that rules them out.
    expectCases({
        // Items 11, 37, 41 test flag 0 for "0"; a flag never read is judged by P35.
        {11, 0, facts([](auto& f) { f.flagsZero = flag(0); f.p35 = 1; }), U, 266},
        {11, 0, facts([](auto& f) { f.p35 = 1; }), V, 0},
        {37, 3, facts([](auto& f) { f.p35 = 0; }), U, 221},
        {41, 2, facts([](auto& f) { f.flagsOne = flag(0); f.p35 = 2; }), V, 0},
        // Items 12, 38, 42 need flag 1 as "1".
        {12, 0, facts([](auto& f) { f.flagsOne = flag(1); f.p36 = 1; }), U, 221},
        {12, 1, facts([](auto& f) { f.p36 = 1; }), U, 267},
        {38, 4, facts([](auto& f) { f.flagsOne = flag(1); f.p36 = 1; }), V, 0},
        {42, 7, facts([](auto& f) { f.flagsOne = flag(1); f.p36 = 0; }), U, 221},
        // Items 13, 39, 43 and 14, 40, 44 on family 2 and the others.
        {13, 2, facts([](auto& f) { f.flagsOne = flag(2); f.p73 = 1; }), V, 0},
        {39, 2, with(0), U, 271},
        {43, 5, facts([](auto& f) { f.flagsOne = flag(2); f.p73 = 0; }), U, 221},
        {13, 0, with(AllFlags), U, 221},
        {39, 1, with(AllFlags), U, 221},
        {43, 4, with(AllFlags), U, 221},
        {14, 2, facts([](auto& f) { f.flagsOne = flag(3); f.p74 = 2; }), V, 0},
        {40, 6, with(0), U, 272},
        {44, 3, with(AllFlags), U, 221},
        {35, 0, with(flag(0)), S, 0},
        {35, 3, with(0), SU, 266},
        {36, 1, with(flag(1)), S, 0},
        {36, 4, with(0), SU, 267},
        {36, 0, with(flag(1)), SU, 267},
        {36, 5, with(flag(1)), SU, 267},
        {64, 3, with(flag(0)), SU, 221},
        {64, 1, with(flag(0)), S, 0},
        {64, 6, with(0), SU, 266},
        {65, 1, with(flag(1)), S, 0},
        {65, 4, with(0), SU, 267},
        {65, 2, with(flag(1)), SU, 221},
        {65, 5, with(flag(1)), SU, 221},
        {66, 0, with(flag(0)), S, 0},
        {66, 3, with(0), SU, 266},
        {66, 1, with(flag(0)), SU, 221},
        {66, 9, with(flag(0)), SU, 221},
        {67, 2, with(flag(1)), S, 0},
        {67, 2, with(0), SU, 267},
        {67, 4, with(flag(1)), SU, 221},
        {73, 2, with(flag(2)), S, 0},
        {73, 2, with(0), SU, 271},
        {73, 4, with(flag(7)), V, 0},
        {73, 4, with(0), U, 223},
        {73, 0, with(AllFlags), SU, 221},
        {73, 6, with(AllFlags), SU, 221},
        {74, 2, with(flag(3)), S, 0},
        {74, 2, with(0), SU, 272},
        {74, 4, with(0), V, 0},
        {74, 1, with(AllFlags), SU, 221},
        {75, 2, with(flag(2)), S, 0},
        {75, 2, with(0), SU, 271},
        {75, 5, with(AllFlags), SU, 221},
        {76, 2, with(flag(3)), S, 0},
        {76, 2, with(0), SU, 272},
        {76, 4, with(AllFlags), SU, 221},
        {80, 2, {}, S, 0},
        {81, 4, {}, S, 0},
        {80, 0, {}, SU, 221},
        {81, 6, {}, SU, 221},
    });
}

TEST(SettingRow, HeaterLoopAndOtherOptionItems)
{
    // Cases with empty facts depend on the family alone. Items 15 and 77 share reason 223 although
    // they need different flags, 6 and 7; items 16 and 17 need flag 4 and report 224.
    expectCases({
        {15, 3, with(flag(6)), U, 221},
        {15, 0, with(flag(6)), V, 0},
        {15, 4, with(0), U, 223},
        {16, 3, with(flag(4)), U, 221},
        {17, 4, with(flag(4)), U, 221},
        {16, 2, with(flag(4)), V, 0},
        {17, 5, with(0), U, 224},
        {77, 2, with(flag(7)), V, 0},
        {77, 8, with(0), U, 223},
        {77, 0, with(AllFlags), U, 221},
        {77, 4, with(AllFlags), U, 221},
        {19, 1, {}, V, 0},
        {20, 5, {}, V, 0},
        {19, 0, {}, U, 221},
        {20, 4, {}, U, 221},
        {51, 0, {}, U, 221},
        {52, 3, {}, U, 221},
        {82, 4, {}, V, 0},
        {83, 6, {}, V, 0},
        {50, 4, {}, S, 0},
        {50, 2, {}, SU, 221},
        {50, 5, {}, SU, 221},
        {111, 0, {}, S, 0},
        {111, 3, {}, S, 0},
        {111, 2, {}, SU, 221},
        {111, 7, {}, SU, 221},
    });
}

TEST(SettingRow, InputTypeItems)
{
    // t is captured by value, and facts runs the inner lambda before returning, so each call
    // yields finished facts.
    const auto type = [](int t) { return facts([t](auto& f) { f.inputType = t; }); };
    // The step between types 29 and 30 is tested from both sides: item 26 becomes selectable at
    // 30, while item 71 closes there. Items 24 and 25 look at the type on family 1, where 29 is
    // refused and 35 accepted; on families 0 and 6 they are open even with 29 and 0.
    expectCases({
        {26, 0, type(29), SU, 226},
        {26, 2, type(30), S, 0},
        {71, 1, type(29), V, 0},
        {71, 1, type(30), X, 221},
        {24, 1, type(29), U, 221},
        {25, 1, type(35), V, 0},
        {24, 0, type(29), V, 0},
        {25, 6, type(0), V, 0},
    });
}

TEST(SettingRow, ControlOutputAndManualItems)
{
    const auto bit12 = facts([](auto& f) { f.status85 = 0x1000; });
    // Item 55 on family 0 has no command, yet carries no reason. Item 56 is open on family 2
    // without bit 12, needs it on family 1, and stays unsettable on families 0 and 3 even with it.
    // Item 57 wants both family 1 and P56 equal to 1.
    expectCases({
        {55, 0, {}, CH, 0},
        {55, 1, {}, C, 0},
        {55, 6, {}, C, 0},
        {56, 2, {}, S, 0},
        {56, 1, bit12, S, 0},
        {56, 1, {}, SU, 221},
        {56, 4, bit12, S, 0},
        {56, 7, bit12, S, 0},
        {56, 0, bit12, SU, 221},
        {56, 3, bit12, SU, 221},
        {57, 1, facts([](auto& f) { f.p56 = 1; }), V, 0},
        {57, 4, facts([](auto& f) { f.p56 = 2; }), U, 221},
        {57, 2, facts([](auto& f) { f.p56 = 1; }), U, 221},
    });
}

TEST(SettingRow, PanelOfStateAndOfItem)
{
    // The panel follows the kind of row, not whether it can be set, so a row that becomes
    // unsettable stays on its panel.
    EXPECT_EQ(panelOfState(RowState::Value), 0);
    EXPECT_EQ(panelOfState(RowState::Unsettable), 0);
    EXPECT_EQ(panelOfState(RowState::Closed), 0);
    EXPECT_EQ(panelOfState(RowState::Selection), 1);
    EXPECT_EQ(panelOfState(RowState::SelectionUnsettable), 1);
    EXPECT_EQ(panelOfState(RowState::Command), 2);
    EXPECT_EQ(panelOfState(RowState::NoCommand), 2);
    for (int item : {3, 55})
        EXPECT_EQ(panelOfItem(item), 2) << item;
    // Items 73 and 74 count as selections here because panelOfItem is given no family; the next
    // test handles their exception.
    for (int item : {18, 26, 31, 35, 36, 50, 56, 64, 65, 66, 67, 68, 69, 73, 74, 75, 76, 80, 81, 111})
        EXPECT_EQ(panelOfItem(item), 1) << item;
    // Panel 0 is also the answer for 0 and for closed items. 54, 57, 110 and 112 sit right beside
    // listed items, so a range drawn too wide would show.
    for (int item : {0, 1, 2, 4, 30, 54, 57, 77, 110, 112, 127})
        EXPECT_EQ(panelOfItem(item), 0) << item;
}

TEST(SettingRow, SelectionItemsOpenTheirPanelOnEveryFamilyButTheValueItemsOfFamily4)
{
    // The item list's panel and the row's panel agree, except items 73 and 74
    // on family 4, which the refresh moves to the value panel.
    for (int item = 1; item <= 127; ++item)
        for (int family : {0, 1, 2, 3, 4, 5}) {
            // These facts leave some rows settable and others not; the comparison holds for both,
            // since each pair of states shares a panel.
            SettingRowFacts f = with(AllFlags, 1);
            f.item = item;
            f.family = family;
            const int rowPanel = panelOfState(decideSettingRow(f).state);
            if (family == 4 && (item == 73 || item == 74))
                EXPECT_EQ(rowPanel, 0) << item;
            else
                EXPECT_EQ(rowPanel, panelOfItem(item)) << item << " family " << family;
        }
}

TEST(SettingRow, CommandTable)
{
    struct CommandCase {
        int item;
        int family;
        int p3;
        int p55;
        uint16_t status85;
        CommandLook look;
    };
    // Item 3 lights up when either P3 is 1 or status bit 0x0800 is set. Item 55 lights up on P55 =
    // 1 for family 2 but on P55 = 0 for families 1 and 7. On family 0 the whole look is empty,
    // which matches NoCommand in the decision table.
    const CommandCase cases[] = {
        {3, 0, 1, 0, 0, {true, 102, LightYellow}},
        {3, 2, 0, 0, 0x0800, {true, 102, LightYellow}},
        {3, 4, 0, 0, 0, {true, 102, White}},
        {55, 2, 0, 1, 0, {true, 175, LampGreen}},
        {55, 2, 0, 0, 0, {true, 175, White}},
        {55, 1, 0, 1, 0, {true, 313, White}},
        {55, 1, 0, 0, 0, {true, 313, LampGreen}},
        {55, 7, 0, 0, 0, {true, 313, LampGreen}},
        {55, 0, 0, 0, 0, {false, 0, 0}},
    };
    for (const CommandCase& c : cases) {
        SettingRowFacts f;
        f.item = c.item;
        f.family = c.family;
        f.p3 = c.p3;
        f.p55 = c.p55;
        f.status85 = c.status85;
        EXPECT_EQ(commandLook(f), c.look) << c.item << " family " << c.family;
    }
}

TEST(SettingRow, FactsComeFromTheChannelsData)
{
    auto model = std::make_unique<DataModel>();
    // Unit 2 and channel 5 differ, and the values below differ from one another, so swapped
    // indices or a wrong parameter number would show.
    model->ModelType(2) = 4;
    // "0" and "1" go to separate masks, and the flags left unset must appear in neither; that is
    // how an unread flag stays distinct from "0".
    model->OptionFlag(2, 5, 0) = QStringLiteral("0");
    model->OptionFlag(2, 5, 7) = QStringLiteral("1");
    model->Param(2, 5, 4) = -3;
    model->Param(2, 5, 68) = 31;
    model->Param(2, 5, 74) = 9;
    // As int16_t this is negative (-28672). The facts must hold 0x9000 without the sign carried
    // into higher bits, or the comparison below fails.
    model->Status85(2, 5) = int16_t(0x9000);
    model->StatusA2(2, 5) = 16;
    const SettingRowFacts f = settingRowFacts(*model, 2, 5, 73);
    EXPECT_EQ(f.item, 73);
    EXPECT_EQ(f.family, 4);
    EXPECT_EQ(f.flagsOne, flag(7));
    EXPECT_EQ(f.flagsZero, flag(0));
    EXPECT_EQ(f.p4, -3);
    EXPECT_EQ(f.inputType, 31);
    EXPECT_EQ(f.p74, 9);
    EXPECT_EQ(f.status85, 0x9000);
    EXPECT_EQ(f.statusA2, 16);
    // Joins both steps: family 4 makes item 73 a value row, and flag 7 read from the model makes
    // it settable.
    EXPECT_EQ(decideSettingRow(f).state, RowState::Value);
}

} // namespace
} // namespace korvel::test
