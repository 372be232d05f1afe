/*
 * Parses an SVG with librsvg and paints it through cairo into memory that the caller owns. The
 * constructor settles the document's size and a first raster size, fitInto may replace the latter,
 * and draw uses whichever fit came last, so the caller must size its rows from the raster getters
 * after the final fitInto. Cairo paints premultiplied pixels in place, and draw turns them into
 * straight colours afterwards.
 */
#include "vanto/gui/format/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vanto/core/Exception.h"

namespace vanto::gui::format::svg {
namespace {

constexpr double kDotsPerInch = 96.0;

[[noreturn]] void parseFailure() {
    throw CError(String("could not parse svg image"));
}

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorRelease {
    void operator()(GError* error) const { g_error_free(error); }
};
struct CairoSurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

using ErrorHolder = std::unique_ptr<GError, GErrorRelease>;

// The size in pixels that the document gives itself: width and height in absolute units, else
// its view box.
bool documentSize(RsvgHandle* handle, double& width, double& height) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        return true;
    }
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength ignoredWidth, ignoredHeight;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &ignoredWidth, &hasHeight,
                                         &ignoredHeight, &hasViewBox, &viewBox);
    if (!hasViewBox) {
        return false;
    }
    width = viewBox.width;
    height = viewBox.height;
    return true;
}

// Straight colours from cairo's premultiplied ones, rounded as PNG writers round them.
void unpremultiply(std::uint8_t* row, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) {
        std::uint8_t* pixel = row + 4 * x;
        const std::uint32_t alpha = pixel[3];
        if (alpha == 0) {
            pixel[0] = pixel[1] = pixel[2] = 0;
        } else if (alpha != 255) {
            for (int c = 0; c < 3; ++c) {
                // Adding alpha / 2 rounds to the nearest value: 64 at alpha 128 gives (16320 + 64)
                // / 128 = 128. A premultiplied colour is at most its alpha, so the result stays
                // within 255.
                pixel[c] = static_cast<std::uint8_t>((pixel[c] * 255u + alpha / 2) / alpha);
            }
        }
    }
}

}  // namespace

// Keeps the librsvg types out of the header. The destructor is defined in this source file because
// unique_ptr needs the complete Document there.
struct CSvgRasterizer::Document {
    std::unique_ptr<RsvgHandle, GObjectRelease> handle;
};

CSvgRasterizer::CSvgRasterizer(const std::string& utf8Text)
    : m_document(std::make_unique<Document>()) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(utf8Text.data()),
                                                   utf8Text.size(), &error);
    // Owned before the handle is tested, so that the error is freed when parseFailure throws.
    ErrorHolder errorHolder(error);
    if (!handle) {
        parseFailure();
    }
    m_document->handle.reset(handle);
    // Must come before documentSize, which turns units such as inches into pixels at this density:
    // a width of 1in becomes 96.
    rsvg_handle_set_dpi(handle, kDotsPerInch);
    // Written as !(x > 0) so that NaN is refused as well.
    if (!documentSize(handle, m_width, m_height) || !(m_width > 0) || !(m_height > 0) ||
        !std::isfinite(m_width) || !std::isfinite(m_height)) {
        parseFailure();
    }
    // A document with nothing to draw has an empty ink rectangle.
    RsvgRectangle ink{}, logical{};
    GError* geometryError = nullptr;
    const gboolean measured =
        rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, &geometryError);
    ErrorHolder geometryErrorHolder(geometryError);
    if (!measured || !(ink.width > 0) || !(ink.height > 0)) {
        parseFailure();
    }
    fitInto(0, 0);
}

CSvgRasterizer::~CSvgRasterizer() = default;

void CSvgRasterizer::fitInto(std::int32_t boxWidth, std::int32_t boxHeight) {
    const double documentWidth = std::trunc(m_width);
    const double documentHeight = std::trunc(m_height);
    const double width = boxWidth < 1 ? documentWidth : boxWidth;
    const double height = boxHeight < 1 ? documentHeight : boxHeight;
    // The smaller ratio keeps both sides within the box: a 100 × 50 document in a 50 × 50 box has
    // the ratios 0.5 and 1, so it becomes 50 × 25.
    const double scale = std::min(width / m_width, height / m_height);
    const double rasterWidth = std::trunc(m_width * scale + 0.5);
    const double rasterHeight = std::trunc(m_height * scale + 0.5);
    if (!(rasterWidth <= kMaxRasterSide) || !(rasterHeight <= kMaxRasterSide) ||
        rasterWidth * rasterHeight > static_cast<double>(kMaxRasterPixels)) {
        throw CError(String("svg image too large to rasterise"));
    }
    // Stored only after the limits are checked, so a fit that throws leaves the former one in
    // force.
    m_scale = scale;
    m_rasterWidth = static_cast<std::int32_t>(rasterWidth);
    m_rasterHeight = static_cast<std::int32_t>(rasterHeight);
}

void CSvgRasterizer::draw(std::uint8_t* firstRow, std::ptrdiff_t stride) const {
    // Cairo blends over what the buffer already holds, and pixels that nothing covers must end up
    // transparent.
    for (std::int32_t y = 0; y < m_rasterHeight; ++y) {
        std::memset(firstRow + y * stride, 0, static_cast<std::size_t>(4 * m_rasterWidth));
    }
    if (m_rasterWidth == 0 || m_rasterHeight == 0) {
        return;
    }
    // The surface works on the caller's rows without a copy. Declared before the context, it is
    // destroyed after it.
    const std::unique_ptr<cairo_surface_t, CairoSurfaceRelease> surface(
        cairo_image_surface_create_for_data(firstRow, CAIRO_FORMAT_ARGB32, m_rasterWidth,
                                            m_rasterHeight, static_cast<int>(stride)));
    const std::unique_ptr<cairo_t, CairoRelease> context(cairo_create(surface.get()));
    cairo_scale(context.get(), m_scale, m_scale);
    const RsvgRectangle viewport{0, 0, m_width, m_height};
    GError* error = nullptr;
    rsvg_handle_render_document(m_document->handle.get(), context.get(), &viewport, &error);
    ErrorHolder errorHolder(error);
    // Cairo may hold drawing back; the flush completes it before the pixels are read directly.
    cairo_surface_flush(surface.get());
    for (std::int32_t y = 0; y < m_rasterHeight; ++y) {
        unpremultiply(firstRow + y * stride, m_rasterWidth);
    }
}

}  // namespace vanto::gui::format::svg
