/*
 * Answers small geometric questions from the arguments alone: lengths feed the normalising and
 * circle tests, while the tolerant and rotated containment tests adjust the rectangle or the point
 * and leave the decision to CRealRect.
 */
#include "graphics/HitTests.h"

#include <cmath>
#include <numbers>

#include "graphics/Matrix4x4.h"
#include "graphics/RealMath.h"
#include "graphics/TransformStack.h"

namespace graphics {

double vectorLength(const CRealPoint& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

CRealPoint normalizeVector(const CRealPoint& p) {
    const double length = vectorLength(p);
    // The negated comparison also sends a NaN length to the zero vector.
    if (!(length >= 0.0001)) {
        return {};
    }
    return {p.x / length, p.y / length};
}

CRealPoint rotateQuarterTurn(double x, double y) {
    const double angle = std::numbers::pi / 2.0;
    // cos(pi / 2) is about 6e-17 in doubles, so (1, 0) gives a tiny x rather than exactly 0.
    return {x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
}

bool circlesOverlap(const CRealPoint& centre1, double diameter1, const CRealPoint& centre2,
                    double diameter2) {
    // Touching circles do not count: diameters 4 and 6 at distance 5 give false.
    return vectorLength(centre1.subtract(centre2)) < (diameter1 + diameter2) / 2.0;
}

bool rectContainsWithTolerance(const CRealRect& rect, const CRealPoint& p, double tolerance) {
    CRealRect grown = rect;
    grown.x -= tolerance / 2.0;
    grown.y -= tolerance / 2.0;
    grown.width += tolerance;
    grown.height += tolerance;
    return grown.containsPoint(p);
}

bool rotatedRectContains(const CRealRect& rect, double degrees, const CRealPoint& p) {
    const CRealPoint centre = rect.getCentre();
    CTransformStack stack;
    stack.pushTransform(makeTranslationMatrixFromPoint(centre));
    // Turning the point back by the opposite angle lets the upright rectangle decide.
    stack.pushTransform(makeRotationMatrix(-degrees * kRadiansPerDegree));
    stack.pushTransform(makeTranslationMatrixFromPoint(centre.negate()));
    CRealPoint turned;
    transformPoint(turned, stack.getCurrent(), p);
    return rect.containsPoint(turned);
}

bool rectsIntersect(const CRealRect& a, const CRealRect& b) {
    const CRealRect first = a;
    const CRealRect second = b;
    return first.intersects(second);
}

CRealPoint& fitSize(CRealPoint& out, const CRealPoint& available, const CRealPoint& size) {
    double k = available.x / size.x;
    const double ky = available.y / size.y;
    // The smaller factor keeps both sides inside: 200 x 200 into 100 x 50 takes 0.25 and gives 50
    // x 50.
    if (ky < k) {
        k = ky;
    }
    out = CRealPoint(size.x * k, size.y * k);
    return out;
}

}  // namespace graphics
