// Where a window goes within a screen's available area.
#include "core/program/ScreenFit.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

struct FitCase {
    const char* what;
    QRect area;
    QSize wanted;
    QSize minimum;
    QRect placed;
};

TEST(ScreenFitTest, AWindowIsCutToTheAreaAndCentredInIt)
{
    const QRect svga(0, 0, 800, 600);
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

} // namespace
} // namespace korvel::test
