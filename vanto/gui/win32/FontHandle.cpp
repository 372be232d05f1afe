#include <pango/pango.h>
#include <wx/fontutil.h>
#include <wx/settings.h>

#include <cmath>

#include "vanto/gui/win32/Font.h"
#include "vanto/gui/win32/PangoHolders.h"

namespace vanto::gui::win32 {

namespace {

// Pango's cairo font maps lay out at 96 pixels per inch unless told otherwise.
constexpr double kPangoPointsToPixels = 96.0 / 72.0;

PangoFontDescription* descriptionOf(const wxFont& font) {
    const wxNativeFontInfo* info = font.GetNativeFontInfo();
    return info != nullptr ? info->description : nullptr;
}

// The character height of the default GUI font in pixels.
std::int32_t defaultCharacterHeight() {
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const PangoFontDescription* description = descriptionOf(font);
    if (description == nullptr) {
        return 13;
    }
    const double size = pango_font_description_get_size(description) / double(PANGO_SCALE);
    return static_cast<std::int32_t>(std::lround(
        pango_font_description_get_size_is_absolute(description) ? size
                                                                 : size * kPangoPointsToPixels));
}

}  // namespace

SFontHandle createFontHandle(const SFontRequest& request) {
    CPangoFontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), request.face.c_str());
    pango_font_description_set_weight(description.get(),
                                      request.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(),
                                     request.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // A positive height would be the whole cell; it is taken as the character height.
    const std::int32_t pixels =
        request.height == 0 ? defaultCharacterHeight() : std::abs(request.height);
    pango_font_description_set_absolute_size(description.get(), double(pixels) * PANGO_SCALE);

    wxNativeFontInfo info;
    info.description = pango_font_description_copy(description.get());
    info.m_underlined = request.underline;
    info.m_strikethrough = request.strikeOut;
    SFontHandle handle{wxFont(info), request.antialiasing};
    // wx turns the size into points on the way in; the font keeps the absolute pixel size so
    // that drawing does not depend on a resolution.
    if (PangoFontDescription* kept = descriptionOf(handle.font)) {
        pango_font_description_set_absolute_size(kept, double(pixels) * PANGO_SCALE);
    }
    return handle;
}

SFontRequest describeFontHandle(const SFontHandle& handle) {
    SFontRequest request;
    request.antialiasing = handle.antialiasing;
    const PangoFontDescription* description = descriptionOf(handle.font);
    if (description == nullptr) {
        return request;
    }
    if (const char* family = pango_font_description_get_family(description)) {
        request.face = family;
    }
    const double size = pango_font_description_get_size(description) / double(PANGO_SCALE);
    const double pixels = pango_font_description_get_size_is_absolute(description)
                              ? size
                              : size * kPangoPointsToPixels;
    request.height = -static_cast<std::int32_t>(std::lround(pixels));
    request.bold = pango_font_description_get_weight(description) >= PANGO_WEIGHT_BOLD;
    request.italic = pango_font_description_get_style(description) != PANGO_STYLE_NORMAL;
    request.underline = handle.font.GetUnderlined();
    request.strikeOut = handle.font.GetStrikethrough();
    return request;
}

}  // namespace vanto::gui::win32
