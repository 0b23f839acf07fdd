/*
 * Lays out the main display page: a top row with the unit list and two labels, and below it a grid
 * of channel frames, each holding an error label. Frames and error labels are created hidden, and
 * nothing here shows them; the public arrays give other code access to them by channel number.
 * setCaptions gives the same error text to every channel's label.
 */
#include "core/ui/MainDisplayPage.h"

#include "core/ui/ControlName.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvel {

MainDisplayPage::MainDisplayPage(QWidget* parent)
    : QWidget(parent), Cmb_ChNo(named<QComboBox>(this, "Cmb_ChNo")),
      Lbl_No(named<QLabel>(this, "Lbl_No")), Lbl_Type(named<QLabel>(this, "Lbl_Type"))
{
    auto* top = new QHBoxLayout;
    top->addWidget(Cmb_ChNo);
    top->addWidget(Lbl_No);
    top->addSpacing(24);
    top->addWidget(Lbl_Type);
    top->addStretch();

    // Four columns of four: channels 1..4 down the first column.
    auto* grid = new QGridLayout;
    // Channels count from 1, so entry 0 of both arrays stays null and must not be used.
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        auto* frame = named<QGroupBox>(this, arrayName("Frame_All", ch));
        auto* mark = named<QLabel>(frame, arrayName("Lbl_Error", ch));
        mark->setAlignment(Qt::AlignCenter);
        mark->setAutoFillBackground(true);
        mark->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0); font-weight: bold;"));
        mark->hide();
        auto* inside = new QVBoxLayout(frame);
        inside->addWidget(mark);
        frame->setMinimumSize(180, 120);
        frame->hide();
        // Channel 6 goes to row 1, column 1: (6 - 1) % 4 and (6 - 1) / 4.
        grid->addWidget(frame, (ch - 1) % 4, (ch - 1) / 4);
        Frame_All[ch] = frame;
        Lbl_Error[ch] = mark;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
}

void MainDisplayPage::setCaptions(const Strings& strings)
{
    Lbl_No->setText(strings.text(70_sid));
    Lbl_Type->setText(strings.text(71_sid));
    for (int ch = 1; ch <= ChannelCount; ++ch)
        Lbl_Error[ch]->setText(strings.text(451_sid));
}

} // namespace korvel
