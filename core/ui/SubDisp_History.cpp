#include "core/ui/SubDisp_History.h"

#include "core/ui/FitOnScreen.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

constexpr int FormatBlanks = 88; // widen the last column

struct GridColumn {
    QString header;
    Qt::Alignment alignment;
};

// The grid's format text: columns separated by '|', each led by its
// alignment ('<' left, '^' centre, '>' right) and as wide as its text.
QList<GridColumn> parseFormat(const QString& format)
{
    QList<GridColumn> columns;
    for (QString text : format.split(u'|')) {
        Qt::Alignment alignment = Qt::AlignLeft;
        if (text.startsWith(u'<')) {
            text.remove(0, 1);
        } else if (text.startsWith(u'^')) {
            alignment = Qt::AlignHCenter;
            text.remove(0, 1);
        } else if (text.startsWith(u'>')) {
            alignment = Qt::AlignRight;
            text.remove(0, 1);
        }
        columns.append({text, alignment | Qt::AlignVCenter});
    }
    return columns;
}

} // namespace

SubDisp_History::SubDisp_History(AlarmHistory& history, const Strings& strings, QWidget* parent)
    : QDialog(parent), history_(history), strings_(strings),
      placement_(*this, [this](const QMargins& frame) { FitOnScreen(*this, openingSize_, frame); })
{
    setObjectName(QStringLiteral("SubDisp_History"));
    MSFlexGrid1 = new QTableWidget(HistoryGridRows, HistoryColumns.size(), this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->verticalHeader()->hide(); // no fixed column
    MSFlexGrid1->setWordWrap(false);
    // Row 0 is the fixed header row: its texts stand in the table's own
    // header, which stays in place while the rows scroll.
    MSFlexGrid1->setRowHidden(0, true);

    Command1_1 = new QPushButton(this);
    Command1_1->setObjectName(QStringLiteral("Command1_1"));
    Command1_2 = new QPushButton(this);
    Command1_2->setObjectName(QStringLiteral("Command1_2"));
    connect(Command1_1, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(Command1_2, &QPushButton::clicked, this, [this] { Command1_Click(2); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1_1);
    buttons->addWidget(Command1_2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MSFlexGrid1);
    layout->addLayout(buttons);

    Form_Load();
    history_.setGrid(this);
}

SubDisp_History::~SubDisp_History()
{
    if (history_.grid() == this)
        history_.setGrid(nullptr);
}

void SubDisp_History::Form_Load()
{
    setWindowTitle(strings_.text(520_sid));
    Command1_1->setText(strings_.text(779_sid));
    Command1_2->setText(strings_.text(767_sid));

    const QString format = strings_.text(521_sid) + strings_.text(522_sid) + QString(FormatBlanks, u' ');
    const QList<GridColumn> columns = parseFormat(format);
    const QFontMetrics metrics(MSFlexGrid1->font());
    int width = 0;
    for (int col = 0; col < MSFlexGrid1->columnCount() && col < columns.size(); ++col) {
        const GridColumn& column = columns[col];
        const QString title = column.header.trimmed();
        auto* header = new QTableWidgetItem(title);
        header->setTextAlignment(column.alignment);
        MSFlexGrid1->setHorizontalHeaderItem(col, header);
        setCell(0, col, title);
        const int w = metrics.horizontalAdvance(column.header) + 2 * metrics.averageCharWidth();
        MSFlexGrid1->setColumnWidth(col, w);
        width += w;
    }
    // Wide enough for every column where the screen allows it; the grid
    // scrolls sideways on a narrower one.
    openingSize_ = QSize(std::min(width, 900) + 40, 420);
    resize(openingSize_);
}

void SubDisp_History::setCell(int row, int col, const QString& text)
{
    if (row < 0 || row >= MSFlexGrid1->rowCount() || col < 0 || col >= MSFlexGrid1->columnCount())
        return;
    fitColumn(col, text);
    if (QTableWidgetItem* item = MSFlexGrid1->item(row, col)) {
        item->setText(text);
        return;
    }
    if (text.isEmpty())
        return; // a missing cell reads as empty
    MSFlexGrid1->setItem(row, col, new QTableWidgetItem(text));
}

void SubDisp_History::fitColumn(int col, const QString& text)
{
    // The header widths come from the format text; a date, time or name of the
    // user's locale and language may be wider, and is never cut off.
    const QFontMetrics metrics(MSFlexGrid1->font());
    const int needed = metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth();
    if (needed > MSFlexGrid1->columnWidth(col))
        MSFlexGrid1->setColumnWidth(col, needed);
}

void SubDisp_History::refill()
{
    for (int row = HistoryRows.low; row <= HistoryRows.high; ++row) {
        for (int col = HistoryColumns.low; col <= HistoryColumns.high; ++col)
            setCell(row, col, history_.text(col, row));
    }
}

void SubDisp_History::Command1_Click(int index)
{
    if (index == 1)
        history_.Erase();
    else if (index == 2)
        done(QDialog::Accepted);
}

void numhyst_Click(AlarmHistory& history, const Strings& strings, QWidget* parent)
{
    SubDisp_History window(history, strings, parent);
    window.refill();
    window.exec();
}

} // namespace korvel
