#pragma once

#include <wx/gdicmn.h>

namespace graphics {

// A point, vector or size in doubles (x to the right, y downwards). A plain value: no heap, no
// locking. Conversions to wx integers truncate towards zero; a value that is not a number
// gives 0 and one beyond the int range gives the nearest int, so that a division by a zero
// size never reaches wx as an undefined cast.
struct CRealPoint {
    double x = 0.0;
    double y = 0.0;

    CRealPoint() = default;
    CRealPoint(double px, double py) : x(px), y(py) {}

    void clear() { x = y = 0.0; }
    static CRealPoint fromDifference(double x1, double y1, double x2, double y2) {
        return {x1 - x2, y1 - y2};
    }
    static CRealPoint fromWxSize(const wxSize& size) {
        return {static_cast<double>(size.GetWidth()), static_cast<double>(size.GetHeight())};
    }

    CRealPoint add(const CRealPoint& p) const { return {x + p.x, y + p.y}; }
    CRealPoint subtract(const CRealPoint& p) const { return {x - p.x, y - p.y}; }
    CRealPoint multiply(const CRealPoint& p) const { return {x * p.x, y * p.y}; }
    CRealPoint divide(const CRealPoint& p) const { return {x / p.x, y / p.y}; }
    CRealPoint negate() const { return {-x, -y}; }
    CRealPoint addScalar(double s) const { return {x + s, y + s}; }
    CRealPoint subtractScalar(double s) const { return {x - s, y - s}; }
    CRealPoint scale(double s) const { return {x * s, y * s}; }
    CRealPoint divideScalar(double s) const { return {x / s, y / s}; }

    // Both coordinates within 0.001 (strictly).
    bool equals(const CRealPoint& p) const;
    double length() const;
    // The unit vector; (0, 0) for a length below 0.0001.
    CRealPoint normalized() const;
    CRealPoint floor() const;
    // This size scaled to fit into the box with its aspect ratio kept. A zero extent places no
    // limit on its direction; a size of zero width and height stays (0, 0).
    CRealPoint fitInto(const CRealPoint& box) const;
    static CRealPoint componentMax(const CRealPoint& a, const CRealPoint& b);
    static CRealPoint componentMin(const CRealPoint& a, const CRealPoint& b);

    wxPoint toWxPoint() const;
    wxSize toWxSize() const;
};

// A double as a wx coordinate: truncated towards zero, NaN as 0, clamped to the int range.
int toWxInt(double value);

}  // namespace graphics
