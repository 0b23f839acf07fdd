/*
 * Builds the widgets of the main display and keeps pointers to them in public members for others
 * to fill. The constructor lays out the unit list and calls makeFrame once per channel, which
 * creates the channel's labels, indicators and error mark and stores them under the channel
 * number. setCaptions then puts in the language-dependent texts; it uses those pointers, so it can
 * only run on a finished page. No channel data is read here.
 */
#include "display/ui/MainDisplayPage.h"

#include "core/ui/ControlName.h"
#include "core/ui/KeepPlace.h"
#include "core/ui/LayoutGate.h"
#include "display/Indicators.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace korvel {

namespace {

QLabel* colouredLabel(QWidget* parent, const QString& name, const QColor& text)
{
    auto* label = named<QLabel>(parent, name);
    // The palette is changed as a copy and has no effect until it is set back on the label.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    label->setPalette(p);
    return label;
}

// DispPv, DispSv: bordered, right-aligned, coloured on white, 18 point.
QLabel* valueBox(QWidget* parent, const QString& name, const QColor& text)
{
    auto* box = colouredLabel(parent, name, text);
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A label does not paint its own background by default; without this the white set below would
    // not show.
    box->setAutoFillBackground(true);
    // Taken again from the label, so the text colour set by colouredLabel survives the change of
    // background.
    QPalette p = box->palette();
    p.setColor(QPalette::Window, Qt::white);
    box->setPalette(p);
    QFont f = box->font();
    f.setPointSize(18);
    box->setFont(f);
    box->setMinimumWidth(110);
    return box;
}

QLabel* indicator(QWidget* parent, const QString& name)
{
    auto* lamp = named<QLabel>(parent, name);
    lamp->setFrameShape(QFrame::Box);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setAutoFillBackground(true);
    QPalette p = lamp->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    lamp->setPalette(p);
    lamp->setMinimumWidth(34);
    // An indicator can be hidden when its option is absent; its kept place stops the rest of the
    // grid from moving.
    keepPlaceWhenHidden(lamp);
    return lamp;
}

} // namespace

MainDisplayPage::MainDisplayPage(QWidget* parent)
    : QWidget(parent), Cmb_ChNo(named<QComboBox>(this, "Cmb_ChNo")),
      Lbl_No(named<QLabel>(this, "Lbl_No")), Lbl_Type(named<QLabel>(this, "Lbl_Type")),
      Lbl_TypeName(named<QLabel>(this, "Lbl_TypeName"))
{
    auto* top = new QHBoxLayout;
    top->addWidget(Cmb_ChNo);
    top->addWidget(Lbl_No);
    top->addSpacing(24);
    top->addWidget(Lbl_Type);
    top->addWidget(Lbl_TypeName);
    top->addStretch();

    // Four columns of four: channels 1..4 down the first column. A frame
    // hidden for a channel that did not answer leaves its place empty.
    auto* grid = new QGridLayout;
    // Channel 6 lands in row 1, column 1, and channel 16 in row 3, column 3.
    for (int ch = 1; ch <= ChannelCount; ++ch)
        grid->addWidget(makeFrame(ch), (ch - 1) % 4, (ch - 1) / 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
}

// Fills entry ch of every per-channel array and returns the frame for the grid. Channels count
// from 1, so entry 0 of each array stays null and loops over them must start at 1.
QGroupBox* MainDisplayPage::makeFrame(int ch)
{
    auto* frame = named<QGroupBox>(this, arrayName("Frame_All", ch));
    // The values get a widget of their own so that the stack below can treat them as one layer and
    // the error mark as the other.
    auto* inside = new QWidget(frame);
    const QColor magenta(255, 0, 255);
    const QColor green(0, 128, 0);
    Label_PV[ch] = colouredLabel(inside, arrayName("Label_PV", ch), magenta);
    Label_PV[ch]->setText(QStringLiteral("PV"));
    DispPv[ch] = valueBox(inside, arrayName("DispPv", ch), magenta);
    Label_SV[ch] = colouredLabel(inside, arrayName("Label_SV", ch), green);
    Label_SV[ch]->setText(QStringLiteral("SV"));
    DispSv[ch] = valueBox(inside, arrayName("DispSv", ch), green);
    Label_Unit[ch] = named<QLabel>(inside, arrayName("Label_Unit", ch));
    Label_Unit[ch]->setText(QStringLiteral("deg.C"));
    for (int k = FirstIndicator; k <= LastIndicator; ++k) {
        // The temporary string behind qPrintable lives until the end of this statement, so its
        // pointer must not be stored for later use.
        Lbl_B[k][ch] = indicator(inside, arrayName(qPrintable(QStringLiteral("Lbl_B%1").arg(k)), ch));
        // Until the refresh gives them the model file's labels.
        const IndicatorRow& row = indicatorTable()[std::size_t(k - IndicatorFirst)];
        // The table starts at bit 2, so bit 2 reads row 0 and bit 13 reads row 11.
        Lbl_B[k][ch]->setText(QString::fromLatin1(row.mainCaption));
    }

    // PV and SV with the right-hand column AT, US, DS, LP; below them the
    // rows A1 A2 HB1 CE1 and A3 A4 HB2 CE2.
    auto* g = new QGridLayout(inside);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(2);
    g->addWidget(Label_PV[ch], 0, 0);
    // The values change at every step; their boxes keep that to themselves.
    g->addWidget(new LayoutGate(DispPv[ch]), 0, 1, 1, 3);
    g->addWidget(Label_Unit[ch], 0, 4);
    g->addWidget(Label_SV[ch], 1, 0);
    g->addWidget(new LayoutGate(DispSv[ch]), 1, 1, 1, 3);
    // The numbers here and in the two rows below are status bits. Together the three arrays place
    // each of bits 2 to 13 once; a bit left out would have no cell in the grid.
    const std::array<int, 4> rightColumn = {11, 8, 9, 7};
    for (int r = 0; r < 4; ++r)
        g->addWidget(Lbl_B[rightColumn[std::size_t(r)]][ch], r, 5);
    const std::array<int, 4> row1 = {2, 3, 6, 10};
    const std::array<int, 4> row2 = {4, 5, 12, 13};
    for (int c = 0; c < 4; ++c) {
        g->addWidget(Lbl_B[row1[std::size_t(c)]][ch], 2, c);
        g->addWidget(Lbl_B[row2[std::size_t(c)]][ch], 3, c);
    }
    // The value boxes span columns 1 to 3, so these take the spare width and the indicators
    // beneath them widen evenly.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);

    Lbl_Error[ch] = named<QLabel>(frame, arrayName("Lbl_Error", ch));
    Lbl_Error[ch]->setAlignment(Qt::AlignCenter);
    Lbl_Error[ch]->setAutoFillBackground(true);
    QPalette p = Lbl_Error[ch]->palette();
    p.setColor(QPalette::Window, QColor(255, 0, 0));
    Lbl_Error[ch]->setPalette(p);
    QFont bold = Lbl_Error[ch]->font();
    bold.setBold(true);
    Lbl_Error[ch]->setFont(bold);
    Lbl_Error[ch]->hide();

    // The mark lies over the values, which go on being refreshed beneath it.
    auto* stack = new QStackedLayout(frame);
    // The default mode shows only the current widget; this one leaves both layers visible, with
    // the current one on top.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(inside);
    stack->addWidget(Lbl_Error[ch]);
    stack->setCurrentWidget(Lbl_Error[ch]);
    // Making the mark current also shows it, so it has to be hidden a second time.
    Lbl_Error[ch]->hide();
    keepPlaceWhenHidden(frame);
    frame->hide();
    Frame_All[ch] = frame;
    return frame;
}

// Only replaces texts, so it can be called again with other strings. A hidden error mark takes its
// text without being shown.
void MainDisplayPage::setCaptions(const Strings& strings)
{
    Lbl_No->setText(strings.text(70_sid));
    Lbl_Type->setText(strings.text(71_sid));
    for (int ch = 1; ch <= ChannelCount; ++ch)
        Lbl_Error[ch]->setText(strings.text(451_sid));
}

} // namespace korvel
