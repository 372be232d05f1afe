/*
 * Converts points and rectangles between document and device coordinates through the context's
 * matrix. Rectangles go through their four corners in both directions, so a rotated one comes back
 * as its upright bounding box. toPixels builds on toDevice and widens the result to whole pixels.
 */
#include "graphics/PaintContext.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/EffectDC.h"

namespace graphics {
namespace {

template <class Map>
CRealRect paintContextBoundsOf(const Map& map, const CRealRect& rect) {
    // All four corners are mapped because a rotation or mirroring can make any of them the
    // outermost.
    const std::array<CRealPoint, 4> corners = {
        map(CRealPoint(rect.x, rect.y)),
        map(CRealPoint(rect.x + rect.width, rect.y)),
        map(CRealPoint(rect.x, rect.y + rect.height)),
        map(CRealPoint(rect.x + rect.width, rect.y + rect.height)),
    };
    double left = corners[0].x;
    double top = corners[0].y;
    double right = left;
    double bottom = top;
    for (const CRealPoint& corner : corners) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
    }
    return CRealRect::fromCorners(left, top, right, bottom);
}

}  // namespace

CPaintContext::CPaintContext(wxDC& dc, const vanto::CObject* owner)
    : m_dc(&dc), m_matrix(makeZeroMatrix()), m_owner(owner) {}

CPaintContext CPaintContext::cloneForDC(wxDC& dc, const vanto::CObject* owner) const {
    // Copying first carries over the matrix and remaining state; this context stays unchanged.
    CPaintContext clone(*this);
    clone.m_dc = &dc;
    clone.m_owner = owner;
    return clone;
}

IEffectDC* CPaintContext::getEffectDC() const {
    return findEffectDC(*m_dc);
}

CRealPoint CPaintContext::toDevice(const CRealPoint& point) const {
    CRealPoint device;
    return transformPoint(device, m_matrix, point);
}

CRealRect CPaintContext::toDevice(const CRealRect& rect) const {
    return paintContextBoundsOf([this](const CRealPoint& p) { return toDevice(p); }, rect);
}

wxRect CPaintContext::toPixels(const CRealRect& rect) const {
    const CRealRect device = toDevice(rect);
    // Rounds outward so that partly covered pixels are included: 1.2 to 3.5 becomes 1 to 4, a
    // width of 3.
    const double left = std::floor(device.x);
    const double top = std::floor(device.y);
    const double right = std::ceil(device.x + device.width);
    const double bottom = std::ceil(device.y + device.height);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

CRealRect CPaintContext::toDocument(const CRealRect& rect) const {
    const double a = m_matrix.m[0][0];
    const double b = m_matrix.m[0][1];
    const double c = m_matrix.m[1][0];
    const double d = m_matrix.m[1][1];
    const double tx = m_matrix.m[3][0];
    const double ty = m_matrix.m[3][1];
    // Inverts the 2x2 part directly in doubles, without the single-precision rounding and the
    // 0.0001 limit of invertMatrix.
    const double determinant = a * d - b * c;
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return {};
    }
    const auto toDocumentPoint = [&](const CRealPoint& p) {
        // The translation is removed first, as toDevice adds it last: with scale 2 and tx 10,
        // device x 30 gives 20 * 2 / 4 = 10.
        const double x = p.x - tx;
        const double y = p.y - ty;
        return CRealPoint((x * d - y * c) / determinant, (y * a - x * b) / determinant);
    };
    return paintContextBoundsOf(toDocumentPoint, rect);
}

}  // namespace graphics
