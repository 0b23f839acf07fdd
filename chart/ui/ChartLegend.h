// The pen legend below the canvas: the tab strip TabStrip1 (pens 1-32,
// 33-64, 65-80) and the 32 positions in Frame1 (1-16) and Frame3 (17-32),
// each a channel name lblName, a value lblPv and the red mark Label3 over
// the value.
#pragma once

#include "chart/PenSlots.h"

#include <QWidget>

#include <array>

class QLabel;
class QTabBar;

namespace korvel {

class ChartLegend : public QWidget {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget* parent = nullptr);

    // 1-based index of the tab in view.
    int selectedTab() const;
    void setTabCaption(int tab, const QString& caption);
    void setErrorCaption(const QString& text);

    void setValueText(int position, const QString& text);
    void setValueColour(int position, int32_t colour);
    // What the legend refresh draws at every position. It runs after every
    // poll step: a position whose cell is as last drawn is not touched.
    void apply(const std::array<LegendCell, LegendPositions>& cells);

    QTabBar* TabStrip1 = nullptr;
    std::array<QLabel*, LegendPositions + 1> lblName{}; // 1..32
    std::array<QLabel*, LegendPositions + 1> lblPv{};
    std::array<QLabel*, LegendPositions + 1> Label3{};

private:
    std::array<LegendCell, LegendPositions> drawn_{}; // valid once drawnOnce_
    bool drawnOnce_ = false;
    std::array<int32_t, LegendPositions + 1> colours_{}; // of lblPv, -1 before the first
};

} // namespace korvel
