#include "core/program/ScreenFit.h"

#include <algorithm>

namespace korvel {

namespace {

// One side: the length within the area's, and its start.
struct Span {
    int start;
    int length;
};

Span fitSpan(int areaStart, int areaLength, int wanted, int minimum)
{
    const int length = std::max(std::min(wanted, areaLength), minimum);
    return {areaStart + std::max(0, (areaLength - length) / 2), length};
}

} // namespace

QRect FitWithin(const QRect& area, const QSize& wanted, const QSize& minimum)
{
    if (area.isEmpty())
        return QRect(area.topLeft(), wanted);
    const Span x = fitSpan(area.x(), area.width(), wanted.width(), minimum.width());
    const Span y = fitSpan(area.y(), area.height(), wanted.height(), minimum.height());
    return QRect(x.start, y.start, x.length, y.length);
}

} // namespace korvel
