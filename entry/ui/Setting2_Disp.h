// The time-of-day entry of a unit's logging start and end times (unit items
// 6 and 7): hours and minutes on the ten-key pad, stored at OK as minutes
// since midnight (0..1439) at channel 0 of the unit, then handed over as a
// write. The pad feeds the field last clicked (TimeFieldIsHours); +/- and CE
// act on the hours.
#pragma once

#include "entry/TenKeyEntry.h"

#include <QDialog>

class QLabel;

namespace korvel {

class SettingEntry;
class TenKeyBox;
class TenKeyPad;

class Setting2_Disp : public QDialog {
    Q_OBJECT
public:
    // Edits unit item SelItem of `unit`, the unit that the page showed when
    // the button was clicked.
    Setting2_Disp(SettingEntry& entry, int unit, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Now_data; // stays empty
    QLabel* Label2;
    QLabel* Limit_data;
    TenKeyBox* Disp_setdata2; // hours
    QLabel* Label3;           // ":"
    TenKeyBox* Disp_setdata3; // minutes
    QLabel* change_data2;     // hours digit string, hidden
    QLabel* change_data3;     // minutes digit string, hidden
    TenKeyPad* pad;

    void Ten_key_Click(int index);
    void Disp_setdata2_Click();
    void Disp_setdata3_Click();
    void Disp_setdata2_KeyPress(QChar c);
    void Disp_setdata3_KeyPress(QChar c);
    void Command1_Click(); // +/- (hours)
    void Command2_Click(); // CE (hours)
    void Command3_Click(); // OK
    void Command4_Click(); // Cancel

private:
    void showFields();
    void keyInto(TenKeyEntry& field, QChar c);
    void rejectField(TenKeyEntry& field, TenKeyBox* box);

    SettingEntry& entry_;
    int unit_;
    int item_;
    TenKeyEntry hours_;
    TenKeyEntry minutes_;
};

} // namespace korvel
