// Writer of one alarm-history event: a ring row, a grid row and a file line.
#pragma once

#include <QString>
#include <cstdint>

namespace korvel {

class HistoryWriter {
public:
    virtual ~HistoryWriter() = default;
    // kind: "Alarm1" .. "HB2_1", "NAK", "CHKSUM", or empty for a channel's
    // communication error; state -1 for an event that comes on, else 0.
    virtual void History_Write(const QString& kind, int16_t unit, int16_t ch, int16_t state) = 0;
};

} // namespace korvel
