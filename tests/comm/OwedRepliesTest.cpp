// The replies a unit still owes after time-outs.
#include "OwedReplies.h"

#include <gtest/gtest.h>

using korvel::OwedReplies;

namespace {

TEST(OwedReplies, CountsPerUnitAndSettles)
{
    OwedReplies owed;
    owed.timedOut(" ", 0, false);
    EXPECT_EQ(owed.count(" "), 1);
    EXPECT_EQ(owed.count("!"), 0) << "another unit owes nothing";
    owed.settle(" ");
    EXPECT_EQ(owed.count(" "), 0);
}

TEST(OwedReplies, TimedOutAttempt)
{
    const struct {
        const char* name;
        int silentBefore; // attempts that timed out with nothing from the unit
        int came;         // replies that came before this attempt's time-out
        bool nakPassed;
        int expected;
    } cases[] = {
        {"first time-out", 0, 0, false, 1},
        {"second in a row", 1, 0, false, 2},
        {"tenth in a row", 9, 0, false, 10},
        {"one of two came, then silence", 2, 1, true, 2},
        {"both came, then silence", 2, 2, false, 1},
        {"more came than owed", 1, 3, false, 1},
    };
    for (const auto& c : cases) {
        OwedReplies owed;
        for (int i = 0; i < c.silentBefore; ++i)
            owed.timedOut(" ", 0, false);
        owed.timedOut(" ", c.came, c.nakPassed);
        EXPECT_EQ(owed.count(" "), c.expected) << c.name;
        EXPECT_EQ(owed.nakThenSilence(" "), c.nakPassed) << c.name;
    }
}

} // namespace
