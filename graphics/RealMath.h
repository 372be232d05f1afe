#pragma once

#include <cmath>

namespace graphics {

// The small numeric helpers of the graphics code.

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

inline double degToRad(double degrees) {
    return degrees * kRadiansPerDegree;
}
inline double radToDeg(double radians) {
    return radians * kDegreesPerRadian;
}
// floor(x + 0.5): halves go up, also below zero (-2.5 gives -2).
inline double roundHalfUp(double x) {
    return std::floor(x + 0.5);
}
inline bool nearlyEqual(double a, double b, double epsilon) {
    return std::fabs(a - b) < epsilon;
}
inline bool nearlyZero(double a, double epsilon) {
    return std::fabs(a) < epsilon;
}

}  // namespace graphics
