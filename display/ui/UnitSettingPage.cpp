/*
 * Lays out the unit setting page: a button and a value box for each of the eleven unit items, then
 * a line for the CF card. The constructor makes and connects the rows but leaves the button texts
 * and values empty; setCaptions supplies the former, and the value boxes are public for other code
 * to fill. A click comes out as Cmd_VKD_Click with the item number, whatever row the button stands
 * in.
 */
#include "display/ui/UnitSettingPage.h"

#include "core/ui/ControlName.h"
#include "core/ui/LayoutGate.h"
#include "core/ui/MessageBoxes.h"
#include "display/ButtonCaption.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Only minimum sizes are set, so the box can grow for a longer value.
QLabel* valueLabel(QWidget* parent, const QString& name, int width)
{
    auto* label = named<QLabel>(parent, name);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    label->setPalette(p);
    label->setMinimumWidth(width);
    label->setMinimumHeight(24);
    return label;
}

// The rows from top to bottom: the time rows follow auto-start, row 9
// (external operation priority) stands last with its wide value.
constexpr std::array<int, UnitItemButtons> RowOrder = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 9};

} // namespace

UnitSettingPage::UnitSettingPage(QWidget* parent)
    : QWidget(parent), Cmb_ChNo2(named<QComboBox>(this, "Cmb_ChNo2")),
      Label8(named<QLabel>(this, "Label8")), Lbl_Type3(named<QLabel>(this, "Lbl_Type3")),
      Lbl_TypeName3(named<QLabel>(this, "Lbl_TypeName3")),
      Frame_VKD(named<QGroupBox>(this, "Frame_VKD")),
      Lbl_CF(named<QLabel>(Frame_VKD, "Lbl_CF")), Label7(named<QLabel>(Frame_VKD, "Label7")),
      Text_readmsg5(makeKeyOperationBox(this, "Text_readmsg5"))
{
    Frame_VKD->setTitle(QStringLiteral("VKD-100"));
    auto* rows = new QGridLayout(Frame_VKD);
    rows->setHorizontalSpacing(12);
    int r = 0;
    // n is the item and array index, r the grid row. Item 10 lands in row 8, item 11 in row 9 and
    // item 9 in row 10; after the loop r is 11, the CF card's row.
    for (const int n : RowOrder) {
        Cmd_VKD[std::size_t(n)] = named<QPushButton>(Frame_VKD, arrayName("Cmd_VKD", n));
        Cmd_VKD[std::size_t(n)]->setMinimumWidth(200);
        Lbl_VKDVal[std::size_t(n)] = valueLabel(Frame_VKD, arrayName("Lbl_VKDVal", n), n == 9 ? 320 : 160);
        rows->addWidget(Cmd_VKD[std::size_t(n)], r, 0);
        // Item 9 spans two columns, so its 320 pixels need not come from the column of the
        // 160-pixel boxes alone.
        rows->addWidget(new LayoutGate(Lbl_VKDVal[std::size_t(n)]), r, 1, 1, n == 9 ? 2 : 1);
        connect(Cmd_VKD[std::size_t(n)], &QPushButton::clicked, this, [this, n] { emit Cmd_VKD_Click(n); });
        ++r;
    }
    Lbl_VKDVal[0] = valueLabel(Frame_VKD, arrayName("Lbl_VKDVal", 0), 160);
    Lbl_VKDVal[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7->setText(QStringLiteral("%"));
    auto* cf = new QHBoxLayout;
    // The "%" stands clear of the value box's border.
    cf->setSpacing(6);
    cf->addWidget(new LayoutGate(Lbl_VKDVal[0]));
    cf->addWidget(Label7);
    cf->addStretch();
    rows->addWidget(Lbl_CF, r, 0);
    rows->addLayout(cf, r, 1, 1, 2);
    // Column 3 is empty and takes the spare width, which keeps values next to their buttons.
    rows->setColumnStretch(3, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(Cmb_ChNo2);
    top->addWidget(Label8);
    top->addSpacing(24);
    top->addWidget(Lbl_Type3);
    top->addWidget(Lbl_TypeName3);
    top->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame_VKD);
    layout->addStretch();
    layout->addWidget(Text_readmsg5);
}

// Texts go by button index, not by row: button 9 takes offset 8 of the run although it stands
// last.
void UnitSettingPage::setCaptions(const Strings& strings)
{
    Label8->setText(strings.text(70_sid));
    Lbl_Type3->setText(strings.text(71_sid));
    // Strings 180 .. 190 in button order.
    for (int i = 1; i <= UnitItemButtons; ++i)
        Cmd_VKD[std::size_t(i)]->setText(ButtonCaption(strings.text(sidRun(180_sid, 190_sid, i - 1))));
    Lbl_CF->setText(strings.text(258_sid));
    Text_readmsg5->setText(strings.text(452_sid));
}

} // namespace korvel
