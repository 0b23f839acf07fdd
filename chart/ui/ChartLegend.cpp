/*
 * Builds the legend's widgets once and afterwards changes just what differs from the last drawing.
 * Two caches carry this: drawn_ holds the cell last applied at a position, colours_ the colour
 * last styled into its value box. apply goes through setValueColour, while value texts arrive
 * separately through setValueText. The widget arrays and colours_ are indexed by position from 1,
 * the cells from 0.
 */
#include "chart/ui/ChartLegend.h"

#include "core/ui/ColorValue.h"
#include "core/ui/ControlName.h"
#include "core/ui/KeepPlace.h"
#include "core/ui/LayoutGate.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace korvel {

namespace {

const QString ValueStyle = QStringLiteral(
    "QLabel { background: %2; border: 1px solid #808080; padding: 0 3px; color: %1; }");

// The value in its pen colour on white; a pen colour too light to read on
// white (yellow, cyan) stands on dark grey instead.
QColor valueBackground(const QColor& pen)
{
    // The weights add up to 1000, so white scores 255000. Yellow reaches 225930 and cyan 178755,
    // both light; pure green at 149685 stays on white.
    const bool light = pen.red() * 299 + pen.green() * 587 + pen.blue() * 114 > 170000;
    return light ? QColor(0x50, 0x50, 0x50) : QColor(Qt::white);
}

// The box takes its background from the style and, filled with the same
// colour, counts as opaque: a new value repaints the box alone, not the page
// behind it.
void styleValue(QLabel* value, int32_t colour)
{
    const QColor pen = colorFromValue(colour);
    const QColor background = valueBackground(pen);
    value->setStyleSheet(ValueStyle.arg(pen.name(), background.name()));
    QPalette p = value->palette();
    p.setColor(QPalette::Window, background);
    value->setPalette(p);
    value->setAutoFillBackground(true);
}

} // namespace

ChartLegend::ChartLegend(QWidget* parent) : QWidget(parent)
{
    // Has to precede the loop below: its setValueColour call skips a colour equal to the cached
    // one, and -1 differs from the starting colour.
    colours_.fill(-1);
    TabStrip1 = named<QTabBar>(this, "TabStrip1");
    TabStrip1->setExpanding(false);
    TabStrip1->addTab(QStringLiteral("0 to 1"));
    TabStrip1->addTab(QStringLiteral("2 to 3"));
    TabStrip1->addTab(QStringLiteral("  4"));

    auto* frames = new QHBoxLayout;
    frames->setSpacing(6);
    for (int f = 0; f < 2; ++f) {
        auto* frame = named<QFrame>(this, f == 0 ? "Frame1" : "Frame3");
        frame->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setHorizontalSpacing(2);
        grid->setVerticalSpacing(2);
        grid->setColumnMinimumWidth(2, 8);
        for (int i = 0; i < 16; ++i) {
            // Position 26 is f = 1, i = 9: row 1, column 3 of the second frame. Columns 0 and 1
            // hold the first eight positions, 3 and 4 the next eight, and column 2 is the gap.
            const int pos = 16 * f + i + 1;
            const int row = i % 8;
            const int col = (i / 8) * 3;
            auto* name = named<QLabel>(frame, arrayName("lblName", pos));
            name->setText(QStringLiteral("Dev%1").arg(pos));
            name->setAlignment(Qt::AlignCenter);
            name->setFrameShape(QFrame::Box);
            name->setMinimumWidth(92);
            auto* value = named<QLabel>(frame, arrayName("lblPv", pos));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(64);
            auto* mark = named<QLabel>(frame, arrayName("Label3", pos));
            mark->setAlignment(Qt::AlignCenter);
            mark->setStyleSheet(QStringLiteral(
                "QLabel { background: #FF0000; color: white; border: 1px solid #808080; }"));
            grid->addWidget(name, row, col);
            // A value changes at every step; its box keeps that to itself.
            auto* valueGate = new LayoutGate(value);
            // Value and error mark share one grid cell, so the mark covers the value without
            // taking room of its own.
            grid->addWidget(valueGate, row, col + 1);
            grid->addWidget(mark, row, col + 1);
            mark->raise(); // over the value's gate, made after it
            // Hidden positions keep their place, so the legend does not shift.
            for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(valueGate),
                               static_cast<QWidget*>(value), static_cast<QWidget*>(mark)}) {
                keepPlaceWhenHidden(w);
                w->hide();
            }
            lblName[std::size_t(pos)] = name;
            lblPv[std::size_t(pos)] = value;
            Label3[std::size_t(pos)] = mark;
            setValueColour(pos, 0xC000C0);
        }
        frames->addWidget(frame);
    }
    frames->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(TabStrip1);
    column->addLayout(frames);
}

int ChartLegend::selectedTab() const
{
    // QTabBar counts from 0, while legendLayout expects 1 to 3.
    return TabStrip1->currentIndex() + 1;
}

void ChartLegend::setTabCaption(int tab, const QString& caption)
{
    TabStrip1->setTabText(tab - 1, caption);
}

void ChartLegend::setErrorCaption(const QString& text)
{
    for (int pos = 1; pos <= LegendPositions; ++pos)
        Label3[std::size_t(pos)]->setText(text);
}

void ChartLegend::setValueText(int position, const QString& text)
{
    lblPv[std::size_t(position)]->setText(text);
}

void ChartLegend::setValueColour(int position, int32_t colour)
{
    // Setting a style sheet makes Qt restyle the label, so an unchanged colour is dropped here.
    if (colours_[std::size_t(position)] == colour)
        return;
    colours_[std::size_t(position)] = colour;
    styleValue(lblPv[std::size_t(position)], colour);
}

void ChartLegend::apply(const std::array<LegendCell, LegendPositions>& cells)
{
    for (int pos = 1; pos <= LegendPositions; ++pos) {
        const LegendCell& cell = cells[std::size_t(pos - 1)];
        LegendCell& drawn = drawn_[std::size_t(pos - 1)];
        // Before the first pass drawn_ holds default cells that no pass has drawn; without
        // drawnOnce_ a hidden cell would match and be skipped. Later on, a colour given directly
        // to setValueColour is not noted in drawn_, so it stays until the cell itself changes.
        if (drawnOnce_ && cell == drawn)
            continue;
        drawn = cell;
        const auto i = std::size_t(pos);
        // A hidden position keeps its old name and colour; both are renewed when it shows again.
        if (cell.shown) {
            lblName[i]->setText(cell.name);
            setValueColour(pos, cell.colour);
        }
        lblPv[i]->setVisible(cell.shown);
        lblName[i]->setVisible(cell.shown);
        Label3[i]->setVisible(cell.error);
    }
    drawnOnce_ = true;
}

} // namespace korvel
