/*
 * Builds the widgets of the setting page and lays them out. The initializer list creates the
 * controls that exist once, the constructor body adds the channel names, and buildPanels stacks
 * three frames with one row per channel in each. What lies in those frames starts hidden and is
 * not shown again here; the arrays are public so that other code can do it. Row button clicks
 * leave as signals carrying the channel. Texts come separately through setCaptions, which relies
 * on the arrays the constructor has filled.
 */
#include "display/ui/SettingPage.h"

#include "core/ui/ControlName.h"
#include "core/ui/KeepPlace.h"
#include "core/ui/LayoutGate.h"
#include "core/ui/MessageBoxes.h"
#include "display/ui/Lamp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Rows stand 420 twips (28 pixels) apart: 23-pixel controls, a 5-pixel gap.
constexpr int RowHeight = 23;
constexpr int RowGap = 5;

// After an explicit hide() Qt leaves the label hidden when its panel is shown, so panel and row
// have to be shown separately. A white label needs autoFillBackground too, since a plain child
// label does not paint its palette's Window colour.
QLabel* rowLabel(QWidget* parent, const QString& name, bool white)
{
    auto* label = named<QLabel>(parent, name);
    label->setFrameShape(QFrame::Box);
    label->setFixedHeight(RowHeight);
    if (white) {
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, Qt::white);
        label->setPalette(p);
    }
    keepPlaceWhenHidden(label);
    label->hide();
    return label;
}

QPushButton* iconButton(QWidget* parent, const QString& name)
{
    auto* button = named<QPushButton>(parent, name);
    button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setFixedSize(RowHeight, RowHeight);
    keepPlaceWhenHidden(button);
    button->hide();
    return button;
}

// Height and gap match the channel-name rows and there is no margin, so both grids line up: 16
// rows of 23 pixels with 15 gaps of 5 make 443 on either side. Grid row ch - 1 belongs to channel
// ch, and the minimum height gives a row its 23 pixels even when nothing in it is visible.
QGridLayout* panelGrid(QFrame* panel)
{
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(RowGap);
    for (int ch = 1; ch <= ChannelCount; ++ch)
        grid->setRowMinimumHeight(ch - 1, RowHeight);
    return grid;
}

} // namespace

SettingPage::SettingPage(QWidget* parent)
    : QWidget(parent), Cmb_ChNo1(named<QComboBox>(this, "Cmb_ChNo1")),
      Label5(named<QLabel>(this, "Label5")), Lbl_Type2(named<QLabel>(this, "Lbl_Type2")),
      Lbl_TypeName2(named<QLabel>(this, "Lbl_TypeName2")),
      Select_Command(named<QComboBox>(this, "Select_Command")),
      Frame_main(named<QGroupBox>(this, "Frame_main")),
      Check1(named<QCheckBox>(Frame_main, "Check1")),
      Text_readmsg4(makeKeyOperationBox(this, "Text_readmsg4"))
{
    Select_Command->setMinimumWidth(325);
    Select_Command->setMaxVisibleItems(20);
    // The frame's caption is bold 11.25 point; what it holds keeps the
    // page's own font.
    const QFont plain = font();
    QFont frameFont = plain;
    frameFont.setPointSizeF(11.25);
    frameFont.setBold(true);
    Frame_main->setFont(frameFont);
    // A child inherits the font attributes that its own font does not set. Bold and size are
    // written here, even with the values the page already has, because the setters mark them as
    // set; otherwise the frame's bold 11.25 point would reach the check box and the rows.
    QFont plainFont = plain;
    plainFont.setBold(false);
    plainFont.setPointSizeF(plain.pointSizeF());

    auto* rows = new QGridLayout(Frame_main);
    rows->setVerticalSpacing(RowGap);
    // The check box takes row 0, so channel ch stands in grid row ch.
    rows->addWidget(Check1, 0, 0, 1, 2);
    QFont nameFont = plainFont;
    nameFont.setBold(true);
    Check1->setFont(plainFont);
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        auto* name = named<QLabel>(Frame_main, arrayName("label_setdata", ch));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name->setFont(nameFont);
        name->setFixedHeight(RowHeight);
        name->setMinimumWidth(113);
        keepPlaceWhenHidden(name);
        rows->addWidget(name, ch, 0);
        // Slot 0 stays null, here and in the other row arrays, so loops over them start at 1.
        label_setdata[std::size_t(ch)] = name;
    }
    buildPanels(rows, plainFont);
    rows->setColumnStretch(1, 1);
    // The empty row below the last channel takes the surplus height, which would otherwise pull
    // the names away from their panel rows.
    rows->setRowStretch(ChannelCount + 1, 1);

    auto* unit = new QHBoxLayout;
    unit->addWidget(Cmb_ChNo1);
    unit->addWidget(Label5);
    unit->addStretch();
    auto* model = new QHBoxLayout;
    model->addWidget(Lbl_Type2);
    model->addWidget(Lbl_TypeName2);
    model->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(unit);
    left->addLayout(model);
    left->addWidget(Select_Command);
    left->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(Frame_main, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addWidget(Text_readmsg4);
}

// Creates the frames first, since the grids and row widgets need them as parents, then fills
// channel ch in all three in one pass. The frames share the same cells, so two shown together
// would cover each other.
void SettingPage::buildPanels(QGridLayout* frameRows, const QFont& plainFont)
{
    QFont valueFont(QStringLiteral("Arial"));
    valueFont.setPointSizeF(11.25);
    valueFont.setBold(true);
    for (int n = 0; n < SettingPanels; ++n) {
        auto* panel = named<QFrame>(Frame_main, arrayName("Frame_sub1", n));
        panel->setFont(plainFont);
        keepPlaceWhenHidden(panel);
        panel->hide();
        Frame_sub1[std::size_t(n)] = panel;
        // The three panels lie on each other beside the channel names.
        frameRows->addWidget(panel, 1, 1, ChannelCount, 1);
    }
    QGridLayout* value = panelGrid(Frame_sub1[0]);
    QGridLayout* selection = panelGrid(Frame_sub1[1]);
    QGridLayout* command = panelGrid(Frame_sub1[2]);
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        const auto i = std::size_t(ch);
        Setdata_Para[i] = rowLabel(Frame_sub1[0], arrayName("Setdata_Para", ch), true);
        Setdata_Para[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Setdata_Para[i]->setFont(valueFont);
        Setdata_Para[i]->setMinimumWidth(70);
        Cmd_change[i] = iconButton(Frame_sub1[0], arrayName("Cmd_change", ch));
        settin_inf[i] = rowLabel(Frame_sub1[0], arrayName("settin_inf", ch), false);
        settin_inf[i]->setMinimumWidth(220);
        value->addWidget(new LayoutGate(Setdata_Para[i]), ch - 1, 0);
        value->addWidget(Cmd_change[i], ch - 1, 1);
        value->addWidget(settin_inf[i], ch - 1, 2);

        Cmd_change2[i] = iconButton(Frame_sub1[1], arrayName("Cmd_change2", ch));
        Select_comand[i] = rowLabel(Frame_sub1[1], arrayName("Select_comand", ch), true);
        Select_comand[i]->setMinimumWidth(300);
        selection->addWidget(Cmd_change2[i], ch - 1, 0);
        selection->addWidget(new LayoutGate(Select_comand[i]), ch - 1, 1);

        Shape_OUT[i] = new Lamp(Frame_sub1[2]);
        Shape_OUT[i]->setObjectName(arrayName("Shape_OUT", ch));
        keepPlaceWhenHidden(Shape_OUT[i]);
        Shape_OUT[i]->hide();
        Command_OUT[i] = named<QPushButton>(Frame_sub1[2], arrayName("Command_OUT", ch));
        Command_OUT[i]->setFixedHeight(RowHeight);
        Command_OUT[i]->setMinimumWidth(300);
        keepPlaceWhenHidden(Command_OUT[i]);
        Command_OUT[i]->hide();
        command->addWidget(Shape_OUT[i], ch - 1, 0);
        command->addWidget(Command_OUT[i], ch - 1, 1);

        // ch is captured by value, so the button of row 5 still emits 5 after the loop has ended;
        // a reference would dangle.
        connect(Cmd_change[i], &QPushButton::clicked, this, [this, ch] { emit Cmd_change_Click(ch); });
        connect(Cmd_change2[i], &QPushButton::clicked, this, [this, ch] { emit Cmd_change2_Click(ch); });
        connect(Command_OUT[i], &QPushButton::clicked, this, [this, ch] { emit Command_OUT_Click(ch); });
    }
    // The last column of each grid takes the spare width, so the columns before it do not spread.
    value->setColumnStretch(2, 1);
    selection->setColumnStretch(1, 1);
    command->setColumnStretch(1, 1);
    for (QGridLayout* grid : {value, selection, command})
        grid->setRowStretch(ChannelCount, 1);
}

// Writes the fixed captions and can be called again with other strings. The item list, the frame
// title, the channel names and the row values stay as they are.
void SettingPage::setCaptions(const Strings& strings)
{
    Label5->setText(strings.text(70_sid));
    Lbl_Type2->setText(strings.text(71_sid));
    Check1->setText(strings.text(100_sid));
    Text_readmsg4->setText(strings.text(452_sid));
    // The row buttons show only an icon: a screen reader says what each does.
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        Cmd_change[std::size_t(ch)]->setAccessibleName(strings.text(926_sid).arg(ch));
        Cmd_change2[std::size_t(ch)]->setAccessibleName(strings.text(927_sid).arg(ch));
    }
}

} // namespace korvel
