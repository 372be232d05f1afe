#include "graphics/EffectDC.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

namespace graphics {

wxRect IEffectDC::toPixels(const CRealRect& rect) const {
    const wxAffineMatrix2D& m = getTransform();
    const wxPoint2DDouble a = m.TransformPoint({rect.x, rect.y});
    const wxPoint2DDouble b = m.TransformPoint({rect.x + rect.width, rect.y + rect.height});
    const double left = std::floor(std::min(a.m_x, b.m_x));
    const double top = std::floor(std::min(a.m_y, b.m_y));
    const double right = std::ceil(std::max(a.m_x, b.m_x));
    const double bottom = std::ceil(std::max(a.m_y, b.m_y));
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

void IEffectDC::fillRect(const CRealRect& rect, const wxColour& colour) {
    wxDC& dc = getDC();
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(toPixels(rect));
}

}  // namespace graphics
