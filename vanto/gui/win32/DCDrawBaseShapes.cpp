#include <wx/dc.h>

#include <algorithm>
#include <cstdlib>

#include "vanto/gui/win32/DCDrawBase.h"
#include "vanto/gui/win32/LineGeometry.h"

namespace vanto::gui::win32 {

namespace {

wxColour toWx(CColor colour) {
    return {colour.getRed(), colour.getGreen(), colour.getBlue()};
}

}  // namespace

void CDCDrawBase::paintDeviceRects(const std::vector<CRect>& rects) {
    if (m_cairo != nullptr) {
        cairo_new_path(m_cairo);
        for (const CRect& r : rects) {
            cairo_rectangle(m_cairo, r.x, r.y, r.width, r.height);
        }
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgb(m_cairo, m_colour.getRed() / 255.0, m_colour.getGreen() / 255.0,
                             m_colour.getBlue() / 255.0);
        cairo_fill(m_cairo);
        return;
    }
    m_dc->SetPen(*wxTRANSPARENT_PEN);
    m_dc->SetBrush(wxBrush(toWx(m_colour)));
    for (const CRect& r : rects) {
        m_dc->DrawRectangle(r.x, r.y, r.width, r.height);
    }
}

void CDCDrawBase::paintDeviceEllipse(const CRect& rect, std::int32_t penWidth, bool fill) {
    m_dc->SetPen(penWidth > 0 ? wxPen(toWx(m_colour), penWidth) : *wxTRANSPARENT_PEN);
    m_dc->SetBrush(fill ? wxBrush(toWx(m_colour)) : *wxTRANSPARENT_BRUSH);
    m_dc->DrawEllipse(rect.x, rect.y, rect.width, rect.height);
}

void CDCDrawBase::setPixel(CPoint p) {
    if (m_alpha == 0) {
        return;
    }
    const CRect r{p.x, p.y, 1, 1};
    if (canDrawDirectly(r)) {
        paintDeviceRects({{p.x + m_originX, p.y + m_originY, 1, 1}});
        afterDirectDraw(r);
    } else {
        setPixelTranslucent(p);
    }
}

void CDCDrawBase::drawLine(CPoint a, CPoint b) {
    if (m_alpha == 0) {
        return;
    }
    const CRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1,
                  std::abs(b.y - a.y) + 1};
    if (!canDrawDirectly(r)) {
        drawLineTranslucent(a, b);
        return;
    }
    std::vector<CRect> pixels;
    if (a.x == b.x || a.y == b.y) {
        pixels.push_back({r.x + m_originX, r.y + m_originY, r.width, r.height});
    } else {
        for (const CPoint& point : linePixels(a, b)) {
            pixels.push_back({point.x + m_originX, point.y + m_originY, 1, 1});
        }
    }
    paintDeviceRects(pixels);
    afterDirectDraw(r);
}

void CDCDrawBase::drawRect(const CRect& rect) {
    if (m_alpha == 0) {
        return;
    }
    if (!canDrawDirectly(rect)) {
        drawRectTranslucent(rect);
        return;
    }
    paintDeviceRects(frameRects({rect.x + m_originX, rect.y + m_originY, rect.width, rect.height}));
    afterDirectDraw(rect);
}

void CDCDrawBase::fillRect(const CRect& rect) {
    if (m_alpha == 0) {
        return;
    }
    if (!canDrawDirectly(rect)) {
        fillRectTranslucent(rect);
        return;
    }
    if (rect.width > 0 && rect.height > 0) {
        paintDeviceRects({{rect.x + m_originX, rect.y + m_originY, rect.width, rect.height}});
    }
    afterDirectDraw(rect);
}

void CDCDrawBase::drawEllipse(const CRect& rect, std::int32_t width) {
    if (m_alpha == 0) {
        return;
    }
    if (!canDrawDirectly(rect)) {
        drawEllipseTranslucent(rect, width);
        return;
    }
    paintDeviceEllipse({rect.x + m_originX, rect.y + m_originY, rect.width, rect.height},
                       std::max(width, 1), false);
    afterDirectDraw(rect);
}

void CDCDrawBase::fillEllipse(const CRect& rect) {
    if (m_alpha == 0) {
        return;
    }
    if (!canDrawDirectly(rect)) {
        fillEllipseTranslucent(rect);
        return;
    }
    paintDeviceEllipse({rect.x + m_originX, rect.y + m_originY, rect.width, rect.height}, 1, true);
    afterDirectDraw(rect);
}

}  // namespace vanto::gui::win32
