#pragma once

#include <array>

#include <wx/gdicmn.h>

#include "graphics/RealPoint.h"

namespace graphics {

// A small closed outline for wx's polygon drawing: up to kCapacity vertices in doubles and the
// same vertices truncated to wx points. A fixed-size value, built on the stack per paint.
struct CRealPolygon {
    // Enough for the outlines the graphic code draws (an anchor frame's closed outline has 5).
    static constexpr int kCapacity = 20;

    std::array<CRealPoint, kCapacity> points{};
    std::array<wxPoint, kCapacity> pixelPoints{};
    int count = 0;

    // Adds a vertex; a vertex beyond the capacity is dropped.
    void append(const CRealPoint& p) {
        if (count >= kCapacity) {
            return;
        }
        points[count] = p;
        pixelPoints[count] = p.toWxPoint();
        ++count;
    }
    int getCount() const { return count; }
};

}  // namespace graphics
