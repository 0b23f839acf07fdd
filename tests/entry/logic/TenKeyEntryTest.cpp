/*
 * Plays key sequences into a TenKeyEntry and checks the digit string, the text in the box, the
 * numeric value and the answers to +/- and Enter. The helper play() turns a compact string into
 * calls and returns what the entry holds afterwards. Without a display rule the box repeats the
 * digit string; with one, the rule's text appears instead. The later tests cover when that rule
 * runs and when the box is left alone.
 */
#include "entry/TenKeyEntry.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Plays a key sequence: '0'..'9' pad digits, 'k' then a character for a
// typed key, '~' +/- (limits lo..hi), 'C' CE.
struct Played {
    QString digits;
    QString box;
    int rejected = 0; // +/- refusals
    int oks = 0;      // Enter keys that asked for OK
};

Played play(TenKeyEntry& e, const std::string& keys, long long lo = -1999, long long hi = 9999)
{
    Played p;
    for (size_t i = 0; i < keys.size(); ++i) {
        const char k = keys[i];
        if (k >= '0' && k <= '9') {
            e.digit(k - '0');
        } else if (k == 'k') {
            // Consumes the character after 'k' as well, so "k1" is a typed 1 and not a pad digit,
            // and "k-" is the typed minus.
            if (e.key(QChar(keys[++i])) == TenKeyEntry::Key::Ok)
                ++p.oks;
        } else if (k == '~') {
            // The entry passes the value with its sign changed to this test: 392 is asked as -392,
            // which lies inside -1999..9999, while -12345 lies outside and counts as a refusal.
            if (!e.plusMinus([&](long long v) { return v >= lo && v <= hi; }))
                ++p.rejected;
        } else if (k == 'C') {
            e.clear();
        }
    }
    p.digits = e.digits();
    p.box = e.boxText();
    return p;
}

struct KeyCase {
    const char* name;
    // Counts the sign column too, so 6 leaves room for five digits and 3 for two.
    int maxLength;
    std::string keys;
    const char* digits;
    long long value;
    int rejected;
    int oks;
};

class TenKeyRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TenKeyRules, KeySequenceGivesDigitString)
{
    const KeyCase& c = GetParam();
    TenKeyEntry e(c.maxLength);
    const Played p = play(e, c.keys);
    EXPECT_EQ(p.digits, QString::fromUtf8(c.digits));
    EXPECT_EQ(p.box, QString::fromUtf8(c.digits)) << "the default display shows the string";
    EXPECT_EQ(e.value(), c.value);
    EXPECT_EQ(p.rejected, c.rejected);
    EXPECT_EQ(p.oks, c.oks);
}

// The sign column holds a blank or a minus. "5k-3" runs " 5", "-5", "-53"; "123456" is full at "
// 12345" and drops the 6. A typed minus turns 12345 negative without any range test, whereas +/-
// tests the result first and empties the entry when it is refused.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TenKeyRules,
    ::testing::Values(
        // appending digits
        KeyCase{"FirstDigitGetsSignColumn", 6, "7", " 7", 7, 0, 0},
        KeyCase{"LeadingZeroVanishes", 6, "07", " 7", 7, 0, 0},
        KeyCase{"ZeroAlone", 6, "0", " 0", 0, 0, 0},
        KeyCase{"ZerosStayOneZero", 6, "000", " 0", 0, 0, 0},
        KeyCase{"SixthCharacterIsTheLast", 6, "123456", " 12345", 12345, 0, 0},
        KeyCase{"NegativeStaysNegative", 6, "5k-3", "-53", -53, 0, 0},
        KeyCase{"NegativeHoldsFiveDigits", 6, "1234k-56", "-12345", -12345, 0, 0},
        KeyCase{"TimeFieldTwoDigits", 3, "123", " 12", 12, 0, 0},
        KeyCase{"ChartEightDigits", 9, "123456789", " 12345678", 12345678, 0, 0},
        // typed keys
        KeyCase{"TypedDigitsAsPad", 6, "k1k2", " 12", 12, 0, 0},
        KeyCase{"MinusOnEmptyGivesZero", 6, "k-", " 0", 0, 0, 0},
        KeyCase{"MinusTwiceRestores", 6, "42k-k-", " 42", 42, 0, 0},
        KeyCase{"MinusHasNoRangeTest", 6, "12345k-", "-12345", -12345, 0, 0},
        KeyCase{"BackspaceClearsAll", 6, "123k\b", "", 0, 0, 0},
        KeyCase{"FullStopClearsAll", 6, "123k.", "", 0, 0, 0},
        KeyCase{"OtherKeyChangesNothing", 6, "12kak+", " 12", 12, 0, 0},
        KeyCase{"EnterAsksForOk", 6, "12k\r", " 12", 12, 0, 1},
        KeyCase{"DigitAfterFullStringIgnored", 3, "99k9", " 99", 99, 0, 0},
        // +/- with its range test (-1999..9999 here)
        KeyCase{"PlusMinusInside", 6, "392~", "-392", -392, 0, 0},
        KeyCase{"PlusMinusOutsideClears", 6, "12345~", "", 0, 1, 0},
        KeyCase{"PlusMinusOnEmptyTestsZero", 6, "~", " 0", 0, 0, 0},
        // CE
        KeyCase{"ClearEntry", 6, "12C", "", 0, 0, 0},
        KeyCase{"DigitsAfterClear", 6, "12C3", " 3", 3, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TenKeyEntry, PlusMinusBelowLowLimitOfItemWithLowOne)
{
    // Item 8 takes 1..120: +/- on an empty entry tests 0 and refuses it.
    TenKeyEntry e(6);
    const Played p = play(e, "~", 1, 120);
    EXPECT_EQ(p.rejected, 1);
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.boxText(), QString());
}

TEST(TenKeyEntry, FullNegativeStringTakesNoDigit)
{
    TenKeyEntry e(6);
    // The wide limits let +/- through. The sixth digit was dropped before it, so the string
    // becomes "-12345", six characters long, and the 7 that follows finds no room.
    play(e, "123456~", -99999, 99999);
    EXPECT_EQ(e.digits(), QStringLiteral("-12345"));
    e.digit(7);
    EXPECT_EQ(e.digits(), QStringLiteral("-12345"));
}

// A display rule that shows tenths: an empty string shows 0.0, as the
// numeric dialog does for items counted in tenths.
std::optional<QString> tenths(const TenKeyEntry& e)
{
    // An empty entry has the value 0, so this rule gives "0.0" for it; 25 gives "2.5".
    return QString::number(e.value() / 10.0, 'f', 1);
}

struct DisplayCase {
    const char* name;
    std::string keys;
    const char* box;
};

class TenKeyDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(TenKeyDisplay, BoxFollowsTheDialogsRule)
{
    TenKeyEntry e(6, tenths);
    EXPECT_EQ(play(e, GetParam().keys).box, QString::fromUtf8(GetParam().box));
}

// Clearing empties the box without asking the rule, so backspace, CE and a refused +/- leave ""
// and not "0.0". A key that changes nothing does run the rule, which is why "kx" on an empty entry
// shows "0.0".
INSTANTIATE_TEST_SUITE_P(
    Tenths, TenKeyDisplay,
    ::testing::Values(DisplayCase{"Digits", "25", "2.5"},
                      DisplayCase{"OtherKeyOnEmptyShowsZero", "kx", "0.0"},
                      DisplayCase{"BackspaceEmptiesBox", "25k\b", ""},
                      DisplayCase{"ClearEmptiesBox", "25C", ""},
                      DisplayCase{"MinusOnEmpty", "k-", "0.0"},
                      DisplayCase{"Negative", "5k-", "-0.5"},
                      DisplayCase{"RefusedPlusMinusEmptiesBox", "12345~", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TenKeyEntry, RuleWithoutTextKeepsTheBox)
{
    bool keep = false;
    // The return type is written out because the two returns differ in type and could not be
    // deduced. The flag is captured by reference so that the test can switch the rule between two
    // keys.
    TenKeyEntry e(6, [&](const TenKeyEntry& x) -> std::optional<QString> {
        if (keep)
            return std::nullopt;
        return x.digits();
    });
    e.digit(4);
    keep = true;
    e.digit(2);
    EXPECT_EQ(e.digits(), QStringLiteral(" 42"));
    // The second digit is stored, but the rule gave no text for it, so the box still shows what
    // the first digit put there.
    EXPECT_EQ(e.boxText(), QStringLiteral(" 4"));
}

// Values from zero up get a leading blank where negative ones have their minus, so digits line up.
TEST(TenKeyEntry, SignColumnText)
{
    EXPECT_EQ(SignColumnText(120), QStringLiteral(" 120"));
    EXPECT_EQ(SignColumnText(-50), QStringLiteral("-50"));
    EXPECT_EQ(SignColumnText(0), QStringLiteral(" 0"));
}

} // namespace
} // namespace korvel
