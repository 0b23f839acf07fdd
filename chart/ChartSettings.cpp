#include "chart/ChartSettings.h"

#include "chart/PenSlots.h"

namespace korvel {

int32_t defaultPenColor(int pen)
{
    static constexpr std::array<int32_t, 16> Palette = {
        0xFF,     0x80FF,   0xFFFF,   0xFF00,   0xFFFF00, 0xFF0000, 0xFF00FF, 0x808080,
        0xC0,     0x40C0,   0xC0C0,   0xC000,   0xC0C000, 0xC00000, 0xC000C0, 0x404040};
    // One colour per channel: the pens of a channel look alike in every slot.
    return Palette[std::size_t(placeOfPen(pen >= 1 ? pen : 1).ch - 1)];
}

ChartSettings ChartSettings::defaults()
{
    ChartSettings s;
    for (int p = 1; p <= ChartPenCount; ++p) {
        s.PenColor[std::size_t(p - 1)] = defaultPenColor(p);
        s.ChartPenSelSaved[std::size_t(p - 1)] = 1;
    }
    return s;
}

} // namespace korvel
