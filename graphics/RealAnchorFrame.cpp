/*
 * Lays out nine anchor points from an upright rectangle, shifts them, and derives a bounding box
 * and a closed outline from the leading ones.
 */
#include "graphics/RealAnchorFrame.h"

#include <algorithm>

namespace graphics {

CRealAnchorFrame::CRealAnchorFrame(double x, double y, double width, double height, int pointCount)
    : count(pointCount) {
    // All nine points are filled whatever pointCount is: for (10, 20, 100, 40) the centre is (60,
    // 40) and point 7 is (110, 40).
    const double right = x + width;
    const double bottom = y + height;
    const double midX = x + width * 0.5;
    const double midY = y + height * 0.5;
    xs = {x, right, right, x, midX, x, midX, right, midX};
    ys = {y, y, bottom, bottom, midY, midY, y, midY, bottom};
}

void CRealAnchorFrame::translate(double dx, double dy) {
    // count is stored unchecked, so the clamp keeps the loop inside the arrays.
    const int moved = std::clamp(count, 0, kPoints);
    for (int i = 0; i < moved; ++i) {
        xs[i] += dx;
        ys[i] += dy;
    }
}

CRealRect CRealAnchorFrame::getBoundingBox() const {
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    // Points 5-8 are left out: an edge middle lying between its corners cannot widen the box.
    for (int i = 0; i <= 4; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

CRealPolygon CRealAnchorFrame::toPolygon() const {
    CRealPolygon polygon;
    for (const int i : {0, 1, 2, 3, 0}) {
        polygon.append(getPoint(i));
    }
    return polygon;
}

}  // namespace graphics
