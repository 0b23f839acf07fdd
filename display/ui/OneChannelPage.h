// Page 1 of the main window, the one-channel display: one channel of one
// unit in full, with its values, outputs and lamps, status indicators, CT
// inputs, action and control-output state and a paged list of its items.
// The page refresh fills it. The buttons' clicks come out as the signals
// below, named after their handlers; the setting entry connects them.
#pragma once

#include "core/Services.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace korvel {

inline constexpr int ItemRowsPerPage = 22;
inline constexpr int ItemPages = 6;

class OneChannelPage : public QWidget {
    Q_OBJECT
public:
    explicit OneChannelPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);

    QComboBox* Cmb_VKDNo;
    QLabel* Label1;
    QLabel* Lbl_Type1;
    QLabel* Lbl_TypeName1;
    QComboBox* Cmb_CHName;
    QLabel* Label2;
    QLineEdit* Text_notConnect; // hidden until a channel fails

    QGroupBox* Frame1;
    QLabel* Label_PV;
    QLabel* Text_PV;
    std::array<QLabel*, 1> Label_CF{}; // temperature unit
    QLabel* Lbl_Sensor;
    QPushButton* Cmd_1ch_sv;
    QLabel* Text_SV;
    QPushButton* Cmd_AT;
    std::array<QLabel*, 14> Lbl_Bit{};      // index 2..13 (status bit)
    std::array<QLabel*, 2> Lbl_CT{};        // hidden until the first refresh
    std::array<QLabel*, 2> Lbl_CTVal{};
    std::array<QLabel*, 2> Label4{};        // "A"
    std::array<QPushButton*, 2> Cmd_Alm{};  // hidden until the first refresh
    QLabel* Label_HEATCOOL;

    QGroupBox* Frame2;
    QLabel* Label_mva;                      // "MV1"
    QLabel* Label_mvb;                      // "MV2"
    std::array<QLabel*, 2> Lamp_CONT{};     // "OUT1", "OUT2"
    std::array<QLabel*, 2> Text_MV{};
    std::array<QLabel*, 2> Label18{};       // "%"
    QLabel* Label_OUTOFF;
    QPushButton* tb3_OUTOFF;

    QTabBar* TabStrip1;                     // item pages "00 to 21" .. "110 to 127"
    std::array<QLabel*, ItemRowsPerPage> Lbl_Cmd{};
    std::array<QLabel*, ItemRowsPerPage> Lbl_CmdVal{};

    QLineEdit* Text_readmsg3;               // key-operation box, hidden

signals:
    void Cmd_1ch_sv_Click();
    void Cmd_AT_Click();
    void Cmd_Alm_Click(int index);
    void tb3_OUTOFF_Click();

private:
    QWidget* buildFrame1();
    QWidget* buildFrame2();
    QWidget* buildItemList();
};

} // namespace korvel
