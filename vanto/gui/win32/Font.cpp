/*
 * Converts between the framework's font sizes and pixel heights, and wraps wx fonts as immutable
 * framework fonts. The constructor takes the style from the handle's request and the name and
 * heights from Pango's metrics of it. Deriving goes the other way: the handle is turned back into
 * a request, the request is edited, and a new handle is made and measured afresh.
 */
#include "vanto/gui/win32/Font.h"

#include <wx/dc.h>
#include <wx/fontutil.h>

#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/win32/PangoText.h"

namespace vanto::gui::win32 {

namespace {

constexpr double kSizeFactor = 0.6;

}  // namespace

std::int32_t characterHeightForSize(std::int32_t size, std::int32_t dpi) {
    // Both steps truncate toward zero: size 20 at 96 dpi is 1920 / -72 = -26, then -26 × 0.6 =
    // -15.6, which gives -15.
    const std::int32_t points = size * dpi / -72;
    return static_cast<std::int32_t>(points * kSizeFactor);
}

std::int32_t sizeForCellHeight(std::int32_t cellHeight, std::int32_t dpi) {
    if (dpi <= 0) {
        return 0;
    }
    // Not an exact inverse of characterHeightForSize: a 15 pixel cell at 96 dpi gives 1080 / 96 =
    // 11, then 11 / 0.6 = 18, not 20.
    return static_cast<std::int32_t>((cellHeight * 72 / dpi) / kSizeFactor);
}

std::int32_t displayDpi() {
    return scaleToDpi(96);
}

CFont::CFont(const SFontHandle& handle, const wxDC* dc, bool ownsHandle)
    : m_handle(handle), m_ownsHandle(ownsHandle), m_name(String::fromUTF8("")) {
    const wxNativeFontInfo* info = handle.font.IsOk() ? handle.font.GetNativeFontInfo() : nullptr;
    if (info == nullptr || info->description == nullptr) {
        // Without a Pango description the font stays usable as an object, with an empty name,
        // style 0 and zero metrics.
        return;
    }
    const SFontRequest request = describeFontHandle(handle);
    const SPangoFontMetrics metrics = readPangoFontMetrics(*info->description, handle.antialiasing);
    m_name = String::fromUTF8(metrics.family.c_str());
    // The bits add up, so a bold underlined font has style 1 | 4 = 5; deriveFont reads the same
    // bits back.
    m_style = (request.bold ? 1 : 0) | (request.italic ? 2 : 0) | (request.underline ? 4 : 0) |
              (request.strikeOut ? 8 : 0);
    m_antialiasing =
        handle.antialiasing == 1 || handle.antialiasing == 0 ? handle.antialiasing : -1;
    // Only the display's resolution is known for the DCs of this back end; printing DCs lay
    // out at the same 96-based scale.
    (void)dc;
    m_size = sizeForCellHeight(metrics.ascent + metrics.descent, displayDpi());
    m_ascent = metrics.ascent;
    m_descent = metrics.descent;
    m_externalLeading = metrics.externalLeading;
}

P<IFont> CFont::deriveFont(std::int32_t size, std::int32_t style, std::int32_t,
                           std::int32_t) const {
    const std::int32_t newStyle = style == -1 ? m_style : style;
    SFontRequest request = describeFontHandle(m_handle);
    // Keeping the size keeps the character height: the size read back from the cell height
    // would not give the same height again.
    if (size != -1) {
        // A height of 0 makes createFontHandle use the default GUI font's height, so size 0
        // derives a font of that height.
        request.height = characterHeightForSize(size, displayDpi());
    }
    request.bold = (newStyle & 1) != 0;
    request.italic = (newStyle & 2) != 0;
    request.underline = (newStyle & 4) != 0;
    request.strikeOut = (newStyle & 8) != 0;
    const SFontHandle handle = createFontHandle(request);
    if (!handle.font.IsOk()) {
        throw CError(lookupText("vanto.gui.win32.CFont.createDerivedFont",
                                "Error creating a derived font from '%NAME%'.")
                         .replaceAll(String("%NAME%"), m_name));
    }
    return newWin32Font(handle, nullptr);
}

P<CFont> newWin32Font(const SFontHandle& handle, const wxDC* dc) {
    return newObject<CFont>(handle, dc, true);
}

P<CFont> newWin32FontForDC(const SFontHandle& handle, const wxDC& dc) {
    return newObject<CFont>(handle, &dc, false);
}

}  // namespace vanto::gui::win32
