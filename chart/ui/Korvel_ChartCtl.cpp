#include "chart/ui/Korvel_ChartCtl.h"

#include "chart/ChartPropertyBag.h"
#include "chart/ChartUnitChoice.h"
#include "chart/ui/ChartCanvasView.h"
#include "chart/ui/ChartLegend.h"
#include "chart/ui/ChartSelectionPanel.h"
#include "core/ui/ColorValue.h"
#include "chart/ui/Setting3_Disp.h"
#include "chart/ui/SpinLabel.h"
#include "core/Services.h"
#include "core/text/TextNumber.h"
#include "core/ui/ControlName.h"
#include "core/ui/GuardedTimer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

constexpr int32_t GridColour = 0xC0C0C0;
constexpr int32_t FrameColour = 0;
constexpr int Twip = 15;

QLabel* boxLabel(QWidget* parent, const char* name)
{
    auto* l = named<QLabel>(parent, name);
    l->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #808080;"
                                    " padding: 1px 4px; }"));
    return l;
}

QFont bold(QFont f)
{
    f.setBold(true);
    return f;
}

bool wholeIn(const QString& text, int lo, int hi)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= lo && v <= hi;
}

} // namespace

Korvel_ChartCtl::Korvel_ChartCtl(DataModel& model, SettingsStore& settings, const Strings& strings,
                                 View& view, const ProgramFolder& folder, QWidget* parent)
    : QWidget(parent), model_(model), store_(settings), strings_(strings), view_(view),
      chartFile_(folder.filePath(ChartSettingsFile::FileName))
{
    setObjectName(QStringLiteral("Korvel_ChartCtl1"));
    PenSel_.fill(0);
    file_ = ChartSettings();
    file_.PenColor.fill(0);

    timChart_ = new GuardedTimer(this);
    timChart_->setObjectName(QStringLiteral("timChart"));
    timChart_->setInterval(1000);
    timChart_->setHandler([this] { timChart_Timer(); });

    legend_ = new ChartLegend(this);
    cmdChartsel_ = named<QPushButton>(this, "cmdChartsel");
    buildScalePanels();

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(buildPlotArea(), 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(frmXScale_);
    right->addWidget(frmYScale_);
    right->addWidget(lblMsg_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRUN_);
    buttons->addWidget(cmdStop_);
    right->addLayout(buttons);
    right->addStretch(1);
    top->addLayout(right);
    top->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(top);
    column->addWidget(legend_);
    column->addWidget(cmdChartsel_);
    column->addStretch(1);

    panel_ = new ChartSelectionPanel(this);
    for (int u = 0; u < UnitCount; ++u)
        connect(panel_->Chk_Chart[std::size_t(u)], &QCheckBox::clicked, this,
                [this, u] { Chk_Chart_Click(u); });
    for (int p = 1; p <= ChartPenCount; ++p) {
        connect(panel_->cmdDev[std::size_t(p)], &QPushButton::clicked, this, [this, p] { cmdDev_Click(p); });
        connect(panel_->cmdColor[std::size_t(p)], &QPushButton::clicked, this, [this, p] { cmdColor_Click(p); });
    }
    connect(panel_->cmdSelend, &QPushButton::clicked, this, &Korvel_ChartCtl::cmdSelend_Click);
    connect(cmdChartsel_, &QPushButton::clicked, this, &Korvel_ChartCtl::cmdChartsel_Click);
    connect(cmdRUN_, &QPushButton::clicked, this, &Korvel_ChartCtl::cmdRUN_Click);
    connect(cmdStop_, &QPushButton::clicked, this, &Korvel_ChartCtl::cmdStop_Click);

    pickColor_ = [this]() -> std::optional<int32_t> {
        const QColor c = QColorDialog::getColor(Qt::white, this);
        if (!c.isValid())
            return std::nullopt;
        return valueFromColor(c);
    };
}

Korvel_ChartCtl::~Korvel_ChartCtl()
{
    // The dialog has no owner window; it must not outlive the chart it sets.
    delete yLimit_.data();
}

QString Korvel_ChartCtl::text(int id) const
{
    return strings_.text(id);
}

QWidget* Korvel_ChartCtl::buildPlotArea()
{
    // The canvas at (720, 120) twips with its axis labels around it.
    auto* area = new QWidget(this);
    canvas_ = new ChartCanvasView(area);
    const int left = 720 / Twip;
    const int topEdge = 120 / Twip;
    canvas_->move(left - 1, topEdge - 1);
    const int labelHeight = fontMetrics().height() + 2;
    for (int i = 0; i < 3; ++i) {
        auto* l = named<QLabel>(area, arrayName("lblYscal", i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int y = topEdge + (CanvasHeight / Twip) * i / 2;
        l->setGeometry(0, y - labelHeight / 2, left - 4, labelHeight);
        lblYscal_[std::size_t(i)] = l;
    }
    const int below = topEdge + CanvasHeight / Twip + 3;
    const int labelWidth = 44;
    for (int i = 0; i < XLabelCount; ++i) {
        auto* l = named<QLabel>(area, arrayName("lblXscal", i));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(left + GridColumn * i / Twip - labelWidth / 2, below, labelWidth, labelHeight);
        lblXscal_[std::size_t(i)] = l;
    }
    auto* unit = named<QLabel>(area, "lblXscal_11");
    lblXscal_[11] = unit;
    unit->move(left + CanvasWidth / Twip + labelWidth / 2, below);
    area->setFixedSize(left + CanvasWidth / Twip + labelWidth / 2 + 48, below + labelHeight + 2);
    return area;
}

void Korvel_ChartCtl::buildScalePanels()
{
    frmXScale_ = named<QGroupBox>(this, "frmXScale");
    lblChartSpeed_ = named<QLabel>(frmXScale_, "lblChartSpeed");
    chartitv_ = new SpinLabel("lblChartitv", "updChartitv", ChartCycleMin, ChartCycleMax, 1, frmXScale_);
    chartitv_->setText(QStringLiteral("5"));
    lblSec_ = named<QLabel>(frmXScale_, "lblSec");
    optShort_ = named<QRadioButton>(frmXScale_, "optShort");
    optLong_ = named<QRadioButton>(frmXScale_, "optLong");
    optLong_->setChecked(true);
    auto* x = new QGridLayout(frmXScale_);
    x->addWidget(lblChartSpeed_, 0, 0, 1, 3);
    x->addWidget(chartitv_, 1, 0, 1, 2);
    x->addWidget(lblSec_, 1, 2);
    x->addWidget(optShort_, 2, 0);
    x->addWidget(optLong_, 2, 1, 1, 2);

    frmYScale_ = named<QGroupBox>(this, "frmYScale");
    lblHi_ = named<QLabel>(frmYScale_, "lblHi");
    sh_ = new SpinLabel("lblSH", "updSH", ChartLimitMin, ChartLimitMax, 50, frmYScale_);
    sh_->setText(QStringLiteral("400"));
    lblLo_ = named<QLabel>(frmYScale_, "lblLo");
    sl_ = new SpinLabel("lblSL", "updSL", ChartLimitMin, ChartLimitMax, 50, frmYScale_);
    sl_->setText(QStringLiteral("0"));
    label2_ = named<QLabel>(frmYScale_, "Label2");
    div_ = new SpinLabel("Lbl_Y", "UpDown1", ChartDivMin, ChartDivMax, 1, frmYScale_);
    div_->setText(QStringLiteral("4"));
    auto* y = new QGridLayout(frmYScale_);
    y->addWidget(lblHi_, 0, 0);
    y->addWidget(sh_, 0, 1);
    y->addWidget(lblLo_, 1, 0);
    y->addWidget(sl_, 1, 1);
    y->addWidget(label2_, 2, 0);
    y->addWidget(div_, 2, 1);

    lblMsg_ = boxLabel(this, "lblMsg");
    lblMsg_->setFont(bold(lblMsg_->font()));
    lblMsg_->setAlignment(Qt::AlignCenter);
    cmdRUN_ = named<QPushButton>(this, "cmdRUN");
    cmdStop_ = named<QPushButton>(this, "cmdStop");
    for (QPushButton* b : {cmdRUN_, cmdStop_})
        b->setFont(bold(b->font()));

    connect(optLong_, &QRadioButton::clicked, this, &Korvel_ChartCtl::optLong_Click);
    connect(optShort_, &QRadioButton::clicked, this, &Korvel_ChartCtl::optShort_Click);
    connect(chartitv_, &SpinLabel::changed, this, &Korvel_ChartCtl::updChartitv_Change);
    connect(div_, &SpinLabel::changed, this, &Korvel_ChartCtl::UpDown1_Change);
    connect(sh_, &SpinLabel::changed, this, &Korvel_ChartCtl::updSH_Change);
    connect(sl_, &SpinLabel::changed, this, &Korvel_ChartCtl::updSL_Change);
    connect(sh_, &SpinLabel::labelClicked, this, &Korvel_ChartCtl::lblSH_Click);
    connect(sl_, &SpinLabel::labelClicked, this, &Korvel_ChartCtl::lblSL_Click);
}

void Korvel_ChartCtl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The open selection panel covers most of the control.
    panel_->setGeometry(rect().adjusted(6, 6, -6, -6));
}

// ---- Container events -------------------------------------------------------

void Korvel_ChartCtl::setCaptions()
{
    frmXScale_->setTitle(text(658_sid));
    optShort_->setText(text(659_sid));
    optLong_->setText(text(660_sid));
    lblChartSpeed_->setText(text(661_sid));
    lblSec_->setText(text(662_sid));
    frmYScale_->setTitle(text(663_sid));
    lblHi_->setText(text(664_sid));
    lblLo_->setText(text(665_sid));
    label2_->setText(text(674_sid));
    cmdRUN_->setText(text(666_sid));
    cmdStop_->setText(text(667_sid));
    lblXscal_[11]->setText(text(700_sid));
    lblXscal_[11]->adjustSize();
    cmdChartsel_->setText(text(668_sid));
    panel_->Frame2->setTitle(text(670_sid));
    panel_->setTitle(text(669_sid));
    panel_->cmdSelend->setText(text(673_sid));
}

void Korvel_ChartCtl::UserControl_ReadProperties(const ChartPropertyBag& bag)
{
    setCaptions();
    showState(plot_.ChartRunning != 0 ? 21_sid : 20_sid);
    panel_->SSTab1->setTabText(0, text(69_sid));
    panel_->SSTab1->setTabText(1, text(670_sid));

    const std::vector<bool> ticks = restoreUnitTicks(store_, model_.MaxUnitIndex);
    for (int u = 0; u < int(ticks.size()); ++u) {
        QCheckBox* box = panel_->Chk_Chart[std::size_t(u)];
        box->setChecked(ticks[std::size_t(u)]);
        if (ticks[std::size_t(u)])
            ChartUnitSel(u) = -1;
        box->show();
    }
    ChartReady_ = -1;
    Chart_DvNo();
    legend_->setErrorCaption(text(427_sid));

    props_ = ChartProperties::read(bag);
    optLong_->setChecked(props_.XScaleLong);
    optShort_->setChecked(props_.XScaleShort);
    sl_->setText(props_.YScaleLow);
    sh_->setText(props_.YScaleHigh);
    chartitv_->setText(props_.XScaleTime);
    div_->setText(props_.YScaleDivision);
}

void Korvel_ChartCtl::UserControl_WriteProperties(ChartPropertyBag& bag) const
{
    ChartProperties p = props_;
    p.XScaleLong = optLong_->isChecked();
    p.YScaleLow = sl_->text();
    p.YScaleHigh = sh_->text();
    p.XScaleShort = optShort_->isChecked();
    p.XScaleTime = chartitv_->text();
    p.YScaleDivision = div_->text();
    p.write(bag);
}

// ---- Start-up -------------------------------------------------------------

void Korvel_ChartCtl::system_init()
{
    const ChartSettingsFile::Loaded loaded = chartFile_.load();
    file_ = loaded.settings;
    ChartRunSaved = file_.ChartRunSaved;
    if (loaded.outcome == ChartSettingsFile::Outcome::CreateFailed)
        view_.messageBox(text(980_sid));
    else if (loaded.outcome == ChartSettingsFile::Outcome::ReadFailed)
        view_.messageBox(text(981_sid));

    setYScaleDivision(QString::number(file_.ChartYDiv));
    if (file_.ChartXLong == 0)
        setXScaleShort(true);
    else
        setXScaleLong(true);
    setXScaleTime(QString::number(file_.ChartCycle));
    setYScaleHigh(QString::number(file_.ChartYHigh));
    setYScaleLow(QString::number(file_.ChartYLow));
    color_set();
}

// ---- Settings file ------------------------------------------------------------

ChartSettings Korvel_ChartCtl::inMemory() const
{
    ChartSettings s = file_;
    s.ChartPenSelSaved = PenSel_;
    s.ChartRunSaved = plot_.ChartRunning;
    return s;
}

void Korvel_ChartCtl::writeRecords(const std::vector<ChartSettingsFile::Record>& records)
{
    // The setting in memory and on screen stands; the user learns that it
    // will not survive a restart.
    if (!chartFile_.write(inMemory(), records)) {
        // A held arrow repeats on while the box is open, a failing write and
        // a cleared canvas at each step.
        for (SpinLabel* spin : {chartitv_, sh_, sl_, div_})
            spin->stopRepeat();
        view_.messageBox(text(980_sid));
    }
}

void Korvel_ChartCtl::writeYLimits()
{
    // Always the pair: a crossed pair on the disk would bring back both
    // defaults at the next start.
    writeRecords({{ChartRecord::YHigh, 4, file_.ChartYHigh}, {ChartRecord::YLow, 4, file_.ChartYLow}});
}

// ---- Scales -----------------------------------------------------------------

int Korvel_ChartCtl::divisions() const
{
    const int d = roundToInt16(TextNumber(div_->text()));
    return d >= ChartDivMin && d <= ChartDivMax ? d : DefaultYDiv;
}

void Korvel_ChartCtl::ScaleSet()
{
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
    canvas_->line(0, FrameBottom, CanvasWidth, FrameBottom, FrameColour);
    canvas_->line(FrameRight, 0, FrameRight, 4000, FrameColour);
    const auto x = xLabels(timChart_->interval(), optShort_->isChecked());
    for (int i = 0; i < XLabelCount; ++i)
        lblXscal_[std::size_t(i)]->setText(x[std::size_t(i)]);
}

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
    canvas_->clear();
    ScaleSet();
}

void Korvel_ChartCtl::updSH_Change()
{
    const int16_t high = roundToInt16(TextNumber(sh_->text()));
    const int16_t low = roundToInt16(TextNumber(sl_->text()));
    if (high <= low)
        sh_->setText(QString::number(YHighInt));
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
    if (high <= low)
        sl_->setText(QString::number(YLowInt));
    YLowInt = roundToInt16(TextNumber(sl_->text()));
    file_.ChartYLow = YLowInt;
    writeYLimits();
    canvas_->clear();
    ScaleSet();
}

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
    if (!yLimit_)
        yLimit_ = new Setting3_Disp(*this, strings_, view_);
    yLimit_->open(true, sh_->text());
}

void Korvel_ChartCtl::lblSL_Click()
{
    if (!yLimit_)
        yLimit_ = new Setting3_Disp(*this, strings_, view_);
    yLimit_->open(false, sl_->text());
}

// ---- Properties -----------------------------------------------------------------

void Korvel_ChartCtl::setCharttime(int32_t ms)
{
    props_.Charttime = ms;
    // A cycle outside 1..60 s never reaches the timer: 0 would stop it.
    const bool valid = ms >= ChartCycleMin * 1000 && ms <= ChartCycleMax * 1000;
    timChart_->setInterval(valid ? ms : DefaultCycle * 1000);
    emit propertyChanged(QStringLiteral("Charttime"));
}

bool Korvel_ChartCtl::XScaleLong() const
{
    return optLong_->isChecked();
}

void Korvel_ChartCtl::setXScaleLong(bool on)
{
    const bool was = optLong_->isChecked();
    (on ? optLong_ : optShort_)->setChecked(true);
    emit propertyChanged(QStringLiteral("XScaleLong"));
    if (on && !was)
        optLong_Click();
}

bool Korvel_ChartCtl::XScaleShort() const
{
    return optShort_->isChecked();
}

void Korvel_ChartCtl::setXScaleShort(bool on)
{
    const bool was = optShort_->isChecked();
    (on ? optShort_ : optLong_)->setChecked(true);
    emit propertyChanged(QStringLiteral("XScaleShort"));
    if (on && !was)
        optShort_Click();
}

QString Korvel_ChartCtl::YScaleLow() const
{
    return sl_->text();
}

void Korvel_ChartCtl::setYScaleLow(const QString& value)
{
    sl_->setText(wholeIn(value, ChartLimitMin, ChartLimitMax) ? value.trimmed()
                                                              : QString::number(DefaultYLow));
    YLowInt = roundToInt16(TextNumber(sl_->text()));
    emit propertyChanged(QStringLiteral("YScaleLow"));
    ScaleSet();
}

QString Korvel_ChartCtl::YScaleHigh() const
{
    return sh_->text();
}

void Korvel_ChartCtl::setYScaleHigh(const QString& value)
{
    sh_->setText(wholeIn(value, ChartLimitMin, ChartLimitMax) ? value.trimmed()
                                                              : QString::number(DefaultYHigh));
    YHighInt = roundToInt16(TextNumber(sh_->text()));
    emit propertyChanged(QStringLiteral("YScaleHigh"));
    ScaleSet();
}

QString Korvel_ChartCtl::YScaleDivision() const
{
    return div_->text();
}

void Korvel_ChartCtl::setYScaleDivision(const QString& value)
{
    div_->setText(wholeIn(value, ChartDivMin, ChartDivMax) ? value.trimmed()
                                                           : QString::number(DefaultYDiv));
    emit propertyChanged(QStringLiteral("YScaleDivision"));
}

QString Korvel_ChartCtl::XScaleTime() const
{
    return chartitv_->text();
}

void Korvel_ChartCtl::setXScaleTime(const QString& value)
{
    chartitv_->setText(wholeIn(value, ChartCycleMin, ChartCycleMax) ? value.trimmed()
                                                                    : QString::number(DefaultCycle));
    emit propertyChanged(QStringLiteral("XScaleTime"));
}

void Korvel_ChartCtl::setPvCaption(int pen, const QString& value)
{
    if (pen < 1 || pen > ChartPenCount)
        return;
    const auto i = std::size_t(pen - 1);
    // The legend shows the pens of its tab; after a tab change the next feed
    // fills it, so the text goes to it even when the pen's value stands.
    if (legend_->selectedTab() == legendTabOf(pen))
        legend_->setValueText(legendPositionOf(pen), value);
    if (props_.PvCaption[i] == value && PvValue_[i] == value)
        return; // fed at every step: most values stand
    props_.PvCaption[i] = value;
    PvValue_[i] = value;
    emit propertyChanged(QStringLiteral("Pv%1Caption").arg(pen));
}

QString Korvel_ChartCtl::PvCaption(int pen) const
{
    return pen >= 1 && pen <= ChartPenCount ? props_.PvCaption[std::size_t(pen - 1)] : QString();
}

void Korvel_ChartCtl::setStatCaption(int pen, int16_t value)
{
    if (pen < 1 || pen > ChartPenCount)
        return;
    props_.StatCaption[std::size_t(pen - 1)] = value;
    StatValue_[std::size_t(pen - 1)] = value;
    emit propertyChanged(QStringLiteral("Stat%1Caption").arg(pen));
}

int16_t Korvel_ChartCtl::StatCaption(int pen) const
{
    return pen >= 1 && pen <= ChartPenCount ? props_.StatCaption[std::size_t(pen - 1)] : 0;
}

void Korvel_ChartCtl::setChartMaxCh(int16_t value)
{
    props_.ChartMaxCh = value;
    emit propertyChanged(QStringLiteral("ChartMaxCh"));
    ChartSlotUnit_ = reassignSlots(ChartUnitSel, model_.MaxUnitIndex, ChartSlotUnit_);
    legend_->apply(legendLayout(legend_->selectedTab(), ChartSlotUnit_, ChartUnitSel, model_,
                                file_.PenColor));
}

// ---- Start, stop and the tick -------------------------------------------------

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
            setCharttime(roundToInt32(TextNumber(chartitv_->text()) * 1000));
            plot_.start();
            showState(21_sid);
            view_.setStatusPanel(3, text(21_sid));
            setRunControlsEnabled(false);
            canvas_->clear();
            ScaleSet();
            cmdRUN_->setEnabled(false);
            timChart_->start();
            started = true;
        }
    }
    timChart_Timer();
    // Last: the plot timer goes on while a failure box is open, so the run
    // and its first sample must be in place before one can show.
    if (started)
        writeRecords({{ChartRecord::Running, 2, 1}});
}

void Korvel_ChartCtl::auto_run()
{
    plot_.ChartRunning = 0;
    cmdRUN_Click();
}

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
    const PlotFeed feed{model_, ChartUnitSel, PenSel_, PvValue_, file_.PenColor, scale_,
                        optShort_->isChecked()};
    if (plot_.tick(feed, *canvas_) == ChartPlot::Tick::Ended)
        endOfPlot();
}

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

// ---- Units, pens and colours ------------------------------------------------------

void Korvel_ChartCtl::Chk_Chart_Click(int unit)
{
    QCheckBox* box = panel_->Chk_Chart[std::size_t(unit)];
    if (tickUnit(ChartUnitSel, model_.MaxUnitIndex, unit, box->isChecked())) {
        view_.messageBox(text(260_sid));
        box->setChecked(false);
    }
    if (ChartReady_ == -1) {
        Chartsel();
        Chart_DvNo();
    }
}

void Korvel_ChartCtl::Chartsel()
{
    for (QLabel* header : panel_->Lbl_No)
        header->hide();
    for (int p = 1; p <= qMin(ChartPenCount, ChartPensPerSlot * (model_.MaxUnitIndex + 1)); ++p) {
        panel_->cmdDev[std::size_t(p)]->hide();
        panel_->cmdColor[std::size_t(p)]->hide();
    }
    const SlotFill fill = fillSlots(ChartUnitSel, model_.MaxUnitIndex);
    for (int k = 1; k <= fill.count; ++k) {
        const int u = fill.units[std::size_t(k - 1)];
        QLabel* header = panel_->Lbl_No[std::size_t(k - 1)];
        header->setText(text(567_sid) + unitText(u));
        header->show();
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            const int p = penOf(k, ch);
            QPushButton* dev = panel_->cmdDev[std::size_t(p)];
            QPushButton* colour = panel_->cmdColor[std::size_t(p)];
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
    const auto d = chartDvNo(ChartUnitSel, model_.MaxUnitIndex, text(566_sid));
    if (!d)
        return;
    ChartSlotUnit_ = d->slotUnits;
    for (int t = 1; t <= LegendTabCount; ++t)
        legend_->setTabCaption(t, d->tabCaptions[std::size_t(t - 1)]);
}

void Korvel_ChartCtl::cmdChartsel_Click()
{
    Chartsel();
    if (plot_.ChartRunning == 0) {
        panel_->setGeometry(rect().adjusted(6, 6, -6, -6));
        panel_->show();
        panel_->raise();
        cmdRUN_->setEnabled(false);
        cmdStop_->setEnabled(false);
    }
}

void Korvel_ChartCtl::cmdDev_Click(int index)
{
    if (index < 1 || index > ChartPenCount)
        return;
    const auto i = std::size_t(index - 1);
    const bool on = PenSel_[i] == 0;
    PenSel_[i] = on ? 1 : 0;
    panel_->cmdColor[std::size_t(index)]->setEnabled(on);
    ChartSelectionPanel::setButtonBack(panel_->cmdDev[std::size_t(index)],
                                       on ? std::optional<int32_t>(file_.PenColor[i]) : std::nullopt);
}

void Korvel_ChartCtl::cmdColor_Click(int pen)
{
    const std::optional<int32_t> chosen = pickColor_ ? pickColor_() : std::nullopt;
    if (chosen) {
        const auto i = std::size_t(pen - 1);
        file_.PenColor[i] = *chosen & 0xFFFFFF;
        ChartSelectionPanel::setButtonBack(panel_->cmdDev[std::size_t(pen)], file_.PenColor[i]);
        writeRecords({{ChartRecord::PenColor1 + pen - 1, 4, file_.PenColor[i]}});
    }
    if (focusAfterPicker_)
        focusAfterPicker_->setFocus();
}

void Korvel_ChartCtl::cmdSelend_Click()
{
    std::vector<bool> ticks;
    for (int u = 0; u <= model_.MaxUnitIndex && u < UnitCount; ++u)
        ticks.push_back(panel_->Chk_Chart[std::size_t(u)]->isChecked());
    storeUnitTicks(store_, ticks);
    panel_->hide();
    cmdRUN_->setEnabled(true);
    cmdStop_->setEnabled(true);
    std::vector<ChartSettingsFile::Record> records;
    for (int p = 1; p <= ChartPenCount; ++p) {
        records.push_back({ChartRecord::PenColor1 + p - 1, 4, file_.PenColor[std::size_t(p - 1)]});
        records.push_back({ChartRecord::PenSel1 + p - 1, 2, PenSel_[std::size_t(p - 1)]});
    }
    writeRecords(records);
    text_color_ref();
}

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

void Korvel_ChartCtl::text_color_ref()
{
    for (int p = 1; p <= ChartPenCount; ++p)
        if (PenSel_[std::size_t(p - 1)] != 0)
            legend_->setValueColour(legendPositionOf(p), file_.PenColor[std::size_t(p - 1)]);
}

} // namespace korvel
