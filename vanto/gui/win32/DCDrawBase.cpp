/*
 * Holds the drawing state that surfaces over a wx device context share, and carries the clip over
 * to that context. attachDC comes first, as it sets up the DC and the clip stack that the clip
 * methods work on; detachDC undoes it. Opacity changes end in applyOpacity, changes of the clip
 * rectangle in deviceClipChanged. restoreState goes through virtual methods, so a derived surface
 * such as CDCDraw can follow the changes.
 */
#include "vanto/gui/win32/DCDrawBase.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>

#include "vanto/core/Cast.h"

namespace vanto::gui::win32 {

namespace {

double clampOpacity(double value) {
    // Also turns a NaN into 0.
    return value >= 0.0 ? std::min(value, 1.0) : 0.0;
}

CRect moved(const CRect& rect, std::int32_t dx, std::int32_t dy) {
    return {rect.x + dx, rect.y + dy, rect.width, rect.height};
}

}  // namespace

CDCDrawBase::CDCDrawBaseState::CDCDrawBaseState(CColor colour, double opacityFactor, double opacity,
                                                P<IFont> font, CPoint origin,
                                                std::vector<CRect> clipRects)
    : m_colour(colour),
      m_opacityFactor(opacityFactor),
      m_opacity(opacity),
      m_font(std::move(font)),
      m_origin(origin),
      m_clipRects(std::move(clipRects)) {}

void CDCDrawBase::attachDC(wxDC* dc, wxWindow* window, bool ownsDC) {
    m_dc = dc;
    m_window = window;
    m_ownedDC.reset(ownsDC ? dc : nullptr);
    wxGraphicsContext* graphics = dc->GetGraphicsContext();
    m_cairo = graphics != nullptr ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;

    wxRect box;
    dc->GetClippingBox(box);
    m_clipRect = box.IsEmpty() ? CRect{} : CRect{box.x, box.y, box.width, box.height};
    // The DC's own clip stays in the saved cairo state: every later clip is applied on top
    // of it.
    // Shapes keep integer geometry: no antialiasing, also in every clip state saved below.
    if (graphics != nullptr) {
        graphics->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    if (m_cairo != nullptr) {
        // This saved level is the one deviceClipChanged returns to and detachDC finally restores.
        cairo_save(m_cairo);
        m_cairoStateSaved = true;
    }
    m_clipStack.assign(1, m_clipRect);

    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxColour text = dc->GetTextForeground();
    m_colour = text.IsOk() ? CColor::fromRGB(text.Red(), text.Green(), text.Blue()) : CColor();

    wxFont current = dc->GetFont();
    if (!current.IsOk()) {
        current = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    }
    m_font = newWin32FontForDC(SFontHandle{current, -1}, *dc);

    m_opacityFactor = m_opacity = m_effectiveOpacity = 1.0;
    m_inverseOpacity = 0.0;
    m_alpha = 255;
    m_inverseAlpha = 0;
}

CDCDrawBase::~CDCDrawBase() {
    detachDC();
}

void CDCDrawBase::detachDC() {
    // Restored before an owned DC is freed, because the cairo context belongs to the DC. Clearing
    // the flag lets the destructor call this again after a derived class has detached.
    if (m_cairoStateSaved) {
        cairo_restore(m_cairo);
        m_cairoStateSaved = false;
    }
    m_cairo = nullptr;
    m_ownedDC.reset();
    m_dc = nullptr;
}

void CDCDrawBase::setTextColor(CColor colour) {
    m_colour = colour;
}

void CDCDrawBase::setOpacity(double opacity) {
    m_opacity = clampOpacity(opacity);
    applyOpacity(m_opacity * m_opacityFactor);
}

void CDCDrawBase::multiplyOpacity(double factor) {
    m_opacityFactor = clampOpacity(m_opacityFactor * factor);
    applyOpacity(m_opacity * m_opacityFactor);
}

void CDCDrawBase::setOpacityFactor(double factor) {
    m_opacityFactor = clampOpacity(factor);
    applyOpacity(m_opacity * m_opacityFactor);
}

// An opacity of 0.5 with a factor of 0.5 gives 0.25, an alpha of 63 (63.75 truncated) and an
// inverse of 192. Because of the truncation, slightly less than full opacity already falls below
// the 255 that canDrawDirectly asks for.
void CDCDrawBase::applyOpacity(double effective) {
    m_effectiveOpacity = effective;
    m_inverseOpacity = 1.0 - effective;
    m_alpha = static_cast<std::int32_t>(effective * 255.0);
    m_inverseAlpha = 255 - m_alpha;
}

bool CDCDrawBase::canDrawDirectly(const CRect&) {
    return m_alpha == 255;
}

void CDCDrawBase::setFont(IFont* font) {
    IWin32Font* win32Font = strictCast<IWin32Font>(font);
    if (win32Font == nullptr) {
        return;
    }
    m_font = font;
}

const SFontHandle* CDCDrawBase::getFontHandle() const {
    auto* font = interfaceCast<IWin32Font>(m_font);
    return font != nullptr ? &font->getHandle() : nullptr;
}

// Clip entries are in device coordinates, so they stay in place when the origin moves; only what
// getClipRect reports changes.
void CDCDrawBase::translateOrigin(CPoint delta) {
    m_originX += delta.x;
    m_originY += delta.y;
}

void CDCDrawBase::pushClipRect(const CRect& rect) {
    // With the origin at (10, 5), a rect of (0, 0, 20, 20) becomes (10, 5, 20, 20) and is then cut
    // to the clip in force. Entries are stored already cut, so a pop can apply them as they stand.
    m_clipRect = m_clipRect.intersect(moved(rect, m_originX, m_originY));
    m_clipStack.push_back(m_clipRect);
    deviceClipChanged();
}

void CDCDrawBase::popClipRect() {
    if (m_clipStack.size() < 2) {
        return;
    }
    m_clipStack.pop_back();
    applyClipRect(m_clipStack.back());
}

void CDCDrawBase::setClipRect(const CRect& rect) {
    if (m_clipStack.size() <= 1) {
        pushClipRect(rect);
        return;
    }
    // The new top is cut by the entry below, not by the one it replaces, so the clip can also
    // grow. With the origin at (0, 0) and (0, 0, 100, 100) below, setting (50, 50, 80, 80) gives
    // (50, 50, 50, 50), whatever the old top was.
    const CRect& below = m_clipStack[m_clipStack.size() - 2];
    m_clipStack.back() = below.intersect(moved(rect, m_originX, m_originY));
    applyClipRect(m_clipStack.back());
}

CRect CDCDrawBase::getClipRect() const {
    return moved(m_clipStack.back(), -m_originX, -m_originY);
}

// Leaves m_clipStack alone, which lets CDCDraw::flush switch the DC's clip and then switch it
// back.
void CDCDrawBase::applyClipRect(const CRect& rect) {
    if (rect == m_clipRect) {
        return;
    }
    m_clipRect = rect;
    deviceClipChanged();
}

void CDCDrawBase::deviceClipChanged() {
    if (m_cairo != nullptr) {
        // cairo_clip can only narrow the clip, so the saved state is brought back first to let it
        // grow. The save straight after keeps one level for the next change and for detachDC.
        cairo_restore(m_cairo);
        cairo_save(m_cairo);
        cairo_rectangle(m_cairo, m_clipRect.x, m_clipRect.y, m_clipRect.width, m_clipRect.height);
        cairo_clip(m_cairo);
    } else {
        m_dc->DestroyClippingRegion();
        m_dc->SetClippingRegion(m_clipRect.x, m_clipRect.y, m_clipRect.width, m_clipRect.height);
    }
}

P<IDrawState> CDCDrawBase::saveState() {
    // The clip stack is copied, so later pushes and pops don't reach the saved state.
    return newObject<CDCDrawBaseState>(m_colour, m_opacityFactor, m_opacity, m_font,
                                       CPoint{m_originX, m_originY}, m_clipStack);
}

void CDCDrawBase::restoreState(IDrawState* state) {
    const IDCDrawBaseState* saved = strictCast<IDCDrawBaseState>(state);
    if (saved == nullptr) {
        return;
    }
    setTextColor(saved->getColor());
    // The factor becomes the saved one; a factor of 0 cannot be multiplied back up.
    if (m_opacityFactor != 0.0) {
        // From a current 0.5 to a saved 0.8 the multiplier is 1.6.
        multiplyOpacity(saved->getOpacityFactor() / m_opacityFactor);
    } else {
        setOpacityFactor(saved->getOpacityFactor());
    }
    setOpacity(saved->getOpacity());
    setFont(saved->getFont().get());
    const CPoint origin = saved->getOrigin();
    // From (10, 5) to a saved (4, 5) the delta is (-6, 0).
    translateOrigin({origin.x - m_originX, origin.y - m_originY});
    const std::vector<CRect>& rects = saved->getClipRects();
    if (rects.empty()) {
        return;
    }
    m_clipStack = rects;
    applyClipRect(m_clipStack.back());
}

}  // namespace vanto::gui::win32
