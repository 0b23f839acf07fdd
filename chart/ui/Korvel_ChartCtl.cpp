/*
 * Puts the chart control together from canvas, axis labels, scale panels, legend, run buttons and
 * selection panel, and carries settings between screen, memory and disk. The constructor builds
 * and connects the widgets without captions; UserControl_ReadProperties adds captions, unit ticks
 * and the stored scale properties, and system_init loads the settings file and hands its values to
 * the setters. Writes go through writeRecords, which takes the settings from inMemory, a copy of
 * file_ with the live pen and run state merged in, and reports a failure.
 */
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
#include "core/ui/ControlName.h"
#include "core/ui/FramedText.h"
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

#include <algorithm>

namespace korvel {

namespace {

// At 96 dots per inch one pixel is 1440 / 96 = 15 twips, so the 720 twips used below become 48
// pixels.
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
    // Creates lblMsg_, cmdRUN_ and cmdStop_ as well as the two scale frames, so it has to run
    // before the layouts below add them.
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

    // Created after the other children, the panel stacks above them, and it is in no layout, so
    // opening it covers the chart without shifting anything.
    panel_ = new ChartSelectionPanel(this);
    // clicked is emitted for user clicks, not for setChecked, so restoring the ticks in
    // UserControl_ReadProperties does not run Chk_Chart_Click.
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
        // A cancelled dialog returns an invalid colour; nullopt tells the caller that nothing was
        // chosen.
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
    const int labelHeight = fontMetrics().height() + 2;
    // The high limit's label is centred on the canvas's top edge; a font
    // with a tall line moves the canvas down so that the label shows whole.
    const int topEdge = std::max(120 / Twip, labelHeight / 2);
    // Moved back by the one-pixel border, so that the plot itself, not its frame, starts at x = 48
    // and at topEdge.
    canvas_->move(left - 1, topEdge - 1);
    for (int i = 0; i < 3; ++i) {
        auto* l = named<QLabel>(area, arrayName("lblYscal", i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Labels 0, 1 and 2 sit at the top, middle and bottom: with 3800 / 15 = 253 pixels the
        // offsets are 0, 126 and 253. Multiplying by i before halving keeps the last one on the
        // bottom edge.
        const int y = topEdge + (CanvasHeight / Twip) * i / 2;
        l->setGeometry(0, y - labelHeight / 2, left - 4, labelHeight);
        lblYscal_[std::size_t(i)] = l;
    }
    const int below = topEdge + CanvasHeight / Twip + 3;
    const int labelWidth = 44;
    for (int i = 0; i < XLabelCount; ++i) {
        auto* l = named<QLabel>(area, arrayName("lblXscal", i));
        l->setAlignment(Qt::AlignCenter);
        // Multiplying before dividing by Twip rounds each position on its own, so rounding errors
        // do not add up from column to column. Half the label width is taken off to centre the
        // text under its grid column.
        l->setGeometry(left + GridColumn * i / Twip - labelWidth / 2, below, labelWidth, labelHeight);
        lblXscal_[std::size_t(i)] = l;
    }
    auto* unit = named<QLabel>(area, "lblXscal_11");
    lblXscal_[11] = unit;
    unit->move(left + CanvasWidth / Twip + labelWidth / 2, below);
    // The children are placed by hand, so the layout around this area has no size hint to go by;
    // the fixed size supplies it. The extra 48 pixels leave room for the unit label.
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
    keepTextOffFrame(*lblMsg_);
    cmdRUN_ = named<QPushButton>(this, "cmdRUN");
    cmdStop_ = named<QPushButton>(this, "cmdStop");
    for (QPushButton* b : {cmdRUN_, cmdStop_})
        b->setFont(bold(b->font()));

    // Connected after the start values are set, so none of the setText calls above reaches a
    // handler while the control is still being built.
    connect(optLong_, &QRadioButton::clicked, this, &Korvel_ChartCtl::optLong_Click);
    connect(optShort_, &QRadioButton::clicked, this, &Korvel_ChartCtl::optShort_Click);
    connect(chartitv_, &SpinLabel::changed, this, &Korvel_ChartCtl::updChartitv_Change);
    connect(div_, &SpinLabel::changed, this, &Korvel_ChartCtl::UpDown1_Change);
    connect(sh_, &SpinLabel::changed, this, &Korvel_ChartCtl::updSH_Change);
    connect(sl_, &SpinLabel::changed, this, &Korvel_ChartCtl::updSL_Change);
    connect(sh_, &SpinLabel::labelClicked, this, &Korvel_ChartCtl::lblSH_Click);
    connect(sl_, &SpinLabel::labelClicked, this, &Korvel_ChartCtl::lblSL_Click);
}

// No layout places the panel, so it follows the control's size here, inset by the same 6 pixels as
// the main layout.
void Korvel_ChartCtl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The open selection panel covers most of the control.
    panel_->setGeometry(rect().adjusted(6, 6, -6, -6));
}

// ---- Captions and the properties ----------------------------------------------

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
    // This label sits outside any layout, so it has to be resized by hand once its text is known.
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

    // The size of the result decides how many boxes appear; those beyond it stay hidden as built.
    // A ticked unit is also marked -1 in ChartUnitSel, the value the slot functions test for,
    // before Chart_DvNo runs.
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
    // The exclusive pair ignores an attempt to uncheck its checked button, so setting optLong_ to
    // false has no effect until optShort_ is checked. If both properties are true the short scale
    // wins, and if both are false the present choice stays.
    optLong_->setChecked(props_.XScaleLong);
    optShort_->setChecked(props_.XScaleShort);
    sl_->setText(props_.YScaleLow);
    sh_->setText(props_.YScaleHigh);
    chartitv_->setText(props_.XScaleTime);
    div_->setText(props_.YScaleDivision);
}

void Korvel_ChartCtl::UserControl_WriteProperties(ChartPropertyBag& bag) const
{
    // Starting from the properties last read passes on whatever the lines below do not overwrite.
    // props_ itself stays as it was.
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
    // A failed load still yields settings, and they are used as they come; the message informs the
    // user and start-up goes on.
    file_ = loaded.settings;
    // Copied out before any write: inMemory puts the present plot_.ChartRunning under this name,
    // so the run state loaded from the file survives here and not in what is written later.
    ChartRunSaved = file_.ChartRunSaved;
    if (loaded.outcome == ChartSettingsFile::Outcome::CreateFailed)
        view_.showMessage(text(980_sid));
    else if (loaded.outcome == ChartSettingsFile::Outcome::ReadFailed)
        view_.showMessage(text(981_sid));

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
    // Pen selection and run state live outside file_; both are taken over at the moment of
    // writing, so a change to PenSel_ or plot_ needs no matching change in file_.
    ChartSettings s = file_;
    s.ChartPenSelSaved = PenSel_;
    s.ChartRunSaved = plot_.ChartRunning;
    return s;
}

void Korvel_ChartCtl::writeRecords(const std::vector<ChartSettingsFile::Record>& records)
{
    // The setting in memory and on screen stands; the user learns that it
    // will not survive a restart. The chart resumes inside the start-up step,
    // so the box must not hold the poll.
    if (!chartFile_.write(inMemory(), records)) {
        // A held arrow repeats on while the box is open, a failing write and
        // a cleared canvas at each step.
        for (SpinLabel* spin : {chartitv_, sh_, sl_, div_})
            spin->stopRepeat();
        // Comes after the repeats are stopped, and nothing is undone: file_ keeps the value that
        // did not reach the disk.
        view_.showMessage(text(980_sid));
    }
}

// The new limit has to be in file_ before the call, because both values are read from there.
// Changing just the high limit from 400 to 600 writes 600 and the unchanged low limit.
void Korvel_ChartCtl::writeYLimits()
{
    // Always the pair: a crossed pair on the disk would bring back both
    // defaults at the next start.
    writeRecords({{ChartRecord::YHigh, 4, file_.ChartYHigh}, {ChartRecord::YLow, 4, file_.ChartYLow}});
}

} // namespace korvel
