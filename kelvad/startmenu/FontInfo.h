#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Font.h"

namespace diraredezu4 {

// A colour 0x00BBGGRR (red in the lowest byte).
using COLORREF = std::uint32_t;

// The description of a menu text: face, fallback face, size (the framework's font-size unit),
// bold, colour and opacity (0..1). The font is made on the first getFont (see createFont) and
// kept. A description never fails: faces that are not installed fall back.
class CFontInfo : public vanto::CObject {
public:
    // colour may be null (black).
    CFontInfo(const vanto::String& face, const vanto::String& fallbackFace, std::int32_t size,
              bool bold, const COLORREF* colour, double opacity);

    COLORREF getColour() const { return m_colour; }
    vanto::P<vanto::gui::IFont> getFont();
    std::int32_t getSize() const { return m_size; }
    bool isBold() const { return m_bold; }
    double getOpacity() const { return m_opacity; }
    const vanto::String& getFace() const { return m_face; }
    const vanto::String& getFallbackFace() const { return m_fallbackFace; }

private:
    vanto::String m_face;
    vanto::String m_fallbackFace;
    std::int32_t m_size;
    bool m_bold;
    COLORREF m_colour;
    vanto::P<vanto::gui::IFont> m_font;
    double m_opacity;
};

// The default GUI font (the system's), a framework font that does not own its handle.
vanto::P<vanto::gui::IFont> getDefaultFont();

// A variant of the font with that size and bold flag.
vanto::P<vanto::gui::IFont> deriveFont(const vanto::gui::IFont& font, std::int32_t size, bool bold);

// The font of a face: the default font for an empty face; the face when the font factory
// reports it installed, else the fallback face when it is given and installed, else the default
// font.
vanto::P<vanto::gui::IFont> createFont(const vanto::String& face, const vanto::String& fallbackFace,
                                       std::int32_t size, bool bold);

vanto::P<CFontInfo> newFontInfo(const vanto::String& face, const vanto::String& fallbackFace,
                                std::int32_t size, bool bold, COLORREF colour, double opacity);

}  // namespace diraredezu4
