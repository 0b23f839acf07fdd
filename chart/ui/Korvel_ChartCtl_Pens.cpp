// Korvel_ChartCtl: units, pens and colours. The selection panel's unit
// ticks, pen switches and pen colours, their records, and the legend's
// colours.
#include "chart/ui/Korvel_ChartCtl.h"

#include "chart/ChartUnitChoice.h"
#include "chart/ui/ChartLegend.h"
#include "chart/ui/ChartSelectionPanel.h"
#include "core/Services.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace korvel {

// A true result from tickUnit turns the tick down: the user gets the message and the box is
// cleared again.
void Korvel_ChartCtl::Chk_Chart_Click(int unit)
{
    QCheckBox* box = panel_->Chk_Chart[std::size_t(unit)];
    if (tickUnit(ChartUnitSel, model_.MaxUnitIndex, unit, box->isChecked())) {
        view_.messageBox(text(260_sid));
        box->setChecked(false);
    }
    // Until ChartReady_ is -1 a tick changes only ChartUnitSel. After that both calls are needed:
    // Chartsel rebuilds the panel's buttons, Chart_DvNo the slot units and the legend's tab
    // captions.
    if (ChartReady_ == -1) {
        Chartsel();
        Chart_DvNo();
    }
}

// Hides the headers and buttons first and then shows those of the filled slots, so nothing of a
// unit that has lost its tick stays in view. The buttons belong to pens, not units: when a unit
// moves to another slot, its channels move to other buttons.
void Korvel_ChartCtl::Chartsel()
{
    for (QLabel* header : panel_->Lbl_No)
        header->hide();
    // With 16 pens per slot, a MaxUnitIndex of 1 hides pens 1 to 32; from 4 upwards the limit of
    // 80 holds.
    for (int p = 1; p <= qMin(ChartPenCount, ChartPensPerSlot * (model_.MaxUnitIndex + 1)); ++p) {
        panel_->cmdDev[std::size_t(p)]->hide();
        panel_->cmdColor[std::size_t(p)]->hide();
    }
    const SlotFill fill = fillSlots(ChartUnitSel, model_.MaxUnitIndex);
    // Mind the index bases: slots k and pens p count from 1, and cmdDev and cmdColor are indexed
    // by the pen number itself, while fill.units, Lbl_No, PenSel_ and PenColor start at 0.
    for (int k = 1; k <= fill.count; ++k) {
        const int u = fill.units[std::size_t(k - 1)];
        QLabel* header = panel_->Lbl_No[std::size_t(k - 1)];
        header->setText(text(567_sid) + unitText(u));
        header->show();
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            const int p = penOf(k, ch);
            QPushButton* dev = panel_->cmdDev[std::size_t(p)];
            QPushButton* colour = panel_->cmdColor[std::size_t(p)];
            // A channel counts as enabled only when this is -1. Hiding the buttons of the others
            // leaves their PenSel_ switches as they were.
            if (model_.ChEnabled(u, ch) == -1) {
                dev->setText(model_.ChannelName(u, ch));
                dev->show();
                colour->show();
                ChartSelectionPanel::setButtonBack(
                    dev, PenSel_[std::size_t(p - 1)] != 0
                             ? std::optional<int32_t>(file_.PenColor[std::size_t(p - 1)])
                             : std::nullopt);
            } else {
                dev->hide();
                colour->hide();
            }
        }
    }
}

void Korvel_ChartCtl::Chart_DvNo()
{
    // Without a result the slot units and tab captions stay as they stood; with one, both are
    // replaced together so that they agree.
    const auto d = chartDvNo(ChartUnitSel, model_.MaxUnitIndex, text(566_sid));
    if (!d)
        return;
    ChartSlotUnit_ = d->slotUnits;
    for (int t = 1; t <= LegendTabCount; ++t)
        legend_->setTabCaption(t, d->tabCaptions[std::size_t(t - 1)]);
}

// The buttons are rebuilt before the panel is shown, so it opens with the present units and names.
// While the chart records, the panel stays closed. Run and stop are locked here until
// cmdSelend_Click releases them.
void Korvel_ChartCtl::cmdChartsel_Click()
{
    Chartsel();
    if (plot_.ChartRunning == 0) {
        panel_->setGeometry(rect().adjusted(6, 6, -6, -6));
        panel_->show();
        // The panel is raised because it covers the control, less a margin of 6 pixels, and must
        // lie above the other child widgets.
        panel_->raise();
        cmdRUN_->setEnabled(false);
        cmdStop_->setEnabled(false);
    }
}

// Flips one pen switch in memory; the record follows in cmdSelend_Click, so color_set, which reads
// the file again, drops a switch not yet written.
void Korvel_ChartCtl::cmdDev_Click(int index)
{
    if (index < 1 || index > ChartPenCount)
        return;
    const auto i = std::size_t(index - 1);
    // Any value but 0 counts as on here, but switching on must store exactly 1, the value
    // somePenOn looks for.
    const bool on = PenSel_[i] == 0;
    PenSel_[i] = on ? 1 : 0;
    panel_->cmdColor[std::size_t(index)]->setEnabled(on);
    ChartSelectionPanel::setButtonBack(panel_->cmdDev[std::size_t(index)],
                                       on ? std::optional<int32_t>(file_.PenColor[i]) : std::nullopt);
}

// Needs a pen from 1 to 80, as it indexes the arrays directly. On cancel, or with no picker set,
// colour and record stand, but the focus still moves on.
void Korvel_ChartCtl::cmdColor_Click(int pen)
{
    const std::optional<int32_t> chosen = pickColor_ ? pickColor_() : std::nullopt;
    if (chosen) {
        const auto i = std::size_t(pen - 1);
        // Keeps the low 24 bits, the colour itself: 0xFF102030 becomes 0x102030.
        file_.PenColor[i] = *chosen & 0xFFFFFF;
        ChartSelectionPanel::setButtonBack(panel_->cmdDev[std::size_t(pen)], file_.PenColor[i]);
        writeRecords({{ChartRecord::PenColor1 + pen - 1, 4, file_.PenColor[i]}});
    }
    if (focusAfterPicker_)
        focusAfterPicker_->setFocus();
}

// Ends the selection: the unit ticks go to the settings store, the pen colours and switches to the
// chart file, and the legend takes the colours last.
void Korvel_ChartCtl::cmdSelend_Click()
{
    std::vector<bool> ticks;
    for (int u = 0; u <= model_.MaxUnitIndex && u < UnitCount; ++u)
        ticks.push_back(panel_->Chk_Chart[std::size_t(u)]->isChecked());
    storeUnitTicks(store_, ticks);
    panel_->hide();
    cmdRUN_->setEnabled(true);
    cmdStop_->setEnabled(true);
    // Two records for each of the 80 pens are gathered and handed over in one call, 160 in all.
    // Pen 1 uses the first record of each group, pen 80 the one 79 further on.
    std::vector<ChartSettingsFile::Record> records;
    for (int p = 1; p <= ChartPenCount; ++p) {
        records.push_back({ChartRecord::PenColor1 + p - 1, 4, file_.PenColor[std::size_t(p - 1)]});
        records.push_back({ChartRecord::PenSel1 + p - 1, 2, PenSel_[std::size_t(p - 1)]});
    }
    writeRecords(records);
    text_color_ref();
}

// Expects file_ to be loaded already: only the switches are read again here, the colours come from
// memory.
void Korvel_ChartCtl::color_set()
{
    bool ok = true;
    PenSel_ = chartFile_.readPenSel(&ok);
    if (!ok) // the load has told the user already; its switches stand
        PenSel_ = file_.ChartPenSelSaved;
    for (int p = 1; p <= ChartPenCount; ++p)
        ChartSelectionPanel::setButtonBack(
            panel_->cmdDev[std::size_t(p)],
            PenSel_[std::size_t(p - 1)] != 0
                ? std::optional<int32_t>(file_.PenColor[std::size_t(p - 1)])
                : std::nullopt);
    text_color_ref();
}

// Pens that are switched off are passed over, so this call does not reset the colour of their
// legend text.
void Korvel_ChartCtl::text_color_ref()
{
    for (int p = 1; p <= ChartPenCount; ++p)
        if (PenSel_[std::size_t(p - 1)] != 0)
            legend_->setValueColour(legendPositionOf(p), file_.PenColor[std::size_t(p - 1)]);
}

} // namespace korvel
