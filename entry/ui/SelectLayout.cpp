/*
 * Arranges a selection dialog as a grid of two rows, the frames on top of each other in the first
 * and the buttons in the second. The widgets and the grid belong to the dialog, so the
 * SelectLayout itself can be a local of the dialog's constructor.
 */
#include "entry/ui/SelectLayout.h"

#include "core/ui/ControlName.h"
#include "entry/ui/OptionFrameBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

namespace korvel {

SelectLayout::SelectLayout(QDialog* dialog) : dialog_(dialog), grid_(new QGridLayout(dialog))
{
    // Hidden frames do not count in the size hint that the dialog is fixed to.
    grid_->setSizeConstraint(QLayout::SetFixedSize);
    dialog->setMinimumWidth(260);
}

OptionFrameBox* SelectLayout::addFrame(const OptionFrame& frame)
{
    auto* box = new OptionFrameBox(frame, dialog_);
    box->hide();
    grid_->addWidget(box, 0, 0);
    return box;
}

QPushButton* SelectLayout::addButtons(const QString& cancelCaption, QPushButton** cancel)
{
    auto* buttons = new QDialogButtonBox(dialog_);
    auto* ok = named<QPushButton>(dialog_, "Command1");
    ok->setText(QStringLiteral("OK"));
    *cancel = named<QPushButton>(dialog_, "Command2");
    (*cancel)->setText(cancelCaption);
    for (QPushButton* b : {ok, *cancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(88, 30);
    }
    // ActionRole neither accepts nor rejects; each dialog connects the clicks itself.
    buttons->addButton(ok, QDialogButtonBox::ActionRole);
    buttons->addButton(*cancel, QDialogButtonBox::ActionRole);
    grid_->addWidget(buttons, 1, 0);
    return ok;
}

} // namespace korvel
