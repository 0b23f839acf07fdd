// When the items that a write left unconfirmed are read again.
#include "core/poll/RereadSpacing.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

TEST(RereadSpacing, AtOnceThenDoublingSpacesUpToHalfAMinute)
{
    RereadSpacing s;
    int64_t t = 5000;
    EXPECT_TRUE(s.due(0, 3, t)) << "the first read at once";
    for (int64_t space : {2000, 4000, 8000, 16000, 30000, 30000, 30000}) {
        s.read(0, 3, t, t, true, false);
        EXPECT_FALSE(s.due(0, 3, t + space - 1)) << space;
        EXPECT_TRUE(s.due(0, 3, t + space)) << space;
        t += space;
    }
    s.read(0, 3, t, t, false, true);
    EXPECT_TRUE(s.due(0, 3, t)) << "nothing owed: the next read after a new write at once";
}

TEST(RereadSpacing, ClearedChannelStartsAfresh)
{
    RereadSpacing s;
    for (int k = 0; k < 5; ++k)
        s.read(1, 0, 0, 0, true, false);
    EXPECT_FALSE(s.due(1, 0, 1000));
    s.clear(1, 0);
    EXPECT_TRUE(s.due(1, 0, 1000));
}

// Items left for want of time, every read answered, come at the next chance
// that the line allows; the space of earlier losses stays for the next loss.
TEST(RereadSpacing, ItemsLeftForWantOfTimeComeAtTheNextChance)
{
    RereadSpacing s;
    s.read(0, 3, 0, 0, true, false);
    s.read(0, 3, 2000, 3000, true, true);
    EXPECT_FALSE(s.due(0, 3, 3999)) << "the line left to the poll as long as the read took";
    EXPECT_TRUE(s.due(0, 3, 4000));
    s.read(0, 3, 4000, 4000, true, false);
    EXPECT_FALSE(s.due(0, 3, 7999));
    EXPECT_TRUE(s.due(0, 3, 8000)) << "4 s after the second loss";
}

// After a read of owed items the line is left to the poll as long as the
// read took, for every unit and channel: such reads take at most half of it.
TEST(RereadSpacing, TheLineIsLeftToThePollAsLongAsAReadTook)
{
    RereadSpacing s;
    s.read(0, 3, 10000, 10900, true, false);
    EXPECT_FALSE(s.due(0, 4, 11799));
    EXPECT_TRUE(s.due(0, 4, 11800));
    EXPECT_FALSE(s.due(5, 0, 11799)) << "another unit's own items too";
    EXPECT_FALSE(s.due(0, 3, 12899)) << "its own space counts from the end of its read";
    EXPECT_TRUE(s.due(0, 3, 12900));
}

TEST(RereadSpacing, UnitsAndChannelsOutsideTheRangesAreNeverDue)
{
    RereadSpacing s;
    EXPECT_FALSE(s.due(95, 1, 0));
    EXPECT_FALSE(s.due(0, 17, 0));
    s.read(-1, 1, 0, 0, true, false);
    s.clear(0, -1);
    EXPECT_TRUE(s.due(0, 1, 0));
}

} // namespace
} // namespace korvel::test
