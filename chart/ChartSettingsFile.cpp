/*
 * Loads, checks and updates the chart's settings file through fixed 4-byte records. Parsing starts
 * from the defaults and overwrites only what the bytes validly supply, so a short or damaged file
 * still yields a complete set. Updates patch single records in place when the file has its full
 * length; otherwise the whole image is built in memory and written at once. Both ways share the
 * same record encoding, so they produce the same layout.
 */
#include "chart/ChartSettingsFile.h"

#include "core/RegularFile.h"
#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace korvel {

namespace {

constexpr qint64 RecordBytes = 4;
constexpr qint64 FileBytes = ChartRecord::Count * RecordBytes;

qint64 offsetOf(int record)
{
    // Record numbers start at 1: record 85 begins at byte 336, and the full file is 680 bytes
    // long.
    return (record - 1) * RecordBytes;
}

// The value of a record, or nothing when the bytes end before it.
template <class T>
bool readRecord(const QByteArray& bytes, int record, T* out)
{
    const qint64 at = offsetOf(record);
    // Only the bytes of the value itself are needed, so a 16-bit record whose padding is cut off
    // still reads. On failure *out is left alone.
    if (bytes.size() < at + qint64(sizeof(T)))
        return false;
    // Assembled byte by byte, so the host's byte order does not matter. The uint8_t cast stops a
    // byte such as 0xFF from being sign-extended over the higher bits.
    uint32_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= uint32_t(uint8_t(bytes[at + qint64(i)])) << (8 * i);
    *out = static_cast<T>(v);
    return true;
}

// The four bytes of a record; a 16-bit record's padding is zero.
QByteArray recordBytes(int width, int32_t value)
{
    QByteArray out(RecordBytes, '\0');
    const auto v = static_cast<uint32_t>(value);
    // A width of 2 keeps the low 16 bits: -1 becomes FF FF 00 00, which readRecord() returns as -1
    // for an int16_t.
    for (int i = 0; i < width; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

void putRecord(QByteArray& bytes, int record, int width, int32_t value)
{
    // Replaces four bytes with four, so later records keep their offsets; the array must already
    // reach past this record.
    bytes.replace(offsetOf(record), RecordBytes, recordBytes(width, value));
}

bool validRecord(const ChartSettingsFile::Record& r)
{
    // The width is not compared with the record's own type; the caller must give 4 for records
    // 1..84 and 2 for the 16-bit ones.
    return r.number >= 1 && r.number <= ChartRecord::Count && (r.width == 2 || r.width == 4);
}

// A record written past the end of a missing or cut file would leave zeros
// in every record before it.
bool lacksRecords(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && info.size() < FileBytes);
}

bool inRange(int32_t v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

} // namespace

ChartSettingsFile::ChartSettingsFile(QString path) : path_(std::move(path)) {}

QByteArray ChartSettingsFile::bytes(const ChartSettings& s)
{
    QByteArray out(FileBytes, '\0');
    for (int p = 1; p <= ChartPenCount; ++p)
        putRecord(out, ChartRecord::PenColor1 + p - 1, 4, s.PenColor[std::size_t(p - 1)]);
    putRecord(out, ChartRecord::XLong, 4, s.ChartXLong);
    putRecord(out, ChartRecord::Cycle, 4, s.ChartCycle);
    putRecord(out, ChartRecord::YHigh, 4, s.ChartYHigh);
    putRecord(out, ChartRecord::YLow, 4, s.ChartYLow);
    for (int p = 1; p <= ChartPenCount; ++p)
        putRecord(out, ChartRecord::PenSel1 + p - 1, 2, s.ChartPenSelSaved[std::size_t(p - 1)]);
    putRecord(out, ChartRecord::Running, 2, s.ChartRunSaved);
    for (int i = 0; i < 3; ++i)
        putRecord(out, ChartRecord::Reserved1 + i, 2, s.Reserved[std::size_t(i)]);
    putRecord(out, ChartRecord::YDiv, 2, s.ChartYDiv);
    return out;
}

ChartSettings ChartSettingsFile::parse(const QByteArray& bytes)
{
    ChartSettings s = ChartSettings::defaults();
    for (int p = 1; p <= ChartPenCount; ++p) {
        int32_t colour = 0;
        // A colour is 0xBBGGRR: a top byte marks a damaged record.
        if (readRecord(bytes, ChartRecord::PenColor1 + p - 1, &colour) && (colour & 0xFF000000) == 0)
            s.PenColor[std::size_t(p - 1)] = colour;
    }
    int32_t v32 = 0;
    if (readRecord(bytes, ChartRecord::XLong, &v32))
        s.ChartXLong = v32 != 0 ? 1 : 0; // only 0 gives the short scale
    if (readRecord(bytes, ChartRecord::Cycle, &v32) && inRange(v32, ChartCycleMin, ChartCycleMax))
        s.ChartCycle = v32;
    // Collected apart from s so that the limits are accepted only as a pair: a damaged high with a
    // stored low of 500 would give 400 over 500, and both defaults stay.
    int32_t high = DefaultYHigh;
    int32_t low = DefaultYLow;
    if (readRecord(bytes, ChartRecord::YHigh, &v32) && inRange(v32, ChartLimitMin, ChartLimitMax))
        high = v32;
    if (readRecord(bytes, ChartRecord::YLow, &v32) && inRange(v32, ChartLimitMin, ChartLimitMax))
        low = v32;
    if (high > low) {
        s.ChartYHigh = high;
        s.ChartYLow = low;
    }
    int16_t v16 = 0;
    // Pen switches are taken as stored, without a range check.
    for (int p = 1; p <= ChartPenCount; ++p)
        if (readRecord(bytes, ChartRecord::PenSel1 + p - 1, &v16))
            s.ChartPenSelSaved[std::size_t(p - 1)] = v16;
    if (readRecord(bytes, ChartRecord::Running, &v16))
        s.ChartRunSaved = v16;
    for (int i = 0; i < 3; ++i)
        if (readRecord(bytes, ChartRecord::Reserved1 + i, &v16))
            s.Reserved[std::size_t(i)] = v16;
    if (readRecord(bytes, ChartRecord::YDiv, &v16) && inRange(v16, ChartDivMin, ChartDivMax))
        s.ChartYDiv = v16;
    return s;
}

ChartSettingsFile::Loaded ChartSettingsFile::load() const
{
    // A FIFO or a device in the file's place is refused, never waited for.
    const RegularFileRead file = ReadRegularFile(path_);
    // Only a missing file is replaced by the defaults. After any other read failure nothing is
    // written, because the file may still hold the user's settings.
    if (file.status == FileStatus::NotFound) {
        const ChartSettings defaults = ChartSettings::defaults();
        const bool written = WriteWholeFile(path_, bytes(defaults)).ok();
        return {defaults, written ? Outcome::Created : Outcome::CreateFailed};
    }
    if (!file.ok())
        return {ChartSettings::defaults(), Outcome::ReadFailed};
    return {parse(file.bytes), Outcome::Read};
}

bool ChartSettingsFile::write(const ChartSettings& inMemory, const std::vector<Record>& records) const
{
    // All records are checked before the file is touched, so one bad record means that none is
    // written.
    if (!std::all_of(records.begin(), records.end(), validRecord))
        return false;
    if (lacksRecords(path_)) {
        QByteArray whole = bytes(inMemory);
        for (const Record& r : records)
            putRecord(whole, r.number, r.width, r.value);
        return WriteWholeFile(path_, whole).ok();
    }
    // ReadWrite opens without truncating; WriteOnly alone would empty the file and lose the
    // records not listed.
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // A failure here can leave earlier records of the list already written.
    for (const Record& r : records)
        if (!file.seek(offsetOf(r.number)) || file.write(recordBytes(r.width, r.value)) != RecordBytes)
            return false;
    // QFile buffers its writes, so an error may first show up at this flush.
    return file.flush();
}

std::array<int16_t, ChartPenCount> ChartSettingsFile::readPenSel(bool* ok) const
{
    std::array<int16_t, ChartPenCount> sel;
    // Preset to on, so an unreadable file or a missing record leaves the pen switched on.
    sel.fill(1);
    const RegularFileRead file = ReadRegularFile(path_);
    if (ok)
        *ok = file.ok();
    if (!file.ok())
        return sel;
    for (int p = 1; p <= ChartPenCount; ++p) {
        int16_t v = 0;
        if (readRecord(file.bytes, ChartRecord::PenSel1 + p - 1, &v))
            sel[std::size_t(p - 1)] = v;
    }
    return sel;
}

} // namespace korvel
