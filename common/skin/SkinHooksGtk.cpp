#include <deque>
#include <exception>
#include <vector>

#include <gtk/gtk.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include "common/skin/SkinHooks.h"
#include "common/skin/WidgetQueries.h"
#include "common/skin/WindowMap.h"
#include "vanto/core/Exception.h"
#include "vanto/data/Log.h"
#include "wxutil/WxText.h"

namespace common::skin {
namespace {

constexpr const char* kMenuItemKey = "tw-skin-menu-item";

// Signal connections on the control and its parts; each object is held weakly, so removing
// the hooks of a part that is already gone is harmless.
class CGtkHooks : public IWindowHooks {
public:
    ~CGtkHooks() override { clear(); }

    void connect(GtkWidget* widget, const char* signal, GCallback callback, gpointer data,
                 bool after = false) {
        SConnection& connection = m_connections.emplace_back();
        g_weak_ref_init(&connection.object, widget);
        connection.id = after ? g_signal_connect_after(widget, signal, callback, data)
                              : g_signal_connect(widget, signal, callback, data);
    }

    void remove() override {
        for (SConnection& connection : m_connections) {
            if (GObject* object = static_cast<GObject*>(g_weak_ref_get(&connection.object))) {
                if (g_signal_handler_is_connected(object, connection.id)) {
                    g_signal_handler_disconnect(object, connection.id);
                }
                g_object_unref(object);
            }
        }
        clear();
    }

private:
    void clear() {
        for (SConnection& connection : m_connections) {
            g_weak_ref_clear(&connection.object);
        }
        m_connections.clear();
    }

    struct SConnection {
        GWeakRef object;
        gulong id = 0;
    };
    // GLib keeps the address of each weak reference: the elements must never move.
    std::deque<SConnection> m_connections;
};

std::uint32_t keysOf(guint state) {
    std::uint32_t keys = 0;
    if (state & GDK_SHIFT_MASK)
        keys |= kKeyShift;
    if (state & GDK_CONTROL_MASK)
        keys |= kKeyControl;
    if (state & GDK_MOD1_MASK)
        keys |= kKeyAlt;
    if (state & GDK_BUTTON1_MASK)
        keys |= kButtonLeft;
    if (state & GDK_BUTTON2_MASK)
        keys |= kButtonMiddle;
    if (state & GDK_BUTTON3_MASK)
        keys |= kButtonRight;
    return keys;
}

// The control a signal of widget counts for: the widget itself or the control it is part of.
GtkWidget* targetOf(GtkWidget* widget, gpointer owner) {
    return owner != nullptr ? static_cast<GtkWidget*>(owner) : widget;
}

// Runs the message through the control's procedure; false when the control is not skinned
// (any more) or a painter raised, so that GTK handles the signal itself.
bool deliver(GtkWidget* window, SSkinMessage& message, const char* signal, bool& handled) {
    try {
        if (!CWindowMap::instance().contains(window)) {
            return false;
        }
        handled = dispatchSkinMessage(window, message).handled;
        return true;
    } catch (const vanto::CException& error) {
        logHookError(signal, wxutil::toWxString(error.getMessage()).utf8_str());
    } catch (const std::exception& error) {
        logHookError(signal, error.what());
    } catch (...) {
        logHookError(signal, "unknown error");
    }
    return false;
}

std::unique_ptr<wxGCDC> makeCairoDC(cairo_t* cr) {
    wxGraphicsContext* context =
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
    auto dc = std::make_unique<wxGCDC>(context);
    dc->SetFont(*wxNORMAL_FONT);
    return dc;
}

// The frame ring outside the client area, where the control has one.
void paintNonClient(GtkWidget* widget, wxDC& dc, cairo_t* cr) {
    SSkinMessage inset;
    inset.kind = EMessage::NonClientSize;
    dispatchSkinMessage(widget, inset);
    if (inset.clientInset > 0) {
        SSkinMessage frame;
        frame.kind = EMessage::NonClientPaint;
        frame.dc = &dc;
        frame.cairo = cr;
        dispatchSkinMessage(widget, frame);
    }
}

void logCaught(const char* signal) {
    try {
        throw;
    } catch (const vanto::CException& error) {
        logHookError(signal, wxutil::toWxString(error.getMessage()).utf8_str());
    } catch (const std::exception& error) {
        logHookError(signal, error.what());
    } catch (...) {
        logHookError(signal, "unknown error");
    }
}

// The paint of a skinned widget, before GTK's own drawing: a painter that handles it draws
// the whole widget and GTK draws nothing; otherwise GTK draws and onDrawAfter follows.
gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer) {
    try {
        if (!CWindowMap::instance().contains(widget)) {
            return FALSE;
        }
        const std::unique_ptr<wxGCDC> dc = makeCairoDC(cr);
        SSkinMessage paint;
        paint.kind = EMessage::Paint;
        paint.dc = dc.get();
        paint.cairo = cr;
        if (!beginSkinMessage(widget, paint).handled) {
            return FALSE;
        }
        paintNonClient(widget, *dc, cr);
        return TRUE;
    } catch (...) {
        logCaught("draw");
    }
    return FALSE;
}

// After GTK has drawn a widget whose painter left the paint to it.
gboolean onDrawAfter(GtkWidget* widget, cairo_t* cr, gpointer) {
    try {
        if (!CWindowMap::instance().contains(widget)) {
            return FALSE;
        }
        const std::unique_ptr<wxGCDC> dc = makeCairoDC(cr);
        SSkinMessage paint;
        paint.kind = EMessage::Paint;
        paint.dc = dc.get();
        paint.cairo = cr;
        finishSkinMessage(widget, paint);
        paintNonClient(widget, *dc, cr);
    } catch (...) {
        logCaught("draw");
    }
    return FALSE;
}

// An item of a skinned menu, drawn by the painter of the window that owns the menu.
gboolean onMenuItemDraw(GtkWidget* item, cairo_t* cr, gpointer owner) {
    auto* window = static_cast<GtkWidget*>(owner);
    try {
        if (!CWindowMap::instance().contains(window)) {
            return FALSE;
        }
        const std::unique_ptr<wxGCDC> dc = makeCairoDC(cr);
        SSkinMessage draw;
        draw.kind = EMessage::DrawItem;
        draw.dc = dc.get();
        draw.itemData = g_object_get_data(G_OBJECT(item), kMenuItemKey);
        draw.text = widgetText(item);
        draw.itemRect = wxRect(0, 0, gtk_widget_get_allocated_width(item),
                               gtk_widget_get_allocated_height(item));
        const GtkStateFlags flags = gtk_widget_get_state_flags(item);
        if ((flags & GTK_STATE_FLAG_PRELIGHT) != 0) {
            draw.itemState |= kItemSelected;
        }
        if (!gtk_widget_is_sensitive(item)) {
            draw.itemState |= kItemDisabled;
        }
        if (GTK_IS_SEPARATOR_MENU_ITEM(item)) {
            draw.itemState |= kItemSeparator;
        }
        return dispatchSkinMessage(window, draw).handled ? TRUE : FALSE;
    } catch (...) {
        logCaught("menu item draw");
    }
    return FALSE;
}

void onLabelChanged(GtkWidget* widget, GParamSpec*, gpointer) {
    try {
        if (!CWindowMap::instance().contains(widget)) {
            return;
        }
        SSkinMessage message;
        message.kind = EMessage::SetText;
        message.text = widgetText(widget);
        dispatchSkinMessage(widget, message);
    } catch (...) {
        logCaught("notify::label");
    }
}

void onSelectionChanged(GtkWidget* widget, gpointer) {
    SSkinMessage message;
    message.kind = EMessage::SelectionChanged;
    bool handled = false;
    deliver(widget, message, "changed", handled);
}

// A pointer position of an event in the widget's own coordinates: events arrive relative to
// the GDK window they happened in, which may be an inner window of the widget (the buttons of
// a spin button) or, for widgets without a window of their own, the parent's.
wxPoint positionInWidget(GtkWidget* widget, GdkWindow* window, double x, double y) {
    GdkWindow* own = gtk_widget_get_window(widget);
    GdkWindow* at = window;
    while (at != nullptr && at != own) {
        int left = 0;
        int top = 0;
        gdk_window_get_position(at, &left, &top);
        x += left;
        y += top;
        at = gdk_window_get_parent(at);
    }
    if (at == nullptr) {
        return {static_cast<int>(x), static_cast<int>(y)};
    }
    if (!gtk_widget_get_has_window(widget)) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        x -= allocation.x;
        y -= allocation.y;
    }
    return {static_cast<int>(x), static_cast<int>(y)};
}

gboolean onCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer owner) {
    SSkinMessage message;
    message.kind = event->type == GDK_ENTER_NOTIFY ? EMessage::MouseEnter : EMessage::MouseLeave;
    message.position = positionInWidget(widget, event->window, event->x, event->y);
    message.keys = keysOf(event->state);
    bool handled = false;
    GtkWidget* target = targetOf(widget, owner);
    deliver(target, message, "crossing", handled);
    if (target != widget) {
        invalidateWindow(target);
    }
    return handled;
}

gboolean onMotion(GtkWidget* widget, GdkEventMotion* event, gpointer owner) {
    SSkinMessage message;
    message.kind = EMessage::MouseMove;
    message.position = positionInWidget(widget, event->window, event->x, event->y);
    message.keys = keysOf(event->state);
    bool handled = false;
    deliver(targetOf(widget, owner), message, "motion-notify-event", handled);
    return handled;
}

gboolean onButton(GtkWidget* widget, GdkEventButton* event, gpointer owner) {
    SSkinMessage message;
    message.kind = event->type == GDK_BUTTON_RELEASE ? EMessage::ButtonUp : EMessage::ButtonDown;
    message.position = positionInWidget(widget, event->window, event->x, event->y);
    message.keys = keysOf(event->state);
    message.state = event->button;
    bool handled = false;
    GtkWidget* target = targetOf(widget, owner);
    deliver(target, message, "button-event", handled);
    invalidateWindow(target);
    return handled;
}

gboolean onScroll(GtkWidget* widget, GdkEventScroll* event, gpointer owner) {
    SSkinMessage message;
    message.kind = EMessage::Scroll;
    message.position = positionInWidget(widget, event->window, event->x, event->y);
    message.keys = keysOf(event->state);
    message.code = static_cast<std::int32_t>(event->direction);
    bool handled = false;
    deliver(targetOf(widget, owner), message, "scroll-event", handled);
    return handled;
}

gboolean onFocus(GtkWidget* widget, GdkEventFocus* event, gpointer owner) {
    SSkinMessage message;
    message.kind = event->in ? EMessage::SetFocus : EMessage::KillFocus;
    bool handled = false;
    deliver(targetOf(widget, owner), message, "focus-event", handled);
    return FALSE;  // GTK keeps its own focus handling
}

void onStateFlags(GtkWidget* widget, GtkStateFlags previous, gpointer owner) {
    const GtkStateFlags now = gtk_widget_get_state_flags(widget);
    SSkinMessage message;
    message.kind = ((now ^ previous) & GTK_STATE_FLAG_INSENSITIVE) != 0 ? EMessage::Enable
                                                                        : EMessage::StateChanged;
    message.state = now;
    bool handled = false;
    GtkWidget* target = targetOf(widget, owner);
    deliver(target, message, "state-flags-changed", handled);
    if (target != widget) {
        invalidateWindow(target);
    }
}

void onSizeAllocate(GtkWidget* widget, GdkRectangle*, gpointer) {
    SSkinMessage message;
    message.kind = EMessage::Size;
    bool handled = false;
    deliver(widget, message, "size-allocate", handled);
}

void connectInput(CGtkHooks& hooks, GtkWidget* widget, gpointer owner) {
    hooks.connect(widget, "enter-notify-event", G_CALLBACK(onCrossing), owner);
    hooks.connect(widget, "leave-notify-event", G_CALLBACK(onCrossing), owner);
    hooks.connect(widget, "motion-notify-event", G_CALLBACK(onMotion), owner);
    hooks.connect(widget, "button-press-event", G_CALLBACK(onButton), owner);
    hooks.connect(widget, "button-release-event", G_CALLBACK(onButton), owner);
    hooks.connect(widget, "scroll-event", G_CALLBACK(onScroll), owner);
    hooks.connect(widget, "focus-in-event", G_CALLBACK(onFocus), owner);
    hooks.connect(widget, "focus-out-event", G_CALLBACK(onFocus), owner);
    hooks.connect(widget, "state-flags-changed", G_CALLBACK(onStateFlags), owner);
}

void collectParts(GtkWidget* widget, gpointer data) {
    auto* parts = static_cast<std::vector<GtkWidget*>*>(data);
    parts->push_back(widget);
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), &collectParts, data);
    }
}

// The widgets inside a control whose input counts as the control's: the button of a combo
// box. Other controls take their input on their own widget.
std::vector<GtkWidget*> partsOf(GtkWidget* window, EPainterKind kind) {
    std::vector<GtkWidget*> parts;
    if (kind == EPainterKind::Choice && GTK_IS_CONTAINER(window)) {
        std::vector<GtkWidget*> inside;
        gtk_container_forall(GTK_CONTAINER(window), &collectParts, &inside);
        for (GtkWidget* widget : inside) {
            if (GTK_IS_BUTTON(widget)) {
                parts.push_back(widget);
            }
        }
    }
    return parts;
}

// Child edits take their colours from the nearest skinned ancestor, as its painter answers.
void askParentColours(GtkWidget* window, wxWindow* owner) {
    for (GtkWidget* parent = gtk_widget_get_parent(window); parent != nullptr;
         parent = gtk_widget_get_parent(parent)) {
        if (!CWindowMap::instance().contains(parent)) {
            continue;
        }
        SSkinMessage question;
        question.kind = EMessage::CtlColorEdit;
        if (dispatchSkinMessage(parent, question).handled && question.background.IsOk()) {
            if (owner != nullptr) {
                owner->SetForegroundColour(question.foreground);
                owner->SetBackgroundColour(question.background);
            }
        }
        return;
    }
}

}  // namespace

void logHookError(const char* where, const char* what) {
    vanto::getLogManager()->error(vanto::String(u"common.skin.hooks"),
                                  wxutil::fromWxString(wxString::Format(
                                      "%s: %s; the control draws itself", wxString::FromUTF8(where),
                                      wxString::FromUTF8(what))));
}

void hookMenuItem(WindowHandle owner, GtkWidget* item, void* data) {
    const std::shared_ptr<CProcMapping> mapping = CWindowMap::instance().find(owner);
    auto* hooks = mapping ? dynamic_cast<CGtkHooks*>(mapping->m_hooks.get()) : nullptr;
    if (hooks == nullptr) {
        return;
    }
    g_object_set_data(G_OBJECT(item), kMenuItemKey, data);
    hooks->connect(item, "draw", G_CALLBACK(onMenuItemDraw), owner);
}

MessageResult gtkOwnWindowProc(WindowHandle window, SSkinMessage& message) {
    if (message.kind == EMessage::Paint && message.cairo != nullptr) {
        cairo_save(message.cairo);
        GTK_WIDGET_GET_CLASS(window)->draw(window, message.cairo);
        cairo_restore(message.cairo);
    }
    return 0;
}

void installGtkSkinHooks(WindowHandle window, EPainterKind kind,
                         std::shared_ptr<ISkinMessageOverride> override,
                         vanto::P<vanto::gui::IBaseSkinProvider> provider, wxWindow* owner) {
    auto mapping = std::make_shared<CProcMapping>(&gtkOwnWindowProc, std::move(override),
                                                  std::move(provider), kind);
    auto hooks = std::make_unique<CGtkHooks>();
    hooks->connect(window, "draw", G_CALLBACK(onDraw), nullptr);
    hooks->connect(window, "draw", G_CALLBACK(onDrawAfter), nullptr, true);
    if (GTK_IS_LABEL(window) || GTK_IS_BUTTON(window) || GTK_IS_FRAME(window)) {
        hooks->connect(window, "notify::label", G_CALLBACK(onLabelChanged), nullptr);
    }
    if (GTK_IS_COMBO_BOX(window)) {
        hooks->connect(window, "changed", G_CALLBACK(onSelectionChanged), nullptr);
    }
    hooks->connect(window, "size-allocate", G_CALLBACK(onSizeAllocate), nullptr, true);
    connectInput(*hooks, window, nullptr);
    for (GtkWidget* part : partsOf(window, kind)) {
        connectInput(*hooks, part, window);
    }
    mapping->m_hooks = std::move(hooks);
    if (owner != nullptr) {
        rememberWxWindow(window, owner);
    }
    CWindowMap::instance().set(window, std::move(mapping));
    if (kind == EPainterKind::Edit) {
        askParentColours(window, owner);
    }
    invalidateWindow(window);
}

}  // namespace common::skin
