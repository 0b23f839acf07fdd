// Page 3 of the main window, the unit setting display: the unit's own
// logging items 1..11, each with its button and value, and the CF card's
// usage. The page refresh fills the values. Button n's click comes out as
// Cmd_VKD_Click(n); the setting entry connects it.
#pragma once

#include "core/Services.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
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
    QLabel* Lbl_TypeName3;
    QGroupBox* Frame_VKD;
    std::array<QPushButton*, UnitItemButtons + 1> Cmd_VKD{};  // index 1..11
    std::array<QLabel*, UnitItemButtons + 1> Lbl_VKDVal{};    // 1..11; 0 is the CF card
    QLabel* Lbl_CF;
    QLabel* Label7; // "%"
    QLineEdit* Text_readmsg5;

signals:
    void Cmd_VKD_Click(int index);
};

} // namespace korvel
