// Setting3_Disp: the modeless ten-key dialog in which the user types the
// chart's high or low Y limit. A click on the other limit's label while it
// is open re-targets it. OK sets the chart's limit and writes its record.
#pragma once

#include "chart/YLimitEntry.h"
#include "entry/ui/TenKeyBox.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace korvel {

class Korvel_ChartCtl;
class Strings;
class View;

class Setting3_Disp : public QDialog {
    Q_OBJECT
public:
    Setting3_Disp(Korvel_ChartCtl& chart, const Strings& strings, View& view);

    // The label click: edit the high (true) or low limit, whose label shows `labelText`.
    using QDialog::open; // the dialog's own open() stays callable beside this one
    void open(bool high, const QString& labelText);
    const YLimitEntry& rules() const { return rules_; }

    void Ten_key_Click(int index);
    void Command1_Click(); // +/-
    void Command2_Click(); // CE
    void Command3_Click(); // OK
    void Command4_Click(); // Cancel

    QLabel* Now_data = nullptr;
    QLabel* Limit_data = nullptr;
    TenKeyBox* Disp_setdata3 = nullptr;
    QLabel* change_data3 = nullptr;
    std::array<QPushButton*, 10> Ten_key{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

private:
    void Disp_setdata3_KeyPress(QChar c);
    void show_();
    void emptied();

    Korvel_ChartCtl& chart_;
    const Strings& strings_;
    View& view_;
    YLimitEntry rules_;
};

} // namespace korvel
