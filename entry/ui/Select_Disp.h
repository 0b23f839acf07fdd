// The option selection dialog of an enumerated controller item: one frame
// of option buttons for the item (by item and family), preset from Param;
// OK stores the selected option's value and hands the write over. Opened by
// the setting page's selection buttons.
#pragma once

#include <QDialog>
#include <vector>

class QPushButton;

namespace korvel {

class OptionFrameBox;
class SettingEntry;

class Select_Disp : public QDialog {
    Q_OBJECT
public:
    // Edits SelItem of (SelUnit, SelCh) as they stand now.
    explicit Select_Disp(SettingEntry& entry, QWidget* parent = nullptr);

    std::vector<OptionFrameBox*> frames; // layout order; one visible at most
    OptionFrameBox* frame = nullptr;     // the item's frame, or none
    QPushButton* Command1;               // OK
    QPushButton* Command2;               // Cancel

    void Command1_Click();
    void Command2_Click();

private:
    SettingEntry& entry_;
    int unit_;
    int ch_;
    int item_;
    int family_;
};

} // namespace korvel
