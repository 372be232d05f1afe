#include "graphics/RealMargins.h"

#include <cmath>

namespace graphics {

namespace {

// Margins closer to 0 than this count as none.
constexpr double kZeroTolerance = 0.001;

}  // namespace

bool CRealMargins::isZero() const {
    return std::fabs(left) < kZeroTolerance && std::fabs(top) < kZeroTolerance &&
           std::fabs(right) < kZeroTolerance && std::fabs(bottom) < kZeroTolerance;
}

}  // namespace graphics
