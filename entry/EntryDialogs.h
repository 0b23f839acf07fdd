// What the setting entry's handlers ask of the window: the four entry
// dialogs, shown modally, and the keyboard focus back on the page tabs. The
// main window implements it; tests record it.
#pragma once

namespace korvel {

class EntryDialogs {
public:
    virtual ~EntryDialogs() = default;
    // Setting_Disp for SelItem of (SelUnit, SelCh), its limits already set.
    virtual void showNumericEntry() = 0;
    // Select_Disp for SelItem of (SelUnit, SelCh).
    virtual void showOptionSelection() = 0;
    // Select2_Disp for unit item SelItem of `unit`.
    virtual void showUnitOption(int unit) = 0;
    // Setting2_Disp for unit item SelItem (6 or 7) of `unit`.
    virtual void showTimeOfDay(int unit) = 0;
    // The keyboard focus to the page tabs SSTab1.
    virtual void focusTabs() = 0;
};

} // namespace korvel
