/*
 * Builds the page for a single channel: unit and channel selectors on top, two frames side by
 * side, and a message box above and below the frames. The constructor only creates and places the
 * controls; the texts come from setCaptions, which can be called again to replace them. The alarm
 * controls and both message boxes start hidden, and nothing here shows them.
 */
#include "core/ui/OneChannelPage.h"

#include "core/ui/ControlName.h"
#include "core/ui/MessageBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

// Frame2 is the parent of tb3_OUTOFF, so the class must declare it earlier: members are
// initialised in the order of declaration.
OneChannelPage::OneChannelPage(QWidget* parent)
    : QWidget(parent), Cmb_VKDNo(named<QComboBox>(this, "Cmb_VKDNo")),
      Label1(named<QLabel>(this, "Label1")), Lbl_Type1(named<QLabel>(this, "Lbl_Type1")),
      Cmb_CHName(named<QComboBox>(this, "Cmb_CHName")), Label2(named<QLabel>(this, "Label2")),
      Frame1(named<QGroupBox>(this, "Frame1")), Frame2(named<QGroupBox>(this, "Frame2")),
      tb3_OUTOFF(named<QPushButton>(Frame2, "tb3_OUTOFF")),
      Text_notConnect(makeErrorBox(this, "Text_notConnect")),
      Text_readmsg3(makeKeyOperationBox(this, "Text_readmsg3"))
{
    auto* control = new QGridLayout(Frame1);
    for (int i = 0; i < 2; ++i) {
        Lbl_CT[i] = named<QLabel>(Frame1, arrayName("Lbl_CT", i));
        Cmd_Alm[i] = named<QPushButton>(Frame1, arrayName("Cmd_Alm", i));
        Lbl_CT[i]->hide();
        Cmd_Alm[i]->hide();
        control->addWidget(Lbl_CT[i], i, 0);
        // The labels stand one under the other and the buttons side by side below them: for i = 1
        // the label is at row 1, column 0 and the button at row 2, column 1.
        control->addWidget(Cmd_Alm[i], 2, i);
    }
    // The empty row 3 takes the spare height and keeps the controls at the top.
    control->setRowStretch(3, 1);

    auto* output = new QVBoxLayout(Frame2);
    output->addWidget(tb3_OUTOFF);
    output->addStretch();

    auto* top = new QGridLayout;
    top->addWidget(Cmb_VKDNo, 0, 0);
    top->addWidget(Label1, 0, 1);
    top->addWidget(Lbl_Type1, 0, 2);
    top->addWidget(Cmb_CHName, 1, 0);
    top->addWidget(Label2, 1, 1);
    top->setColumnStretch(3, 1);

    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame1, 1);
    frames->addWidget(Frame2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Being hidden, the box takes no room, and the frames move down when it is shown.
    layout->addWidget(Text_notConnect);
    layout->addLayout(frames, 1);
    layout->addWidget(Text_readmsg3);
}

void OneChannelPage::setCaptions(const Strings& strings)
{
    Label1->setText(strings.text(70_sid));
    Lbl_Type1->setText(strings.text(71_sid));
    Label2->setText(strings.text(72_sid));
    Frame1->setTitle(strings.text(306_sid));
    Lbl_CT[0]->setText(strings.text(80_sid));
    Lbl_CT[1]->setText(strings.text(81_sid));
    Cmd_Alm[0]->setText(strings.text(82_sid));
    Cmd_Alm[1]->setText(strings.text(83_sid));
    Frame2->setTitle(strings.text(309_sid));
    tb3_OUTOFF->setText(strings.text(313_sid));
    Text_notConnect->setText(strings.text(451_sid));
    Text_readmsg3->setText(strings.text(452_sid));
}

} // namespace korvel
