#pragma once

#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"

namespace graphics {

// The geometric tests with which elements decide whether a point or a rectangle hits them.
// Rectangle containment is half-open: left and top edges inside, right and bottom outside.

double vectorLength(const CRealPoint& p);
// The point divided by its length; (0, 0) for a length below 0.0001.
CRealPoint normalizeVector(const CRealPoint& p);
// The vector (x, y) turned by +90 degrees.
CRealPoint rotateQuarterTurn(double x, double y);
// True when the distance of the centres is below the mean of the two diameters.
bool circlesOverlap(const CRealPoint& centre1, double diameter1, const CRealPoint& centre2,
                    double diameter2);
// The rectangle grown by tolerance / 2 on every side contains the point.
bool rectContainsWithTolerance(const CRealRect& rect, const CRealPoint& p, double tolerance);
// The rectangle turned about its centre by the angle contains the point.
bool rotatedRectContains(const CRealRect& rect, double degrees, const CRealPoint& p);
// A positive overlap in both directions.
bool rectsIntersect(const CRealRect& a, const CRealRect& b);
// The size scaled by min(available.x / size.x, available.y / size.y).
CRealPoint& fitSize(CRealPoint& out, const CRealPoint& available, const CRealPoint& size);

}  // namespace graphics
