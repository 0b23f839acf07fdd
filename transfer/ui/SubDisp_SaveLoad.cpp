/*
 * Lets the user save, load or move the setting items of one channel. Form_Load sets the captions
 * and fills the unit list; the unit handler then refills both channel lists, and Command1_Click
 * turns the list positions into unit and channel numbers for SetValueTransfer. Save and load also
 * pass the dialog as the view that asks for file names, while a move needs no view.
 */
#include "transfer/ui/SubDisp_SaveLoad.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "core/ui/ControlName.h"
#include "transfer/ui/SetValueDialogParts.h"
#include "transfer/ui/SetValueFileDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

// Keeps references to the model, the strings and the transfer, which therefore have to live longer
// than the dialog.
SubDisp_SaveLoad::SubDisp_SaveLoad(const DataModel& model, const Strings& strings,
                                   SetValueTransfer& transfer, QWidget* parent)
    : QDialog(parent), Cmb_VKDNo3(named<QComboBox>(this, "Cmb_VKDNo3")),
      Label2(named<QLabel>(this, "Label2")), Label4(MakeValueBox(this, "Label4")),
      Label3(named<QLabel>(this, "Label3")), Image1(MakeDesignImage(this)), model_(model),
      strings_(strings), transfer_(transfer)
{
    setObjectName(QStringLiteral("SubDisp_SaveLoad"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Labels and buttons share one loop because both arrays hold four. A button's index is its
    // command: 0 moves, 1 exits, 2 saves and 3 loads.
    for (int i = 0; i < 4; ++i) {
        Label1[std::size_t(i)] = named<QLabel>(this, arrayName("Label1", i));
        Command1[std::size_t(i)] = named<QPushButton>(this, arrayName("Command1", i));
        // Keeps Enter from pressing a button by default and so starting a transfer.
        Command1[std::size_t(i)]->setAutoDefault(false);
        Command1[std::size_t(i)]->setMinimumSize(975 / 15, 495 / 15);
        // Each lambda keeps its own copy of i, which Command1_Click receives as the command.
        connect(Command1[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        // List 0 holds the channel to save, load or move from, and list 1 the target of a move.
        SaveLoad_CHname[std::size_t(i)] = named<QComboBox>(this, arrayName("SaveLoad_CHname", i));
        SaveLoad_CHname[std::size_t(i)]->setMinimumWidth(2775 / 15);
    }
    Cmb_VKDNo3->setMinimumWidth(645 / 15);
    Label1[2]->setAlignment(Qt::AlignCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(Cmb_VKDNo3);
    top->addWidget(Label2);
    top->addWidget(Label4);
    top->addWidget(Label3);
    top->addStretch();

    // Left: the channel saved, loaded or moved from; right: the channel moved
    // to; between them the move, below them the file commands.
    auto* grid = new QGridLayout;
    grid->addWidget(Label1[0], 0, 0);
    // Array order is not column order: Label1[2] sits in the middle, above the move button, and
    // Label1[1] heads the right-hand list.
    grid->addWidget(Label1[2], 0, 1);
    grid->addWidget(Label1[1], 0, 2);
    grid->addWidget(SaveLoad_CHname[0], 1, 0);
    grid->addWidget(Command1[0], 1, 1, Qt::AlignCenter);
    grid->addWidget(SaveLoad_CHname[1], 1, 2);
    grid->addWidget(Label1[3], 2, 1, 1, 2);
    grid->addWidget(Command1[2], 3, 1, Qt::AlignCenter);
    // The picture and the exit button share one grid cell through this inner row, so that exit
    // lines up with the load button at its left.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Image1);
    bottom->addStretch();
    bottom->addWidget(Command1[1]);
    grid->addWidget(Command1[3], 4, 1, Qt::AlignCenter);
    grid->addLayout(bottom, 4, 2);
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(16);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(grid);
    // The window follows the layout's size hint and cannot be resized, so longer captions widen
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Cmb_VKDNo3, &QComboBox::currentIndexChanged, this, &SubDisp_SaveLoad::Cmb_VKDNo3_Click);
}

void SubDisp_SaveLoad::Form_Load()
{
    setWindowTitle(strings_.text(500_sid));
    Label2->setText(strings_.text(70_sid));
    Label3->setText(strings_.text(71_sid));
    Label1[0]->setText(strings_.text(513_sid));
    Label1[1]->setText(strings_.text(513_sid));
    Label1[2]->setText(strings_.text(514_sid));
    Label1[3]->setText(strings_.text(515_sid));
    // Captions are assigned by command index, so a change of the button numbering has to be made
    // here, in the grid and in Command1_Click together.
    Command1[0]->setText(strings_.text(780_sid));
    Command1[2]->setText(strings_.text(781_sid));
    Command1[3]->setText(strings_.text(782_sid));
    Command1[1]->setText(strings_.text(767_sid));
    FillUnitList(Cmb_VKDNo3, model_);
    // The unit list was filled with its signals blocked, so without this call the model box and
    // both channel lists would stay empty.
    Cmb_VKDNo3_Click();
}

int SubDisp_SaveLoad::unit() const
{
    return Cmb_VKDNo3->currentIndex();
}

// List positions start at 0 and channels at 1. An empty list has position -1 and gives channel 0,
// which Command1_Click refuses.
int SubDisp_SaveLoad::channel(int list) const
{
    return SaveLoad_CHname[std::size_t(list)]->currentIndex() + 1;
}

void SubDisp_SaveLoad::Cmb_VKDNo3_Click()
{
    const int u = unit();
    if (u < 0)
        return;
    Label4->setText(ModelCaption(model_, u));
    for (QComboBox* list : SaveLoad_CHname) {
        // The old unit's names have to go first, since units may differ in channel count. Both
        // lists then return to channel 1, so an earlier choice is lost when the unit changes.
        list->clear();
        // Channels are later identified by position, so the names must be added in channel order
        // without gaps; equal or empty names do no harm.
        for (int ch = 1; ch <= model_.ChCountM1(u) + 1; ++ch)
            list->addItem(model_.ChannelName(u, ch));
        list->setCurrentIndex(0);
    }
}

void SubDisp_SaveLoad::Command1_Click(int index)
{
    const int u = unit();
    // Exit is handled before the selection test, so the dialog can be closed even with empty
    // lists.
    if (index == 1) {
        accept();
        return;
    }
    // Testing list 0 is enough for both, as the unit handler fills the two lists alike.
    if (u < 0 || channel(0) < 1)
        return;
    switch (index) {
    case 0:
        transfer_.moveChannel(u, channel(0), channel(1));
        break;
    case 2:
        transfer_.saveChannel(u, channel(0), *this);
        break;
    case 3:
        transfer_.loadChannel(u, channel(0), *this);
        break;
    default:
        break;
    }
}

std::optional<QString> SubDisp_SaveLoad::chooseSaveFile(const QString& folder)
{
    return ChooseSetValueFileToSave(this, folder, strings_);
}

std::optional<QString> SubDisp_SaveLoad::chooseOpenFile(const QString& folder)
{
    return ChooseSetValueFileToOpen(this, folder, strings_);
}

} // namespace korvel
