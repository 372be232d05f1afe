#pragma once

#include <cstdint>

namespace vanto {

// A point in pixels.
struct CPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const CPoint&) const = default;
};

// A width and a height in pixels.
struct CSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const CSize&) const = default;
};

// The framework's rectangle: a corner and a size, all signed 32-bit. The rectangle covers the
// columns x .. x + width - 1 and the rows y .. y + height - 1.
struct CRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const CRect&) const = default;

    // The part that this rectangle and the other cover both; all four fields 0 when there is
    // none (a width or a height of 0 or less).
    CRect intersect(const CRect& other) const;

    // Whether the two share a pixel on both axes, edges included. A rectangle of width or
    // height 0 or less is not treated specially: it still overlaps what lies around its corner.
    bool overlaps(const CRect& other) const;
};

}  // namespace vanto
