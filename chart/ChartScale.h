// The arithmetic of the chart's scales on its logical canvas of 9000 x 3800
// units (origin top-left): the Y unit, the rows of a sample, the grid lines
// and the axis labels. Rows are computed in single precision, then clamped
// just outside the canvas so that no huge or non-finite coordinate reaches a
// painter.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace korvel {

inline constexpr int CanvasWidth = 9000;
inline constexpr int CanvasHeight = 3800;
inline constexpr int FrameBottom = 3792; // the frame lies 8 units inside
inline constexpr int FrameRight = 8992;
inline constexpr int GridColumn = 900;
inline constexpr int XLabelCount = 11;
// How far outside the canvas a row may lie before it is clamped.
inline constexpr int RowMargin = 8;

// Rounding of the chart: to the nearest integer, ties to even, clamped to
// the 16- or 32-bit range instead of overflowing.
int16_t roundToInt16(double v);
int32_t roundToInt32(double v);

class ChartScale {
public:
    // The limits read from the high and low labels, rounded to 16 bits.
    ChartScale(int16_t high, int16_t low);

    int16_t high() const { return high_; }
    int16_t low() const { return low_; }
    // (high - low) / 3800 in single precision.
    float yUnit() const { return yUnit_; }

    // Row of the point of a value v: 1 above the high limit, 3792 at or
    // below the bottom, else (high - v) / YUnit rounded.
    int pointRow(float v) const;
    // Row where the connector from the previous value q starts: for a value
    // v in range, limited to 3792 at the bottom; out of range, as computed.
    float connectorRow(float v, double q) const;
    // A row as it reaches the painter: within the canvas give or take
    // RowMargin; a non-finite row lies at the bottom margin.
    static float clampRow(float row);

    // Texts of lblYscal(0..2): high, the middle without trailing zeros, low.
    std::array<QString, 3> yLabels() const;

private:
    int16_t high_;
    int16_t low_;
    float yUnit_;
};

// Rows of the horizontal grid for d divisions (d - 1 lines).
std::vector<int> horizontalGridRows(int divisions);
// Columns of the vertical grid: 900 .. 8100.
std::vector<int> verticalGridColumns();
// Texts of lblXscal(0..10): minutes from the start of the plot at grid
// column i, for the timer interval in ms and the X scale.
std::array<QString, XLabelCount> xLabels(int32_t intervalMs, bool shortScale);
// Columns a tick advances: 15 on the 600-sample scale, 1 on the 9000-sample one.
int columnStep(bool shortScale);

} // namespace korvel
