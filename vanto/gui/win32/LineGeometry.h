#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vanto/data/Rect.h"

namespace vanto::gui::win32 {

// The pixels of a one-pixel line from a to b, both ends included: max(|dx|, |dy|) + 1 points
// spaced evenly, each rounded half up.
inline std::vector<CPoint> linePixels(CPoint a, CPoint b) {
    const std::int32_t dx = b.x - a.x;
    const std::int32_t dy = b.y - a.y;
    const std::int32_t count = std::max(std::abs(dx), std::abs(dy)) + 1;
    const double stepX = count == 1 ? 0.0 : double(dx) / (count - 1);
    const double stepY = count == 1 ? 0.0 : double(dy) / (count - 1);
    std::vector<CPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    double x = a.x;
    double y = a.y;
    for (std::int32_t i = 0; i < count; ++i) {
        points.push_back({static_cast<std::int32_t>(x + 0.5), static_cast<std::int32_t>(y + 0.5)});
        x += stepX;
        y += stepY;
    }
    return points;
}

// The four sides of a one-pixel frame inside rect as filled rectangles (none when rect is
// empty; a frame one pixel high or wide is one rectangle).
inline std::vector<CRect> frameRects(const CRect& r) {
    if (r.width <= 0 || r.height <= 0) {
        return {};
    }
    if (r.width <= 2 || r.height <= 2) {
        if (r.height <= 2) {
            std::vector<CRect> rows{{r.x, r.y, r.width, 1}};
            if (r.height == 2) {
                rows.push_back({r.x, r.y + 1, r.width, 1});
            }
            return rows;
        }
        std::vector<CRect> columns{{r.x, r.y, 1, r.height}};
        if (r.width == 2) {
            columns.push_back({r.x + 1, r.y, 1, r.height});
        }
        return columns;
    }
    return {{r.x, r.y, r.width, 1},
            {r.x, r.y + r.height - 1, r.width, 1},
            {r.x, r.y + 1, 1, r.height - 2},
            {r.x + r.width - 1, r.y + 1, 1, r.height - 2}};
}

}  // namespace vanto::gui::win32
