// Page 0 of the main window, the main display: the unit list and one frame
// per channel with its communication-error mark. The page's values, lamps
// and frames' contents are filled by the page refresh.
#pragma once

#include "core/DataModel.h"
#include "core/Services.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;

namespace korvel {

class MainDisplayPage : public QWidget {
    Q_OBJECT
public:
    explicit MainDisplayPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);

    QComboBox* Cmb_ChNo;
    QLabel* Lbl_No;
    QLabel* Lbl_Type;
    // Index 1..16; the frames stay hidden until the first refresh.
    std::array<QGroupBox*, ChannelCount + 1> Frame_All{};
    // Covers the inside of Frame_All(ch); hidden until a channel fails.
    std::array<QLabel*, ChannelCount + 1> Lbl_Error{};
};

} // namespace korvel
