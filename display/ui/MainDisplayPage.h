// Page 0 of the main window, the main display: the unit list and one frame
// per channel with its PV, SV, temperature unit, twelve status indicators and
// communication-error mark. The page refresh fills it.
#pragma once

#include "core/DataModel.h"
#include "core/Services.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;

namespace korvel {

inline constexpr int FirstIndicator = 2; // status bits 2..13 have indicators
inline constexpr int LastIndicator = 13;

class MainDisplayPage : public QWidget {
    Q_OBJECT
public:
    explicit MainDisplayPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);

    using PerChannel = std::array<QLabel*, ChannelCount + 1>; // index 1..16

    QComboBox* Cmb_ChNo;
    QLabel* Lbl_No;
    QLabel* Lbl_Type;
    QLabel* Lbl_TypeName;
    // Index 1..16; the frames stay hidden until the first refresh.
    std::array<QGroupBox*, ChannelCount + 1> Frame_All{};
    PerChannel Label_PV{};
    PerChannel DispPv{};
    PerChannel Label_SV{};
    PerChannel DispSv{};
    PerChannel Label_Unit{};
    // Lbl_B[k][ch] is Lbl_B<k>(ch), k = 2..13 (status bit k).
    std::array<PerChannel, LastIndicator + 1> Lbl_B{};
    // Covers the inside of Frame_All(ch); hidden until a channel fails.
    PerChannel Lbl_Error{};

private:
    QGroupBox* makeFrame(int ch);
};

} // namespace korvel
