#include "graphics/PaintContext.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/EffectDC.h"

namespace graphics {
namespace {

CRealRect paintContextBoundsOf(const wxAffineMatrix2D& matrix, const CRealRect& rect) {
    const std::array<wxPoint2DDouble, 4> corners = {
        matrix.TransformPoint({rect.x, rect.y}),
        matrix.TransformPoint({rect.x + rect.width, rect.y}),
        matrix.TransformPoint({rect.x, rect.y + rect.height}),
        matrix.TransformPoint({rect.x + rect.width, rect.y + rect.height}),
    };
    double left = corners[0].m_x;
    double top = corners[0].m_y;
    double right = left;
    double bottom = top;
    for (const wxPoint2DDouble& corner : corners) {
        left = std::min(left, corner.m_x);
        top = std::min(top, corner.m_y);
        right = std::max(right, corner.m_x);
        bottom = std::max(bottom, corner.m_y);
    }
    return CRealRect::fromCorners(left, top, right, bottom);
}

}  // namespace

CPaintContext::CPaintContext(wxDC& dc, const vanto::CObject* owner) : m_dc(&dc), m_owner(owner) {
    m_matrix.Set(wxMatrix2D(0.0, 0.0, 0.0, 0.0), wxPoint2DDouble(0.0, 0.0));
}

CPaintContext CPaintContext::cloneForDC(wxDC& dc, const vanto::CObject* owner) const {
    CPaintContext clone(*this);
    clone.m_dc = &dc;
    clone.m_owner = owner;
    return clone;
}

IEffectDC* CPaintContext::getEffectDC() const {
    return findEffectDC(*m_dc);
}

CRealPoint CPaintContext::toDevice(const CRealPoint& point) const {
    const wxPoint2DDouble p = m_matrix.TransformPoint({point.x, point.y});
    return {p.m_x, p.m_y};
}

CRealRect CPaintContext::toDevice(const CRealRect& rect) const {
    return paintContextBoundsOf(m_matrix, rect);
}

wxRect CPaintContext::toPixels(const CRealRect& rect) const {
    const CRealRect device = toDevice(rect);
    const double left = std::floor(device.x);
    const double top = std::floor(device.y);
    const double right = std::ceil(device.x + device.width);
    const double bottom = std::ceil(device.y + device.height);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

CRealRect CPaintContext::toDocument(const CRealRect& rect) const {
    wxAffineMatrix2D inverse = m_matrix;
    if (!inverse.Invert()) {
        return {};
    }
    return paintContextBoundsOf(inverse, rect);
}

}  // namespace graphics
