/*
 * Lets the user pick a unit and save or load all its channels. The constructor builds and lays out
 * the widgets, and Form_Load then adds the captions and the unit list, so it has to run before the
 * dialog is of use. A click hands the unit to SetValueTransfer together with the dialog itself,
 * which the transfer uses as its view to ask for file names and show progress.
 */
#include "transfer/ui/SubDisp_AllSaveLoad.h"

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

// The model, the strings and the transfer are kept as references and have to outlive the dialog.
SubDisp_AllSaveLoad::SubDisp_AllSaveLoad(const DataModel& model, const Strings& strings,
                                         SetValueTransfer& transfer, QWidget* parent)
    : QDialog(parent), Cmb_VKDNo4(named<QComboBox>(this, "Cmb_VKDNo4")),
      Label3(named<QLabel>(this, "Label3")), Label4(MakeValueBox(this, "Label4")),
      Label5(named<QLabel>(this, "Label5")), Label2(MakeValueBox(this, "Label2")),
      Image1(MakeDesignImage(this)), model_(model), strings_(strings), transfer_(transfer)
{
    setObjectName(QStringLiteral("SubDisp_AllSaveLoad"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Label1[0] shows the unit's channel count and Label1[1] the "Loading..." notice.
    for (int i = 0; i < 2; ++i)
        Label1[std::size_t(i)] = named<QLabel>(this, arrayName("Label1", i));
    for (int i = 0; i < 3; ++i) {
        Command1[std::size_t(i)] = named<QPushButton>(this, arrayName("Command1", i));
        // Inside a QDialog push buttons are auto-default, so Enter could press one of them and
        // start a save or a load; this turns that off.
        Command1[std::size_t(i)]->setAutoDefault(false);
        Command1[std::size_t(i)]->setMinimumSize(1215 / 15, 495 / 15);
        // The index is captured by value, because the loop variable is gone by the time a click
        // arrives.
        connect(Command1[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Cmb_VKDNo4->setMinimumWidth(645 / 15);
    Label1[1]->setText(QStringLiteral("Loading..."));
    Label1[1]->hide();
    Label2->setMinimumWidth(3195 / 15);

    auto* left = new QGridLayout;
    left->addWidget(Cmb_VKDNo4, 0, 0);
    left->addWidget(Label3, 0, 1);
    left->addWidget(Label4, 1, 0);
    left->addWidget(Label5, 1, 1);
    left->addWidget(Label1[0], 2, 0, 1, 2);
    // The row keeps its height while "Loading..." is hidden.
    left->setRowMinimumHeight(3, 285 / 15);
    left->addWidget(Label1[1], 3, 0, 1, 2);
    left->addWidget(Label2, 4, 0, 1, 2);
    left->setColumnStretch(1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(Command1[0]);
    right->addWidget(Command1[1]);
    right->addWidget(Command1[2]);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(Image1, 0, Qt::AlignVCenter);
    layout->addLayout(right);
    // Ties the dialog to its layout's size hint: the user cannot resize it, and it adapts when a
    // caption changes length.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Form_Load also calls this handler directly, because FillUnitList blocks the list's signals
    // while it selects the unit.
    connect(Cmb_VKDNo4, &QComboBox::currentIndexChanged, this, &SubDisp_AllSaveLoad::Cmb_VKDNo4_Click);
}

void SubDisp_AllSaveLoad::Form_Load()
{
    setWindowTitle(strings_.text(530_sid));
    Label3->setText(strings_.text(70_sid));
    Label5->setText(strings_.text(71_sid));
    Command1[0]->setText(strings_.text(781_sid));
    Command1[1]->setText(strings_.text(782_sid));
    Command1[2]->setText(strings_.text(767_sid));
    FillUnitList(Cmb_VKDNo4, model_);
    Cmb_VKDNo4_Click();
}

int SubDisp_AllSaveLoad::unit() const
{
    // List position and unit number are the same; an empty list gives -1, which the callers test
    // for.
    return Cmb_VKDNo4->currentIndex();
}

void SubDisp_AllSaveLoad::Cmb_VKDNo4_Click()
{
    const int u = unit();
    if (u < 0)
        return;
    Label4->setText(ModelCaption(model_, u));
    // ChCountM1 holds the count less one, so a stored 15 is shown as 16.
    Label1[0]->setText(QString::number(model_.ChCountM1(u) + 1) + strings_.text(531_sid));
}

// Save and load need a selected unit, but exit works without one.
void SubDisp_AllSaveLoad::Command1_Click(int index)
{
    const int u = unit();
    switch (index) {
    case 0:
        if (u >= 0)
            transfer_.saveUnit(u, *this);
        break;
    case 1:
        if (u >= 0)
            transfer_.loadUnit(u, *this);
        break;
    case 2:
        accept();
        break;
    default:
        break;
    }
}

std::optional<QString> SubDisp_AllSaveLoad::chooseSaveFile(const QString& folder)
{
    return ChooseSetValueFileToSave(this, folder, strings_);
}

std::optional<QString> SubDisp_AllSaveLoad::chooseOpenFile(const QString& folder)
{
    return ChooseSetValueFileToOpen(this, folder, strings_);
}

void SubDisp_AllSaveLoad::showLoading(bool visible)
{
    // repaint() draws the notice immediately when it is shown; on a hidden label it does nothing,
    // so the notice's removal appears with the window's next painting.
    Label1[1]->setVisible(visible);
    Label1[1]->repaint();
}

void SubDisp_AllSaveLoad::showWritingChannel(const QString& name)
{
    // The name stays in the box until the next call replaces it.
    Label2->setText(name);
    Label2->repaint();
}

} // namespace korvel
