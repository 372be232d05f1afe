#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace vanto::gui::win32 {

// Owners of the cairo, Pango and GObject handles the back end makes. Each frees its handle
// with the library's own release call when it goes out of scope.
struct SGObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using TGObjectPtr = std::unique_ptr<T, SGObjectUnref>;

struct SPangoFontDescriptionFree {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};
using CPangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, SPangoFontDescriptionFree>;

struct SPangoFontMetricsUnref {
    void operator()(PangoFontMetrics* metrics) const { pango_font_metrics_unref(metrics); }
};
using CPangoFontMetricsPtr = std::unique_ptr<PangoFontMetrics, SPangoFontMetricsUnref>;

struct SCairoDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using CCairoPtr = std::unique_ptr<cairo_t, SCairoDestroy>;

struct SCairoSurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CCairoSurfacePtr = std::unique_ptr<cairo_surface_t, SCairoSurfaceDestroy>;

struct SCairoFontOptionsDestroy {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
using CCairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, SCairoFontOptionsDestroy>;

}  // namespace vanto::gui::win32
