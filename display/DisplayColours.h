// Colours of the pages, as one integer with red in the low byte (the form in
// which the alarm colours are stored).
#pragma once

#include <cstdint>

namespace korvel {

inline constexpr int32_t rgbValue(int r, int g, int b)
{
    return int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16);
}

inline constexpr int32_t White = rgbValue(255, 255, 255);
inline constexpr int32_t Red = rgbValue(255, 0, 0);
inline constexpr int32_t LampGreen = rgbValue(0, 192, 0);
inline constexpr int32_t LightYellow = rgbValue(255, 255, 128);
inline constexpr int32_t Yellow = rgbValue(255, 255, 0);

} // namespace korvel
