#include "vanto/core/Numeric.h"

#include <cmath>
#include <limits>

namespace vanto {
namespace {

template <class Int>
Int truncateTo(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Both limits are powers of two, so they are exact as doubles.
    constexpr double below = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double above = -below;
    if (value <= below) {
        return std::numeric_limits<Int>::min();
    }
    if (value >= above) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

}  // namespace

std::int32_t gcd(std::int32_t a, std::int32_t b) {
    if (a == 0 || b == 0) {
        return 1;
    }
    // The remainder is taken in 64 bits: the smallest value modulo -1 traps in 32 bits.
    std::int64_t x = a;
    std::int64_t y = b;
    for (;;) {
        const std::int64_t r = x % y;
        if (r == 0) {
            return static_cast<std::int32_t>(y);
        }
        x = y;
        y = r;
    }
}

std::int32_t toNearestInt(double x) {
    return truncateToInt32(std::floor(x + 0.5));
}

std::int32_t truncateToInt32(double value) {
    return truncateTo<std::int32_t>(value);
}

std::int64_t truncateToInt64(double value) {
    return truncateTo<std::int64_t>(value);
}

}  // namespace vanto
