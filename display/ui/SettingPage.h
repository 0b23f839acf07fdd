// Page 2 of the main window, the setting display: one item for every channel
// of a unit. The unit and item lists, "1 to 16 channel selection", the
// channel-name labels and the three panels of rows (value, selection,
// command), one of which shows at a time. The page refresh fills the rows.
// The row buttons' clicks come out as the signals below with the row's
// channel, named after their handlers; the setting entry connects them.
#pragma once

#include "core/DataModel.h"
#include "core/Services.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFont;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel {

class Lamp;

inline constexpr int SettingPanels = 3; // value, selection, command

class SettingPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);

    template <class W>
    using Rows = std::array<W*, ChannelCount + 1>; // index 1..16, the channel

    QComboBox* Cmb_ChNo1;
    QLabel* Label5;
    QLabel* Lbl_Type2;
    QLabel* Lbl_TypeName2;
    QComboBox* Select_Command; // items 1..127, position k = item k + 1
    QGroupBox* Frame_main;
    QCheckBox* Check1;
    Rows<QLabel> label_setdata{};
    std::array<QFrame*, SettingPanels> Frame_sub1{}; // hidden until an item is chosen
    // Value panel.
    Rows<QLabel> Setdata_Para{};
    Rows<QPushButton> Cmd_change{};
    Rows<QLabel> settin_inf{};
    // Selection panel.
    Rows<QPushButton> Cmd_change2{};
    Rows<QLabel> Select_comand{};
    // Command panel.
    Rows<Lamp> Shape_OUT{};
    Rows<QPushButton> Command_OUT{};
    QLineEdit* Text_readmsg4;

signals:
    void Cmd_change_Click(int ch);
    void Cmd_change2_Click(int ch);
    void Command_OUT_Click(int ch);

private:
    void buildPanels(QGridLayout* frameRows, const QFont& plainFont);
};

} // namespace korvel
