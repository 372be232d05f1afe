#include "vanto/gui/win32/PangoText.h"

#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>

namespace vanto::gui::win32 {

namespace {

std::int32_t toPixels(int pangoUnits) {
    return PANGO_PIXELS(pangoUnits);
}

// A Pango context of the default cairo font map with the font options of the antialiasing.
TGObjectPtr<PangoContext> createContext(std::int32_t antialiasing) {
    TGObjectPtr<PangoContext> context(
        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    const CCairoFontOptionsPtr options = fontOptionsForAntialiasing(antialiasing);
    pango_cairo_context_set_font_options(context.get(), options.get());
    return context;
}

}  // namespace

CCairoFontOptionsPtr fontOptionsForAntialiasing(std::int32_t antialiasing) {
    CCairoFontOptionsPtr options(cairo_font_options_create());
    // Text lays out and renders alike on every surface, the DIB's memory and a window's:
    // outlines unhinted and advances unrounded, as on an image surface.
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    if (antialiasing == 1) {
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    } else if (antialiasing == 0) {
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
    }
    return options;
}

SPangoFontMetrics readPangoFontMetrics(const PangoFontDescription& description,
                                       std::int32_t antialiasing) {
    SPangoFontMetrics result;
    const TGObjectPtr<PangoContext> context = createContext(antialiasing);
    const TGObjectPtr<PangoFont> font(
        pango_font_map_load_font(pango_cairo_font_map_get_default(), context.get(), &description));
    if (!font) {
        return result;
    }
    const CPangoFontMetricsPtr metrics(pango_font_get_metrics(font.get(), nullptr));
    // The cell is as high as a line of text laid out in the font (its logical height rounds
    // up to whole pixels); the descent is what the rounded ascent leaves of it.
    const int ascent = pango_font_metrics_get_ascent(metrics.get());
    const int cell = PANGO_PIXELS_CEIL(ascent + pango_font_metrics_get_descent(metrics.get()));
    result.ascent = toPixels(ascent);
    result.descent = cell - result.ascent;
    const std::int32_t lineHeight = toPixels(pango_font_metrics_get_height(metrics.get()));
    result.externalLeading = std::max(0, lineHeight - result.ascent - result.descent);
    const CPangoFontDescriptionPtr loaded(pango_font_describe(font.get()));
    if (const char* family = pango_font_description_get_family(loaded.get())) {
        result.family = family;
    }
    return result;
}

void measurePangoText(cairo_t* context, const PangoFontDescription& description,
                      std::int32_t antialiasing, const String& text, std::int32_t& width,
                      std::int32_t& height) {
    TGObjectPtr<PangoLayout> layout;
    if (context != nullptr) {
        cairo_save(context);
        const CCairoFontOptionsPtr options = fontOptionsForAntialiasing(antialiasing);
        cairo_set_font_options(context, options.get());
        layout.reset(pango_cairo_create_layout(context));
        cairo_restore(context);
    } else {
        const TGObjectPtr<PangoContext> pangoContext = createContext(antialiasing);
        layout.reset(pango_layout_new(pangoContext.get()));
    }
    pango_layout_set_font_description(layout.get(), &description);
    const std::string utf8 = text.isNull() ? std::string() : text.toStdString();
    pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    width = w;
    height = h;
}

bool isPangoFamilyInstalled(const std::string& family) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    const std::unique_ptr<PangoFontFamily*, decltype(&g_free)> owner(families, &g_free);
    for (int i = 0; i < count; ++i) {
        if (strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace vanto::gui::win32
