/*
 * Checks which units are ticked for the chart: how the ticks are restored from the settings,
 * written back, and limited to five. The first three tests go through an in-memory store, with one
 * value per unit under a key such as "Chk_Chart 0". The last one changes a ChartUnitSelection
 * directly and then passes it to fillSlots, so it also shows that the slots follow the ticks.
 */
#include "chart/ChartUnitChoice.h"
#include "core/settings/SettingsKeys.h"
#include "tests/support/MemorySettingsStore.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

std::vector<bool> ticks(std::initializer_list<int> on, int count)
{
    std::vector<bool> v(std::size_t(count), false);
    for (int u : on)
        v[std::size_t(u)] = true;
    return v;
}

TEST(ChartUnitChoiceTest, RestoreFromTheSettingsStore)
{
    // A missing or unreadable value counts as ticked until five units are on. With 0 and 1 cleared
    // out of ten units, the ticks therefore land on 2 to 6, and 7 to 9 stay clear.
    struct Case {
        const char* what;
        int maxUnitIndex;
        std::vector<std::pair<QString, QString>> stored;
        std::vector<bool> expected;
    } cases[] = {
        {"nothing stored, 8 units", 7, {}, ticks({0, 1, 2, 3, 4}, 8)},
        {"0 and 1 cleared, 10 units", 9, {{"Chk_Chart 0", "0"}, {"Chk_Chart 1", "0"}},
         ticks({2, 3, 4, 5, 6}, 10)},
        {"one unit", 0, {}, ticks({0}, 1)},
        {"key without the blank has no effect", 2, {{"Chk_Chart1", "0"}}, ticks({0, 1, 2}, 3)},
        {"not a whole number reads as the default", 2,
         {{"Chk_Chart 0", "yes"}, {"Chk_Chart 1", "1.5"}, {"Chk_Chart 2", ""}},
         ticks({0, 1, 2}, 3)},
        {"numbers other than 1 leave the box clear", 3,
         {{"Chk_Chart 0", "2"}, {"Chk_Chart 1", "-1"}, {"Chk_Chart 2", " 1 "}},
         ticks({2, 3}, 4)},
    };
    for (const Case& c : cases) {
        test::MemorySettingsStore store;
        for (const auto& [k, v] : c.stored)
            store.set(SettingsSection, k, v);
        EXPECT_EQ(restoreUnitTicks(store, c.maxUnitIndex), c.expected) << c.what;
    }
}

TEST(ChartUnitChoiceTest, AfterFiveTicksLaterValuesAreNotRead)
{
    test::MemorySettingsStore store;
    // Units 5 and 6 are stored as ticked too, yet come back clear because units 0 to 4 already
    // make five.
    for (int u = 0; u <= 6; ++u)
        store.set(SettingsSection, chkChartKey(u), QStringLiteral("1"));
    store.clearWrites();
    EXPECT_EQ(restoreUnitTicks(store, 6), ticks({0, 1, 2, 3, 4}, 7));
}

TEST(ChartUnitChoiceTest, StoreWritesEveryConfiguredUnit)
{
    test::MemorySettingsStore store;
    store.set(SettingsSection, chkChartKey(5), QStringLiteral("1"));
    // The vector has four elements, so units 0 to 3 are written and the 1 preset for unit 5 must
    // survive.
    storeUnitTicks(store, ticks({1, 3}, 4));
    EXPECT_EQ(store.get(SettingsSection, QStringLiteral("Chk_Chart 0"), {}), QStringLiteral("0"));
    EXPECT_EQ(store.get(SettingsSection, QStringLiteral("Chk_Chart 1"), {}), QStringLiteral("1"));
    EXPECT_EQ(store.get(SettingsSection, QStringLiteral("Chk_Chart 3"), {}), QStringLiteral("1"));
    // A unit above the configured ones keeps its value.
    EXPECT_EQ(store.get(SettingsSection, QStringLiteral("Chk_Chart 5"), {}), QStringLiteral("1"));
}

TEST(ChartUnitChoiceTest, SixthTickIsRefused)
{
    ChartUnitSelection sel;
    for (int u : {0, 2, 4, 6, 8})
        EXPECT_FALSE(tickUnit(sel, 9, u, true)) << u;
    // True means the tick was refused; the unit then stays at 0, whereas a ticked unit holds -1.
    EXPECT_TRUE(tickUnit(sel, 9, 9, true));
    EXPECT_EQ(sel(9), 0);
    EXPECT_EQ(selectedUnitCount(sel, 9), 5);
    // Clearing one makes room again.
    EXPECT_FALSE(tickUnit(sel, 9, 4, false));
    EXPECT_EQ(sel(4), 0);
    EXPECT_FALSE(tickUnit(sel, 9, 9, true));
    EXPECT_EQ(sel(9), -1);
    const SlotFill fill = fillSlots(sel, 9);
    EXPECT_EQ(fill.count, 5);
    EXPECT_EQ(fill.units, (SlotUnits{0, 2, 6, 8, 9}));
}

} // namespace
