// Values and key operations that follow a script.
#include "SimScript.h"

#include <gtest/gtest.h>

using namespace korvel::sim;

namespace {

TEST(ValueScript, StepsHoldFromTheirTimeAndRepeat)
{
    // Alarm 1 (bit 2) rises at 5 s and falls at 12 s, every 20 s.
    auto s = ValueScript::steps({{0, 0}, {5000, 0x0004}, {12000, 0}}, 20000);
    EXPECT_EQ(s.read(0), 0);
    EXPECT_EQ(s.read(4999), 0);
    EXPECT_EQ(s.read(5000), 0x0004);
    EXPECT_EQ(s.read(11999), 0x0004);
    EXPECT_EQ(s.read(12000), 0);
    // A step holds from its own time on, so 4999 still reads the step before. With the repeat,
    // 25000 is taken as 25000 - 20000 = 5000.
    EXPECT_EQ(s.read(25000), 0x0004);
}

TEST(ValueScript, BeforeTheFirstStepTheImageAnswers)
{
    auto s = ValueScript::steps({{3000, 0x0800}, {8000, 0}});
    // Checks for no value at all, which differs from a step that holds 0.
    EXPECT_FALSE(s.read(2999));
    EXPECT_EQ(s.read(3000), 0x0800);
    EXPECT_EQ(s.read(100000), 0); // no repeat: the last step stays
}

TEST(ValueScript, SequenceGoesByReadsNotTime)
{
    auto once = ValueScript::sequence({0, 4, 4, 0});
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(*once.read(0));
    EXPECT_EQ(got, (std::vector<int>{0, 4, 4, 0, 0, 0}));

    auto cycle = ValueScript::sequence({1, 2}, true);
    got.clear();
    for (int i = 0; i < 5; ++i)
        got.push_back(*cycle.read(i * 1000));
    EXPECT_EQ(got, (std::vector<int>{1, 2, 1, 2, 1}));
}

TEST(ValueScript, WaveRunsBetweenItsBounds)
{
    auto w = ValueScript::wave(-50, 150, 1000);
    // The wave yields 16-bit words, so -50 comes as 65486 and needs the cast to get its sign back.
    EXPECT_EQ(static_cast<int16_t>(*w.read(0)), -50);
    EXPECT_EQ(static_cast<int16_t>(*w.read(250)), 50);
    EXPECT_EQ(static_cast<int16_t>(*w.read(500)), 150);
    EXPECT_EQ(static_cast<int16_t>(*w.read(750)), 50);
    EXPECT_EQ(static_cast<int16_t>(*w.read(1000)), -50);
    // The last argument shifts the wave by 500 ms, so time 0 falls on its top.
    auto shifted = ValueScript::wave(-50, 150, 1000, 500);
    EXPECT_EQ(static_cast<int16_t>(*shifted.read(0)), 150);
}

TEST(KeyOps, WindowStartsAndEndsWithTheEndCodeOnce)
{
    KeyOps k;
    k.addWindow(1000, 2000);
    k.setEndCode('2');
    EXPECT_EQ(k.probe(500), 0);
    // The window includes 1000 and excludes 2000. The first probe after its end gets the end code
    // once, then 0 for free keys.
    EXPECT_EQ(k.probe(1000), '5');
    EXPECT_TRUE(k.inUse(1999));
    EXPECT_EQ(k.probe(1500), '5');
    EXPECT_EQ(k.probe(2000), '2');
    EXPECT_EQ(k.probe(2100), 0);
}

TEST(KeyOps, HeldByHand)
{
    KeyOps k;
    k.hold(true);
    EXPECT_EQ(k.probe(0), '5');
    k.hold(false);
    // The end code is '0' unless set. That character differs from the number 0 after it, which
    // means no refusal.
    EXPECT_EQ(k.probe(0), '0');
    EXPECT_EQ(k.probe(0), 0);
}

TEST(KeyOps, NoEndCodeWithoutAProbeDuringTheOperation)
{
    KeyOps k;
    k.addWindow(1000, 2000);
    EXPECT_EQ(k.probe(500), 0);
    // Both probes miss the window, 1000 to 1999, so nobody was refused and there is no end to
    // report.
    EXPECT_EQ(k.probe(2500), 0); // the window passed unseen
}

} // namespace
