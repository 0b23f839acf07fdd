/*
 * Creates the unit tick boxes and the pen buttons in two tab pages and keeps them in arrays for
 * their owner to fill, show and connect. Boxes, slot headers and pen buttons start hidden, as does
 * the panel itself. The one behaviour here is setButtonBack, which colours a pen button through
 * its style sheet.
 */
#include "chart/ui/ChartSelectionPanel.h"

#include "chart/PenSlots.h"
#include "core/ui/ColorValue.h"
#include "core/ui/ControlName.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

ChartSelectionPanel::ChartSelectionPanel(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("frmChartsel"));
    setAutoFillBackground(true);
    Frame2 = named<QGroupBox>(this, "Frame2");
    SSTab1 = named<QTabWidget>(Frame2, "SSTab1");

    auto* units = new QWidget;
    auto* unitGrid = new QGridLayout(units);
    unitGrid->setHorizontalSpacing(12);
    for (int u = 0; u < UnitCount; ++u) {
        auto* box = named<QCheckBox>(units, arrayName("Chk_Chart", u));
        box->setText(QStringLiteral("%1").arg(u, 2));
        box->hide();
        QSizePolicy policy = box->sizePolicy();
        // A hidden box keeps its space, so the boxes that are shown do not move in the grid.
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        // Ten units to a column: unit 37 goes to row 7, column 3.
        unitGrid->addWidget(box, u % 10, u / 10);
        Chk_Chart[std::size_t(u)] = box;
    }
    // Row and column 10 hold no box, so they take the spare space and the boxes stay packed at the
    // top left.
    unitGrid->setRowStretch(10, 1);
    unitGrid->setColumnStretch(10, 1);

    auto* pens = new QWidget;
    auto* penGrid = new QGridLayout(pens);
    penGrid->setHorizontalSpacing(0);
    penGrid->setVerticalSpacing(1);
    for (int k = 1; k <= ChartSlotCount; ++k) {
        auto* header = named<QLabel>(pens, arrayName("Lbl_No", k - 1));
        header->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #808080; }"));
        header->setAlignment(Qt::AlignCenter);
        header->hide();
        // Slot k takes three columns: name button, colour button and an 8-pixel gap. For slot 2
        // these are 3, 4 and 5, so pen 18, channel 2 of that slot, lands in row 2, columns 3 and
        // 4, under the header in row 0.
        penGrid->addWidget(header, 0, 3 * (k - 1), 1, 2);
        Lbl_No[std::size_t(k - 1)] = header;
        penGrid->setColumnMinimumWidth(3 * (k - 1) + 2, 8);
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            const int p = penOf(k, ch);
            auto* dev = named<QPushButton>(pens, arrayName("cmdDev", p));
            dev->setText(QStringLiteral("Dev%1").arg(p));
            dev->setMinimumWidth(96);
            auto* colour = named<QPushButton>(pens, arrayName("cmdColor", p));
            colour->setFixedWidth(18);
            for (QPushButton* b : {dev, colour}) {
                QSizePolicy policy = b->sizePolicy();
                policy.setRetainSizeWhenHidden(true);
                b->setSizePolicy(policy);
                b->hide();
            }
            penGrid->addWidget(dev, ch, 3 * (k - 1));
            penGrid->addWidget(colour, ch, 3 * (k - 1) + 1);
            cmdDev[std::size_t(p)] = dev;
            cmdColor[std::size_t(p)] = colour;
        }
    }
    penGrid->setRowStretch(ChannelCount + 1, 1);

    SSTab1->addTab(units, QString());
    SSTab1->addTab(pens, QString());
    auto* frameLayout = new QVBoxLayout(Frame2);
    frameLayout->addWidget(SSTab1);

    cmdSelend = named<QPushButton>(this, "cmdSelend");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdSelend);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2, 1);
    layout->addLayout(bottom);
    hide();
}

void ChartSelectionPanel::setButtonBack(QPushButton* button, std::optional<int32_t> colour)
{
    // Left empty when no colour is given, which returns the button to its normal look.
    QString style;
    if (colour) {
        // The caption stays readable on a dark pen colour.
        const QColor back = colorFromValue(*colour);
        // Pure blue scores 29070 and gets white text; pure red scores 76245 and keeps black.
        const bool dark = back.red() * 299 + back.green() * 587 + back.blue() * 114 < 70000;
        style = QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                    .arg(back.name(), dark ? QStringLiteral("white") : QStringLiteral("black"));
    }
    if (button->styleSheet() != style)
        button->setStyleSheet(style);
}

} // namespace korvel
