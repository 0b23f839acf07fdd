// Where the plot draws: the canvas's logical 9000 x 3800 units, origin
// top-left. Colours are 0xBBGGRR values (red in the low byte).
#pragma once

#include <cstdint>

namespace korvel {

class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;
    // Fill with the background colour.
    virtual void clear() = 0;
    virtual void point(int x, int y, int32_t colour) = 0;
    virtual void line(float x1, float y1, float x2, float y2, int32_t colour) = 0;
};

} // namespace korvel
