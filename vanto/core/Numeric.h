#pragma once

#include <cstdint>

namespace vanto {

// The greatest common divisor by Euclid's algorithm with the truncating remainder; its sign
// follows from the remainders. 1 when either argument is 0.
std::int32_t gcd(std::int32_t a, std::int32_t b);

// floor(x + 0.5): halves round up, so 2.5 gives 3 and -2.5 gives -2. Values beyond the
// 32-bit range give the nearest limit, NaN gives 0.
std::int32_t toNearestInt(double x);

// The value truncated toward zero; values beyond the type's range give its nearest limit and
// NaN gives 0 (a plain cast would be undefined for them).
std::int32_t truncateToInt32(double value);
std::int64_t truncateToInt64(double value);

}  // namespace vanto
