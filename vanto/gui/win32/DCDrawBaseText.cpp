#include <wx/dc.h>
#include <wx/fontutil.h>

#include "vanto/gui/TextTools.h"
#include "vanto/gui/win32/DCDrawBase.h"
#include "vanto/gui/win32/PangoText.h"

namespace vanto::gui::win32 {

namespace {

const char16_t kEllipsis[] = u"\u2026";

wxString toWx(const String& text) {
    return text.isNull() ? wxString() : wxString::FromUTF8(text.toStdString());
}

}  // namespace

CSize CDCDrawBase::getTextExtent(const String& text) {
    const SFontHandle* handle = getFontHandle();
    const wxNativeFontInfo* info =
        handle != nullptr && handle->font.IsOk() ? handle->font.GetNativeFontInfo() : nullptr;
    if (info != nullptr && info->description != nullptr) {
        CSize size;
        measurePangoText(m_cairo, *info->description, handle->antialiasing, text, size.width,
                         size.height);
        return size;
    }
    wxCoord width = 0;
    wxCoord height = 0;
    m_dc->GetTextExtent(toWx(text), &width, &height);
    return {width, height};
}

std::int32_t CDCDrawBase::getTextWidth(const String& text) {
    return getTextExtent(text).width;
}

void CDCDrawBase::paintDeviceText(CPoint point, const String& text) {
    const SFontHandle* handle = getFontHandle();
    if (handle != nullptr && handle->font.IsOk()) {
        m_dc->SetFont(handle->font);
    }
    m_dc->SetTextForeground(wxColour(m_colour.getRed(), m_colour.getGreen(), m_colour.getBlue()));
    m_dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (m_cairo == nullptr) {
        m_dc->DrawText(toWx(text), point.x, point.y);
        return;
    }
    // wx lays text out on the DC's cairo context, whose font options carry the font's
    // antialiasing for this one call.
    cairo_save(m_cairo);
    const CCairoFontOptionsPtr options =
        fontOptionsForAntialiasing(handle != nullptr ? handle->antialiasing : -1);
    cairo_set_font_options(m_cairo, options.get());
    m_dc->DrawText(toWx(text), point.x, point.y);
    cairo_restore(m_cairo);
}

void CDCDrawBase::drawText(CPoint point, const String& text) {
    if (m_alpha == 0) {
        return;
    }
    const CSize size = getTextExtent(text);
    const CRect r{point.x, point.y, size.width, size.height};
    if (canDrawDirectly(r)) {
        paintDeviceText({point.x + m_originX, point.y + m_originY}, text);
        afterDirectDraw(r);
    } else {
        drawTextTranslucent(point, text);
    }
}

void CDCDrawBase::drawTextAligned(const CRect& rect, const String& text, double horizontal,
                                  double vertical, bool clip) {
    const CSize size = getTextExtent(text);
    const CPoint at{rect.x + static_cast<std::int32_t>((rect.width - size.width) * horizontal),
                    rect.y + static_cast<std::int32_t>((rect.height - size.height) * vertical)};
    if (!clip) {
        drawText(at, text);
        return;
    }
    pushClipRect(rect);
    try {
        drawText(at, text);
    } catch (...) {
        popClipRect();
        throw;
    }
    popClipRect();
}

String CDCDrawBase::ellipsizeText(const String& text, std::int32_t maxWidth) {
    if (getTextWidth(text) <= maxWidth) {
        return text;
    }
    const String ellipsis(kEllipsis);
    const std::int32_t ellipsisWidth = getTextWidth(ellipsis);
    String prefix = text;
    for (std::int32_t n = text.getLength(); n >= 1; --n) {
        prefix = text.substring(0, n);
        if (getTextWidth(prefix) + ellipsisWidth < maxWidth) {
            return prefix + ellipsis;
        }
    }
    return prefix;
}

CSize CDCDrawBase::measureTextBlock(const String& text, std::int32_t maxWidth,
                                    std::int32_t* lineCount, ITextAttributes* attributes,
                                    double lineSpacing) {
    const P<CTextTools> tools = newObject<CTextTools>(this);
    CSize size;
    const std::int32_t lines = tools->measure(text, attributes, maxWidth, lineSpacing, &size);
    if (lineCount != nullptr) {
        *lineCount = lines;
    }
    return size;
}

void CDCDrawBase::drawTextBlock(const CRect& rect, const String& text, double horizontal,
                                double vertical, bool clip, ITextAttributes* attributes,
                                double lineSpacing) {
    if (!canDrawDirectly(rect)) {
        drawTextBlockTranslucent(rect, text, horizontal, vertical, clip, attributes, lineSpacing);
        return;
    }
    const P<CTextTools> tools = newObject<CTextTools>(this);
    tools->drawWrapped(*this, rect, text, attributes, lineSpacing, horizontal, vertical, clip);
    afterDirectDraw(rect);
}

}  // namespace vanto::gui::win32
