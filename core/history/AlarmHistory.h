// The alarm history: every event (an alarm bit that comes on or goes off, a
// NAK, a check-code failure, a channel's communication error starting or
// ending) becomes a row of a ring of 100 rows, a row of the history window's
// grid while that window exists, and a line appended to this run's history
// file.
#pragma once

#include "core/DataModel.h"
#include "core/HistoryWriter.h"
#include "core/Services.h"

namespace korvel {

inline constexpr IndexRange HistoryColumns{0, 4}; // date, time, unit, channel, message
inline constexpr IndexRange HistoryRows{1, 100};
inline constexpr int HistoryGridRows = 102; // row 0 the headers, 101 spare

// The grid of the history window. It receives each event's cells and the
// clearing of the row after it; rows 1..101, columns 0..4.
class HistoryGrid {
public:
    virtual ~HistoryGrid() = default;
    virtual void setCell(int row, int col, const QString& text) = 0;
};

class AlarmHistory : public HistoryWriter {
public:
    AlarmHistory(const DataModel& model, const SettingsStore& settings, const Strings& strings,
                 const Clock& clock, View& view);

    void History_Write(const QString& kind, int16_t unit, int16_t ch, int16_t state) override;

    // The Erase button: the ring and the grid empty, the next event in row 1.
    // The file keeps its lines.
    void Erase();

    // AlarmHistory(col, row): the lasting copy of the rows.
    const QString& text(int col, int row) const { return ring_(col, row); }
    // The row that the next event takes, 1..100.
    int16_t HistRow() const { return histRow_; }

    // This run's history file, set by the start.
    void setAlarmHistoryPath(const QString& path) { path_ = path; }
    const QString& AlarmHistoryPath() const { return path_; }

    // The window's grid while the window exists; nullptr when it goes.
    void setGrid(HistoryGrid* grid) { grid_ = grid; }
    HistoryGrid* grid() const { return grid_; }

    // The message of an event by its kind and state.
    static QString message(const Strings& strings, const QString& kind, int16_t state);

private:
    void setCell(int row, int col, const QString& text);
    QString unitName(int unit) const;
    QString channelName(int unit, int ch) const;
    void appendToFile(const QStringList& fields);

    const DataModel& model_;
    const SettingsStore& settings_;
    const Strings& strings_;
    const Clock& clock_;
    View& view_;
    FixedArray<QString, HistoryColumns, HistoryRows> ring_;
    int16_t histRow_ = 1;
    QString path_;
    HistoryGrid* grid_ = nullptr;
};

} // namespace korvel
