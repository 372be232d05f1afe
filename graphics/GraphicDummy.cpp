/*
 * Keeps an element's size at or above a minimum whenever the raw size is set, and adds two angle
 * helpers, one working in radians and one in degrees.
 */
#include "graphics/GraphicDummy.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicTypes.h"

namespace graphics {

CGraphicDummy::CGraphicDummy() {
    removeFlags(kFlagDefault | kFlagSelectable);
}

void CGraphicDummy::setSizeRaw(const CRealPoint& size) {
    // Each axis is limited by itself: with a minimum of (20, 10), a size of (5, 30) becomes (20,
    // 30).
    CGraphicElement::setSizeRaw(
        {std::max(size.x, m_minimumSize.x), std::max(size.y, m_minimumSize.y)});
}

vanto::P<CGraphicElement> CGraphicDummy::clone() const {
    vanto::P<CGraphicDummy> copy = create();
    copy->copyFrom(this);
    return copy;
}

int CGraphicDummy::getType() const {
    return kGraphicTypeDummy;
}

double vectorAngle(const CRealPoint& from, const CRealPoint& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double angle = std::acos(dx / std::sqrt(dx * dx + dy * dy));
    // acos() yields 0 to π only, so an upward vector needs the sign: (0, 0) to (0, -10) gives π/2,
    // then -π/2, and the loop makes it 3π/2.
    if (from.y > to.y) {
        angle = -angle;
    }
    while (angle < 0) {
        angle += 6.283185307179586;
    }
    return angle;
}

bool isMultipleOf90(double angle) {
    // The cast drops the fraction, so 90.7 passes as 90.
    return static_cast<long long>(angle) % 90 == 0;
}

}  // namespace graphics
