#include "chart/ChartPlot.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>

using namespace korvel;

namespace {

class ChartPlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model->MaxUnitIndex = 9;
        for (int u = 0; u <= 9; ++u)
            for (int ch = 1; ch <= 16; ++ch)
                model->ChEnabled(u, ch) = -1;
        penSel.fill(0);
        for (int p = 1; p <= 80; ++p)
            colours[std::size_t(p - 1)] = p;
    }
    PlotFeed feed() { return {*model, sel, penSel, pv, colours, scale, shortScale}; }
    ChartPlot::Tick tick() { return plot.tick(feed(), canvas); }
    void value(int pen, const char* text) { pv[std::size_t(pen - 1)] = QString::fromLatin1(text); }

    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    ChartUnitSelection sel;
    std::array<int16_t, ChartPenCount> penSel{};
    std::array<QString, ChartPenCount> pv;
    std::array<int32_t, ChartPenCount> colours{};
    ChartScale scale{400, 0};
    bool shortScale = false;
    ChartPlot plot;
    test::RecordingCanvas canvas;
};

TEST_F(ChartPlotTest, NothingHappensWhileStopped)
{
    sel(0) = -1;
    penSel[0] = 1;
    EXPECT_EQ(tick(), ChartPlot::Tick::Idle);
    EXPECT_TRUE(canvas.points.empty());
}

TEST_F(ChartPlotTest, PointAndConnectorPerSample)
{
    sel(0) = -1;
    penSel[0] = 1;
    plot.start();
    value(1, "100");
    EXPECT_EQ(tick(), ChartPlot::Tick::Plotted);
    ASSERT_EQ(canvas.points.size(), 1u);
    EXPECT_EQ(canvas.points[0].x, 0);
    EXPECT_EQ(canvas.points[0].y, 2850);
    EXPECT_EQ(canvas.points[0].colour, 1);
    // The first sample's connector has no length.
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_FLOAT_EQ(canvas.lines[0].y2, 2850.0f);
    EXPECT_NEAR(canvas.lines[0].y1, canvas.lines[0].y2, 0.01f);

    value(1, "  400 ");
    canvas.reset();
    tick();
    ASSERT_EQ(canvas.points.size(), 1u);
    EXPECT_EQ(canvas.points[0].x, 1);
    EXPECT_EQ(canvas.points[0].y, 0);
    // The second connector starts at the first sample's row.
    EXPECT_NEAR(canvas.lines[0].y1, 2850.0f, 0.01f);
    EXPECT_FLOAT_EQ(canvas.lines[0].y2, 0.0f);
    EXPECT_FLOAT_EQ(canvas.lines[0].x1, 1.0f);
    EXPECT_FLOAT_EQ(canvas.lines[0].x2, 1.0f);

    // Above the high limit row 1, below the low limit the bottom frame.
    for (auto [text, row] : {std::pair{"401", 1}, {"0", 3792}, {"-5", 3792}, {"- - - -", 3792}}) {
        value(1, text);
        canvas.reset();
        tick();
        ASSERT_EQ(canvas.points.size(), 1u);
        EXPECT_EQ(canvas.points[0].y, row) << text;
    }
}

TEST_F(ChartPlotTest, UnitsFillSlotsInAscendingOrder)
{
    // Units 3, 7 and 9: pens 1-16, 17-32, 33-48; a sixth unit has no pens.
    for (int u : {1, 3, 5, 7, 8, 9})
        sel(u) = -1;
    penSel.fill(1);
    for (int p = 1; p <= 80; ++p)
        pv[std::size_t(p - 1)] = QString::number(p);
    plot.start();
    tick();
    EXPECT_EQ(canvas.points.size(), 80u);
    for (std::size_t i = 0; i < canvas.points.size(); ++i)
        EXPECT_EQ(canvas.points[i].colour, int32_t(i + 1));
    EXPECT_EQ(canvas.points[16].y, scale.pointRow(17.0f));
}

TEST_F(ChartPlotTest, OnlyPensExactlyOnAndAnsweringAreDrawn)
{
    sel(2) = -1;
    penSel[0] = 1;
    penSel[1] = 2;  // on in the panel, never plotted
    penSel[2] = -1;
    penSel[3] = 1;
    model->ChEnabled(2, 4) = 0; // did not answer at start-up
    for (int p = 1; p <= 4; ++p)
        value(p, "50");
    plot.start();
    tick();
    ASSERT_EQ(canvas.points.size(), 1u);
    EXPECT_EQ(canvas.points[0].colour, 1);
}

TEST_F(ChartPlotTest, CommunicationErrorLeavesAGap)
{
    sel(0) = -1;
    penSel[0] = 1;
    plot.start();
    value(1, "100");
    tick(); // column 0
    model->ChCommError(0, 1) = -1;
    value(1, "300");
    canvas.reset();
    tick(); // column 1: error
    tick(); // column 2: error
    EXPECT_TRUE(canvas.points.empty());
    EXPECT_EQ(plot.PenGap[0], -1);
    model->ChCommError(0, 1) = 0;
    value(1, "200");
    tick(); // column 3: re-seed only
    EXPECT_TRUE(canvas.points.empty());
    EXPECT_EQ(plot.PenGap[0], 0);
    value(1, "100");
    tick(); // column 4: connector from the re-seed value
    ASSERT_EQ(canvas.points.size(), 1u);
    EXPECT_EQ(canvas.points[0].x, 4);
    EXPECT_EQ(canvas.points[0].y, 2850);
    EXPECT_NEAR(canvas.lines[0].y1, 1900.0f, 0.01f);
}

TEST_F(ChartPlotTest, PlotEndsAtTheRightEdge)
{
    struct Case {
        bool shortScale;
        int samples;
        int lastColumn;
    } cases[] = {{true, 600, 8985}, {false, 9000, 8999}};
    for (const Case& c : cases) {
        shortScale = c.shortScale;
        ChartPlot fresh;
        plot = fresh;
        sel(0) = -1;
        penSel[0] = 1;
        value(1, "10");
        canvas.reset();
        plot.start();
        for (int i = 0; i < c.samples; ++i)
            ASSERT_EQ(tick(), ChartPlot::Tick::Plotted) << i;
        EXPECT_EQ(int(canvas.points.size()), c.samples);
        EXPECT_EQ(canvas.points.back().x, c.lastColumn);
        EXPECT_EQ(tick(), ChartPlot::Tick::Ended);
        EXPECT_EQ(int(canvas.points.size()), c.samples);
        EXPECT_FALSE(plot.running());
        EXPECT_EQ(plot.ChartArmed, 0);
        EXPECT_EQ(tick(), ChartPlot::Tick::Idle);
    }
}

TEST_F(ChartPlotTest, ShortScaleStepsFifteenColumns)
{
    shortScale = true;
    sel(0) = -1;
    penSel[0] = 1;
    value(1, "10");
    plot.start();
    for (int i = 0; i < 3; ++i)
        tick();
    ASSERT_EQ(canvas.points.size(), 3u);
    EXPECT_EQ(canvas.points[1].x, 15);
    EXPECT_EQ(canvas.points[2].x, 30);
    EXPECT_EQ(plot.ChartTicks, 2);
}

} // namespace
