#include "chart/ui/ChartLegend.h"

#include "tests/support/EventCounter.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

namespace korvel {
namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The values change at every poll step: each repaints its own box, not the
// frame and page behind it, whatever colour (style) the box was last given.
TEST(ChartLegend, ANewValueRepaintsItsBoxAlone)
{
    ChartLegend legend;
    std::array<LegendCell, LegendPositions> cells{};
    cells[0] = {true, false, QStringLiteral("Ch01"), 0x0000FF};
    legend.apply(cells);
    legend.show();
    settle();
    auto* frame = legend.findChild<QFrame*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    EventCounter framePaints{QEvent::Paint}, boxPaints{QEvent::Paint};
    frame->installEventFilter(&framePaints);
    legend.lblPv[1]->installEventFilter(&boxPaints);

    for (const int32_t colour : {0x0000FF, 0x00FFFF}) { // on white, then on dark grey
        legend.setValueColour(1, colour);
        settle();
        framePaints.count = 0;
        boxPaints.count = 0;
        legend.setValueText(1, QStringLiteral("23.4"));
        settle();
        legend.setValueText(1, QStringLiteral("23.5"));
        settle();
        EXPECT_EQ(boxPaints.count, 2) << colour;
        EXPECT_EQ(framePaints.count, 0) << colour;
    }
}

} // namespace
} // namespace korvel
