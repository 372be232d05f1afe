/*
 * Draws on a DC directly until a translucent hook calls beginOffscreen, then steers drawing to an
 * off-screen surface until flush. During a pass the state setters go to both surfaces: the
 * off-screen one needs the new value now, and the base keeps it for the next pass to copy. The
 * surface outlives its pass and is reset from m_offscreenInitialState when the next one starts.
 */
#include "vanto/gui/win32/DCDraw.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>

namespace vanto::gui::win32 {

CDCDraw::CDCDraw(wxDC& dc, bool ownsDC) {
    attachDC(&dc, nullptr, ownsDC);
}

CDCDraw::~CDCDraw() {
    // The flush has to happen here, while the DC is still attached: the base destructor detaches
    // it.
    try {
        flush();
    } catch (...) {
        // A destructor cannot report; the picture of the pass is lost.
    }
    m_offscreenInitialState = nullptr;
    m_offscreen = nullptr;
}

void CDCDraw::attachDC(wxDC* dc, wxWindow* window, bool ownsDC) {
    CDCDrawBase::attachDC(dc, window, ownsDC);
    m_offscreenActive = false;
}

bool CDCDraw::canReadBack() const {
    const auto* memory = dynamic_cast<const wxMemoryDC*>(getDC());
    return memory != nullptr && memory->GetSelectedBitmap().IsOk();
}

void CDCDraw::readBack(const CRect& box) {
    // The static cast relies on canReadBack having returned true, which beginOffscreen checks
    // first.
    const auto* memory = static_cast<const wxMemoryDC*>(getDC());
    const wxBitmap& bitmap = memory->GetSelectedBitmap();
    // Only the part of the box that lies on the bitmap is copied. With box.x = -5 the area starts
    // at x = 0, and each row is entered 5 pixels, or 20 bytes, from its left edge.
    const wxRect area = wxRect(box.x, box.y, box.width, box.height)
                            .Intersect(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    if (area.IsEmpty()) {
        return;
    }
    const wxImage image = bitmap.GetSubBitmap(area).ConvertToImage();
    P<IRGBAImage> pixels = m_offscreen->getRGBAImage();
    const unsigned char* rgb = image.GetData();
    const std::int32_t width = m_offscreen->getSize().width;
    for (std::int32_t y = 0; y < area.height; ++y) {
        std::uint8_t* row = pixels->getFirstRow() +
                            static_cast<std::size_t>(y + area.y - box.y) * width * 4 +
                            (area.x - box.x) * 4;
        for (std::int32_t x = 0; x < area.width; ++x, rgb += 3, row += 4) {
            // wxImage holds packed red, green, blue triples, the surface 4-byte pixels with blue
            // first. The fourth byte is left to setAlpha in beginOffscreen.
            row[0] = rgb[2];
            row[1] = rgb[1];
            row[2] = rgb[0];
        }
    }
}

void CDCDraw::beginOffscreen() {
    if (m_offscreenActive) {
        return;
    }
    // The surface is sized by the bottom entry of the clip stack, not by the clip in force, so
    // that it can serve later passes under other clips.
    const CRect e0 = getClipStack().front();
    try {
        if (m_offscreen) {
            m_offscreen->restoreState(m_offscreenInitialState.get());
        } else {
            m_offscreen = newDIBDraw({e0.width, e0.height});
            m_offscreenInitialState = m_offscreen->saveState();
        }
        m_offscreen->setTextColor(getTextColor());
        m_offscreen->setOpacity(getOpacity());
        m_offscreen->multiplyOpacity(getOpacityFactor());
        m_offscreen->setFont(getFont().get());
        m_offscreen->translateOrigin(getOrigin());
        m_readBack = canReadBack();
        P<IRGBAImage> pixels = m_offscreen->getRGBAImage();
        if (m_readBack) {
            readBack(e0);
            pixels->setAlpha(1.0);
        } else {
            // The DC cannot be read: the pass draws on transparent pixels that flush composites.
            std::memset(pixels->getData(), 0, pixels->getDataSize());
            pixels->setOpaque(false);
        }
        m_offscreen->setCompositingLayer(!m_readBack);
        // Shifts device coordinates to surface pixels. With e0 at (10, 5) and an origin of (4, 2),
        // the surface's origin becomes (-6, -3); a clip at device (30, 20) is (26, 18) in logical
        // coordinates and lands at (20, 15). The clip is pushed last because the origin then in
        // force moves it.
        m_offscreen->translateOrigin({-e0.x, -e0.y});
        m_offscreen->pushClipRect(getClipRect());
    } catch (...) {
        // A half-prepared surface is dropped together with its saved state, so the next attempt
        // builds both anew.
        m_offscreen = nullptr;
        m_offscreenInitialState = nullptr;
        throw;
    }
    m_clipAtBegin = getDeviceClipRect();
    m_offscreenActive = true;
}

void CDCDraw::writeBack(const CRect& box) {
    P<IRGBAImage> pixels = m_offscreen->getRGBAImage();
    const CSize size = m_offscreen->getSize();
    paintDevicePixels(pixels->getFirstRow(), size.width * 4,
                      {box.x, box.y, size.width, size.height}, m_readBack);
}

void CDCDraw::flush() {
    if (!m_offscreenActive) {
        return;
    }
    const CRect current = getDeviceClipRect();
    const bool clipChanged = !(current == m_clipAtBegin);
    if (clipChanged) {
        // The base version is called by name: the override would also change the clip of the
        // off-screen surface, as the pass still counts as active.
        CDCDrawBase::applyClipRect(m_clipAtBegin);
    }
    m_offscreenActive = false;
    writeBack(getClipStack().front());
    if (clipChanged) {
        CDCDrawBase::applyClipRect(current);
    }
}

void CDCDraw::setTextColor(CColor colour) {
    if (m_offscreenActive) {
        m_offscreen->setTextColor(colour);
    }
    CDCDrawBase::setTextColor(colour);
}

void CDCDraw::setOpacity(double opacity) {
    if (m_offscreenActive) {
        m_offscreen->setOpacity(opacity);
    }
    CDCDrawBase::setOpacity(opacity);
}

void CDCDraw::multiplyOpacity(double factor) {
    if (m_offscreenActive) {
        m_offscreen->multiplyOpacity(factor);
    }
    CDCDrawBase::multiplyOpacity(factor);
}

void CDCDraw::setOpacityFactor(double factor) {
    if (m_offscreenActive) {
        m_offscreen->setOpacityFactor(factor);
    }
    CDCDrawBase::setOpacityFactor(factor);
}

void CDCDraw::setFont(IFont* font) {
    if (m_offscreenActive) {
        m_offscreen->setFont(font);
    }
    CDCDrawBase::setFont(font);
}

// The two origins differ by the corner of the clip box, so the surface gets the same delta rather
// than the same origin.
void CDCDraw::translateOrigin(CPoint delta) {
    if (m_offscreenActive) {
        m_offscreen->translateOrigin(delta);
    }
    CDCDrawBase::translateOrigin(delta);
}

// The base push changes the DC's clip without calling applyClipRect, so the surface has to be told
// here.
void CDCDraw::pushClipRect(const CRect& rect) {
    if (m_offscreenActive) {
        m_offscreen->pushClipRect(rect);
    }
    CDCDrawBase::pushClipRect(rect);
}

void CDCDraw::applyClipRect(const CRect& rect) {
    if (rect == getDeviceClipRect()) {
        return;
    }
    CDCDrawBase::applyClipRect(rect);
    if (m_offscreenActive) {
        // The surface's setClipRect adds its own origin, so this origin is taken off the device
        // rectangle first.
        const CPoint origin = getOrigin();
        m_offscreen->setClipRect({rect.x - origin.x, rect.y - origin.y, rect.width, rect.height});
    }
}

// While a pass runs, drawing goes to the off-screen surface only.
#define TW_OFFSCREEN_OR_BASE(call) \
    if (m_offscreenActive) {       \
        m_offscreen->call;         \
    } else {                       \
        CDCDrawBase::call;         \
    }

// Full-opacity drawing has to join a running pass too: after a read-back, flush copies the picture
// onto the DC and would cover what had been drawn there directly.
void CDCDraw::setPixel(CPoint p) {
    TW_OFFSCREEN_OR_BASE(setPixel(p))
}
void CDCDraw::drawLine(CPoint a, CPoint b) {
    TW_OFFSCREEN_OR_BASE(drawLine(a, b))
}
void CDCDraw::drawRect(const CRect& r) {
    TW_OFFSCREEN_OR_BASE(drawRect(r))
}
void CDCDraw::fillRect(const CRect& r) {
    TW_OFFSCREEN_OR_BASE(fillRect(r))
}
void CDCDraw::drawEllipse(const CRect& r, std::int32_t w) {
    TW_OFFSCREEN_OR_BASE(drawEllipse(r, w))
}
void CDCDraw::fillEllipse(const CRect& r) {
    TW_OFFSCREEN_OR_BASE(fillEllipse(r))
}
void CDCDraw::drawText(CPoint p, const String& text) {
    TW_OFFSCREEN_OR_BASE(drawText(p, text))
}
void CDCDraw::drawImage(CPoint p, IImage& image, const CRect* source, bool options) {
    TW_OFFSCREEN_OR_BASE(drawImage(p, image, source, options))
}
void CDCDraw::drawImageScaled(const CRect& d, IImage& image, const CRect* source, bool options) {
    TW_OFFSCREEN_OR_BASE(drawImageScaled(d, image, source, options))
}
void CDCDraw::drawIcon(CPoint p, IIcon& icon) {
    TW_OFFSCREEN_OR_BASE(drawIcon(p, icon))
}

#undef TW_OFFSCREEN_OR_BASE

// beginOffscreen returns at once during a pass; if it throws, nothing is drawn.
void CDCDraw::setPixelTranslucent(CPoint p) {
    beginOffscreen();
    m_offscreen->setPixel(p);
}

void CDCDraw::drawLineTranslucent(CPoint a, CPoint b) {
    beginOffscreen();
    m_offscreen->drawLine(a, b);
}

void CDCDraw::drawRectTranslucent(const CRect& r) {
    beginOffscreen();
    m_offscreen->drawRect(r);
}

void CDCDraw::fillRectTranslucent(const CRect& r) {
    beginOffscreen();
    m_offscreen->fillRect(r);
}

void CDCDraw::drawEllipseTranslucent(const CRect& r, std::int32_t width) {
    beginOffscreen();
    m_offscreen->drawEllipse(r, width);
}

void CDCDraw::fillEllipseTranslucent(const CRect& r) {
    beginOffscreen();
    m_offscreen->fillEllipse(r);
}

void CDCDraw::drawTextTranslucent(CPoint p, const String& text) {
    beginOffscreen();
    m_offscreen->drawText(p, text);
}

// The rectangle stays in logical coordinates, as in the other hooks; the surface's origin moves it
// to its pixels.
void CDCDraw::drawTextBlockTranslucent(const CRect& rect, const String& text, double horizontal,
                                       double vertical, bool clip, ITextAttributes* attributes,
                                       double lineSpacing) {
    beginOffscreen();
    m_offscreen->drawTextBlock(rect, text, horizontal, vertical, clip, attributes, lineSpacing);
}

}  // namespace vanto::gui::win32
