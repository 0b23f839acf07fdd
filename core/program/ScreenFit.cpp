/*
 * Places window rectangles inside a screen area by solving each axis separately with the same
 * one-dimensional helpers. One helper centres a span, the other shifts an existing one as little
 * as possible. Frame margins are checked against the same kind of area.
 */
#include "core/program/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace korvel {

namespace {

// One side: its start and length. The sums are taken in 64 bits, so that no
// length or position a caller passes can overflow them.
struct Span {
    int start;
    int length;
};

Span fitSpan(int areaStart, int areaLength, int wanted, int minimum)
{
    // The minimum is applied last, so it wins over the area. In an area of 1000 from 0, a wanted
    // 600 starts at 200; a minimum of 1200 starts at 0.
    const int length = std::max(std::min(wanted, areaLength), minimum);
    return {int(areaStart + std::max<std::int64_t>(0, (std::int64_t(areaLength) - length) / 2)), length};
}

Span keepSpan(int areaStart, int areaLength, int start, int length, int minimum)
{
    const int kept = std::max(std::min(length, areaLength), minimum);
    const std::int64_t last = std::int64_t(areaStart) + areaLength - kept;
    // Returning here also keeps the clamp bounds in order. With 1000 from 0, a length of 500 at
    // 700 moves to 500.
    if (last <= areaStart)
        return {areaStart, kept};
    return {int(std::clamp<std::int64_t>(start, areaStart, last)), kept};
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

QRect KeepWithin(const QRect& area, const QRect& placed, const QSize& minimum)
{
    if (area.isEmpty())
        return placed;
    const Span x = keepSpan(area.x(), area.width(), placed.x(), placed.width(), minimum.width());
    const Span y = keepSpan(area.y(), area.height(), placed.y(), placed.height(), minimum.height());
    return QRect(x.start, y.start, x.length, y.length);
}

QMargins BoundFrame(const QMargins& said, const QRect& area)
{
    const QMargins frame(std::max(said.left(), 0), std::max(said.top(), 0), std::max(said.right(), 0),
                         std::max(said.bottom(), 0));
    const std::int64_t across = std::int64_t(frame.left()) + frame.right();
    const std::int64_t down = std::int64_t(frame.top()) + frame.bottom();
    // Equality is rejected too, because it would leave zero room for the window.
    if (across >= area.width() || down >= area.height())
        return {};
    return frame;
}

} // namespace korvel
