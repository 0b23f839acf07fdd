// Korvel_ChartCtl: the trend chart control on page 5 of the main window.
// It records up to 80 pens (five units of 16 channels) on its canvas once
// per recording cycle, shows their values in its legend, lets the user pick
// units, pens and colours, and keeps its settings in VKDCHART1.DAT. The rest
// of the program reaches it through the members below, by their names.
// Its code is split by section: Korvel_ChartCtl.cpp builds, loads and writes
// the settings file; _Scales, _Properties, _Run and _Pens hold the rest.
#pragma once

#include "chart/ChartPlot.h"
#include "chart/ChartProperties.h"
#include "chart/ChartSettings.h"
#include "chart/ChartSettingsFile.h"
#include "chart/PenSlots.h"
#include "core/DataModel.h"
#include "core/ProgramFolder.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvel {

class ChartCanvasView;
class ChartLegend;
class ChartPropertyBag;
class ChartSelectionPanel;
class GuardedTimer;
class Setting3_Disp;
class SettingsStore;
class SpinLabel;
class Strings;
class View;

class Korvel_ChartCtl : public QWidget {
    Q_OBJECT
public:
    Korvel_ChartCtl(DataModel& model, SettingsStore& settings, const Strings& strings, View& view,
                    const ProgramFolder& folder, QWidget* parent = nullptr);
    ~Korvel_ChartCtl() override;

    // ---- Loading and keeping the properties ------------------------------
    // The control's load: captions, the unit ticks from the settings store,
    // the first slots, then the persisted properties.
    void UserControl_ReadProperties(const ChartPropertyBag& bag);
    void UserControl_WriteProperties(ChartPropertyBag& bag) const;

    // ---- Start-up ---------------------------------------------------------
    // Loads VKDCHART1.DAT (created with the defaults when missing) and hands
    // its settings to the chart.
    void system_init();
    // Record 166 as loaded: not 0 when the chart was recording at the last exit.
    int16_t ChartRunSaved = 0;

    // ---- What the main window calls --------------------------------------
    void ScaleSet();
    void text_color_ref();
    void color_set();
    void auto_run();
    void Chartsel();
    void Chart_DvNo();
    void cmdDev_Click(int index);

    // Pv1Caption .. Pv80Caption (pen 1..80; any other pen is ignored).
    void setPvCaption(int pen, const QString& text);
    QString PvCaption(int pen) const;
    // Setting it refreshes the legend of the tab in view; the value is kept only.
    void setChartMaxCh(int16_t value);
    int16_t ChartMaxCh() const { return props_.ChartMaxCh; }
    void setCharttime(int32_t ms);
    int32_t Charttime() const { return props_.Charttime; }
    void setXScaleLong(bool on);
    bool XScaleLong() const;
    void setYScaleLow(const QString& text);
    QString YScaleLow() const;
    void setYScaleHigh(const QString& text);
    QString YScaleHigh() const;
    void setYScaleDivision(const QString& text);
    QString YScaleDivision() const;
    void setXScaleShort(bool on);
    bool XScaleShort() const;
    void setXScaleTime(const QString& text);
    QString XScaleTime() const;
    void setStatCaption(int pen, int16_t value);
    int16_t StatCaption(int pen) const;

    // ---- Chart state that other parts read or set -------------------------
    FixedArray<int16_t, Units> ChartUnitSel; // -1: unit ticked for the chart
    int16_t YHighInt = 0;                    // last accepted Y limits
    int16_t YLowInt = 0;
    bool running() const { return plot_.running(); }
    const ChartPlot& plot() const { return plot_; }
    const ChartSettings& settings() const { return file_; }
    const std::array<int16_t, ChartPenCount>& penSel() const { return PenSel_; }
    const SlotUnits& slotUnits() const { return ChartSlotUnit_; }
    const std::array<QString, ChartPenCount>& pvValue() const { return PvValue_; }
    int16_t ChartReady() const { return ChartReady_; }

    // The Y-limit dialog's OK: the limit, then its record (83 high, 84 low).
    void storeYLimit(bool high, int value);

    // ---- Event handlers ---------------------------------------------------
    void cmdRUN_Click();
    void cmdStop_Click();
    void timChart_Timer();
    void optLong_Click();
    void optShort_Click();
    void updChartitv_Change();
    void UpDown1_Change();
    void updSH_Change();
    void updSL_Change();
    void lblSH_Click();
    void lblSL_Click();
    void Chk_Chart_Click(int unit);
    void cmdChartsel_Click();
    void cmdColor_Click(int pen);
    void cmdSelend_Click();

    // The colour picker: a colour, or nothing when the user cancels.
    using ColorPicker = std::function<std::optional<int32_t>()>;
    void setColorPicker(ColorPicker picker) { pickColor_ = std::move(picker); }
    // What gets the keyboard focus after the colour picker (the main
    // window's SSTab1).
    void setFocusAfterPicker(QWidget* widget) { focusAfterPicker_ = widget; }
    // The Y-limit dialog while it is open.
    Setting3_Disp* yLimitDialog() const;

    ChartCanvasView* picCanbus() const { return canvas_; }
    ChartLegend* legend() const { return legend_; }
    ChartSelectionPanel* selectionPanel() const { return panel_; }

signals:
    // A persisted property has a new value.
    void propertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildScalePanels();
    void setCaptions();
    QWidget* buildPlotArea();
    void setRunControlsEnabled(bool on);
    void showState(int stringId);
    // The settings in use, as the file holds them once every change is written.
    ChartSettings inMemory() const;
    void writeRecords(const std::vector<ChartSettingsFile::Record>& records);
    void writeYLimits();
    void endOfPlot();
    int divisions() const;
    bool somePenOn() const;
    QString text(int id) const;

    DataModel& model_;
    SettingsStore& store_;
    const Strings& strings_;
    View& view_;
    ChartSettingsFile chartFile_;

    ChartSettings file_;             // PenColor, ChartXLong, ChartCycle, ChartYHigh, ChartYLow, ChartYDiv
    ChartProperties props_;          // stored values of the persisted properties
    ChartPlot plot_;
    ChartScale scale_{400, 0};
    std::array<int16_t, ChartPenCount> PenSel_{};
    std::array<QString, ChartPenCount> PvValue_;
    std::array<std::optional<int16_t>, ChartPenCount> StatValue_;
    SlotUnits ChartSlotUnit_{};
    int16_t ChartReady_ = 0;

    ChartCanvasView* canvas_ = nullptr;
    std::array<QLabel*, 3> lblYscal_{};
    std::array<QLabel*, 12> lblXscal_{};
    QGroupBox* frmXScale_ = nullptr;
    QLabel* lblChartSpeed_ = nullptr;
    SpinLabel* chartitv_ = nullptr;  // lblChartitv with updChartitv
    QLabel* lblSec_ = nullptr;
    QRadioButton* optShort_ = nullptr;
    QRadioButton* optLong_ = nullptr;
    QGroupBox* frmYScale_ = nullptr;
    QLabel* lblHi_ = nullptr;
    SpinLabel* sh_ = nullptr;        // lblSH with updSH
    QLabel* lblLo_ = nullptr;
    SpinLabel* sl_ = nullptr;        // lblSL with updSL
    QLabel* label2_ = nullptr;
    SpinLabel* div_ = nullptr;       // Lbl_Y with UpDown1
    QLabel* lblMsg_ = nullptr;
    QPushButton* cmdRUN_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdChartsel_ = nullptr;
    GuardedTimer* timChart_ = nullptr;
    ChartLegend* legend_ = nullptr;
    ChartSelectionPanel* panel_ = nullptr;

    ColorPicker pickColor_;
    QWidget* focusAfterPicker_ = nullptr;
    QPointer<Setting3_Disp> yLimit_;
};

} // namespace korvel
