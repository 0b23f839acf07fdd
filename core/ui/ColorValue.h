// Colours kept as one integer with red in the low byte (255 red, 65280
// green, 16711680 blue), as the settings store and the data model hold them.
#pragma once

#include <QColor>
#include <cstdint>

namespace korvel {

inline QColor colorFromValue(int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline int32_t valueFromColor(const QColor& colour)
{
    return int32_t(colour.red()) | (int32_t(colour.green()) << 8) | (int32_t(colour.blue()) << 16);
}

} // namespace korvel
