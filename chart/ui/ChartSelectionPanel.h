// frmChartsel: the panel in which the user ticks at most five units
// (Chk_Chart on the first tab of its SSTab1) and switches the pens of their
// channels and picks their colours (Lbl_No, cmdDev, cmdColor on the
// second). It only holds the controls; the chart control runs the clicks.
#pragma once

#include "chart/ChartSettings.h"
#include "core/DataModel.h"

#include <QGroupBox>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace korvel {

class ChartSelectionPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ChartSelectionPanel(QWidget* parent = nullptr);

    // The back colour of a pen button: a pen colour, or the button face.
    static void setButtonBack(QPushButton* button, std::optional<int32_t> colour);

    QGroupBox* Frame2 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<QCheckBox*, UnitCount> Chk_Chart{};           // 0..94
    std::array<QLabel*, ChartSlotCount> Lbl_No{};            // 0..4
    std::array<QPushButton*, ChartPenCount + 1> cmdDev{};    // 1..80
    std::array<QPushButton*, ChartPenCount + 1> cmdColor{};  // 1..80
    QPushButton* cmdSelend = nullptr;
};

} // namespace korvel
