/*
 * Compares, tests and joins rectangles stored as a corner with extents, working out the right and
 * bottom edges whenever they are needed.
 */
#include "graphics/RealRect.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

constexpr double kEqualTolerance = 0.001;

}  // namespace

CRealPoint CRealRect::getAnchorPoint(int anchor) const {
    switch (anchor) {
        case 0:
            return getTopLeft();
        case 1:
            return getBottomRight();
        default:
            return getCentre();
    }
}

bool CRealRect::equals(const CRealRect& r) const {
    return nearlyEquals(r, kEqualTolerance);
}

bool CRealRect::nearlyEquals(const CRealRect& r, double tolerance) const {
    // The comparison is strict, so a tolerance of 0 makes even identical rectangles differ.
    return std::fabs(x - r.x) < tolerance && std::fabs(y - r.y) < tolerance &&
           std::fabs(width - r.width) < tolerance && std::fabs(height - r.height) < tolerance;
}

bool CRealRect::intersects(const CRealRect& r) const {
    // Spans from 0 to 10 and from 10 to 15 overlap by 0, so rectangles that merely touch give
    // false.
    double overlapWidth = std::min(x + width, r.x + r.width) - std::max(x, r.x);
    double overlapHeight = std::min(y + height, r.y + r.height) - std::max(y, r.y);
    if (overlapWidth <= 0.0 || overlapHeight <= 0.0) {
        overlapWidth = overlapHeight = 0.0;
    }
    return overlapWidth != 0.0 && overlapHeight != 0.0;
}

void CRealRect::unionWith(const CRealRect& r) {
    // The edges are taken before the assignment because the right and bottom ones need the old
    // corner and extents. A cleared rectangle counts as the point (0, 0): joined with (20, 5, 10,
    // 10) it gives (0, 0, 30, 15).
    const double l = std::min(x, r.x);
    const double t = std::min(y, r.y);
    const double rr = std::max(x + width, r.x + r.width);
    const double b = std::max(y + height, r.y + r.height);
    *this = {l, t, rr - l, b - t};
}

wxRect CRealRect::toWxRect() const {
    return {toWxInt(x), toWxInt(y), toWxInt(width), toWxInt(height)};
}

CRealRect CRealRect::toPixelBounds() const {
    return {std::floor(x), std::floor(y), std::floor(width) + 1.0, std::floor(height) + 1.0};
}

}  // namespace graphics
