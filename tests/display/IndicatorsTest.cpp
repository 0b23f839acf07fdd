// The status indicators of the main and one-channel pages.
#include "display/DisplayColours.h"
#include "display/Indicators.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// The shift gives an unsigned int, and the cast brings it back to the 16 bits of a flag or status
// word; bit(3) is 8.
constexpr uint16_t bit(int k) { return uint16_t(1u << k); }

// Four different colours, so an indicator that took its neighbour's alarm colour would fail.
const AlarmColours Colours{{rgbValue(1, 2, 3), rgbValue(4, 5, 6), rgbValue(7, 8, 9), rgbValue(10, 11, 12)}};

// k is both the indicator's index and the number of the status bit that lights it, while flag is
// the number of the option bit that lets it show. The two often differ: indicator 10 needs flag
// 11, that is flags 0x0800 and status 0x0400.
struct Row {
    int k;
    int flag; // -1: shown always
    int32_t litMain;
    int32_t litOne;
};

// Indicators 2 to 5 take the four alarm colours in order. Number 11 is the one row whose lit
// colour differs between the pages.
const Row Rows[] = {
    {2, 0, rgbValue(1, 2, 3), rgbValue(1, 2, 3)},
    {3, 1, rgbValue(4, 5, 6), rgbValue(4, 5, 6)},
    {4, 2, rgbValue(7, 8, 9), rgbValue(7, 8, 9)},
    {5, 3, rgbValue(10, 11, 12), rgbValue(10, 11, 12)},
    {6, 6, Red, Red},
    {7, 4, Red, Red},
    {8, -1, Red, Red},
    {9, -1, Red, Red},
    {10, 11, Red, Red},
    {11, -1, LightYellow, Yellow},
    {12, 7, Red, Red},
    {13, 12, Red, Red},
};

TEST(Indicators, EveryRowLitUnlitAndHiddenOnBothPages)
{
    for (const Row& r : Rows) {
        const uint16_t flags = r.flag < 0 ? 0 : bit(r.flag);
        const QString caption = QStringLiteral("X%1").arg(r.k);
        // Flag fitted (or none needed): white unlit, the row's colour when lit.
        IndicatorFacts unlit{flags, 0, 0};
        IndicatorFacts lit{flags, bit(r.k), 0};
        EXPECT_EQ(mainPageIndicator(r.k, caption, unlit, Colours),
                  (IndicatorLook{Visibility::Show, true, White})) << r.k;
        EXPECT_EQ(mainPageIndicator(r.k, caption, lit, Colours),
                  (IndicatorLook{Visibility::Show, true, r.litMain})) << r.k;
        // For an indicator without a flag the one-channel rule leaves the visibility as it is,
        // where the main page's rule shows it outright.
        const Visibility oneShown = r.flag < 0 ? Visibility::Keep : Visibility::Show;
        EXPECT_EQ(oneChannelIndicator(r.k, unlit, Colours), (IndicatorLook{oneShown, true, White})) << r.k;
        EXPECT_EQ(oneChannelIndicator(r.k, lit, Colours), (IndicatorLook{oneShown, true, r.litOne})) << r.k;
        // Every other flag fitted but its own: hidden, colour left alone.
        if (r.flag >= 0) {
            // The complement is computed as an int and cast back to 16 bits; for flag 0 it gives
            // 0xFFFE. The status bit stays set, so a missing flag must win over a lit bit.
            IndicatorFacts without{uint16_t(~flags), bit(r.k), 0};
            EXPECT_EQ(mainPageIndicator(r.k, caption, without, Colours),
                      (IndicatorLook{Visibility::Hide, false, 0})) << r.k;
            EXPECT_EQ(oneChannelIndicator(r.k, without, Colours),
                      (IndicatorLook{Visibility::Hide, false, 0})) << r.k;
        }
    }
}

TEST(Indicators, ABlankCaptionHidesTheMainPagesIndicatorWhateverItsFlagAndBit)
{
    // With every flag and status bit set and tuning requested, nothing but the caption can hide an
    // indicator here.
    const IndicatorFacts all{0xFFFF, 0xFFFF, 1};
    for (int k = 2; k <= 13; ++k)
        EXPECT_EQ(mainPageIndicator(k, QStringLiteral("   "), all, Colours),
                  (IndicatorLook{Visibility::Hide, false, 0})) << k;
    // Two blanks are a caption.
    EXPECT_EQ(mainPageIndicator(10, QStringLiteral("  "), all, Colours).visibility, Visibility::Show);
}

TEST(Indicators, AutoTuningRequestLightsAT)
{
    // The status word is 0, so the colour can come from the third value alone. It lights AT at 1
    // and not at 2.
    const IndicatorFacts requested{0, 0, 1};
    EXPECT_EQ(mainPageIndicator(11, "AT", requested, Colours).colour, LightYellow);
    EXPECT_EQ(oneChannelIndicator(11, requested, Colours).colour, Yellow);
    const IndicatorFacts other{0, 0, 2};
    EXPECT_EQ(mainPageIndicator(11, "AT", other, Colours).colour, White);
    // The request item lights no other indicator.
    EXPECT_EQ(mainPageIndicator(8, "US", requested, Colours).colour, White);
}

TEST(Indicators, UsDsAndAtShowWithoutOptionFlags)
{
    const IndicatorFacts none{0, 0, 0};
    for (int k : {8, 9, 11})
        EXPECT_EQ(mainPageIndicator(k, "US", none, Colours).visibility, Visibility::Show) << k;
}

TEST(Indicators, OutsideTheTableNothingChanges)
{
    // The table runs from 2 to 13. The indexes just outside it get a default look even with every
    // bit set.
    const IndicatorFacts all{0xFFFF, 0xFFFF, 1};
    for (int k : {0, 1, 14, 15})
        EXPECT_EQ(mainPageIndicator(k, "A1", all, Colours), IndicatorLook{}) << k;
}

} // namespace
} // namespace korvel::test
