// Korvel_ChartCtl: recording. Start, stop, the plot tick and the end of the
// canvas, with the controls that may not change while the chart records.
#include "chart/ui/Korvel_ChartCtl.h"

#include "chart/ui/ChartCanvasView.h"
#include "chart/ui/ChartSelectionPanel.h"
#include "chart/ui/SpinLabel.h"
#include "core/Services.h"
#include "core/text/TextNumber.h"
#include "core/ui/GuardedTimer.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace korvel {

// Looks for exactly 1, the value cmdDev_Click stores for a pen that is on.
bool Korvel_ChartCtl::somePenOn() const
{
    for (int16_t s : PenSel_)
        if (s == 1)
            return true;
    return false;
}

void Korvel_ChartCtl::showState(int stringId)
{
    lblMsg_->setText(text(stringId));
}

// The selection panel and its button are in the list, so pens and units cannot be changed there
// during a run. The run and stop buttons are not; the callers handle them.
void Korvel_ChartCtl::setRunControlsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             frmXScale_, optShort_, optLong_, lblChartSpeed_, lblSec_, chartitv_->label(),
             chartitv_->spin(), frmYScale_, lblHi_, lblLo_, sh_->spin(), sl_->spin(), sh_->label(),
             sl_->label(), div_->label(), div_->spin(), label2_, panel_, cmdChartsel_})
        w->setEnabled(on);
}

void Korvel_ChartCtl::cmdRUN_Click()
{
    bool started = false;
    if (plot_.ChartRunning == 0) {
        if (!somePenOn()) {
            view_.messageBox(text(714_sid));
        } else {
            // The text is in seconds: "5" gives 5000 ms. This comes before the timer starts, so
            // the first interval is already the right one.
            setCharttime(roundToInt32(TextNumber(chartitv_->text()) * 1000));
            plot_.start();
            showState(21_sid);
            view_.setStatusPanel(3, text(21_sid));
            setRunControlsEnabled(false);
            // The canvas is emptied before ScaleSet draws, as the grid would otherwise be wiped
            // with the old curves.
            canvas_->clear();
            ScaleSet();
            cmdRUN_->setEnabled(false);
            timChart_->start();
            started = true;
        }
    }
    // After a start this takes the first sample at once instead of one full cycle later. It also
    // runs when no start took place.
    timChart_Timer();
    // Last: the plot timer goes on while a failure box is open, so the run
    // and its first sample must be in place before one can show.
    if (started)
        writeRecords({{ChartRecord::Running, 2, 1}});
}

// Clearing ChartRunning makes cmdRUN_Click take its start branch. At least one pen must be on, or
// the user gets the message and nothing starts.
void Korvel_ChartCtl::auto_run()
{
    plot_.ChartRunning = 0;
    cmdRUN_Click();
}

// Does nothing when the chart is not recording, so the records are written once per stop.
void Korvel_ChartCtl::cmdStop_Click()
{
    if (plot_.ChartRunning == 0)
        return;
    plot_.stop();
    writeRecords({{ChartRecord::XLong, 4, file_.ChartXLong},
                  {ChartRecord::Cycle, 4, file_.ChartCycle},
                  {ChartRecord::Running, 2, 0}});
    showState(20_sid);
    view_.setStatusPanel(3, text(20_sid));
    setRunControlsEnabled(true);
    timChart_->stop();
    cmdRUN_->setEnabled(true);
}

void Korvel_ChartCtl::timChart_Timer()
{
    // Built anew at each tick, so switches, colours, values and the scale set since the last one
    // take effect.
    const PlotFeed feed{model_, ChartUnitSel, PenSel_, PvValue_, file_.PenColor, scale_,
                        optShort_->isChecked()};
    if (plot_.tick(feed, *canvas_) == ChartPlot::Tick::Ended)
        endOfPlot();
}

// The timer stops first and the message comes last: by the time the box opens, no tick can follow,
// the records are handed over and the controls are usable again.
void Korvel_ChartCtl::endOfPlot()
{
    timChart_->stop();
    showState(20_sid);
    view_.setStatusPanel(3, text(20_sid));
    writeRecords({{ChartRecord::XLong, 4, file_.ChartXLong},
                  {ChartRecord::Cycle, 4, file_.ChartCycle},
                  {ChartRecord::Running, 2, 0}});
    setRunControlsEnabled(true);
    cmdRUN_->setEnabled(true);
    view_.messageBox(text(333_sid));
    view_.beep();
}

} // namespace korvel
