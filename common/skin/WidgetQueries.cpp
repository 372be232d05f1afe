/*
 * Answers a painter's questions about a control from the live GTK widget, so nothing is cached and
 * each call sees the state of that moment. The one fact GTK cannot supply, the owning wx window,
 * is stored on the widget as object data: rememberWxWindow writes it and findWxWindow reads it
 * back. widgetText therefore takes a wx label only for widgets remembered beforehand and otherwise
 * reads the text by GTK widget type.
 */
#include "common/skin/WidgetQueries.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace common::skin {
namespace {
constexpr const char* kWxWindowKey = "tw-skin-wx-window";
}

std::optional<wxRect> windowRect(WindowHandle window) {
    // The null test has to come first, since GTK's query needs a real widget.
    if (window == nullptr || !gtk_widget_get_realized(window)) {
        return std::nullopt;
    }
    GtkWidget* top = gtk_widget_get_toplevel(window);
    GdkWindow* topWindow = top != nullptr ? gtk_widget_get_window(top) : nullptr;
    int x = 0;
    int y = 0;
    if (topWindow != nullptr) {
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(topWindow, &originX, &originY);
        int inTopX = 0;
        int inTopY = 0;
        // The toplevel's screen origin plus the widget's offset inside it: origin (100, 50) and
        // offset (10, 20) give (110, 70). A toplevel itself, or a failed translation, gets the
        // plain origin.
        if (top != window &&
            gtk_widget_translate_coordinates(window, top, 0, 0, &inTopX, &inTopY)) {
            x = originX + inTopX;
            y = originY + inTopY;
        } else {
            x = originX;
            y = originY;
        }
    }
    return wxRect(x, y, gtk_widget_get_allocated_width(window),
                  gtk_widget_get_allocated_height(window));
}

void invalidateWindow(WindowHandle window) {
    if (window != nullptr) {
        gtk_widget_queue_draw(window);
    }
}

wxWindow* findWxWindow(WindowHandle window) {
    if (window == nullptr) {
        return nullptr;
    }
    return static_cast<wxWindow*>(g_object_get_data(G_OBJECT(window), kWxWindowKey));
}

// The widget stores the bare pointer and does not own the window. Passing a null owner clears the
// entry.
void rememberWxWindow(WindowHandle window, wxWindow* owner) {
    if (window != nullptr) {
        g_object_set_data(G_OBJECT(window), kWxWindowKey, owner);
    }
}

wxString withoutMnemonics(const wxString& text) {
    wxString result;
    result.reserve(text.length());
    // "_Save__as" becomes "Save_as": the first mark is dropped and the pair leaves one underscore.
    // A single "_" at the very end is dropped too.
    for (size_t at = 0; at < text.length(); ++at) {
        if (text[at] == '_') {
            // "__" is an underscore of the text; a single one marks the next letter.
            if (at + 1 < text.length() && text[at + 1] == '_') {
                result += '_';
                ++at;
            }
            continue;
        }
        result += text[at];
    }
    return result;
}

// A null window fails every type test below and gives an empty string.
wxString widgetText(WindowHandle window) {
    if (wxWindow* owner = findWxWindow(window)) {
        return owner->GetLabel();
    }
    const char* text = nullptr;
    bool underline = false;
    if (GTK_IS_BUTTON(window)) {
        text = gtk_button_get_label(GTK_BUTTON(window));
        underline = gtk_button_get_use_underline(GTK_BUTTON(window));
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
        if (text == nullptr && child != nullptr && GTK_IS_LABEL(child)) {
            // A label put into the button by its owner.
            text = gtk_label_get_label(GTK_LABEL(child));
            underline = gtk_label_get_use_underline(GTK_LABEL(child));
        }
    } else if (GTK_IS_LABEL(window)) {
        text = gtk_label_get_label(GTK_LABEL(window));
        underline = gtk_label_get_use_underline(GTK_LABEL(window));
    } else if (GTK_IS_FRAME(window)) {
        // Frames have no underline flag, so underscores in their label stay as they are.
        text = gtk_frame_get_label(GTK_FRAME(window));
    } else if (GTK_IS_MENU_ITEM(window)) {
        text = gtk_menu_item_get_label(GTK_MENU_ITEM(window));
        underline = gtk_menu_item_get_use_underline(GTK_MENU_ITEM(window));
    }
    const wxString result = text != nullptr ? wxString::FromUTF8(text) : wxString();
    return underline ? withoutMnemonics(result) : result;
}

unsigned buttonState(WindowHandle window) {
    unsigned state = 0;
    if (window == nullptr) {
        return state;
    }
    // The bits are independent: a checked toggle that is held down gives 1 | 4 = 5.
    if (GTK_IS_TOGGLE_BUTTON(window) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(window))) {
        state |= kButtonChecked;
    }
    if ((gtk_widget_get_state_flags(window) & GTK_STATE_FLAG_ACTIVE) != 0) {
        state |= kButtonPushed;
    }
    return state;
}

}  // namespace common::skin
