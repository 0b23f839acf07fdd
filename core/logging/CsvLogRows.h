// The rows of a CSV log in the quoted comma style: two header rows, then one
// data row per cycle with the date, the time and the process value of every
// channel of the logged units, formatted as on the screen. Each logged unit
// has one column per configured channel.
#pragma once

#include "core/Services.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel {

struct DataModel;

class CsvLogRows {
public:
    CsvLogRows(const DataModel& model, const Strings& strings, const Clock& clock);

    // "Process variable data","VKD-100 instrument number ", the unit numbers
    // over their first columns, ending with ""; then "Date  : ","Time  :" and
    // the channel names, ending with a comma.
    QStringList headerRows(const QList<int>& units) const;
    // Date (the user's short format with a four-digit year, as in the alarm
    // history) and time in the user's format, then the PV text of every column;
    // empty for a channel in communication error, one that did not answer at
    // start, or one whose first PV has not come yet.
    QString dataRow(const QList<int>& units) const;

private:
    int columns(int unit) const;

    const DataModel& model_;
    const Strings& strings_;
    const Clock& clock_;
};

} // namespace korvel
