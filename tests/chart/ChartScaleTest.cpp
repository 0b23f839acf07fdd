/*
 * Checks the arithmetic that turns values and times into canvas rows, columns and axis labels. A
 * ChartScale built from a high and a low limit gives a unit per row, from which pointRow() places
 * a value and connectorRow() places the start of the line leading to it. Free functions supply
 * grid positions, time labels and the rounding. Expected numbers are exact, and extreme inputs
 * must still give finite rows near the canvas.
 */
#include "chart/ChartScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvel;

namespace {

TEST(ChartScaleTest, RowsOfValuesBetweenFourHundredAndZero)
{
    const ChartScale scale(400, 0);
    EXPECT_FLOAT_EQ(scale.yUnit(), 400.0f / 3800.0f);
    // With a unit of 400 / 3800, one unit of value spans 9.5 rows: 23.5 gives 376.5 * 9.5 =
    // 3576.75, so row 3577. The values above the upper limit share row 1, while 0.05 rounds to
    // 3800 and so ends on 3792 with the values at or below the lower limit.
    struct Case {
        float v;
        int row;
    } cases[] = {{400, 0},   {400.5f, 1}, {1e6f, 1},  {100, 2850}, {200, 1900},
                 {0, 3792},  {0.05f, 3792}, {-1, 3792}, {-1e30f, 3792}, {23.5f, 3577}};
    for (const Case& c : cases)
        EXPECT_EQ(scale.pointRow(c.v), c.row) << c.v;
}

TEST(ChartScaleTest, RowsAreComputedInSinglePrecision)
{
    // (high - v) / YUnit from single-precision operands, then rounded to
    // the nearest integer with ties to even.
    const ChartScale scale(450, -25);
    for (float v : {-25.0f, 0.0f, 12.3f, 212.5f, 333.3f, 449.9f}) {
        // The span of 475 makes the unit exactly 0.125, so 12.3 gives 437.7 / 0.125 = 3501.6 and
        // row 3502.
        const float unit = float(int16_t(450 - -25)) / 3800.0f;
        const float q = (450.0f - v) / unit;
        int expected = int(std::nearbyint(q));
        // The lower limit itself gives 475 / 0.125 = 3800, which has to be moved up to 3792.
        if (expected >= 3800)
            expected = 3792;
        EXPECT_EQ(scale.pointRow(v), expected) << v;
    }
}

TEST(ChartScaleTest, ConnectorStartsAtThePreviousValueRow)
{
    const ChartScale scale(400, 0);
    // The row comes from the second argument, the previous value: (400 - 200) / (400 / 3800) =
    // 1900. The first, the current value, only decides which limit applies to that row.
    EXPECT_FLOAT_EQ(scale.connectorRow(100, 200.0), 1900.0f);
    EXPECT_FLOAT_EQ(scale.connectorRow(100, 100.0), float((400.0 - 100.0) / double(scale.yUnit())));
    // The previous value at the bottom is limited to the frame for a value in range.
    EXPECT_FLOAT_EQ(scale.connectorRow(100, 0.0), 3792.0f);
    EXPECT_FLOAT_EQ(scale.connectorRow(100, -50.0), 3792.0f);
    // Out of range it is not limited to the frame, only kept near the canvas.
    EXPECT_FLOAT_EQ(scale.connectorRow(500, 0.0), float((400.0 - 0.0) / double(scale.yUnit())));
    EXPECT_FLOAT_EQ(scale.connectorRow(-10, 1e9), float(-RowMargin));
    EXPECT_FLOAT_EQ(scale.connectorRow(500, -1e9), float(CanvasHeight + RowMargin));
}

TEST(ChartScaleTest, RowsStayNearTheCanvasWhateverTheLimits)
{
    // Equal limits (a unit of 0) and inverted limits give no division by
    // zero that reaches the painter.
    for (auto [high, low] : {std::pair<int16_t, int16_t>{100, 100}, {0, 400}, {2000, -200}}) {
        // In the plain formula, limits of 100 and 100 give 0 / 0 for the value 100 and infinities
        // for the others, while 0 and 400 give a negative unit.
        const ChartScale scale(high, low);
        for (float v : {-1e30f, -200.0f, 0.0f, 100.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
            const int y = scale.pointRow(v);
            EXPECT_GE(y, -RowMargin);
            EXPECT_LE(y, CanvasHeight + RowMargin);
            for (double q : {-1e300, 0.0, 150.0, 1e300}) {
                const float yq = scale.connectorRow(v, q);
                EXPECT_TRUE(std::isfinite(yq));
                EXPECT_GE(yq, float(-RowMargin));
                EXPECT_LE(yq, float(CanvasHeight + RowMargin));
            }
        }
    }
    // Comparisons with NaN are false, so a clamp made of plain comparisons could let it through;
    // it has to end at the lower bound.
    EXPECT_EQ(ChartScale::clampRow(std::nanf("")), float(CanvasHeight + RowMargin));
}

TEST(ChartScaleTest, YLabels)
{
    struct Case {
        int16_t high, low;
        const char* top;
        const char* middle;
        const char* bottom;
    } cases[] = {{400, 0, "400", "200", "0"},
                 {450, -25, "450", "212.5", "-25"},
                 {0, -75, "0", "-37.5", "-75"},
                 {2000, -200, "2000", "900", "-200"}};
    for (const Case& c : cases) {
        // The middle label is the mean of both limits and keeps its fraction: (450 - 25) / 2 =
        // 212.5.
        const auto labels = ChartScale(c.high, c.low).yLabels();
        EXPECT_EQ(labels[0], QString::fromLatin1(c.top));
        EXPECT_EQ(labels[1], QString::fromLatin1(c.middle));
        EXPECT_EQ(labels[2], QString::fromLatin1(c.bottom));
    }
}

TEST(ChartScaleTest, HorizontalGridLinesPerDivisionCount)
{
    EXPECT_EQ(horizontalGridRows(2), (std::vector<int>{1900}));
    // The step is cut to a whole number before it is multiplied: 3800 / 3 gives 1266, so the
    // second line is at 2532, not 2533.
    EXPECT_EQ(horizontalGridRows(3), (std::vector<int>{1266, 2532}));
    EXPECT_EQ(horizontalGridRows(4), (std::vector<int>{950, 1900, 2850}));
    EXPECT_EQ(horizontalGridRows(7), (std::vector<int>{542, 1084, 1626, 2168, 2710, 3252}));
    EXPECT_EQ(horizontalGridRows(10),
              (std::vector<int>{380, 760, 1140, 1520, 1900, 2280, 2660, 3040, 3420}));
    for (int d = 2; d <= 10; ++d)
        EXPECT_EQ(int(horizontalGridRows(d).size()), d - 1) << d;
    EXPECT_TRUE(horizontalGridRows(0).empty());
    EXPECT_EQ(verticalGridColumns(),
              (std::vector<int>{900, 1800, 2700, 3600, 4500, 5400, 6300, 7200, 8100}));
}

TEST(ChartScaleTest, XLabelsAreMinutesAtEachGridColumn)
{
    // Grid columns are 900 apart. On the short scale a sample advances 15 columns, so 60 samples
    // of 5000 ms make 5 minutes per grid column; on the long scale it advances 1, so 900 samples
    // make 75 minutes.
    const auto shortFive = xLabels(5000, true);
    const auto longFive = xLabels(5000, false);
    const auto longOne = xLabels(1000, false);
    const auto shortSixty = xLabels(60000, true);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(shortFive[std::size_t(i)], QString::number(5 * i));
        EXPECT_EQ(longFive[std::size_t(i)], QString::number(75 * i));
        EXPECT_EQ(longOne[std::size_t(i)], QString::number(15 * i));
        EXPECT_EQ(shortSixty[std::size_t(i)], QString::number(60 * i));
    }
    EXPECT_EQ(columnStep(true), 15);
    EXPECT_EQ(columnStep(false), 1);
}

TEST(ChartScaleTest, RoundingIsToEvenAndClamped)
{
    EXPECT_EQ(roundToInt16(2.5), 2);
    EXPECT_EQ(roundToInt16(3.5), 4);
    EXPECT_EQ(roundToInt16(-2.5), -2);
    EXPECT_EQ(roundToInt16(1e9), 32767);
    EXPECT_EQ(roundToInt16(-1e9), -32768);
    EXPECT_EQ(roundToInt32(4999.5), 5000);
    EXPECT_EQ(roundToInt32(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(roundToInt32(std::nan("")), 0);
}

} // namespace
