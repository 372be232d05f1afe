/*
 * Makes and measures the control's fonts with the GUI back end. A document asks for a font with
 * CreateFont and passes the resulting entry back to MeasureText, which selects it into one drawing
 * surface kept for the measurer's lifetime. Measuring therefore changes shared state and must stay
 * on one thread.
 */
#include "kelvad/minihtml/WxTextMeasurer.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "vanto/core/String.h"
#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/Font.h"
#include "vanto/gui/win32/FontFactory.h"

namespace tw::minihtml {

namespace {

vanto::String toString(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

// The order of the members matters: the DC needs the bitmap and the drawing surface needs the DC,
// and they are destroyed in reverse.
struct CWxTextMeasurer::SSurface {
    wxBitmap bitmap{1, 1, 32};
    // Made with its bitmap: the drawing surface reads the DC's state when it attaches.
    wxMemoryDC dc{bitmap};
    vanto::gui::win32::CDCDraw draw{dc, false};
    vanto::P<vanto::gui::win32::CFontFactory> factory =
        vanto::newObject<vanto::gui::win32::CFontFactory>();
};

CWxTextMeasurer::CWxTextMeasurer() : m_surface(std::make_unique<SSurface>()) {}

// Defined here because SSurface is incomplete in the header, where unique_ptr could not delete it.
CWxTextMeasurer::~CWxTextMeasurer() = default;

SFontKey CWxTextMeasurer::GetDefaultFont() {
    const vanto::gui::win32::SFontRequest request = vanto::gui::win32::describeFontHandle(
        vanto::gui::win32::SFontHandle{wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), -1});
    SFontKey fontKey;
    fontKey.face = vanto::String::fromUTF8Bytes(request.face)
                       .toStdU16String()
                       .substr(0, SFontKey::kMaxFaceLength);
    fontKey.height = request.height;
    // The request knows only bold or not, so the weight becomes one of two values; CreateFont
    // turns it back with a threshold of 600.
    fontKey.weight = request.bold ? 700 : 400;
    fontKey.italic = request.italic;
    fontKey.underline = request.underline;
    fontKey.strikeOut = request.strikeOut;
    return fontKey;
}

bool CWxTextMeasurer::CreateFont(const SFontKey& fontKey, SFontEntry& entry) {
    vanto::gui::win32::SFontRequest request;
    request.face = toString(fontKey.face).toStdString();
    request.height = fontKey.height;
    request.bold = fontKey.weight >= 600;
    request.italic = fontKey.italic;
    request.underline = fontKey.underline;
    request.strikeOut = fontKey.strikeOut;
    const vanto::gui::win32::SFontHandle handle = vanto::gui::win32::createFontHandle(request);
    // On failure the entry has not been touched yet.
    if (!handle.font.IsOk()) {
        return false;
    }
    const vanto::P<vanto::gui::win32::CFont> font =
        vanto::gui::win32::newWin32Font(handle, nullptr);
    entry.fontKey = fontKey;
    entry.ascent = font->getAscent();
    // One pixel below the baseline belongs to the descent, as the text metrics of the system
    // count it.
    entry.descent = font->getDescent() + 1;
    entry.font = font;
    return true;
}

STextExtent CWxTextMeasurer::MeasureText(const SFontEntry& font, const std::u16string& text) {
    // An entry without a framework font leaves the surface's current font selected.
    if (font.font) {
        m_surface->draw.setFont(font.font.get());
    }
    const vanto::CSize size = m_surface->draw.getTextExtent(toString(text));
    return STextExtent{size.width, size.height};
}

bool CWxTextMeasurer::IsFaceInstalled(const std::u16string& face) {
    return m_surface->factory->isFontAvailable(toString(face));
}

}  // namespace tw::minihtml
