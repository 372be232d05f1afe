/*
 * Supplies vector arithmetic on pairs of doubles and their conversion to wx integers. Points and
 * sizes both convert through toWxInt, so they share its treatment of NaN and of values beyond the
 * int range.
 */
#include "graphics/RealPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphics {

namespace {

// Coordinates closer than this count as equal.
constexpr double kEqualTolerance = 0.001;
// Vectors shorter than this have no direction.
constexpr double kShortestDirection = 0.0001;

}  // namespace

int toWxInt(double value) {
    // NaN is tested first because clamp would pass it on to the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), lowest, highest));
}

bool CRealPoint::equals(const CRealPoint& p) const {
    return std::fabs(x - p.x) < kEqualTolerance && std::fabs(y - p.y) < kEqualTolerance;
}

double CRealPoint::length() const {
    return std::sqrt(x * x + y * y);
}

CRealPoint CRealPoint::normalized() const {
    const double l = length();
    if (l < kShortestDirection) {
        return {};
    }
    return {x / l, y / l};
}

CRealPoint CRealPoint::floor() const {
    return {std::floor(x), std::floor(y)};
}

CRealPoint CRealPoint::fitInto(const CRealPoint& box) const {
    const double inf = std::numeric_limits<double>::infinity();
    // A size of 200 by 100 in a box of 50 by 50 has the factors 0.25 and 0.5; the smaller one
    // gives 50 by 25.
    const double fx = x != 0.0 ? box.x / x : inf;
    const double fy = y != 0.0 ? box.y / y : inf;
    const double f = fx <= fy ? fx : fy;
    // Both extents are zero here; multiplying them by infinity would give NaN.
    if (std::isinf(f)) {
        return {};
    }
    return {x * f, y * f};
}

CRealPoint CRealPoint::componentMax(const CRealPoint& a, const CRealPoint& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

CRealPoint CRealPoint::componentMin(const CRealPoint& a, const CRealPoint& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

wxPoint CRealPoint::toWxPoint() const {
    return {toWxInt(x), toWxInt(y)};
}

wxSize CRealPoint::toWxSize() const {
    return {toWxInt(x), toWxInt(y)};
}

}  // namespace graphics
