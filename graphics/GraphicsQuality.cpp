/*
 * Changes smoothing, text anti-aliasing and picture interpolation on a graphics context for the
 * lifetime of a scope object, whose constructor saves the state and whose destructor puts it back.
 * Text anti-aliasing bypasses wx and edits the font options of the cairo context beneath, so it
 * works with the cairo renderer only. Refused smoothing and text settings are counted, not thrown.
 */
#include "graphics/GraphicsQuality.h"

#include <cairo.h>

namespace graphics {

namespace {

// The cairo context behind a wx graphics context, when its renderer is cairo's.
cairo_t* cairoOfGraphicsContext(wxGraphicsContext& context) {
    const wxGraphicsRenderer* const renderer = context.GetRenderer();
    // The native context is an untyped pointer whose real type depends on the renderer, so the
    // name must be checked before the cast.
    if (renderer == nullptr || renderer->GetName() != "cairo") {
        return nullptr;
    }
    return static_cast<cairo_t*>(context.GetNativeContext());
}

}  // namespace

// The smoothing mode is read before the state is pushed, so the value kept is the one in force
// before the scope.
CGraphicsQualityScope::CGraphicsQualityScope(TEffectGraphicsContext& context)
    : m_context(context), m_savedSmoothing(context.getContext().GetAntialiasMode()) {
    m_context.PushState();
}

CGraphicsQualityScope::~CGraphicsQualityScope() {
    m_context.PopState();
    // wx keeps its own note of the smoothing beside the saved state.
    m_context.getContext().SetAntialiasMode(m_savedSmoothing);
}

void CGraphicsQualityScope::setSmoothingMode(ESmoothingMode mode) {
    const bool plain = mode == ESmoothingMode::None || mode == ESmoothingMode::HighSpeed;
    if (!m_context.getContext().SetAntialiasMode(plain ? wxANTIALIAS_NONE : wxANTIALIAS_DEFAULT)) {
        ++m_failedCalls;
    }
}

void CGraphicsQualityScope::setTextAntialiasing(bool on) {
    // The namespace is needed because the member function of the same name hides the free function
    // here.
    if (!graphics::setTextAntialiasing(m_context.getContext(), on)) {
        ++m_failedCalls;
    }
}

void CGraphicsQualityScope::setInterpolationMode(EInterpolationMode mode) {
    // The effect context resamples its pictures itself with the mode.
    m_context.setInterpolationMode(mode);
}

bool setTextAntialiasing(wxGraphicsContext& context, bool on) {
    cairo_t* const cairo = cairoOfGraphicsContext(context);
    if (cairo == nullptr) {
        return false;
    }
    cairo_font_options_t* const options = cairo_font_options_create();
    // Starting from the context's current options means that only anti-aliasing changes and
    // settings such as hinting stay.
    cairo_get_font_options(cairo, options);
    cairo_font_options_set_antialias(options, on ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cairo, options);
    // Cairo reports a failed creation through the status of the options and not by a null pointer,
    // so this one test covers the calls above.
    const bool done = cairo_font_options_status(options) == CAIRO_STATUS_SUCCESS;
    cairo_font_options_destroy(options);
    return done;
}

bool isTextAntialiased(wxGraphicsContext& context) {
    cairo_t* const cairo = cairoOfGraphicsContext(context);
    if (cairo == nullptr) {
        return false;
    }
    cairo_font_options_t* const options = cairo_font_options_create();
    cairo_get_font_options(cairo, options);
    // Any mode other than none counts as on, including cairo's default mode.
    const bool on = cairo_font_options_get_antialias(options) != CAIRO_ANTIALIAS_NONE;
    cairo_font_options_destroy(options);
    return on;
}

}  // namespace graphics
