// Page 1 of the main window, the one-channel display: the unit and channel
// lists, the control and output frames with their buttons, and the boxes for
// a channel in communication error and for a controller operated at its keys.
// The page's values are filled by the page refresh.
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

class OneChannelPage : public QWidget {
    Q_OBJECT
public:
    explicit OneChannelPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);

    QComboBox* Cmb_VKDNo;
    QLabel* Label1;
    QLabel* Lbl_Type1;
    QComboBox* Cmb_CHName;
    QLabel* Label2;
    QGroupBox* Frame1;
    std::array<QLabel*, 2> Lbl_CT{};        // hidden until the first refresh
    std::array<QPushButton*, 2> Cmd_Alm{};  // hidden until the first refresh
    QGroupBox* Frame2;
    QPushButton* tb3_OUTOFF;
    QLineEdit* Text_notConnect;             // hidden until the first refresh
    QLineEdit* Text_readmsg3;               // key-operation box, hidden
};

} // namespace korvel
