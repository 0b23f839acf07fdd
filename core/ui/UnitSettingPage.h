// Page 3 of the main window, the unit setting display: the unit list, the
// eleven buttons of the unit's own logging items, the CF-card usage caption
// and the key-operation box. The values are filled by the page refresh.
#pragma once

#include "core/Services.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel {

inline constexpr int UnitItemButtons = 11;

class UnitSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit UnitSettingPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);

    QComboBox* Cmb_ChNo2;
    QLabel* Label8;
    QLabel* Lbl_Type3;
    std::array<QPushButton*, UnitItemButtons + 1> Cmd_VKD{}; // index 1..11
    QLabel* Lbl_CF;
    QLineEdit* Text_readmsg5;
};

} // namespace korvel
