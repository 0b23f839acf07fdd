// End to end: the chart plots the process values that the poll reads from
// the simulated units, fed into its pens by the page refresh's pen feed.
#include "SimFixture.h"

#include "chart/ChartPropertyBag.h"
#include "chart/ChartSettingsFile.h"
#include "chart/ui/ChartCanvasView.h"
#include "core/ui/ColorValue.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/text/TextNumber.h"
#include "display/PenFeed.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>

#include <memory>

namespace korvel::test {
namespace {

class ChartSimTest : public SimFixture {
protected:
    // The pen feed of the page refresh.
    void feed() { feedPens(model, strings, *chart); }
    // Poll steps until both ramps have been read anew (bounded).
    void pollUntilNewValues()
    {
        const int16_t a = model.PV(0, 1);
        const int16_t b = model.PV(1, 1);
        for (int i = 0; i < 400 && (model.PV(0, 1) == a || model.PV(1, 1) == b); ++i)
            seq.Timer1_Timer();
    }
    QColor pixel(float x, float y) const
    {
        const QPoint p = chart->picCanbus()->pixelOf(x, y);
        return chart->picCanbus()->image().pixelColor(p);
    }

    TempProgramFolder folder;
    std::unique_ptr<Korvel_ChartCtl> chart;
};

TEST_F(ChartSimTest, PlottedRowsFollowARampOfTwoUnits)
{
    ASSERT_TRUE(folder.error().isEmpty());
    configure({{0, 0, 2, 2}, {1, 0, 2, 2}});
    valid(0, {128});
    valid(1, {128});
    std::vector<uint16_t> ramp0, ramp1;
    for (int k = 0; k < 40; ++k) {
        ramp0.push_back(uint16_t(50 + 5 * k));  // rises
        ramp1.push_back(uint16_t(300 - 5 * k)); // falls
    }
    bus.setScript(0, 1, sim::kItemPV, sim::ValueScript::sequence(ramp0));
    bus.setScript(1, 1, sim::kItemPV, sim::ValueScript::sequence(ramp1));
    bus.setItem(0, 2, sim::kItemPV, 150);
    bus.setItem(1, 2, sim::kItemPV, 150);

    chart = std::make_unique<Korvel_ChartCtl>(model, settings, strings, view, folder.folder());
    chart->UserControl_ReadProperties(ChartPropertyBag()); // units 0 and 1 ticked
    ChartSettings s = ChartSettings::defaults();
    s.ChartXLong = 0; // one pixel column per tick on the canvas
    QFile f(folder.filePath(ChartSettingsFile::FileName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ChartSettingsFile::bytes(s));
    f.close();
    chart->system_init();
    startMonitor();

    pollUntilNewValues();
    feed();
    chart->cmdRUN_Click(); // first sample at once
    std::vector<double> values0, values1;
    std::vector<int> rows0, rows1;
    for (int tick = 0; tick < 12; ++tick) {
        if (tick > 0) {
            pollUntilNewValues();
            feed();
            chart->timChart_Timer();
        }
        const int x = chart->plot().ChartX;
        ASSERT_EQ(x, 15 * tick);
        const double v0 = TextNumber(chart->pvValue()[0]);
        const double v1 = TextNumber(chart->pvValue()[16]);
        values0.push_back(v0);
        values1.push_back(v1);
        const ChartScale scale(400, 0);
        rows0.push_back(scale.pointRow(float(v0)));
        rows1.push_back(scale.pointRow(float(v1)));
        EXPECT_EQ(pixel(float(x), float(rows0.back())), colorFromValue(s.PenColor[0])) << tick;
        EXPECT_EQ(pixel(float(x), float(rows1.back())), colorFromValue(s.PenColor[16])) << tick;
    }
    // The rows follow the ramps: up for the rising one, down for the falling one.
    for (std::size_t i = 1; i < rows0.size(); ++i) {
        EXPECT_GT(values0[i], values0[i - 1]) << i;
        EXPECT_LT(rows0[i], rows0[i - 1]) << i;
        EXPECT_LT(values1[i], values1[i - 1]) << i;
        EXPECT_GT(rows1[i], rows1[i - 1]) << i;
    }
    // The steady pens draw a flat line on row 150.
    const float steady = float(ChartScale(400, 0).pointRow(150));
    EXPECT_EQ(pixel(15 * 5, steady), colorFromValue(s.PenColor[17])); // unit 1, channel 2: pen 18
    chart->cmdStop_Click();
}

} // namespace
} // namespace korvel::test
