/*
 * Lays out the unit settings page: a unit selector with captions on top, a column of item buttons,
 * a note and a key-operation box at the bottom. The constructor creates and places the controls
 * but sets no captions; setCaptions must follow to supply them from Strings. The page connects no
 * signals itself.
 */
#include "core/ui/UnitSettingPage.h"

#include "core/ui/ControlName.h"
#include "core/ui/MessageBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

UnitSettingPage::UnitSettingPage(QWidget* parent)
    : QWidget(parent), Cmb_ChNo2(named<QComboBox>(this, "Cmb_ChNo2")),
      Label8(named<QLabel>(this, "Label8")), Lbl_Type3(named<QLabel>(this, "Lbl_Type3")),
      Lbl_CF(named<QLabel>(this, "Lbl_CF")),
      Text_readmsg5(makeKeyOperationBox(this, "Text_readmsg5"))
{
    auto* rows = new QGridLayout;
    for (int i = 1; i <= UnitItemButtons; ++i) {
        Cmd_VKD[i] = named<QPushButton>(this, arrayName("Cmd_VKD", i));
        // Buttons count from 1 and grid rows from 0, so button 1 stands in row 0.
        rows->addWidget(Cmd_VKD[i], i - 1, 0);
    }
    // The empty second column takes the spare width, which keeps the buttons from stretching.
    rows->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(Cmb_ChNo2);
    top->addWidget(Label8);
    top->addSpacing(24);
    top->addWidget(Lbl_Type3);
    top->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(rows);
    layout->addWidget(Lbl_CF);
    layout->addStretch();
    layout->addWidget(Text_readmsg5);
}

// May be called again with other strings, as each call replaces the texts.
void UnitSettingPage::setCaptions(const Strings& strings)
{
    Label8->setText(strings.text(70_sid));
    Lbl_Type3->setText(strings.text(71_sid));
    // Strings 180 .. 190 in button order; two of them end in a line break.
    for (int i = 1; i <= UnitItemButtons; ++i)
        Cmd_VKD[i]->setText(strings.text(sidRun(180_sid, 190_sid, i - 1)));
    Lbl_CF->setText(strings.text(258_sid));
    Text_readmsg5->setText(strings.text(452_sid));
}

} // namespace korvel
