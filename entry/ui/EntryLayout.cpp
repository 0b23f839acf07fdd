/*
 * Fills a dialog's two-column grid from top to bottom, with row_ as the cursor: label leaves it in
 * place, while value, addBox and addPad move it on, so the order of calls is the order on screen.
 */
#include "entry/ui/EntryLayout.h"

#include "core/ui/ControlName.h"
#include "entry/ui/TenKeyPad.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>

namespace korvel {

EntryLayout::EntryLayout(QDialog* dialog) : dialog_(dialog), grid_(new QGridLayout(dialog))
{
    // Client area 4500 x 4305 twips at least.
    dialog->setMinimumSize(300, 287);
    grid_->setSizeConstraint(QLayout::SetMinimumSize);
    grid_->setColumnStretch(1, 1);
    grid_->setVerticalSpacing(8);
}

QLabel* EntryLayout::label(const char* name, const QString& text)
{
    auto* l = named<QLabel>(dialog_, name);
    l->setText(text);
    // The row is not advanced, so the value call that follows lands beside this label; two labels
    // in a row would share a cell.
    grid_->addWidget(l, row_, 0);
    return l;
}

QLabel* EntryLayout::value(const char* name, const QString& text)
{
    auto* l = named<QLabel>(dialog_, name);
    l->setText(text);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(120);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(l, row_++, 1);
    return l;
}

void EntryLayout::addBox(QWidget* box)
{
    grid_->addWidget(box, row_++, 0, 1, 2);
}

TenKeyPad* EntryLayout::addPad(const QString& cancelCaption)
{
    auto* pad = new TenKeyPad(dialog_);
    pad->setCancelCaption(cancelCaption);
    grid_->addWidget(pad, row_++, 0, 1, 2);
    return pad;
}

} // namespace korvel
