/*
 * Wraps a wxGraphicsContext and, in effect mode, turns what is drawn into a coverage picture:
 * pens, brushes and gradients become greys as bright as their alpha, and pictures become white
 * silhouettes. Bitmaps are painted directly with cairo where that is the renderer and through
 * wxWidgets otherwise. The interpolation mode is kept here and saved beside the wrapped context's
 * own state, so pushes and pops must go through the wrapper to stay paired. The factory at the end
 * looks through nested effect DCs for the wxGCDC whose context is wrapped.
 */
#include "graphics/EffectGraphicsContext.h"

#include <algorithm>
#include <cstdint>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/image.h>

#include <cairo.h>

#include "graphics/EffectDC.h"

namespace graphics {

namespace {

// The grey that carries a colour's coverage: its alpha as red, green and blue, opaque.
wxColour coverageGreyOf(const wxColour& colour) {
    // The hue is dropped entirely: red with alpha 128 gives opaque grey 128, opaque black gives
    // white, and a fully transparent colour gives opaque black.
    const unsigned char a = colour.Alpha();
    return wxColour(a, a, a, 255);
}

// A picture's silhouette for effect mode: white with the source's alpha, or white where a
// mask shows it and transparent black elsewhere; an invalid image for an opaque picture.
wxImage effectSilhouetteOf(const wxImage& image) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // Alpha is tested first, so a picture that has both alpha and a mask is judged by its alpha
    // alone.
    if (image.HasAlpha()) {
        wxImage white(width, height);
        white.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
        // Allocates the alpha channel. Without this call GetAlpha would return null and the copy
        // below would have nowhere to write.
        white.SetAlpha();
        std::copy_n(image.GetAlpha(), static_cast<std::size_t>(width) * height, white.GetAlpha());
        return white;
    }
    if (image.HasMask()) {
        wxImage shape(width, height, true);
        // The new channel has no defined contents, which is why both branches of the loop write an
        // alpha value for their pixel.
        shape.SetAlpha();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Pictures with alpha have already returned, so the mask colour alone decides here
                // and the threshold of 128 has no influence.
                if (!image.IsTransparent(x, y, 128)) {
                    shape.SetRGB(x, y, 255, 255, 255);
                    shape.SetAlpha(x, y, 255);
                } else {
                    shape.SetAlpha(x, y, 0);
                }
            }
        }
        return shape;
    }
    return wxImage();
}

// The cairo filter of an interpolation mode.
cairo_filter_t cairoFilterOf(EInterpolationMode mode) {
    // There is no default label, so a compiler can warn when a mode is added and not listed. A
    // value without its own case ends up with the good filter.
    switch (mode) {
        case EInterpolationMode::NearestNeighbor:
            return CAIRO_FILTER_NEAREST;
        case EInterpolationMode::LowQuality:
            return CAIRO_FILTER_FAST;
        case EInterpolationMode::HighQuality:
        case EInterpolationMode::Bicubic:
            return CAIRO_FILTER_BEST;
        case EInterpolationMode::Bilinear:
        case EInterpolationMode::Default:
            break;
    }
    return CAIRO_FILTER_GOOD;
}

// Draws the picture stretched into the rectangle on the cairo context with the filter of the
// mode; the picture's edge pixels are repeated outwards, so that a stretched piece keeps its
// colour up to its border. False when the context is not cairo's.
bool drawBitmapThroughCairo(wxGraphicsContext& context, const wxBitmap& bitmap, double x, double y,
                            double width, double height, EInterpolationMode mode) {
    const wxGraphicsRenderer* const renderer = context.GetRenderer();
    // GetNativeContext returns a void pointer without type information, so the cast below is valid
    // only once the renderer's name has been checked.
    if (renderer == nullptr || renderer->GetName() != "cairo") {
        return false;
    }
    auto* const cairo = static_cast<cairo_t*>(context.GetNativeContext());
    const wxImage image = bitmap.ConvertToImage();
    const int bw = image.GetWidth();
    const int bh = image.GetHeight();
    // An empty picture or a size of zero or less counts as done: true keeps the caller from trying
    // again through wxWidgets. With a width of 0 on a cairo context nothing is drawn and the
    // result is true; only a null context gives false.
    if (cairo == nullptr || bw <= 0 || bh <= 0 || width <= 0 || height <= 0) {
        return cairo != nullptr;
    }
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    // Cairo chooses the row length itself, so rows are addressed by this stride and not by bw * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    cairo_surface_flush(surface);
    unsigned char* const data = cairo_image_surface_get_data(surface);
    const unsigned char* rgb = image.GetData();
    const unsigned char* const alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (int row = 0; row < bh; ++row) {
        auto* const line = reinterpret_cast<std::uint32_t*>(data + row * stride);
        // The wxImage colour bytes are packed without row padding, so rgb simply runs on from row
        // to row, while the surface line is found anew for each row.
        for (int column = 0; column < bw; ++column, rgb += 3) {
            unsigned a = 255;
            if (alpha != nullptr) {
                a = alpha[row * bw + column];
            } else if (image.HasMask() && image.IsTransparent(column, row)) {
                a = 0;
            }
            // Cairo's ARGB32 format expects colours already multiplied by alpha. Adding 127 rounds
            // the division: 200 at alpha 128 gives 25727 / 255 = 100. A value of 255 gives exactly
            // a, so no component exceeds its alpha, as the format requires.
            const auto premultiplied = [a](unsigned value) { return (value * a + 127) / 255; };
            line[column] = (a << 24) | (premultiplied(rgb[0]) << 16) |
                           (premultiplied(rgb[1]) << 8) | premultiplied(rgb[2]);
        }
    }
    // Tells cairo that the pixels were changed behind its back; together with the flush above it
    // has to bracket direct access to the data.
    cairo_surface_mark_dirty(surface);
    cairo_save(cairo);
    // The clip is set before translating and scaling, while x, y, width and height are still in
    // the caller's coordinates. It is essential because the padded pattern has no outer edge: the
    // paint below would otherwise fill the whole area the context allows.
    cairo_rectangle(cairo, x, y, width, height);
    cairo_clip(cairo);
    cairo_translate(cairo, x, y);
    // From here one unit is one source pixel: a picture 10 wide drawn 50 wide is scaled by 5.
    cairo_scale(cairo, width / bw, height / bh);
    cairo_set_source_surface(cairo, surface, 0, 0);
    // The filter and extend mode belong to the pattern that setting the source has just created,
    // so they can only be set after it. The pattern is borrowed from the context and must not be
    // destroyed here.
    cairo_pattern_t* const pattern = cairo_get_source(cairo);
    cairo_pattern_set_filter(pattern, cairoFilterOf(mode));
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_paint(cairo);
    cairo_restore(cairo);
    // Gives up this function's own reference; the pattern holds one of its own for as long as it
    // needs the surface.
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace

// Differs from the cairo mapping for Default, which here leaves the choice to wxWidgets instead of
// asking for the good filter.
wxInterpolationQuality toWxInterpolationQuality(EInterpolationMode mode) {
    switch (mode) {
        case EInterpolationMode::LowQuality:
            return wxINTERPOLATION_FAST;
        case EInterpolationMode::NearestNeighbor:
            return wxINTERPOLATION_NONE;
        case EInterpolationMode::Bilinear:
            return wxINTERPOLATION_GOOD;
        case EInterpolationMode::HighQuality:
        case EInterpolationMode::Bicubic:
            return wxINTERPOLATION_BEST;
        case EInterpolationMode::Default:
            break;
    }
    return wxINTERPOLATION_DEFAULT;
}

TEffectGraphicsContext::TEffectGraphicsContext(wxGraphicsContext& context, wxGCDC* dc)
    : m_context(&context), m_dc(dc) {}

// m_context is read from m_owned because the parameter is empty after the move. This relies on
// m_owned being declared before m_context, since members are initialised in declaration order.
TEffectGraphicsContext::TEffectGraphicsContext(std::unique_ptr<wxGraphicsContext> context)
    : m_owned(std::move(context)), m_context(m_owned.get()) {}

TEffectGraphicsContext::~TEffectGraphicsContext() {
    // Leave a borrowed context as it was found.
    while (!m_savedModes.empty()) {
        PopState();
    }
}

void TEffectGraphicsContext::DrawBitmap(const wxBitmap& bitmap, double x, double y, double width,
                                        double height) {
    if (!bitmap.IsOk()) {
        return;
    }
    const auto draw = [this, x, y, width, height](const wxBitmap& picture) {
        // A false result means nothing was painted, so the fallback cannot draw the picture twice.
        if (!drawBitmapThroughCairo(*m_context, picture, x, y, width, height, m_mode)) {
            m_context->DrawBitmap(picture, x, y, width, height);
        }
    };
    if (!m_effect) {
        draw(bitmap);
        return;
    }
    const wxImage silhouette = effectSilhouetteOf(bitmap.ConvertToImage());
    if (silhouette.IsOk()) {
        draw(wxBitmap(silhouette, 32));
        return;
    }
    // An opaque picture covers its whole area, so a white rectangle stands for its silhouette. Pen
    // and brush go straight to the wrapped context and replace those set there before.
    m_context->SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    m_context->SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    m_context->DrawRectangle(x - 1, y - 1, width, height);
}

wxGraphicsMatrix TEffectGraphicsContext::CreateMatrix(double a, double b, double c, double d,
                                                      double tx, double ty) const {
    return m_context->CreateMatrix(a, b, c, d, tx, ty);
}

wxGraphicsMatrix TEffectGraphicsContext::GetTransform() const {
    return m_context->GetTransform();
}

void TEffectGraphicsContext::PushState() {
    m_context->PushState();
    // Only the mode is remembered. The effect switch is not part of the saved state, so a change
    // to it outlasts the matching PopState.
    m_savedModes.push_back(m_mode);
}

void TEffectGraphicsContext::PopState() {
    // Ignores a pop without a matching push, so states pushed on the wrapped context before it was
    // wrapped are never removed from here.
    if (m_savedModes.empty()) {
        return;
    }
    m_context->PopState();
    // Goes through the setter so that m_mode and the context's quality agree again. After a push
    // in Bilinear and a change to NearestNeighbor, this brings back Bilinear in both.
    setInterpolationMode(m_savedModes.back());
    m_savedModes.pop_back();
}

void TEffectGraphicsContext::SetTransform(const wxGraphicsMatrix& matrix) {
    m_context->SetTransform(matrix);
}

void* TEffectGraphicsContext::GetNativeContext() {
    return m_context->GetNativeContext();
}

void TEffectGraphicsContext::Clip(double x, double y, double width, double height) {
    m_context->Clip(x, y, width, height);
}

void TEffectGraphicsContext::ResetClip() {
    m_context->ResetClip();
}

wxGraphicsPath TEffectGraphicsContext::CreatePath() const {
    return m_context->CreatePath();
}

void TEffectGraphicsContext::SetPen(const wxPen& pen) {
    // An invalid pen is passed on untouched because it has no colour to read.
    if (!m_effect || !pen.IsOk()) {
        m_context->SetPen(pen);
        return;
    }
    m_context->SetPen(wxPen(coverageGreyOf(pen.GetColour()), pen.GetWidth(), pen.GetStyle()));
}

void TEffectGraphicsContext::SetBrush(const wxBrush& brush) {
    if (!m_effect || !brush.IsOk()) {
        m_context->SetBrush(brush);
        return;
    }
    // The style is kept so that a transparent brush still fills nothing, whatever grey it carries.
    m_context->SetBrush(wxBrush(coverageGreyOf(brush.GetColour()), brush.GetStyle()));
}

wxGraphicsBrush TEffectGraphicsContext::CreateLinearGradientBrush(double x1, double y1, double x2,
                                                                  double y2,
                                                                  const wxColour& colour1,
                                                                  const wxColour& colour2) const {
    if (!m_effect) {
        return m_context->CreateLinearGradientBrush(x1, y1, x2, y2, colour1, colour2);
    }
    // A fade from opaque to fully transparent becomes one from white to black. The switch is read
    // when the brush is created, so an existing brush keeps its colours if the effect changes
    // later.
    return m_context->CreateLinearGradientBrush(x1, y1, x2, y2, coverageGreyOf(colour1),
                                                coverageGreyOf(colour2));
}

void TEffectGraphicsContext::setInterpolationMode(EInterpolationMode mode) {
    // Both steps are needed: the cairo path reads m_mode when it draws, while the fallback relies
    // on the quality set in the context.
    m_mode = mode;
    m_context->SetInterpolationQuality(toWxInterpolationQuality(mode));
}

vanto::P<TEffectGraphicsContext> createEffectGraphicsContext(wxDC& dc) {
    // The outermost effect DC is remembered before the loop descends, and its switch alone decides
    // the effect; those of inner ones are not asked. For an effect DC around another around a
    // wxGCDC, target ends at the wxGCDC.
    IEffectDC* const effect = findEffectDC(dc);
    wxDC* target = &dc;
    while (IEffectDC* const inner = findEffectDC(*target)) {
        target = &inner->getTargetDC();
    }
    auto* const graphicsDC = dynamic_cast<wxGCDC*>(target);
    // Other kinds of DC have no context to wrap, so callers have to expect null.
    if (graphicsDC == nullptr || graphicsDC->GetGraphicsContext() == nullptr) {
        return nullptr;
    }
    vanto::P<TEffectGraphicsContext> context =
        vanto::newObject<TEffectGraphicsContext>(*graphicsDC->GetGraphicsContext(), graphicsDC);
    // The switch is copied once. Turning the effect on or off at the DC later does not change a
    // context that already exists.
    context->setEffect(effect != nullptr && effect->getEffect());
    return context;
}

}  // namespace graphics
