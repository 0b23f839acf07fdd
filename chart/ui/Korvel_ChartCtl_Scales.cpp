// Korvel_ChartCtl: the scales. The X and Y scale panels, their records in
// the settings file, the grid on the canvas and the axis labels.
#include "chart/ui/Korvel_ChartCtl.h"

#include "chart/ui/ChartCanvasView.h"
#include "chart/ui/Setting3_Disp.h"
#include "chart/ui/SpinLabel.h"
#include "core/text/TextNumber.h"
#include "core/ui/GuardedTimer.h"

#include <QLabel>
#include <QRadioButton>

namespace korvel {

namespace {

constexpr int32_t GridColour = 0xC0C0C0;
constexpr int32_t FrameColour = 0;

} // namespace

// A count outside ChartDivMin..ChartDivMax becomes DefaultYDiv, so the grid is always drawn with
// an allowed number of rows.
int Korvel_ChartCtl::divisions() const
{
    const int d = roundToInt16(TextNumber(div_->text()));
    return d >= ChartDivMin && d <= ChartDivMax ? d : DefaultYDiv;
}

// Takes cycle and limits from the texts on the panels, so these must be set before the call. It
// draws over what is on the canvas; callers that move grid rows or change a limit through the spin
// buttons clear it first.
void Korvel_ChartCtl::ScaleSet()
{
    // Must precede the X labels, which are worked out from the timer's interval. It also announces
    // Charttime on each call.
    setCharttime(roundToInt32(TextNumber(chartitv_->text()) * 1000));
    YHighInt = roundToInt16(TextNumber(sh_->text()));
    YLowInt = roundToInt16(TextNumber(sl_->text()));
    scale_ = ChartScale(YHighInt, YLowInt);

    const auto y = scale_.yLabels();
    for (int i = 0; i < 3; ++i)
        lblYscal_[std::size_t(i)]->setText(y[std::size_t(i)]);
    for (int row : horizontalGridRows(divisions()))
        canvas_->line(0, float(row), float(CanvasWidth), float(row), GridColour);
    for (int column : verticalGridColumns())
        canvas_->line(float(column), 0, float(column), 4000, GridColour);
    // Drawn after the grid, so the black frame covers the grey lines where they meet.
    canvas_->line(0, FrameBottom, CanvasWidth, FrameBottom, FrameColour);
    canvas_->line(FrameRight, 0, FrameRight, 4000, FrameColour);
    // The interval is used and not the text, so the labels show the real period even when the text
    // was out of range and the timer took the default.
    const auto x = xLabels(timChart_->interval(), optShort_->isChecked());
    for (int i = 0; i < XLabelCount; ++i)
        lblXscal_[std::size_t(i)]->setText(x[std::size_t(i)]);
}

// 1 stands for the long scale and 0 for the short one. The radio buttons must have changed
// already, since ScaleSet reads optShort_.
void Korvel_ChartCtl::optLong_Click()
{
    file_.ChartXLong = 1;
    writeRecords({{ChartRecord::XLong, 4, file_.ChartXLong}});
    ScaleSet();
}

void Korvel_ChartCtl::optShort_Click()
{
    file_.ChartXLong = 0;
    writeRecords({{ChartRecord::XLong, 4, file_.ChartXLong}});
    ScaleSet();
}

// The record holds seconds, while the timer works in milliseconds: a text of "5" is stored as 5
// and ScaleSet sets 5000.
void Korvel_ChartCtl::updChartitv_Change()
{
    file_.ChartCycle = roundToInt32(TextNumber(chartitv_->text()));
    writeRecords({{ChartRecord::Cycle, 4, file_.ChartCycle}});
    ScaleSet();
}

void Korvel_ChartCtl::UpDown1_Change()
{
    file_.ChartYDiv = roundToInt16(TextNumber(div_->text()));
    writeRecords({{ChartRecord::YDiv, 2, file_.ChartYDiv}});
    // Without this the rows of the former division would stay beside the new ones.
    canvas_->clear();
    ScaleSet();
}

void Korvel_ChartCtl::updSH_Change()
{
    const int16_t high = roundToInt16(TextNumber(sh_->text()));
    const int16_t low = roundToInt16(TextNumber(sl_->text()));
    // An upper limit equal to the lower one is refused too, as the scale would have no height.
    // With low 0 and a last accepted high of 400, an entry of 0 puts 400 back.
    if (high <= low)
        sh_->setText(QString::number(YHighInt));
    // Read from the label again, because the check above may have put the old text back.
    YHighInt = roundToInt16(TextNumber(sh_->text()));
    file_.ChartYHigh = YHighInt;
    writeYLimits();
    canvas_->clear();
    ScaleSet();
}

void Korvel_ChartCtl::updSL_Change()
{
    const int16_t high = roundToInt16(TextNumber(sh_->text()));
    const int16_t low = roundToInt16(TextNumber(sl_->text()));
    // The same rule seen from below: with high 400 and a last accepted low of 0, an entry of 400
    // returns to 0.
    if (high <= low)
        sl_->setText(QString::number(YLowInt));
    YLowInt = roundToInt16(TextNumber(sl_->text()));
    file_.ChartYLow = YLowInt;
    writeYLimits();
    canvas_->clear();
    ScaleSet();
}

// The setter updates the text and the accepted limit and redraws; only then are the limits written
// to the file.
void Korvel_ChartCtl::storeYLimit(bool high, int value)
{
    if (high) {
        setYScaleHigh(QString::number(value));
        file_.ChartYHigh = value;
    } else {
        setYScaleLow(QString::number(value));
        file_.ChartYLow = value;
    }
    writeYLimits();
}

Setting3_Disp* Korvel_ChartCtl::yLimitDialog() const
{
    return yLimit_.data();
}

void Korvel_ChartCtl::lblSH_Click()
{
    // One dialog serves both limits and is reused. The pointer turns null by itself when the
    // dialog is destroyed, and the next click then makes a new one.
    if (!yLimit_)
        yLimit_ = new Setting3_Disp(*this, strings_, view_);
    yLimit_->open(true, sh_->text());
}

void Korvel_ChartCtl::lblSL_Click()
{
    if (!yLimit_)
        yLimit_ = new Setting3_Disp(*this, strings_, view_);
    // false selects the lower limit, true in lblSH_Click the upper one; the label's text is the
    // starting value.
    yLimit_->open(false, sl_->text());
}

} // namespace korvel
