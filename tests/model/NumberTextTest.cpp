/*
 * Checks both directions between numbers and text: ScaledText, WholeText and DecimalPointText
 * render integers, and TextNumber reads a number from the start of a text. Each conversion depends
 * on its arguments alone, so the tests need no model.
 */
#include "core/text/NumberText.h"
#include "core/text/TextNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvel {
namespace {

TEST(NumberText, Renderings)
{
    // The last digits become the fraction, padded with zeros: 5 with three decimals gives 0.005.
    // The sign must survive a whole part of zero, as in -5 with one decimal, -0.5.
    const struct {
        int v;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 0, "0"}, {-12, 0, "-12"}, {32767, 0, "32767"}, {-32768, 0, "-32768"},
        {0, 1, "0.0"}, {-5, 1, "-0.5"}, {1234, 1, "123.4"}, {-1, 1, "-0.1"}, {10, 1, "1.0"},
        {-32768, 1, "-3276.8"},
        {5, 2, "0.05"}, {1234, 2, "12.34"}, {-5, 2, "-0.05"}, {100, 2, "1.00"}, {0, 2, "0.00"},
        {-1999, 3, "-1.999"}, {5, 3, "0.005"}, {32767, 3, "32.767"}, {-1000, 3, "-1.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledText(c.v, c.decimals), c.text) << c.v << " / " << c.decimals;
}

TEST(NumberText, WholeIsPlainDecimal)
{
    EXPECT_EQ(WholeText(0), "0");
    EXPECT_EQ(WholeText(-12), "-12");
    EXPECT_EQ(WholeText(1372), "1372");
}

TEST(NumberText, DecimalPointRendering)
{
    // Only 0 to 3 decimals are rendered; other counts give an empty text.
    EXPECT_EQ(DecimalPointText(1234, 0), "1234");
    EXPECT_EQ(DecimalPointText(1234, 1), "123.4");
    EXPECT_EQ(DecimalPointText(1234, 2), "12.34");
    EXPECT_EQ(DecimalPointText(1234, 3), "1.234");
    EXPECT_EQ(DecimalPointText(1234, 4), "");
    EXPECT_EQ(DecimalPointText(1234, 5), "");
    EXPECT_EQ(DecimalPointText(1234, -1), "");
}

TEST(TextNumber, ReadsTheNumberAtTheStart)
{
    // Blanks are skipped even between digits, so "1 2" reads as 12. Reading ends where the number
    // does, and a text with no number gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1", 1}, {" 1", 1}, {"1 ", 1}, {"1.0", 1}, {"01", 1}, {"+1", 1}, {"1 2", 12},
        {"-2.5", -2.5}, {"- 2", -2}, {"-.5", -0.5}, {"5.", 5}, {"1e2", 100}, {"1E-1", 0.1},
        {"2x", 2}, {"1e", 1}, {"3.5.1", 3.5},
        {"", 0}, {" ", 0}, {"abc", 0}, {"-", 0}, {".", 0}, {"x1", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextNumber(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(TextNumber, HugeExponents)
{
    EXPECT_TRUE(std::isinf(TextNumber("1e999")));
    EXPECT_EQ(TextNumber("1e-999"), 0.0);
}

} // namespace
} // namespace korvel
