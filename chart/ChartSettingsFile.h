// VKDCHART1.DAT: 170 records of 4 bytes, little-endian two's complement;
// a 16-bit record holds its value in its first two bytes. Every access
// opens the file, reads or writes whole records and closes it again, so a
// write of some records leaves the others as they are. A missing or cut
// file is only ever replaced whole, never left shorter than before.
#pragma once

#include "chart/ChartSettings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace korvel {

class ChartSettingsFile {
public:
    static inline const QString FileName = QStringLiteral("VKDCHART1.DAT");

    // The file at `path` (the program folder's VKDCHART1.DAT).
    explicit ChartSettingsFile(QString path);
    const QString& path() const { return path_; }

    enum class Outcome {
        Read,         // the file existed and was read
        Created,      // it was missing and has been written with the defaults
        CreateFailed, // it was missing and could not be written: defaults in use
        ReadFailed,   // it exists but cannot be read: defaults in use
    };
    struct Loaded {
        ChartSettings settings;
        Outcome outcome;
    };
    // The start-up load. Every value read is checked; a record that is
    // missing (short file) or out of range takes its default.
    Loaded load() const;

    struct Record {
        int number;    // 1..170
        int width;     // 2 or 4 bytes
        int32_t value;
    };
    // Writes the records in the order given; false when the file could not
    // be opened or written, or a record is not one of the file's. A file
    // that is missing or shorter than its 170 records is first written
    // whole from the settings in memory, with the records in place.
    bool write(const ChartSettings& inMemory, const std::vector<Record>& records) const;

    // Records 85..164, the pen switches; a record the file lacks reads as 1.
    // False in `ok` when the file cannot be read (all switches then 1).
    std::array<int16_t, ChartPenCount> readPenSel(bool* ok = nullptr) const;

    // Every record of a complete file for these settings (record 165 and
    // the padding bytes zero).
    static QByteArray bytes(const ChartSettings& settings);
    // The settings that the bytes of a file hold, checked as by load().
    static ChartSettings parse(const QByteArray& bytes);

private:
    QString path_;
};

} // namespace korvel
