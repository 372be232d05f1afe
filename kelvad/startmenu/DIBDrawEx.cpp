/*
 * Lets one block of pixel memory be drawn on and read back: the bitmap supplies it, an RGBA image
 * describes it, and a Cairo surface over it carries the wx graphics context that does the drawing.
 * The constructor builds these in that order because each later step uses the bitmap's pixel
 * pointer or the object made just before it. Drawing then runs from the attached DC through Cairo
 * into the pixels, and getPixels hands them out after a flush.
 */
#include "kelvad/startmenu/DIBDrawEx.h"

#include <cstring>

#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/PixelFormat.h"

namespace diraredezu4 {

namespace {

// With the default text, the type "DIBSection" gives "Error creating a GDI object of type
// 'DIBSection'."
[[noreturn]] void throwGdiError(const char* type) {
    throw vanto::CError(vanto::lookupText("vanto.gui.win32.ErrorCreateGDIObject",
                                          "Error creating a GDI object of type '%TYPE%'.")
                            .replaceAll(vanto::String("%TYPE%"), vanto::String(type)));
}

}  // namespace

CDIBDrawEx::CDIBDrawEx(std::int32_t width, std::int32_t height) : m_width(width), m_height(height) {
    if (width <= 0 || height <= 0) {
        throwGdiError("DIBSection");
    }
    // The bitmap raises the DIBSection error itself when the memory cannot be had.
    m_bitmap = vanto::newObject<vanto::gui::win32::CWin32Bitmap>(width, height);
    const vanto::gui::win32::SBitmapHandle& handle = m_bitmap->getHandle();
    m_pixels = vanto::newObject<vanto::gui::CRGBAImage>(handle.pixels, vanto::CSize{width, height},
                                                        vanto::gui::CRGBAPixelFormat::bgra32(),
                                                        handle.stride, false);
    // Goes row by row because the stride may exceed width * 4: at width 3 each row gets 12 bytes,
    // and any padding stays untouched.
    for (std::int32_t y = 0; y < height; ++y) {
        std::memset(m_pixels->getFirstRow() + static_cast<std::size_t>(y) * m_pixels->getStride(),
                    0xFF, static_cast<std::size_t>(width) * 4);
    }
    m_pixels->setUserData(m_bitmap.get());
    // Cairo neither copies nor frees this memory, so the bitmap must outlive the surface; m_bitmap
    // is declared before m_surface and m_cairo and is therefore destroyed after them.
    m_surface.reset(cairo_image_surface_create_for_data(handle.pixels, CAIRO_FORMAT_ARGB32, width,
                                                        height, handle.stride));
    // Cairo reports failure through an object in an error state, not a null pointer, so the status
    // is what has to be tested.
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS) {
        throwGdiError("Memory Device Context");
    }
    m_cairo.reset(cairo_create(m_surface.get()));
    if (cairo_status(m_cairo.get()) != CAIRO_STATUS_SUCCESS) {
        throwGdiError("Memory Device Context");
    }
    wxGraphicsContext* graphics =
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(m_cairo.get());
    if (graphics == nullptr) {
        throwGdiError("Memory Device Context");
    }
    // The wxGCDC takes over the graphics context.
    attachDC(new wxGCDC(graphics), nullptr, true);
}

CDIBDrawEx::~CDIBDrawEx() {
    // The DC still draws through m_cairo, so it has to go before the members are destroyed; the
    // base class destructor would run too late for that.
    detachDC();
}

vanto::P<vanto::gui::IRGBAImage> CDIBDrawEx::getPixels() {
    // Cairo may hold back drawing, so it is flushed before the memory is read directly.
    cairo_surface_flush(m_surface.get());
    return m_pixels;
}

vanto::P<CDIBDrawEx> newDIBDrawEx(std::int32_t width, std::int32_t height) {
    return vanto::newObject<CDIBDrawEx>(width, height);
}

}  // namespace diraredezu4
