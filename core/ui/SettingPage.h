// Page 2 of the main window, the setting display: the unit list, the item
// list, the "1 to 16 channel selection" box, the channel-name labels of the
// value panel and the key-operation box. The panels' rows are filled by the
// page refresh.
#pragma once

#include "core/DataModel.h"
#include "core/Services.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace korvel {

class SettingPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);

    QComboBox* Cmb_ChNo1;
    QLabel* Label5;
    QLabel* Lbl_Type2;
    QCheckBox* Check1;
    QListWidget* Select_Command;
    QGroupBox* Frame_main;
    std::array<QLabel*, ChannelCount + 1> label_setdata{}; // index 1..16
    QLineEdit* Text_readmsg4;
};

} // namespace korvel
