// Set-value files: the setting items 1 to 127 of channels, one channel record
// after another. A record is the header line "VKD-100" in quotes, then the 127
// raw values in decimal, one a line, lines ended by CR LF, in the ANSI code
// page of the running language. A channel file holds one record; a unit file
// one for each channel that was connected when it was saved.
#pragma once

#include "core/text/AnsiText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace korvel {

struct DataModel;

inline constexpr int RecordValueCount = 127;
using ChannelRecord = std::array<int16_t, RecordValueCount>; // items 1..127

// Param(u, ch, 1..127) as a record, and a record back into Param.
ChannelRecord RecordOf(const DataModel& model, int u, int ch);
void StoreRecord(DataModel& model, int u, int ch, const ChannelRecord& record);

// The lines of the records, in order.
QStringList SetValueLines(const QList<ChannelRecord>& records);

enum class SetValueParse { Ok, Broken };

struct SetValueContent {
    SetValueParse status = SetValueParse::Broken;
    QList<ChannelRecord> records; // whole records only; empty when broken
};

// The records of a file's lines, taken whole: each a header field (any text,
// not compared) and 127 whole numbers of 16 bits. A record cut short, or a
// value that is no such number, makes the whole file broken. Empty lines at
// the end are no record.
SetValueContent ParseSetValueLines(const QStringList& lines);

class SetValueFile {
public:
    explicit SetValueFile(CodePage codePage);

    // The file read and parsed whole; a file that cannot be read is broken.
    SetValueContent load(const QString& path) const;
    // Written to a temporary file in the same folder, then renamed over the
    // target: a failure leaves the old file as it was.
    WriteResult save(const QString& path, const QList<ChannelRecord>& records) const;

private:
    AnsiText text_;
};

} // namespace korvel
