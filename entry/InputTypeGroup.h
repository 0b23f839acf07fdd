// The groups of a channel's input type (item 68, 0..35) that the entry
// limits and the entry display tell apart.
#pragma once

namespace korvel {

// Temperature types counted in tenths of a degree.
inline bool IsTenthType(int t)
{
    switch (t) {
    case 1: case 7: case 11: case 12: case 16: case 22: case 26: case 27:
        return true;
    default:
        return false;
    }
}
inline bool IsTenthCelsiusType(int t) { return t == 1 || t == 7 || t == 11 || t == 12; }
inline bool IsDcType(int t) { return t >= 30 && t <= 35; }
inline bool IsWholeCelsiusType(int t) { return t >= 0 && t <= 14 && !IsTenthType(t); }
inline bool IsWholeFahrenheitType(int t) { return t >= 15 && t <= 29 && !IsTenthType(t); }

} // namespace korvel
