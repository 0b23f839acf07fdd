/*
 * Turns pen values into canvas rows and supplies the grid positions and axis texts that go with
 * them. Rows grow downwards, so the high limit lies at row 0 and the low limit at the bottom,
 * where rows are pulled up to the frame line.
 */
#include "chart/ChartScale.h"

#include <cmath>
#include <limits>

namespace korvel {

namespace {

template <class T>
T roundClamped(double v)
{
    // NaN and out-of-range values are settled before the cast, because converting them to an
    // integer is undefined in C++.
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v); // the default mode rounds ties to even
    if (r <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

} // namespace

int16_t roundToInt16(double v)
{
    return roundClamped<int16_t>(v);
}

int32_t roundToInt32(double v)
{
    return roundClamped<int32_t>(v);
}

ChartScale::ChartScale(int16_t high, int16_t low)
    : high_(high), low_(low),
      yUnit_(float(int16_t(high - low)) / float(CanvasHeight)) // difference in 16 bits
{
}

float ChartScale::clampRow(float row)
{
    // Equal limits give a Y unit of 0, and 0/0 is NaN. fmax would drop the NaN and place the row
    // at the top margin instead.
    if (std::isnan(row))
        return float(CanvasHeight + RowMargin);
    return std::fmin(std::fmax(row, float(-RowMargin)), float(CanvasHeight + RowMargin));
}

int ChartScale::pointRow(float v) const
{
    if (v > float(high_))
        return 1;
    if (v < float(low_))
        return FrameBottom;
    // With limits 0 and 400, a value of 100 gives 300 / (400 / 3800) = row 2850; a value of 0
    // gives 3800, which becomes 3792.
    const float quotient = (float(high_) - v) / yUnit_;
    const float row = clampRow(quotient);
    const int y = int(std::nearbyint(row));
    return y >= CanvasHeight ? FrameBottom : y;
}

float ChartScale::connectorRow(float v, double q) const
{
    const auto yq = static_cast<float>((double(high_) - q) / double(yUnit_));
    if (v <= float(high_) && v >= float(low_) && yq >= float(CanvasHeight))
        return float(FrameBottom);
    return clampRow(yq);
}

std::array<QString, 3> ChartScale::yLabels() const
{
    const double middle = (double(high_) - double(low_)) / 2.0 + double(low_);
    return {QString::number(high_), QString::number(middle, 'g', 15), QString::number(low_)};
}

std::vector<int> horizontalGridRows(int divisions)
{
    std::vector<int> rows;
    if (divisions < 1)
        return rows;
    const double step = double(CanvasHeight) / divisions;
    const int s = int(std::floor(step));
    const int last = int(std::floor(step * (divisions - 1)));
    // Steps by the floored height: 7 divisions give s = 542 and last = 3257, hence six rows from
    // 542 to 3252. The s > 0 test prevents an endless loop above 3800 divisions.
    for (int y = s; s > 0 && y <= last; y += s)
        rows.push_back(y);
    return rows;
}

std::vector<int> verticalGridColumns()
{
    std::vector<int> columns;
    for (int x = GridColumn; x <= CanvasWidth - GridColumn; x += GridColumn)
        columns.push_back(x);
    return columns;
}

std::array<QString, XLabelCount> xLabels(int32_t intervalMs, bool shortScale)
{
    // This divisor must agree with columnStep(): at 5 s per tick, the first grid column reads 75
    // minutes on the long scale and 5 on the short one.
    const double k = shortScale ? 9000.0 : 600.0;
    std::array<QString, XLabelCount> labels;
    for (int i = 0; i < XLabelCount; ++i)
        labels[std::size_t(i)] =
            QString::number(roundToInt32(i * double(CanvasWidth) / k * (intervalMs / 1000.0)));
    return labels;
}

int columnStep(bool shortScale)
{
    return shortScale ? 15 : 1;
}

} // namespace korvel
