/*
 * Turns channel records into text lines and back, and moves those lines to and from disk. Saving
 * goes from Param through RecordOf and SetValueLines to encoded bytes; loading goes through
 * ParseSetValueLines, and StoreRecord then puts a record into Param. Parsing is all or nothing, so
 * a caller never gets part of a broken file.
 */
#include "transfer/SetValueFile.h"

#include "core/DataModel.h"
#include "core/text/QuotedComma.h"
#include "core/WholeFile.h"


#include <limits>

namespace korvel {

namespace {

const QString RecordHeader = QStringLiteral("VKD-100");

// The reader is taken by value: looking ahead uses up fields of the copy, and the caller's reader
// stays where it was.
bool onlyEmptyItemsLeft(CommaFieldReader reader)
{
    while (const std::optional<QString> item = reader.next())
        if (!item->trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

ChannelRecord RecordOf(const DataModel& model, int u, int ch)
{
    ChannelRecord record{};
    for (int i = 1; i <= RecordValueCount; ++i)
        record[std::size_t(i - 1)] = model.Param(u, ch, i);
    return record;
}

void StoreRecord(DataModel& model, int u, int ch, const ChannelRecord& record)
{
    for (int i = 1; i <= RecordValueCount; ++i)
        model.Param(u, ch, i) = record[std::size_t(i - 1)];
}

QStringList SetValueLines(const QList<ChannelRecord>& records)
{
    QStringList lines;
    for (const ChannelRecord& record : records) {
        lines.append(CommaRecord().text(RecordHeader).line());
        for (int16_t v : record)
            lines.append(CommaRecord().number(v).line());
    }
    return lines;
}

SetValueContent ParseSetValueLines(const QStringList& lines)
{
    SetValueContent out;
    CommaFieldReader reader(lines);
    while (!reader.atEnd()) {
        // Tested before each record, so empty lines at the end are not taken for a header. A file
        // with nothing but empty lines is therefore Ok with no records, which callers must handle.
        if (onlyEmptyItemsLeft(reader))
            break;
        reader.next(); // the header: any text
        ChannelRecord record{};
        for (int16_t& v : record) {
            const std::optional<qint64> n = reader.nextInteger();
            // The empty result has status Broken and drops the records already parsed; 32767
            // passes, 32768 does not.
            if (!n || *n < std::numeric_limits<int16_t>::min() || *n > std::numeric_limits<int16_t>::max())
                return {};
            v = int16_t(*n);
        }
        out.records.append(record);
    }
    out.status = SetValueParse::Ok;
    return out;
}

SetValueFile::SetValueFile(CodePage codePage) : text_(codePage) {}

SetValueContent SetValueFile::load(const QString& path) const
{
    const ReadResult read = text_.readLines(path);
    if (!read.ok())
        return {};
    return ParseSetValueLines(read.lines);
}

WriteResult SetValueFile::save(const QString& path, const QList<ChannelRecord>& records) const
{
    // Every line is encoded before the file is touched, so text that the code page cannot hold
    // leaves an existing file unchanged.
    QByteArray bytes;
    for (const QString& line : SetValueLines(records)) {
        const std::optional<QByteArray> encoded = text_.encode(line);
        if (!encoded)
            return {FileStatus::Unrepresentable, QStringLiteral("unrepresentable text")};
        bytes += *encoded + "\r\n";
    }
    return WriteWholeFile(path, bytes);
}

} // namespace korvel
