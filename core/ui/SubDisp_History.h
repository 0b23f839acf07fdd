// The alarm history window: the ring's rows in a grid, with Erase and Exit.
// While it exists it is the history's grid and receives each event at once.
#pragma once

#include "core/history/AlarmHistory.h"
#include "core/ui/ScreenPlacement.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace korvel {

class SubDisp_History : public QDialog, public HistoryGrid {
    Q_OBJECT
public:
    SubDisp_History(AlarmHistory& history, const Strings& strings, QWidget* parent = nullptr);
    ~SubDisp_History() override;

    void setCell(int row, int col, const QString& text) override;
    // Rows 1..100 from the ring AlarmHistory.
    void refill();
    // 1: Erase, 2: Exit.
    void Command1_Click(int index);

private:
    void Form_Load();
    // Widens a column whose text would not fit it.
    void fitColumn(int col, const QString& text);

    AlarmHistory& history_;
    const Strings& strings_;
    QTableWidget* MSFlexGrid1;
    QPushButton* Command1_1;
    QPushButton* Command1_2;
    QSize openingSize_;
    ScreenPlacement placement_;
};

// The menu entry "Alarm history": the window's grid filled from the ring, then
// the window shown modally.
void numhyst_Click(AlarmHistory& history, const Strings& strings, QWidget* parent);

} // namespace korvel
