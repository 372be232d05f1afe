#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <string>

#include "vanto/core/String.h"
#include "vanto/gui/win32/PangoHolders.h"

namespace vanto::gui::win32 {

// The vertical measures of a font in whole pixels as Pango gives them, and the family that
// fontconfig really loaded for it.
struct SPangoFontMetrics {
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t externalLeading = 0;
    std::string family;
};

// The cairo font options of an antialiasing setting: 1 greyscale antialiasing, 0 none, any
// other value the target's; hinting is off in all of them.
CCairoFontOptionsPtr fontOptionsForAntialiasing(std::int32_t antialiasing);

// Loads the font that the description names (fontconfig may substitute another family) and
// reads its metrics. A font that cannot be loaded reads as zeros with an empty family.
SPangoFontMetrics readPangoFontMetrics(const PangoFontDescription& description,
                                       std::int32_t antialiasing);

// The logical size of one line of text in the font, laid out by Pango on the cairo context
// (its target's font options apply) or, without one, on a context of Pango's default font map.
void measurePangoText(cairo_t* context, const PangoFontDescription& description,
                      std::int32_t antialiasing, const String& text, std::int32_t& width,
                      std::int32_t& height);

// Whether fontconfig knows a family of exactly this name (ASCII case ignored, as face names
// are), without falling back to a substitute.
bool isPangoFamilyInstalled(const std::string& family);

}  // namespace vanto::gui::win32
