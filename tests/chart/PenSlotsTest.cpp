/*
 * Checks how selected units are placed in chart slots, how slot and channel make a pen number, and
 * where a pen appears in the legend. A selection goes through chartDvNo or reassignSlots to give
 * SlotUnits, and legendLayout combines these with the selection, the data model and the pen
 * colours into the 32 cells of one tab. The fixture gives each channel its own name and each pen
 * its own colour, so a cell filled from the wrong place shows up in the comparison.
 */
#include "chart/PenSlots.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using namespace korvel;

namespace {

const QString P = QStringLiteral("VKD-100 instrument number ");

class PenSlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is the highest unit index, not a count: 9 means the ten units 0 to 9.
        model->MaxUnitIndex = 9;
        for (int u = 0; u <= 9; ++u) {
            model->UnitPresent(u) = -1;
            for (int ch = 1; ch <= 16; ++ch) {
                model->ChEnabled(u, ch) = -1;
                model->ChannelName(u, ch) = QStringLiteral("U%1C%2").arg(u).arg(ch);
            }
        }
        // Pens count from 1 but the array from 0, so pen 33 has its colour 1033 at index 32.
        for (int p = 1; p <= 80; ++p)
            colours[std::size_t(p - 1)] = 1000 + p;
    }
    // Drops the previous selection first, so a test can call it repeatedly. Only flags are set, so
    // the order of the list has no effect on the slots.
    void select(std::initializer_list<int> units)
    {
        sel.fill(0);
        for (int u : units)
            sel(u) = -1;
    }

    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    ChartUnitSelection sel;
    std::array<int32_t, ChartPenCount> colours{};
};

TEST_F(PenSlotsTest, PensSlotsAndLegendPositions)
{
    // The cases follow pen = (slot - 1) * 16 + channel, with 32 pens to a tab. Slot 4, channel 16
    // gives pen 64, which is the last position of tab 2; pen 70 is position 6 of tab 3.
    struct Case {
        int slot, ch, pen, tab, position;
    } cases[] = {{1, 1, 1, 1, 1},    {1, 16, 16, 1, 16}, {2, 1, 17, 1, 17}, {2, 16, 32, 1, 32},
                 {3, 1, 33, 2, 1},   {4, 16, 64, 2, 32}, {5, 6, 70, 3, 6},  {5, 16, 80, 3, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(penOf(c.slot, c.ch), c.pen);
        EXPECT_EQ(legendTabOf(c.pen), c.tab) << c.pen;
        EXPECT_EQ(legendPositionOf(c.pen), c.position) << c.pen;
    }
    EXPECT_EQ(unitText(3), QStringLiteral(" 3"));
    EXPECT_EQ(unitText(94), QStringLiteral(" 94"));
}

TEST_F(PenSlotsTest, EveryPenLeadsBackToItsSlotAndChannel)
{
    // The cases sit on the slot borders, where counting from 1 easily slips: pen 16 still belongs
    // to slot 1 and pen 17 is channel 1 of slot 2. For pen 70, 69 / 16 = 4 gives slot 5 and the
    // remainder 5 gives channel 6.
    struct Case {
        int pen, slot, ch;
    } cases[] = {{1, 1, 1}, {2, 1, 2}, {16, 1, 16}, {17, 2, 1}, {32, 2, 16},
                 {33, 3, 1}, {48, 3, 16}, {49, 4, 1}, {70, 5, 6}, {80, 5, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(placeOfPen(c.pen), (PenPlace{c.slot, c.ch})) << c.pen;
    // Both ways round, over every slot and channel and over every pen.
    for (int slot = 1; slot <= ChartSlotCount; ++slot)
        for (int ch = 1; ch <= ChannelCount; ++ch)
            EXPECT_EQ(placeOfPen(penOf(slot, ch)), (PenPlace{slot, ch})) << slot << " " << ch;
    for (int pen = 1; pen <= ChartPenCount; ++pen) {
        const PenPlace at = placeOfPen(pen);
        EXPECT_EQ(penOf(at.slot, at.ch), pen);
    }
}

TEST_F(PenSlotsTest, TabCaptionsAndSlotsByNumberOfSelectedUnits)
{
    // Tabs 1 and 2 name two slots each and tab 3 names the fifth. Unused slots hold 0, which is
    // also a valid unit number, so SlotUnits alone cannot tell an empty slot from unit 0.
    struct Case {
        std::initializer_list<int> units;
        SlotUnits slotUnits;
        const char* tab1;
        const char* tab2;
        const char* tab3;
    } cases[] = {
        {{4}, {4, 0, 0, 0, 0}, " 4", nullptr, nullptr},
        {{1, 4}, {1, 4, 0, 0, 0}, " 1,  4", nullptr, nullptr},
        {{1, 4, 7}, {1, 4, 7, 0, 0}, " 1,  4", " 7", nullptr},
        {{0, 2, 5, 9}, {0, 2, 5, 9, 0}, " 0,  2", " 5,  9", nullptr},
        {{3, 4, 5, 6, 8}, {3, 4, 5, 6, 8}, " 3,  4", " 5,  6", " 8"},
        // Units beyond the fifth have no slot.
        {{0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4}, " 0,  1", " 2,  3", " 4"},
    };
    for (const Case& c : cases) {
        select(c.units);
        const auto d = chartDvNo(sel, model->MaxUnitIndex, P);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->slotUnits, c.slotUnits);
        // A tab without units shows the bare prefix. Otherwise the blank that ends the prefix, the
        // one added here and the one that leads each unit number make three.
        auto caption = [](const char* units) {
            return units ? P + QLatin1Char(' ') + QString::fromLatin1(units) : P;
        };
        EXPECT_EQ(d->tabCaptions[0], caption(c.tab1));
        EXPECT_EQ(d->tabCaptions[1], caption(c.tab2));
        EXPECT_EQ(d->tabCaptions[2], caption(c.tab3));
    }
    // Three blanks between the English text and the first number.
    select({1, 4});
    EXPECT_EQ(chartDvNo(sel, 9, P)->tabCaptions[0],
              QStringLiteral("VKD-100 instrument number   1,  4"));
    // No unit: slotUnits and captions stay as they were.
    select({});
    // The empty optional is what tells the caller to keep its old slots and captions.
    EXPECT_FALSE(chartDvNo(sel, 9, P).has_value());
    // Units above the configured ones do not count.
    select({3, 9});
    EXPECT_EQ(chartDvNo(sel, 5, P)->slotUnits, (SlotUnits{3, 0, 0, 0, 0}));
}

TEST_F(PenSlotsTest, ReassignmentCountsEverySelectedUnit)
{
    select({1, 4, 7});
    model->UnitPresent(4) = 0; // absent: it keeps its slot, shown empty
    // The nines show which slots are written: three units are selected, so slots 4 and 5 keep the
    // value passed in.
    const SlotUnits slotUnits = reassignSlots(sel, 9, SlotUnits{9, 9, 9, 9, 9});
    EXPECT_EQ(slotUnits, (SlotUnits{1, 4, 7, 9, 9}));
    const auto tab1 = legendLayout(1, slotUnits, sel, *model, colours);
    EXPECT_TRUE(tab1[0].shown);
    EXPECT_EQ(tab1[0].name, QStringLiteral("U1C1"));
    // Positions 17 to 32 of tab 1 belong to slot 2, which the absent unit 4 still occupies.
    for (int pos = 17; pos <= 32; ++pos)
        EXPECT_FALSE(tab1[std::size_t(pos - 1)].shown) << pos;
    const auto tab2 = legendLayout(2, slotUnits, sel, *model, colours);
    // Unit 7 stays on pens 33..48 with their colours, as the pen feed numbers it.
    EXPECT_TRUE(tab2[0].shown);
    EXPECT_EQ(tab2[0].name, QStringLiteral("U7C1"));
    // Unit 7 is in slot 3, whose first pen is (3 - 1) * 16 + 1 = 33. If the absent unit lost its
    // slot, unit 7 would move to pen 17 and take on other colours.
    EXPECT_EQ(tab2[0].colour, 1033);
}

TEST_F(PenSlotsTest, LegendLayoutCases)
{
    auto shownCount = [](const std::array<LegendCell, 32>& cells, int from, int to) {
        int n = 0;
        for (int p = from; p <= to; ++p)
            n += cells[std::size_t(p - 1)].shown ? 1 : 0;
        return n;
    };
    // No unit selected: nothing on any tab.
    select({});
    // All zeros would name unit 0 in every slot, and that unit is present and enabled, so the
    // cells must be hidden because it is not selected.
    SlotUnits none{};
    for (int tab = 1; tab <= 3; ++tab)
        EXPECT_EQ(shownCount(legendLayout(tab, none, sel, *model, colours), 1, 32), 0) << tab;

    // One unit: its channels on tab 1 positions 1-16 only.
    select({6});
    // The slots are 6, 0, 0, 0, 0. Unit 0 is not selected, so the four zeros must not bring up its
    // channels.
    SlotUnits one = chartDvNo(sel, 9, P)->slotUnits;
    EXPECT_EQ(shownCount(legendLayout(1, one, sel, *model, colours), 1, 16), 16);
    EXPECT_EQ(shownCount(legendLayout(1, one, sel, *model, colours), 17, 32), 0);
    EXPECT_EQ(shownCount(legendLayout(2, one, sel, *model, colours), 1, 32), 0);
    EXPECT_EQ(shownCount(legendLayout(3, one, sel, *model, colours), 1, 32), 0);

    // Four units that include unit 0: slot 5 repeats slot 1 and is empty.
    select({0, 2, 3, 5});
    // Here the slots are 0, 2, 3, 5, 0. Unit 0 is selected, so the selection cannot rule out the
    // last zero; without a check for the repeat, tab 3 would show unit 0 a second time.
    SlotUnits four = chartDvNo(sel, 9, P)->slotUnits;
    EXPECT_EQ(shownCount(legendLayout(1, four, sel, *model, colours), 1, 16), 16);
    EXPECT_EQ(shownCount(legendLayout(3, four, sel, *model, colours), 1, 32), 0);

    // Five units: the fifth on tab 3, positions 17-32 always hidden there.
    select({1, 2, 3, 4, 5});
    SlotUnits five = chartDvNo(sel, 9, P)->slotUnits;
    const auto tab3 = legendLayout(3, five, sel, *model, colours);
    EXPECT_EQ(shownCount(tab3, 1, 16), 16);
    EXPECT_EQ(shownCount(tab3, 17, 32), 0);
    EXPECT_EQ(tab3[5].name, QStringLiteral("U5C6"));
    // Channel 6 of slot 5 is pen 4 * 16 + 6 = 70.
    EXPECT_EQ(tab3[5].colour, 1070);
}

TEST_F(PenSlotsTest, LegendCellOfChannelsByState)
{
    select({2, 3});
    SlotUnits slotUnits = chartDvNo(sel, 9, P)->slotUnits;
    // A disabled channel is hidden only while it has no communication error; with an error it is
    // shown and marked, whether it is enabled or not.
    model->ChEnabled(3, 4) = 0;                                  // never answered
    model->ChEnabled(3, 5) = 0, model->ChCommError(3, 5) = -1;  // error wins
    model->ChCommError(3, 6) = -1;                              // answered, now in error
    const auto cells = legendLayout(1, slotUnits, sel, *model, colours);
    // Unit 3 is in slot 2, so its channel ch is at index 16 + ch - 1; channel 3 is pen 19 and has
    // colour 1019.
    const LegendCell& ok = cells[16 + 3 - 1];
    EXPECT_TRUE(ok.shown);
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.colour, 1000 + 19);
    EXPECT_FALSE(cells[16 + 4 - 1].shown);
    EXPECT_TRUE(cells[16 + 5 - 1].shown);
    EXPECT_TRUE(cells[16 + 5 - 1].error);
    EXPECT_EQ(cells[16 + 5 - 1].name, QStringLiteral("U3C5"));
    EXPECT_TRUE(cells[16 + 6 - 1].error);
}

} // namespace
