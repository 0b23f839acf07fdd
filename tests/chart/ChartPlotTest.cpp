#include "chart/ChartPlot.h"
#include "RecordingCanvas.h"

#include "core/text/StringTable.h"
#include "core/text/TextNumber.h"
#include "display/PenFeed.h"

#include <gtest/gtest.h>

#include <memory>
#include <cmath>
#include <vector>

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
        model->PvReceived.fill(-1); // every pen's value came from its unit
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

// The chart as the page refresh's pen feed sees it: each text goes into the
// pen's value, and the plot hears of the feed, as in the chart control.
struct FedChart {
    ChartUnitSelection& ChartUnitSel;
    std::array<QString, ChartPenCount>& pv;
    ChartPlot& plot;
    const DataModel& model;
    void setPvCaption(int pen, const QString& text)
    {
        pv[std::size_t(pen - 1)] = text;
        plot.penFed(model, ChartUnitSel, pen);
    }
};

// The poll holds 0 as the PV of a channel whose read failed. The recovery
// reads the PV and clears the error; the next page refresh feeds the value,
// and the chart's tick may come before or after it. Either way the pen takes
// up again from a value the unit sent, never from the 0.
TEST_F(ChartPlotTest, PenResumesAfterAnErrorFromAValueTheUnitSent)
{
    enum class Step { Recover, Refresh, Tick };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"recovery, tick, refresh", {Step::Recover, Step::Tick, Step::Refresh, Step::Tick, Step::Tick}},
        {"recovery, refresh, tick", {Step::Recover, Step::Refresh, Step::Tick, Step::Tick}},
    };
    const StringTable strings{Language::English};
    model->ModelName(0) = QStringLiteral("PRS-10A");
    model->ItemValid(0, 128) = QStringLiteral("1");
    sel(0) = -1;
    penSel[0] = 1;
    FedChart chart{sel, pv, plot, *model};
    const auto rowOf = [&](int16_t raw) {
        model->PV(0, 1) = raw;
        return scale.pointRow(float(TextNumber(FormatParamValue(*model, strings, 0, 1, 128))));
    };
    const int low = rowOf(200);
    const int high = rowOf(250);
    const auto sent = [&](float row) { return std::abs(row - float(low)) < 0.5f || std::abs(row - float(high)) < 0.5f; };
    ASSERT_NE(low, high);
    ASSERT_FALSE(sent(float(rowOf(0))));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plot = ChartPlot();
        canvas.reset();
        model->ChCommError(0, 1) = 0;
        model->PV(0, 1) = 200;
        plot.start();
        feedPens(*model, strings, chart);
        tick();
        // The read fails, the refresh feeds the 0 held, two ticks fall in the error.
        model->ChCommError(0, 1) = -1;
        model->PV(0, 1) = 0;
        feedPens(*model, strings, chart);
        tick();
        tick();
        for (Step step : c.steps) {
            switch (step) {
            case Step::Recover:
                model->PV(0, 1) = 250;
                model->ChCommError(0, 1) = 0;
                break;
            case Step::Refresh:
                feedPens(*model, strings, chart);
                break;
            case Step::Tick:
                tick();
                break;
            }
        }
        EXPECT_EQ(canvas.points.size(), 2u) << "the first sample and one after the re-seed";
        for (const auto& p : canvas.points)
            EXPECT_TRUE(sent(float(p.y))) << "point in column " << p.x << " on row " << p.y;
        for (const auto& l : canvas.lines) {
            EXPECT_TRUE(sent(l.y1)) << "connector in column " << l.x1 << " from row " << l.y1;
            EXPECT_TRUE(sent(l.y2)) << "connector in column " << l.x1 << " to row " << l.y2;
        }
        EXPECT_EQ(canvas.points.back().y, high);
    }
}

// A channel whose PV reads are refused holds the 0 of the start. Its pen
// stays in its gap until the first PV comes, stored by a poll step (its
// refresh feeds the value at once) or by a read between refreshes.
TEST_F(ChartPlotTest, PenStartsAtTheFirstValueTheUnitSent)
{
    const struct {
        const char* what;
        bool tickBeforeRefresh;
    } cases[] = {{"first value, refresh, tick", false}, {"first value, tick, refresh", true}};
    const StringTable strings{Language::English};
    model->ModelName(0) = QStringLiteral("PRS-10A");
    model->ItemValid(0, 128) = QStringLiteral("1");
    sel(0) = -1;
    penSel[0] = 1;
    FedChart chart{sel, pv, plot, *model};
    model->PV(0, 1) = 250;
    const int row = scale.pointRow(float(TextNumber(FormatParamValue(*model, strings, 0, 1, 128))));
    ASSERT_NE(row, scale.pointRow(0.0f));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plot = ChartPlot();
        canvas.reset();
        model->PV(0, 1) = 0;
        model->PvReceived(0, 1) = 0;
        plot.start();
        for (int i = 0; i < 3; ++i) {
            feedPens(*model, strings, chart);
            tick();
        }
        EXPECT_TRUE(canvas.points.empty()) << "nothing before the first value";
        EXPECT_TRUE(canvas.lines.empty());
        model->PV(0, 1) = 250;
        model->PvReceived(0, 1) = -1;
        if (c.tickBeforeRefresh)
            tick();
        for (int i = 0; i < 3; ++i) {
            feedPens(*model, strings, chart);
            tick();
        }
        ASSERT_EQ(canvas.points.size(), 2u) << "the re-seed draws nothing";
        for (const auto& p : canvas.points)
            EXPECT_EQ(p.y, row) << "point in column " << p.x;
        for (const auto& l : canvas.lines) {
            EXPECT_NEAR(l.y1, float(row), 0.5f) << "connector in column " << l.x1;
            EXPECT_NEAR(l.y2, float(row), 0.5f) << "connector in column " << l.x1;
        }
    }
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
