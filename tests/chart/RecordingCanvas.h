// A canvas that records what the plot drew.
#pragma once

#include "chart/ChartCanvas.h"

#include <vector>

namespace korvel::test {

// Points and lines are kept in the order they were drawn. A clear from the plot is only counted
// and leaves the record standing, so a test can still look at what was drawn before it.
class RecordingCanvas : public ChartCanvas {
public:
    struct Point {
        int x, y;
        int32_t colour;
    };
    struct Line {
        float x1, y1, x2, y2;
        int32_t colour;
    };
    void clear() override { ++clears; }
    void point(int x, int y, int32_t colour) override { points.push_back({x, y, colour}); }
    void line(float x1, float y1, float x2, float y2, int32_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, colour});
    }
    // Empties the record but leaves the clears counter running.
    void reset()
    {
        points.clear();
        lines.clear();
    }

    int clears = 0;
    std::vector<Point> points;
    std::vector<Line> lines;
};

} // namespace korvel::test
