// The numeric entry dialog: the present value and the range of one
// controller item, an entry typed on the ten-key pad or the keyboard and
// shown with the item's decimal point, checked against the item's limits
// at OK. OK stores the raw value in Param and hands the write over; the
// dialog never talks to the line. Opened by the SV button and the setting
// page's change buttons after SettingEntry has set the limits.
#pragma once

#include "entry/TenKeyEntry.h"

#include <QDialog>

class QLabel;

namespace korvel {

class SettingEntry;
class TenKeyBox;
class TenKeyPad;

class Setting_Disp : public QDialog {
    Q_OBJECT
public:
    // Edits SelItem of (SelUnit, SelCh) as they stand now.
    explicit Setting_Disp(SettingEntry& entry, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Now_data;
    QLabel* Label2;
    QLabel* Limit_data;
    TenKeyBox* Disp_setdata;
    QLabel* change_data; // the digit string, hidden
    TenKeyPad* pad;

    void Ten_key_Click(int index);
    void Disp_setdata_KeyPress(QChar c);
    void Command1_Click(); // +/-
    void Command2_Click(); // CE
    void Command3_Click(); // OK
    void Command4_Click(); // Cancel

private:
    void showEntry(); // the digit string and the box as the entry holds them
    void rejectEntry(int messageId);

    SettingEntry& entry_;
    int unit_;
    int ch_;
    int item_;
    TenKeyEntry digits_;
};

} // namespace korvel
