/*
 * Works a modal dialog from a timer while the caller is blocked in the dialog's loop. Every tick
 * looks for a mapped dialog among the toplevels, lets it settle and then gives it to the current
 * step. The free functions are what steps use to capture the dialog, aim the pointer and find its
 * buttons, and they expect a dialog that is on screen.
 */
#include "vanto/gui/win32/tests/ModalDialogDriver.h"

#include <wx/image.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vanto::gui::win32::testing {

namespace {

// The toplevel dialog that is on screen now, or null.
GtkWidget* openDialog() {
    // The list is the caller's to free, but its widgets are not referenced. If several dialogs are
    // mapped, the last one in the list is taken.
    GList* const toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* entry = toplevels; entry != nullptr; entry = entry->next) {
        auto* const widget = static_cast<GtkWidget*>(entry->data);
        if (GTK_IS_DIALOG(widget) && gtk_widget_get_mapped(widget)) {
            found = widget;
        }
    }
    g_list_free(toplevels);
    return found;
}

}  // namespace

CModalDialogDriver::CModalDialogDriver(std::vector<Step> steps) : m_steps(std::move(steps)) {
    Start(100);
}

CModalDialogDriver::~CModalDialogDriver() {
    Stop();
}

void CModalDialogDriver::Notify() {
    GtkWidget* const dialog = openDialog();
    if (dialog == nullptr) {
        // Without a dialog the count starts over, so the next one gets its full settling time; the
        // steps already done stay done.
        m_mappedTicks = 0;
        return;
    }
    // The first four ticks with a dialog only count, and the fifth runs the first step, about half
    // a second after mapping. finished() also keeps an empty step list from being indexed.
    if (++m_mappedTicks <= kSettleTicks || finished()) {
        return;
    }
    // A step may close the dialog, so the pointer is not used again after this call.
    if (m_steps[m_next](dialog)) {
        ++m_next;
    }
    if (finished()) {
        Stop();
    }
}

wxImage captureDialog(GtkWidget* dialog) {
    GdkRectangle frame;
    // The extents include the window manager's frame, which is why the pixels come from the root
    // window.
    gdk_window_get_frame_extents(gtk_widget_get_window(dialog), &frame);
    const int x = frame.x;
    const int y = frame.y;
    const int width = frame.width;
    const int height = frame.height;
    GdkPixbuf* const pixbuf =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
    if (pixbuf == nullptr) {
        throw std::runtime_error("cannot read the dialog's pixels from the display");
    }
    wxImage image(width, height, false);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* const pixels = gdk_pixbuf_get_pixels(pixbuf);
    unsigned char* const target = image.GetData();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const guchar* const source = pixels + row * stride + column * channels;
            // The target is packed at three bytes a pixel, unlike the source rows: at width 5, row
            // 1, column 2 starts at byte 21.
            unsigned char* const pixel = target + (row * width + column) * 3;
            pixel[0] = source[0];
            pixel[1] = source[1];
            pixel[2] = source[2];
        }
    }
    g_object_unref(pixbuf);
    return image;
}

wxPoint screenCentreOf(GtkWidget* widget) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    // A widget without its own window reports that of its parent, so its offset has to be added.
    // With origin (100, 50) and an 80 by 30 allocation at (20, 10) the centre is (160, 75).
    if (!gtk_widget_get_has_window(widget)) {
        x += allocation.x;
        y += allocation.y;
    }
    return wxPoint(x + allocation.width / 2, y + allocation.height / 2);
}

GtkWidget* buttonOf(GtkWidget* dialog, int response) {
    return gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
}

std::string buttonLabelOf(GtkWidget* dialog, int response) {
    GtkWidget* const button = buttonOf(dialog, response);
    if (button == nullptr || !GTK_IS_BUTTON(button)) {
        return {};
    }
    const gchar* const label = gtk_button_get_label(GTK_BUTTON(button));
    std::string text = label ? label : "";
    // Stock buttons are labelled by their stock id ("gtk-yes"), others by their text ("_Abort").
    if (text.starts_with("gtk-")) {
        text.erase(0, 4);
    }
    std::erase(text, '_');
    // The parameter is unsigned because tolower is undefined for negative values, which bytes of
    // UTF-8 text can be as plain char.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace vanto::gui::win32::testing
