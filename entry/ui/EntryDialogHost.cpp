/*
 * Opens each dialog as a local object and returns only after it has closed, so whatever the dialog
 * reads must be set before the call; without a prior attach the show methods do nothing.
 */
#include "entry/ui/EntryDialogHost.h"

#include "entry/ui/Select2_Disp.h"
#include "entry/ui/Select_Disp.h"
#include "entry/ui/Setting2_Disp.h"
#include "entry/ui/Setting_Disp.h"

#include <QWidget>

namespace korvel {

EntryDialogHost::EntryDialogHost(QWidget* owner, QWidget* tabs) : owner_(owner), tabs_(tabs) {}

void EntryDialogHost::run(QDialog& dialog)
{
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Must run before exec, which blocks in its own event loop until the dialog closes.
    if (hook_)
        hook_(dialog);
    dialog.exec();
}

void EntryDialogHost::showNumericEntry()
{
    if (!entry_)
        return;
    Setting_Disp dialog(*entry_, owner_);
    run(dialog);
}

void EntryDialogHost::showOptionSelection()
{
    if (!entry_)
        return;
    Select_Disp dialog(*entry_, owner_);
    run(dialog);
}

void EntryDialogHost::showUnitOption(int unit)
{
    if (!entry_)
        return;
    Select2_Disp dialog(*entry_, unit, owner_);
    run(dialog);
}

void EntryDialogHost::showTimeOfDay(int unit)
{
    if (!entry_)
        return;
    Setting2_Disp dialog(*entry_, unit, owner_);
    run(dialog);
}

void EntryDialogHost::focusTabs()
{
    if (tabs_)
        tabs_->setFocus();
}

} // namespace korvel
