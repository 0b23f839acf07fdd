// Activation of scripted faults: matching, skip, times, windows, seeded chance.
#include "SimFault.h"

#include <gtest/gtest.h>

using namespace korvel::sim;

namespace {

FaultKey readOf(int unit, int channel, int item)
{
    return {Target::Read, unit, channel, item};
}

TEST(FaultSet, MatchesTargetUnitChannelAndItem)
{
    FaultSet set;
    Fault f;
    f.target = Target::Read;
    f.unit = 2;
    f.channel = 3;
    f.item = 128;
    set.add(f);
    // The hit comes first, and each refusal after it differs from the rule in a single field, so a
    // field left out of the comparison shows up by itself.
    EXPECT_TRUE(set.pick(readOf(2, 3, 128), 0));
    EXPECT_FALSE(set.pick(readOf(2, 3, 129), 0));
    EXPECT_FALSE(set.pick(readOf(2, 4, 128), 0));
    EXPECT_FALSE(set.pick(readOf(1, 3, 128), 0));
    EXPECT_FALSE(set.pick({Target::Write, 2, 3, 128}, 0));
}

TEST(FaultSet, SkipThenTimes)
{
    FaultSet set;
    Fault f;
    // skip counts matching calls that pass untouched, times the hits after them: calls 1 and 2
    // pass, call 3 is hit, and then the rule is used up.
    f.skip = 2;
    f.times = 1;
    set.add(f);
    std::vector<bool> hits;
    for (int i = 0; i < 5; ++i)
        hits.push_back(set.pick(readOf(0, 1, 128), 0) != nullptr);
    EXPECT_EQ(hits, (std::vector<bool>{false, false, true, false, false}));
}

TEST(FaultSet, TimeWindow)
{
    FaultSet set;
    Fault f;
    f.fromMs = 100;
    f.toMs = 200;
    set.add(f);
    // The window includes fromMs and excludes toMs: 100 and 199 hit, 99 and 200 do not.
    EXPECT_FALSE(set.pick(readOf(0, 1, 1), 99));
    EXPECT_TRUE(set.pick(readOf(0, 1, 1), 100));
    EXPECT_TRUE(set.pick(readOf(0, 1, 1), 199));
    EXPECT_FALSE(set.pick(readOf(0, 1, 1), 200));
}

TEST(FaultSet, FirstMatchingRuleDecides)
{
    FaultSet set;
    Fault first;
    first.action = Action::BadSum;
    first.times = 1;
    Fault second;
    second.action = Action::Silent;
    set.add(first);
    set.add(second);
    // Both rules match. The first wins until its single use is spent, then the same key falls
    // through to the second, so the order of add() matters.
    EXPECT_EQ(set.pick(readOf(0, 1, 1), 0)->action, Action::BadSum);
    EXPECT_EQ(set.pick(readOf(0, 1, 1), 0)->action, Action::Silent);
}

std::vector<bool> draws(uint32_t seed)
{
    FaultSet set;
    set.seed(seed);
    Fault f;
    f.probability = 0.3;
    set.add(f);
    std::vector<bool> out;
    for (int i = 0; i < 200; ++i)
        out.push_back(set.pick(readOf(0, 1, 128), 0) != nullptr);
    return out;
}

TEST(FaultSet, SeededChanceIsRepeatable)
{
    const auto a = draws(42);
    EXPECT_EQ(a, draws(42));
    EXPECT_NE(a, draws(43));
    const auto hits = std::count(a.begin(), a.end(), true);
    // The standard deviation is about 6.5 hits, so both limits lie more than four of them away
    // from 60.
    EXPECT_GT(hits, 30); // about 60 of 200
    EXPECT_LT(hits, 90);
}

TEST(FaultSet, NoiseCannotStartOrEndAReply)
{
    FaultSet set;
    set.seed(7);
    const std::string n = set.noise(500);
    ASSERT_EQ(n.size(), 500u);
    for (char c : n) {
        // Printable characters leave out the control codes that frame a message: 0x02, 0x03, 0x06
        // and 0x15.
        EXPECT_GE(c, 0x20);
        EXPECT_LE(c, 0x7E);
    }
    FaultSet again;
    again.seed(7);
    EXPECT_EQ(again.noise(500), n);
}

} // namespace
