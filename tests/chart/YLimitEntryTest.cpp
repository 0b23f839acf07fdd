/*
 * Checks the rules behind the Y-limit entry without a dialog. A round starts with open, which
 * chooses the limit and empties the entry; keys then build the digit string, and ok compares it
 * with the range -200 to 2000 and with the other limit. The digit string starts with a sign place,
 * a blank or "-", which is why a typed 7 reads " 7".
 */
#include "chart/YLimitEntry.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

void type(YLimitEntry& e, const char* keys)
{
    for (const char* k = keys; *k; ++k)
        e.entry().key(QChar::fromLatin1(*k));
}

using Outcome = YLimitEntry::Outcome;

TEST(YLimitEntryTest, OpeningChoosesTheLimitAndEmptiesTheEntry)
{
    YLimitEntry e;
    type(e, "12");
    // False chooses the low limit, for which YLimitEdit is 1; the high limit is 0. The current
    // value is shown without its leading blank.
    e.open(false, QStringLiteral(" 400"));
    EXPECT_EQ(e.YLimitEdit, 1);
    EXPECT_EQ(e.nowData(), QStringLiteral("400"));
    EXPECT_TRUE(e.entry().isEmpty());
    e.open(true, QStringLiteral("-150"));
    EXPECT_EQ(e.YLimitEdit, 0);
    EXPECT_EQ(e.nowData(), QStringLiteral("-150"));
    EXPECT_EQ(YLimitEntry::LimitData, QStringLiteral("-200 to 2000"));
}

TEST(YLimitEntryTest, OkAgainstTheRangeAndTheOtherLimit)
{
    // The minus is typed after the digits, so "200-" is -200. On Crossed the value is the limit
    // still in force: 400 when the high limit is refused, 0 when the low one is.
    struct Case {
        bool high;
        const char* keys;
        int16_t yHigh, yLow;
        Outcome outcome;
        int value;
    } cases[] = {
        {true, "", 400, 0, Outcome::Empty, 0},
        {true, "2000", 400, 0, Outcome::Accepted, 2000},
        {true, "2001", 400, 0, Outcome::OutOfRange, 0},
        {false, "200-", 400, 0, Outcome::Accepted, -200},
        {false, "201-", 400, 0, Outcome::OutOfRange, 0},
        {true, "0", 400, 0, Outcome::Crossed, 400},   // equal to the low limit
        {true, "50-", 400, 0, Outcome::Crossed, 400},
        {false, "400", 400, 0, Outcome::Crossed, 0},  // equal to the high limit
        {false, "399", 400, 0, Outcome::Accepted, 399},
        {true, "500", 400, 0, Outcome::Accepted, 500},
        {true, "12345-", 400, 0, Outcome::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        YLimitEntry e;
        e.open(c.high, QStringLiteral("1"));
        type(e, c.keys);
        const auto r = e.ok(c.yHigh, c.yLow);
        EXPECT_EQ(r.outcome, c.outcome) << c.keys;
        // The other outcomes carry no value worth comparing; their 0 in the table is a filler.
        if (c.outcome == Outcome::Accepted || c.outcome == Outcome::Crossed) {
            EXPECT_EQ(r.value, c.value) << c.keys;
        }
        // Refusals but the empty one empty the entry.
        EXPECT_EQ(e.entry().isEmpty(), c.outcome != Outcome::Accepted || *c.keys == 0) << c.keys;
        // Acceptance sets this back to 0, while a refusal leaves the low limit chosen, so the next
        // try still applies to the same limit.
        EXPECT_EQ(e.YLimitEdit, c.outcome == Outcome::Accepted ? 0 : (c.high ? 0 : 1)) << c.keys;
    }
}

TEST(YLimitEntryTest, KeysOfTheEntry)
{
    YLimitEntry e;
    e.open(true, QStringLiteral("400"));
    type(e, "1234567890");
    EXPECT_EQ(e.entry().digits(), QStringLiteral(" 12345678")); // eight digits, then no more
    e.entry().clear();
    type(e, "07");
    EXPECT_EQ(e.entry().boxText(), QStringLiteral(" 7"));
    type(e, "x");
    EXPECT_EQ(e.entry().boxText(), QStringLiteral(" 7"));
    type(e, ".");
    EXPECT_TRUE(e.entry().boxText().isEmpty());
    // +/- beyond -1999 or 9999 is refused and empties the entry.
    type(e, "12345");
    // plusMinus tests the result before it changes the sign: -12345 lies below -1999 and is
    // refused, while 1999 just passes as -1999.
    EXPECT_FALSE(e.plusMinus());
    EXPECT_TRUE(e.entry().isEmpty());
    type(e, "1999");
    EXPECT_TRUE(e.plusMinus());
    EXPECT_EQ(e.entry().digits(), QStringLiteral("-1999"));
    // "-" typed negates without a test; OK refuses afterwards.
    e.entry().clear();
    type(e, "12345-");
    EXPECT_EQ(e.entry().digits(), QStringLiteral("-12345"));
    EXPECT_EQ(e.ok(400, 0).outcome, Outcome::OutOfRange);
    // Character 13 is the carriage return; key only reports it as Ok, and the check itself is a
    // separate call to ok.
    EXPECT_EQ(e.entry().key(QChar(13)), TenKeyEntry::Key::Ok);
}

} // namespace
