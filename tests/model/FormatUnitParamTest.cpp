/*
 * Checks the texts FormatUnitParam gives for a unit's own items and AlarmTypeText gives for alarm
 * codes, in English and Japanese. Most tests pass tables of cases to check, which runs each
 * through formatUnit in both languages; a fresh model per call keeps one case's value from
 * reaching the next. The last two FormatUnitParam tests fill the model themselves, because they
 * need a validity mark or a channel column that the helper does not offer.
 */
#include "FakeStrings.h"
#include "FormatTestModel.h"

#include "core/text/ValueFormat.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::U;

// v is the raw word as stored and the texts are UTF-8. AlarmTypeText's table reuses the type with
// the alarm code in item and v unused.
struct Case {
    int item;
    int v;
    const char* english;
    const char* japanese;
};

// Column 0 is the unit itself. setRaw puts item 128 into PV and the lower items into Param, so the
// formatter must look in the same place for each.
QString formatUnit(int item, int v, Language lang)
{
    auto m = std::make_unique<DataModel>(); // the unit's items need no model table
    test::setRaw(*m, U, 0, item, v);
    return FormatUnitParam(*m, test::FakeStrings(lang), U, 0, item);
}

void check(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        EXPECT_EQ(formatUnit(c.item, c.v, Language::English), QString::fromUtf8(c.english))
            << "item " << c.item << ", v " << c.v;
        EXPECT_EQ(formatUnit(c.item, c.v, Language::Japanese), QString::fromUtf8(c.japanese))
            << "item " << c.item << ", v " << c.v;
    }
}

TEST(FormatUnitParam, EffectiveItems)
{
    // Any non-zero value counts as effective, so -1 is tried beside 1.
    for (int item : {1, 2, 3, 4, 5, 11})
        check({{item, 0, "Not effective", "無効"}, {item, 1, "Effective", "有効"}, {item, -1, "Effective", "有効"}});
}

TEST(FormatUnitParam, TimesOfDay)
{
    // The value is minutes: 125 / 60 gives 2 and 125 % 60 gives 5, hence 02:05. Hours do not wrap
    // at 24, so 6000 shows 100:00.
    for (int item : {6, 7})
        check({
            {item, 0, "00:00", "00:00"}, {item, 125, "02:05", "02:05"}, {item, 1439, "23:59", "23:59"},
            {item, 6000, "100:00", "100:00"}, {item, 59, "00:59", "00:59"},
            {item, -125, "-02:-05", "-02:-05"}, // both parts keep the sign of the minutes
        });
}

TEST(FormatUnitParam, LoggingCycle)
{
    // The value is an index into a list of 15 periods; 15 and -1 lie just outside its ends and
    // give an empty text.
    check({
        {8, 0, " 1 sec", " 1秒"}, {8, 1, " 2 sec", " 2秒"}, {8, 2, " 5 sec", " 5秒"}, {8, 3, "10 sec", "10秒"},
        {8, 4, "15 sec", "15秒"}, {8, 5, "20 sec", "20秒"}, {8, 6, "30 sec", "30秒"}, {8, 7, " 1 min", " 1分"},
        {8, 8, " 2 min", " 2分"}, {8, 9, " 5 min", " 5分"}, {8, 10, "10 min", "10分"}, {8, 11, "15 min", "15分"},
        {8, 12, "20 min", "20分"}, {8, 13, "30 min", "30分"}, {8, 14, "60 min", "60分"},
        {8, 15, "", ""}, {8, -1, "", ""},
    });
}

TEST(FormatUnitParam, LogPriorityAndState)
{
    check({
        {9, 0, "External operation input has priority.", "外部操作(LOG)優先"},
        {9, 1, "The LOG key has priority.", "前面LOGキー優先"},
        {10, 0, "Stop", "停止"}, {10, 1, "Start", "開始"}, {10, 2, "Start", "開始"},
    });
}

TEST(FormatUnitParam, CardUsageInTenthsOfAPercent)
{
    // 1234 gives 123.4, so the percentage is not capped at 100.
    check({{128, 0, "0.0", "0.0"}, {128, 1234, "123.4", "123.4"}, {128, 5, "0.5", "0.5"}});
}

TEST(FormatUnitParam, OtherItemsAreEmpty)
{
    // 0 and 12 border the items that have a text, and 127 borders 128.
    check({{0, 1, "", ""}, {12, 1, "", ""}, {127, 5, "", ""}, {383, 5, "", ""}});
}

TEST(FormatUnitParam, IgnoresItemValidity)
{
    auto m = std::make_unique<DataModel>();
    m->ItemValid(U, 10) = "0";
    m->Param(U, 0, 10) = 1;
    EXPECT_EQ(FormatUnitParam(*m, test::FakeStrings(), U, 0, 10), "Start");
}

TEST(FormatUnitParam, ChannelColumnsAreReadToo)
{
    auto m = std::make_unique<DataModel>();
    m->PV(U, 3) = 77;
    m->Param(U, 3, 6) = 61;
    EXPECT_EQ(FormatUnitParam(*m, test::FakeStrings(), U, 3, 128), "7.7");
    EXPECT_EQ(FormatUnitParam(*m, test::FakeStrings(), U, 3, 6), "01:01");
}

TEST(AlarmTypeText, EveryCode)
{
    // Codes 0 to 9 have a text; the neighbours 10 and -1 and the largest 16-bit value give an
    // empty one.
    const Case cases[] = {
        {0, 0, "No alarm action", "警報動作なし"},
        {1, 0, "High limit alarm", "上限警報"},
        {2, 0, "Low limit alarm", "下限警報"},
        {3, 0, "High/Low limits alarm", "上下限警報"},
        {4, 0, "High/Low limit range alarm", "上下限範囲警報"},
        {5, 0, "Process high alarm", "絶対値上限警報"},
        {6, 0, "Process low alarm", "絶対値下限警報"},
        {7, 0, "High limit alarm with standby", "待機付上限警報"},
        {8, 0, "Low limit alarm with standby", "待機付下限警報"},
        {9, 0, "High/Low limits alarm with standby", "待機付上下限警報"},
        {10, 0, "", ""},
        {-1, 0, "", ""},
        {32767, 0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlarmTypeText(test::FakeStrings(Language::English), c.item), QString::fromUtf8(c.english)) << c.item;
        EXPECT_EQ(AlarmTypeText(test::FakeStrings(Language::Japanese), c.item), QString::fromUtf8(c.japanese)) << c.item;
    }
}

} // namespace
} // namespace korvel
