/*
 * Turns a face name, a size and a bold flag into a framework font, ending at the system's GUI font
 * when no wanted face is installed. CFontInfo just stores the description until getFont is first
 * called; that call goes through createFont, and the result is kept for later calls.
 */
#include "kelvad/startmenu/FontInfo.h"

#include <wx/settings.h>

#include "vanto/gui/win32/Font.h"

namespace diraredezu4 {

// The colour value is copied, so the pointer need only be valid during the call.
CFontInfo::CFontInfo(const vanto::String& face, const vanto::String& fallbackFace,
                     std::int32_t size, bool bold, const COLORREF* colour, double opacity)
    : m_face(face),
      m_fallbackFace(fallbackFace),
      m_size(size),
      m_bold(bold),
      m_colour(colour != nullptr ? *colour : 0),
      m_opacity(opacity) {}

vanto::P<vanto::gui::IFont> CFontInfo::getFont() {
    // Later calls return the same font, even if the installed faces have changed since.
    if (!m_font) {
        m_font = createFont(m_face, m_fallbackFace, m_size, m_bold);
    }
    return m_font;
}

vanto::P<vanto::gui::IFont> getDefaultFont() {
    const vanto::gui::win32::SFontHandle handle{wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
                                                -1};
    return vanto::newObject<vanto::gui::win32::CFont>(handle, nullptr, false);
}

vanto::P<vanto::gui::IFont> deriveFont(const vanto::gui::IFont& font, std::int32_t size,
                                       bool bold) {
    return font.deriveFont(size, bold ? vanto::gui::IFont::kBold : 0, 0, 0);
}

vanto::P<vanto::gui::IFont> createFont(const vanto::String& face, const vanto::String& fallbackFace,
                                       std::int32_t size, bool bold) {
    // An empty face ends here even when a fallback face is given. The default font is returned as
    // it is, so size and bold have no effect; the same holds when neither face is installed.
    if (face.isEmpty()) {
        return getDefaultFont();
    }
    vanto::P<vanto::gui::IFontFactory>& factory = vanto::gui::getFontFactory();
    vanto::String chosen;
    if (factory->isFontAvailable(face)) {
        chosen = face;
    } else if (!fallbackFace.isEmpty() && factory->isFontAvailable(fallbackFace)) {
        // If the face is missing and the fallback is installed, a request for size 12 bold gives
        // the fallback face in size 12 bold.
        chosen = fallbackFace;
    } else {
        return getDefaultFont();
    }
    return factory->createFont(chosen, size, bold ? vanto::gui::IFont::kBold : 0,
                               vanto::gui::IFont::kAntialiasDefault, 0, 0);
}

vanto::P<CFontInfo> newFontInfo(const vanto::String& face, const vanto::String& fallbackFace,
                                std::int32_t size, bool bold, COLORREF colour, double opacity) {
    return vanto::newObject<CFontInfo>(face, fallbackFace, size, bold, &colour, opacity);
}

}  // namespace diraredezu4
