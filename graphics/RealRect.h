#pragma once

#include <wx/gdicmn.h>

#include "graphics/RealMargins.h"
#include "graphics/RealPoint.h"

namespace graphics {

// A rectangle in doubles: left, top, width and height; the extents may be zero or negative and
// nothing normalises them. Point tests are half-open (right and bottom edges outside). A plain
// value.
struct CRealRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    CRealRect() = default;
    CRealRect(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    static CRealRect fromCorners(double x1, double y1, double x2, double y2) {
        return {x1, y1, x2 - x1, y2 - y1};
    }
    static CRealRect fromCentre(double cx, double cy, double w, double h) {
        return {cx - w * 0.5, cy - h * 0.5, w, h};
    }
    static CRealRect fromIntegers(int px, int py, int w, int h) {
        return {double(px), double(py), double(w), double(h)};
    }
    void setFromIntegers(int px, int py, int w, int h) { *this = fromIntegers(px, py, w, h); }
    void assign(const CRealRect& r) { *this = r; }
    void clear() { *this = CRealRect(); }
    void setCentre(double cx, double cy) {
        x = cx - width * 0.5;
        y = cy - height * 0.5;
    }
    void setSize(double w, double h) {
        width = w;
        height = h;
    }
    void translate(double dx, double dy) {
        x += dx;
        y += dy;
    }

    CRealPoint getTopLeft() const { return {x, y}; }
    CRealPoint getSize() const { return {width, height}; }
    CRealPoint getBottomRight() const { return {x + width, y + height}; }
    CRealPoint getCentre() const { return {x + width * 0.5, y + height * 0.5}; }
    // 0 the top-left corner, 1 the bottom-right corner, else the centre.
    CRealPoint getAnchorPoint(int anchor) const;

    bool equals(const CRealRect& r) const;
    bool nearlyEquals(const CRealRect& r, double tolerance) const;
    bool contains(double px, double py) const {
        return x <= px && px < x + width && y <= py && py < y + height;
    }
    bool containsPoint(const CRealPoint& p) const { return contains(p.x, p.y); }
    bool containsRect(const CRealRect& r) const {
        return contains(r.x, r.y) && contains(r.x + r.width, r.y + r.height);
    }
    // A positive overlap in both directions: touching edges and empty rectangles do not count.
    bool intersects(const CRealRect& r) const;
    // In place: the smallest rectangle that holds both (an empty one takes part like any other).
    void unionWith(const CRealRect& r);
    // Inset by the fixed parts of the margins.
    CRealRect deflate(const CRealMargins& m) const {
        return {x + m.left, y + m.top, width - m.left - m.right, height - m.top - m.bottom};
    }

    wxRect toWxRect() const;
    // The integer area that covers the rectangle when drawn: floors, extents plus one.
    CRealRect toPixelBounds() const;
};

}  // namespace graphics
