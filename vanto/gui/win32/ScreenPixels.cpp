/*
 * Copies a part of the screen into a wxImage. The wanted rectangle is clipped to the root window,
 * GDK reads that area into a pixbuf, and the loop repacks its rows into the image's tight RGB
 * layout. Each step that yields nothing returns an invalid image.
 */
#include "vanto/gui/win32/ScreenPixels.h"

#include <gdk/gdk.h>

#include <memory>

namespace vanto::gui::win32 {

namespace {

// Lets unique_ptr drop the pixbuf's GObject reference on every way out.
struct SPixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};

}  // namespace

wxImage readScreenPixels(const wxRect& screenRect) {
    GdkWindow* const root = gdk_get_default_root_window();
    if (root == nullptr) {
        return {};
    }
    const wxRect screen(0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    // On a 1920 by 1080 screen, a 100 by 200 rectangle at (1900, 1000) is cut to 20 by 80. Image
    // pixel (0, 0) is the corner of this clipped area, which differs from the requested corner
    // when the rectangle starts left of or above the screen.
    const wxRect area = screenRect.Intersect(screen);
    if (area.IsEmpty()) {
        return {};
    }
    const std::unique_ptr<GdkPixbuf, SPixbufUnref> pixbuf(
        gdk_pixbuf_get_from_window(root, area.x, area.y, area.width, area.height));
    if (!pixbuf) {
        return {};
    }
    // The false skips clearing the memory, as the loop writes every pixel.
    wxImage image(area.width, area.height, false);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const guchar* const pixels = gdk_pixbuf_get_pixels(pixbuf.get());
    unsigned char* const target = image.GetData();
    for (int y = 0; y < area.height; ++y) {
        // Rows are found by the stride, since a pixbuf row may end in padding; stepping by
        // channels skips an alpha byte if there is one.
        const guchar* row = pixels + y * stride;
        for (int x = 0; x < area.width; ++x, row += channels) {
            unsigned char* const out = target + (y * area.width + x) * 3;
            out[0] = row[0];
            out[1] = row[1];
            out[2] = row[2];
        }
    }
    return image;
}

}  // namespace vanto::gui::win32
