/*
 * Builds the setting page's widgets once in the constructor and stacks them as a top row, a middle
 * row that takes the spare height, and the key-operation box. setCaptions only replaces texts, so
 * it may run again at any time after construction; the channel names are not among them and stay
 * blank here.
 */
#include "core/ui/SettingPage.h"

#include "core/ui/ControlName.h"
#include "core/ui/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace korvel {

SettingPage::SettingPage(QWidget* parent)
    : QWidget(parent), Cmb_ChNo1(named<QComboBox>(this, "Cmb_ChNo1")),
      Label5(named<QLabel>(this, "Label5")), Lbl_Type2(named<QLabel>(this, "Lbl_Type2")),
      Check1(named<QCheckBox>(this, "Check1")),
      Select_Command(named<QListWidget>(this, "Select_Command")),
      Frame_main(named<QGroupBox>(this, "Frame_main")),
      Text_readmsg4(makeKeyOperationBox(this, "Text_readmsg4"))
{
    auto* rows = new QGridLayout(Frame_main);
    // Channels count from 1 and grid rows from 0: channel 1 goes to row 0, channel 16 to row 15.
    // Slot 0 of label_setdata keeps its null pointer, so a loop over the array must start at 1.
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        auto* name = named<QLabel>(Frame_main, arrayName("label_setdata", ch));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        rows->addWidget(name, ch - 1, 0);
        label_setdata[ch] = name;
    }
    // Column 1 is still empty here; the stretch gives it the spare width, so the names keep to
    // their own width at the left.
    rows->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(Cmb_ChNo1);
    top->addWidget(Label5);
    top->addSpacing(24);
    top->addWidget(Lbl_Type2);
    top->addStretch();
    top->addWidget(Check1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Select_Command);
    middle->addWidget(Frame_main, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(Text_readmsg4);
}

void SettingPage::setCaptions(const Strings& strings)
{
    Label5->setText(strings.text(70_sid));
    Lbl_Type2->setText(strings.text(71_sid));
    Check1->setText(strings.text(100_sid));
    Text_readmsg4->setText(strings.text(452_sid));
}

} // namespace korvel
