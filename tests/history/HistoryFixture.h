// What the history tests share: a data model, the program's string table in
// English, a fixed clock, an in-memory settings store, a recording view, the
// alarm history writing into a temporary History folder, and a grid that
// records what the history wrote into it.
#pragma once

#include "core/history/AlarmHistory.h"
#include "core/DataModel.h"
#include "core/text/StringTable.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace korvel::test {

class RecordingGrid : public HistoryGrid {
public:
    void setCell(int row, int col, const QString& text) override
    {
        EXPECT_TRUE(row >= 1 && row <= 101 && col >= 0 && col <= 4) << row << "," << col;
        cells[{row, col}] = text;
        ++writes;
    }
    QString cell(int row, int col) const { return cells.value({row, col}); }

    QMap<QPair<int, int>, QString> cells;
    int writes = 0;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("History")));
        history.setAlarmHistoryPath(historyPath());
    }

    QString historyPath() const { return dir.path() + QStringLiteral("/History/His_2006_7_4_9_5.txt"); }
    // The ring's row as one list of its five cells.
    QStringList ringRow(int row) const
    {
        QStringList cells;
        for (int col = 0; col <= 4; ++col)
            cells << history.text(col, row);
        return cells;
    }

    QTemporaryDir dir;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    MemorySettingsStore settings;
    StringTable strings{Language::English};
    FixedClock clock;
    RecordingView view;
    AlarmHistory history{*model, settings, strings, clock, view};
};

} // namespace korvel::test
