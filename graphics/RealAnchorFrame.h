#pragma once

#include <array>

#include "graphics/RealPoint.h"
#include "graphics/RealPolygon.h"
#include "graphics/RealRect.h"

namespace graphics {

// The outline of a possibly rotated element as nine anchor points: 0-3 the corners clockwise
// from the top-left, 4 the centre, 5-8 the middles of the left, top, right and bottom edges.
// Points keep their indices when transformed. Indices are not checked (callers pass 0-8). A
// plain value.
struct CRealAnchorFrame {
    static constexpr int kPoints = 9;

    std::array<double, kPoints> xs{};
    std::array<double, kPoints> ys{};
    int count = 0;

    explicit CRealAnchorFrame(int pointCount) : count(pointCount) {}
    CRealAnchorFrame(double x, double y, double width, double height, int pointCount);
    static CRealAnchorFrame fromCentre(double cx, double cy, double width, double height,
                                       int pointCount) {
        return {cx - width * 0.5, cy - height * 0.5, width, height, pointCount};
    }

    void copyWithCount(const CRealAnchorFrame& frame, int pointCount) {
        xs = frame.xs;
        ys = frame.ys;
        count = pointCount;
    }
    CRealPoint getPoint(int index) const { return {xs[index], ys[index]}; }
    void setPoint(int index, const CRealPoint& p) {
        xs[index] = p.x;
        ys[index] = p.y;
    }
    int getPointCount() const { return count; }
    // Moves the first count points.
    void translate(double dx, double dy);
    // The axis-aligned box over the corners and the centre.
    CRealRect getBoundingBox() const;
    // The four corners and the first again.
    CRealPolygon toPolygon() const;
};

}  // namespace graphics
