// Colours kept as one integer &HBBGGRR (red in the low byte), as the chart
// settings file and the pen colours hold them.
#pragma once

#include <QColor>

#include <cstdint>

namespace korvel {

inline QColor colorFromRef(int32_t ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

inline int32_t refFromColor(const QColor& c)
{
    return int32_t(c.red()) | int32_t(c.green()) << 8 | int32_t(c.blue()) << 16;
}

} // namespace korvel
