#pragma once

#include <wx/font.h>

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Font.h"

class wxDC;

namespace vanto::gui::win32 {

// A font as the drawing surfaces select it into a DC: the wx font (a Pango description whose
// size is absolute, in pixels) and the antialiasing it was made with (1 on, 0 off, -1 the
// display's default), which wx fonts do not carry themselves.
struct SFontHandle {
    wxFont font;
    std::int32_t antialiasing = -1;
};

// A framework font over a wx font.
class IWin32Font : public IFont {
public:
    virtual const SFontHandle& getHandle() const = 0;
};

// A framework font over a wx font. Its name, style, size and metrics are read once, when it
// is made, from the font that fontconfig really loads (Pango metrics); the size is given in the
// framework's font-size unit of the DPI of the DC it is measured on (the display's without a
// DC). Immutable afterwards, so any thread may read it; GUI thread only for drawing with it.
// wx fonts share their data by reference counting, so a font that does not own its handle
// still keeps the wx font alive. deriveFont raises CError when wx cannot make the new font.
class CFont : public CObject, public IWin32Font {
public:
    CFont(const SFontHandle& handle, const wxDC* dc, bool ownsHandle);

    const SFontHandle& getHandle() const override { return m_handle; }
    String getName() const override { return m_name; }
    std::int32_t getStyle() const override { return m_style; }
    std::int32_t getAntialiasing() const override { return m_antialiasing; }
    std::int32_t getSize() const override { return m_size; }
    std::int32_t getAscent() const override { return m_ascent; }
    std::int32_t getDescent() const override { return m_descent; }
    std::int32_t getExternalLeading() const override { return m_externalLeading; }
    P<IFont> deriveFont(std::int32_t size, std::int32_t style, std::int32_t reserved1,
                        std::int32_t reserved2) const override;

    bool ownsHandle() const { return m_ownsHandle; }

private:
    SFontHandle m_handle;
    bool m_ownsHandle;
    String m_name;
    std::int32_t m_style = 0;
    std::int32_t m_antialiasing = -1;
    std::int32_t m_size = 0;
    std::int32_t m_ascent = 0;
    std::int32_t m_descent = 0;
    std::int32_t m_externalLeading = 0;
};

// A new font that owns its handle, measured on the display (dc null) or on the DC.
P<CFont> newWin32Font(const SFontHandle& handle, const wxDC* dc);

// A new font over a DC's current font that does not own it, measured on that DC.
P<CFont> newWin32FontForDC(const SFontHandle& handle, const wxDC& dc);

// Font sizes of the framework are in a unit of its own: a character height in pixels is
// trunc(trunc(size × dpi / 72) × 0.6), and a font whose cell is h pixels high has the size
// trunc(trunc(h × 72 / dpi) / 0.6). characterHeightForSize gives the height as a negative
// number, the way font requests carry a character height.
std::int32_t characterHeightForSize(std::int32_t size, std::int32_t dpi);
std::int32_t sizeForCellHeight(std::int32_t cellHeight, std::int32_t dpi);

// The pixels per inch of the display, as the DPI scaling of the GUI model sees it.
std::int32_t displayDpi();

// What a font request asks for: face, character height (negative: pixels of the character
// without internal leading; 0: the default GUI font's), style and antialiasing.
struct SFontRequest {
    std::string face;
    std::int32_t height = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::int32_t antialiasing = -1;
};

// The wx font of a request. The face is used as given: fontconfig substitutes a family that is
// not installed when the font is loaded.
SFontHandle createFontHandle(const SFontRequest& request);

// The request that made a handle (face as asked, not as substituted).
SFontRequest describeFontHandle(const SFontHandle& handle);

}  // namespace vanto::gui::win32
