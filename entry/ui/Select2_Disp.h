// The logging option dialog of a unit's own items 1..5 and 8..11: one frame
// of option buttons preset from Param(unit, 0, item); OK stores the selected
// option at channel 0 of that unit and hands the write over.
#pragma once

#include <QDialog>
#include <vector>

class QPushButton;

namespace korvel {

class OptionFrameBox;
class SettingEntry;

class Select2_Disp : public QDialog {
    Q_OBJECT
public:
    // Edits unit item SelItem of `unit`, the unit that the page showed when
    // the button was clicked.
    Select2_Disp(SettingEntry& entry, int unit, QWidget* parent = nullptr);

    std::vector<OptionFrameBox*> frames;
    OptionFrameBox* frame = nullptr;
    QPushButton* Command1; // OK
    QPushButton* Command2; // Cancel

    void Command1_Click();
    void Command2_Click();

private:
    SettingEntry& entry_;
    int unit_;
    int item_;
};

} // namespace korvel
