// Shows the setting entry's dialogs modally over the main window, each one
// built afresh and gone when it closes, and gives the keyboard focus back
// to the page tabs.
#pragma once

#include "entry/EntryDialogs.h"

#include <functional>

class QDialog;
class QWidget;

namespace korvel {

class SettingEntry;

class EntryDialogHost : public EntryDialogs {
public:
    // `owner` is the window the dialogs stand over; `tabs` takes the focus.
    EntryDialogHost(QWidget* owner, QWidget* tabs);
    // The handlers whose dialogs this shows (they need each other).
    void attach(SettingEntry& entry) { entry_ = &entry; }
    // Called with each dialog just before it runs (tests and screenshots).
    void setOpenHook(std::function<void(QDialog&)> hook) { hook_ = std::move(hook); }

    void showNumericEntry() override;
    void showOptionSelection() override;
    void showUnitOption(int unit) override;
    void showTimeOfDay(int unit) override;
    void focusTabs() override;

private:
    void run(QDialog& dialog);

    QWidget* owner_;
    QWidget* tabs_;
    SettingEntry* entry_ = nullptr;
    std::function<void(QDialog&)> hook_;
};

} // namespace korvel
