// Where a window goes within a screen's available area.
#include "core/program/ScreenFit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace korvel::test {
namespace {

// One call of FitWithin and the rectangle it must return. A minimum of {0, 0} sets no lower limit
// on the size.
struct FitCase {
    const char* what;
    QRect area;
    QSize wanted;
    QSize minimum;
    QRect placed;
};

// The two axes are worked out apart: a side is cut to the area, raised to the minimum, then
// centred with half the space left over. For 924x420 in 800x600 the width is cut to 800 at x 0,
// while the height stays 420 at y (600 - 420) / 2 = 90.
TEST(ScreenFitTest, AWindowIsCutToTheAreaAndCentredInIt)
{
    const QRect svga(0, 0, 800, 600);
    // An odd remainder is halved downwards, so 641 - 300 = 341 gives x 170. Where the minimum
    // exceeds the area, centring would give a negative offset: 700 in 640 would start 30 to the
    // left of the area. The window starts at the area's own left or top edge instead and runs over
    // the far side.
    const FitCase cases[] = {
        {"fits: kept and centred", QRect(0, 0, 1280, 1024), {1024, 768}, {0, 0}, QRect(128, 128, 1024, 768)},
        {"the area exactly", QRect(0, 0, 1024, 768), {1024, 768}, {0, 0}, QRect(0, 0, 1024, 768)},
        {"both sides too large", svga, {1024, 768}, {0, 0}, svga},
        {"too wide only", svga, {924, 420}, {0, 0}, QRect(0, 90, 800, 420)},
        {"too high only", QRect(0, 0, 1024, 600), {831, 632}, {0, 0}, QRect(96, 0, 831, 600)},
        {"an odd difference rounds to the left", QRect(0, 0, 641, 480), {300, 200}, {0, 0},
         QRect(170, 140, 300, 200)},
        {"an area below a panel", QRect(0, 32, 800, 568), {1024, 768}, {0, 0}, QRect(0, 32, 800, 568)},
        {"a second screen to the right", QRect(1280, 0, 640, 480), {831, 632}, {0, 0},
         QRect(1280, 0, 640, 480)},
        {"a screen left of and above the first", QRect(-800, -600, 800, 600), {400, 300}, {0, 0},
         QRect(-600, -450, 400, 300)},
        {"the minimum is kept within the area", svga, {1024, 768}, {700, 500}, svga},
        {"a minimum larger than the area starts at its top left", QRect(10, 20, 640, 480), {1024, 768},
         {700, 500}, QRect(10, 20, 700, 500)},
        {"a minimum larger on one side only", svga, {1024, 300}, {900, 100}, QRect(0, 150, 900, 300)},
        {"no area: the size wanted", QRect(), {1024, 768}, {0, 0}, QRect(0, 0, 1024, 768)},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FitWithin(c.area, c.wanted, c.minimum), c.placed) << c.what;
}

// One call of KeepWithin: a window that already has a place, and where it must end up.
struct KeepCase {
    const char* what;
    QRect area;
    QRect placed;
    QSize minimum;
    QRect kept;
};

// The size is cut before the position is limited, because the furthest allowed position depends on
// the final size. A 300x200 window at (700, 500) in 800x600 may start no further than 800 - 300 =
// 500 and 600 - 200 = 400.
TEST(ScreenFitTest, AWindowIsMovedIntoTheAreaAsLittleAsItTakes)
{
    const QRect svga(0, 0, 800, 600);
    // The row at the end of the coordinates uses INT_MAX - 400 because QRect also stores the right
    // edge, which must still fit in an int with a width of 300.
    const KeepCase cases[] = {
        {"within: left where it is", svga, QRect(100, 50, 300, 200), {0, 0}, QRect(100, 50, 300, 200)},
        {"the title above the area", svga, QRect(250, -23, 300, 200), {0, 0}, QRect(250, 0, 300, 200)},
        {"off the right and bottom", svga, QRect(700, 500, 300, 200), {0, 0}, QRect(500, 400, 300, 200)},
        {"off the left", QRect(0, 32, 800, 568), QRect(-40, 100, 300, 200), {0, 0},
         QRect(0, 100, 300, 200)},
        {"below a panel", QRect(0, 32, 800, 568), QRect(100, 0, 300, 200), {0, 0}, QRect(100, 32, 300, 200)},
        {"higher than the area: cut and at its top", svga, QRect(100, -50, 300, 700), {0, 0},
         QRect(100, 0, 300, 600)},
        {"wider than the area: cut and at its left", QRect(0, 0, 640, 480), QRect(-20, 10, 700, 400),
         {0, 0}, QRect(0, 10, 640, 400)},
        {"cut no smaller than the minimum", QRect(0, 0, 640, 480), QRect(0, 0, 700, 500), {660, 300},
         QRect(0, 0, 660, 480)},
        {"far off the screen", svga, QRect(32767, 32767, 300, 200), {0, 0}, QRect(500, 400, 300, 200)},
        {"at the end of the coordinates", svga, QRect(INT_MAX - 400, INT_MIN, 300, 200), {0, 0},
         QRect(500, 0, 300, 200)},
        {"a screen left of and above the first", QRect(-800, -600, 800, 600), QRect(-100, -100, 300, 200),
         {0, 0}, QRect(-300, -200, 300, 200)},
        {"no area: as it is", QRect(), QRect(-5, -5, 300, 200), {0, 0}, QRect(-5, -5, 300, 200)},
    };
    for (const KeepCase& c : cases)
        EXPECT_EQ(KeepWithin(c.area, c.placed, c.minimum), c.kept) << c.what;
}

// The margins a window manager reports, and those that BoundFrame lets count.
struct FrameCase {
    const char* what;
    QMargins said; // left, top, right, bottom
    QMargins counted;
};

// The 32-bit values a window manager puts on a window, as the toolkit reads them.
int fromServer(std::uint32_t value)
{
    // 0xFFFFFE0C comes out as -500 and 0x80000000 as INT_MIN.
    return int(std::int32_t(value));
}

// Negative sides count as zero first, then opposite sides are added up and must leave at least one
// pixel of the area. Across 800, 400 + 400 is refused while 400 + 399 is kept.
TEST(ScreenFitTest, AFrameThatCannotFitIsNoFrame)
{
    const QRect svga(0, 0, 800, 580);
    // In the overflow row, INT_MAX + 2 would wrap to a negative number in 32-bit arithmetic and
    // look like a sum that fits, so the sum needs a wider type or a check beforehand.
    const FrameCase cases[] = {
        {"an ordinary frame", QMargins(1, 20, 1, 4), QMargins(1, 20, 1, 4)},
        {"no frame", QMargins(), QMargins()},
        {"100000 on each side", QMargins(100000, 100000, 100000, 100000), QMargins()},
        {"the largest 32-bit number on each side", QMargins(INT_MAX, INT_MAX, INT_MAX, INT_MAX), QMargins()},
        {"5000 above", QMargins(0, 5000, 0, 0), QMargins()},
        {"the area's height above", QMargins(0, 580, 0, 0), QMargins()},
        {"wider than the area by the two sides", QMargins(400, 0, 400, 0), QMargins()},
        {"one short of the area across", QMargins(400, 0, 399, 0), QMargins(400, 0, 399, 0)},
        {"-500 on each side", QMargins(-500, -500, -500, -500), QMargins()},
        {"one negative side is no side", QMargins(-3, 24, 4, 4), QMargins(0, 24, 4, 4)},
        {"unsigned values that turn negative",
         QMargins(fromServer(0xFFFFFE0Cu), fromServer(0x80000000u), fromServer(0xFFFFFFFFu), 4),
         QMargins(0, 0, 0, 4)},
        {"sides whose sum overflows", QMargins(INT_MAX, 0, 2, 0), QMargins()},
    };
    for (const FrameCase& c : cases)
        EXPECT_EQ(BoundFrame(c.said, svga), c.counted) << c.what;
    // An empty area is 0 wide and 0 high, so even an ordinary frame is refused.
    EXPECT_EQ(BoundFrame(QMargins(1, 20, 1, 4), QRect()), QMargins()) << "no area, no room for a frame";
}

} // namespace
} // namespace korvel::test
