#include "vanto/data/Rect.h"

namespace vanto {
namespace {

// The sums run in 64 bits so that rectangles near the limits of the 32-bit range do not
// overflow; results that do not fit are clipped at the limits.
using Wide = std::int64_t;

std::int32_t narrow(Wide value) {
    constexpr Wide low = INT32_MIN;
    constexpr Wide high = INT32_MAX;
    return static_cast<std::int32_t>(value < low ? low : (value > high ? high : value));
}

// One axis of the overlap test, with inclusive last positions.
bool overlapsOnAxis(Wide start, Wide size, Wide otherStart, Wide otherSize) {
    const Wide last = start + size - 1;
    const Wide otherLast = otherStart + otherSize - 1;
    if (otherStart < start && otherLast < start) {
        return false;
    }
    if (last < otherLast && last < otherStart) {
        return false;
    }
    return true;
}

}  // namespace

CRect CRect::intersect(const CRect& other) const {
    Wide x0 = x;
    Wide y0 = y;
    Wide w = width;
    Wide h = height;
    if (x < other.x) {
        x0 = other.x;
        w = Wide{x} + width - other.x;
    }
    if (y < other.y) {
        y0 = other.y;
        h = Wide{y} + height - other.y;
    }
    if (Wide{other.x} + other.width < Wide{x} + width) {
        w = Wide{other.x} + other.width - x0;
    }
    if (Wide{other.y} + other.height < Wide{y} + height) {
        h = Wide{other.y} + other.height - y0;
    }
    if (w <= 0 || h <= 0) {
        return CRect{};
    }
    return CRect{narrow(x0), narrow(y0), narrow(w), narrow(h)};
}

bool CRect::overlaps(const CRect& other) const {
    return overlapsOnAxis(x, width, other.x, other.width) &&
           overlapsOnAxis(y, height, other.y, other.height);
}

}  // namespace vanto
