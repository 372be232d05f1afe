/*
 * Takes over the drawing and mouse handling of the two GTK scroll bars of a scrolled window.
 * Attaching connects handlers to the bars and hangs an SBarState on each bar, which the handlers
 * receive as their data pointer. Range and position are not kept there: a draw, press or move
 * reads them afresh from the bar's GtkAdjustment and builds a new layout from them. A click or
 * drag writes the new position back to the adjustment, whose value-changed signal then queues the
 * redraw. Detaching has to disconnect the handlers before the state is freed.
 */
#include "common/skin/SkinScrollBars.h"

#include <gtk/gtk.h>

#include <array>
#include <cmath>
#include <exception>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>

#include "vanto/core/Exception.h"
#include "wxutil/WxText.h"

namespace common::skin {

namespace {

// This key sits on a bar and holds its SBarState; the next one sits on the scrolled window and
// holds the mark that isAttached looks for.
constexpr const char* kStateKey = "tw-skin-scroll-bar";
constexpr const char* kAttachedKey = "tw-skin-scroll-bars";

// What one skinned bar remembers between signals.
struct SBarState {
    // Kept unscaled, so that after a resize the arrows are scaled from the skin's pictures and not
    // from ones that were scaled before.
    SScrollBarLook look;   // arrows at their own size
    SScrollBarLook sized;  // arrows at the size last drawn
    wxSize arrowSize;      // the size of sized's arrows
    bool vertical = true;
    int margin = 0;  // the arrows' inset in their buttons
    EScrollPart hot = EScrollPart::None;
    EScrollPart pressed = EScrollPart::None;
    // Set when the thumb is pressed and used by onMotion until the button is released.
    int grab = 0;  // the pointer's distance from the thumb's leading edge
    // The first five are connected to the bar and the last to its adjustment. detachBar relies on
    // this order, so another bar handler must go in before the last one.
    std::array<gulong, 6> handlers{};
};

// Null for a null widget or one that is not a scrolled window, so callers can pass on what they
// were given and test just the result.
GtkWidget* barOf(GtkWidget* scrolled, bool vertical) {
    if (scrolled == nullptr || !GTK_IS_SCROLLED_WINDOW(scrolled)) {
        return nullptr;
    }
    GtkScrolledWindow* window = GTK_SCROLLED_WINDOW(scrolled);
    return vertical ? gtk_scrolled_window_get_vscrollbar(window)
                    : gtk_scrolled_window_get_hscrollbar(window);
}

// GTK's upper end is exclusive while SScrollInfo's maximum is inclusive, hence the - 1. With lower
// 0, upper 100 and page 10 the maximum is 99, and the last reachable position 99 - 10 + 1 = 90
// equals GTK's upper - page.
SScrollInfo infoOf(GtkWidget* bar) {
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar));
    const double lower = gtk_adjustment_get_lower(adjustment);
    const double upper = gtk_adjustment_get_upper(adjustment);
    const double page = gtk_adjustment_get_page_size(adjustment);
    SScrollInfo info;
    info.minimum = static_cast<int>(std::lround(lower));
    info.maximum = static_cast<int>(std::lround(upper)) - 1;
    info.page = static_cast<int>(std::lround(page));
    info.position = static_cast<int>(std::lround(gtk_adjustment_get_value(adjustment)));
    return info;
}

// Built anew for each use and not cached, because the bar's size and its adjustment can change
// between two signals. The rectangle starts at (0, 0), so points must be in the bar's own
// coordinates.
CScrollBarLayout layoutOf(GtkWidget* bar, const SBarState& state) {
    return CScrollBarLayout(
        wxRect(0, 0, gtk_widget_get_allocated_width(bar), gtk_widget_get_allocated_height(bar)),
        state.vertical, infoOf(bar));
}

void setPosition(GtkWidget* bar, int position) {
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar));
    // The rounded value is compared, so a fractional value is left alone when it already stands
    // for the position: 10.4 stays as it is when 10 is asked for. A real change emits
    // value-changed, which redraws the bar.
    if (std::lround(gtk_adjustment_get_value(adjustment)) != position) {
        gtk_adjustment_set_value(adjustment, position);
    }
}

// At least 1, since a step that rounds to 0 would make the arrow buttons do nothing.
int lineOf(GtkWidget* bar) {
    const double step = gtk_adjustment_get_step_increment(gtk_range_get_adjustment(GTK_RANGE(bar)));
    return std::max(1, static_cast<int>(std::lround(step)));
}

int along(const SBarState& state, const wxPoint& point) {
    return state.vertical ? point.y : point.x;
}

// Rethrows the exception being handled to find out its type, so it may be called from within a
// catch block only; with no current exception the bare throw would end the program.
void logCaught(const char* signal) {
    try {
        throw;
    } catch (const vanto::CException& error) {
        wxLogError("Skinned scroll bar, %s: %s", signal, wxutil::toWxString(error.getMessage()));
    } catch (const std::exception& error) {
        wxLogError("Skinned scroll bar, %s: %s", signal, error.what());
    } catch (...) {
        wxLogError("Skinned scroll bar, %s: unknown error", signal);
    }
}

wxBitmap rescaledArrow(const wxBitmap& arrow, const wxSize& size) {
    // An invalid bitmap has no image to scale and is handed back as it is.
    if (!arrow.IsOk()) {
        return arrow;
    }
    if (arrow.GetSize() == size) {
        return arrow;
    }
    return wxBitmap(arrow.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH), 32);
}

// Arrows at the inner size of the arrow buttons, made again only when that size changes.
void sizeArrows(SBarState& state, const wxSize& part) {
    // The margin comes off on both sides: a 16 x 16 button with margin 3 leaves a 10 x 10 arrow. A
    // margin of half the button or more would leave nothing, so the size stops at 1 pixel, which
    // can still be scaled to.
    const wxSize inner(std::max(1, part.x - 2 * state.margin),
                       std::max(1, part.y - 2 * state.margin));
    if (inner == state.arrowSize && state.sized.arrowNormal.IsOk()) {
        return;
    }
    // Copies the whole look first, because the colours and thumb images are drawn from sized too;
    // just the three arrows are then replaced.
    state.sized = state.look;
    state.sized.arrowNormal = rescaledArrow(state.look.arrowNormal, inner);
    state.sized.arrowPressed = rescaledArrow(state.look.arrowPressed, inner);
    state.sized.arrowDisabled = rescaledArrow(state.look.arrowDisabled, inner);
    state.arrowSize = inner;
}

// TRUE tells GTK that the bar is drawn and keeps its own drawing from running on top. After an
// exception FALSE lets GTK draw the bar instead.
gboolean onDraw(GtkWidget* bar, cairo_t* cr, gpointer data) {
    auto* state = static_cast<SBarState*>(data);
    try {
        const CScrollBarLayout layout = layoutOf(bar, *state);
        const bool disabled = !gtk_widget_is_sensitive(bar);
        // Wraps the cairo context GTK passed in, so the drawing lands on the bar. The wxGCDC takes
        // ownership of the wrapper and deletes it.
        wxGraphicsContext* context =
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        wxGCDC dc(context);
        // The arrows come first: their sizeArrows call also fills in the colours and thumb images
        // of sized, which the page areas and the thumb are then drawn from.
        for (const EScrollPart part :
             {EScrollPart::FirstArrow, EScrollPart::SecondArrow, EScrollPart::PageBefore,
              EScrollPart::PageAfter, EScrollPart::Thumb}) {
            const wxRect rect = layout.getPart(part);
            // The thumb has no rectangle when there is nothing to scroll, and a bitmap cannot be
            // made with an empty size.
            if (rect.IsEmpty()) {
                continue;
            }
            if (part == EScrollPart::FirstArrow || part == EScrollPart::SecondArrow) {
                sizeArrows(*state, rect.GetSize());
            }
            SScrollPartState partState;
            partState.hot = state->hot == part;
            partState.pressed = state->pressed == part;
            partState.disabled = disabled;
            // Each part is drawn on a bitmap of its own size and copied to the bar.
            wxBitmap picture(rect.width, rect.height, 32);
            {
                // The inner block ends the memory DC before the picture is drawn, since a bitmap
                // should not be drawn while it is still selected into a DC.
                wxMemoryDC memory(picture);
                drawScrollBarPart(memory, rect.GetSize(), part, state->vertical, partState,
                                  state->sized);
            }
            dc.DrawBitmap(picture, rect.GetTopLeft(), false);
        }
        return TRUE;
    } catch (...) {
        logCaught("draw");
    }
    return FALSE;
}

gboolean onPress(GtkWidget* bar, GdkEventButton* event, gpointer data) {
    auto* state = static_cast<SBarState*>(data);
    try {
        // GTK reports a double click as an extra event besides the two plain presses. For the left
        // button that extra event is swallowed, so a double click on an arrow scrolls two lines
        // and not three. Other buttons are left to GTK.
        if (event->button != 1 || event->type != GDK_BUTTON_PRESS) {
            return event->button == 1;
        }
        const wxPoint point(static_cast<int>(event->x), static_cast<int>(event->y));
        const CScrollBarLayout layout = layoutOf(bar, *state);
        const SScrollInfo info = infoOf(bar);
        // Stays set until the release: the part is drawn pressed meanwhile, and onMotion takes a
        // pressed thumb as a drag.
        state->pressed = layout.partAt(point);
        switch (state->pressed) {
            case EScrollPart::FirstArrow:
                setPosition(bar, scrolledPosition(info, EScrollRequest::LineUp, 0, lineOf(bar)));
                break;
            case EScrollPart::SecondArrow:
                setPosition(bar, scrolledPosition(info, EScrollRequest::LineDown, 0, lineOf(bar)));
                break;
            case EScrollPart::PageBefore:
                setPosition(bar, scrolledPosition(info, EScrollRequest::PageUp));
                break;
            case EScrollPart::PageAfter:
                setPosition(bar, scrolledPosition(info, EScrollRequest::PageDown));
                break;
            case EScrollPart::Thumb:
                // A press 5 pixels into the thumb stores 5. onMotion takes these 5 off the
                // pointer's place again, so the thumb does not jump to put its edge under the
                // pointer.
                state->grab = along(*state, point) - layout.thumbOffset();
                break;
            case EScrollPart::None:
                break;
        }
        gtk_widget_queue_draw(bar);
        return TRUE;
    } catch (...) {
        logCaught("button press");
    }
    return FALSE;
}

gboolean onRelease(GtkWidget* bar, GdkEventButton* event, gpointer data) {
    auto* state = static_cast<SBarState*>(data);
    try {
        if (event->button != 1) {
            return FALSE;
        }
        state->pressed = EScrollPart::None;
        gtk_widget_queue_draw(bar);
        return TRUE;
    } catch (...) {
        logCaught("button release");
    }
    return FALSE;
}

gboolean onMotion(GtkWidget* bar, GdkEventMotion* event, gpointer data) {
    auto* state = static_cast<SBarState*>(data);
    try {
        const wxPoint point(static_cast<int>(event->x), static_cast<int>(event->y));
        const CScrollBarLayout layout = layoutOf(bar, *state);
        // While the thumb is dragged the hot part is left as it was. Where the pointer lies across
        // the bar does not matter, as just the coordinate along it is used.
        if (state->pressed == EScrollPart::Thumb) {
            setPosition(bar, layout.positionForThumbOffset(along(*state, point) - state->grab));
            return TRUE;
        }
        const EScrollPart hot = layout.partAt(point);
        // Redraws on a change of part and not on each pointer move within the same one.
        if (hot != state->hot) {
            state->hot = hot;
            gtk_widget_queue_draw(bar);
        }
        return TRUE;
    } catch (...) {
        logCaught("motion");
    }
    return FALSE;
}

gboolean onLeave(GtkWidget* bar, GdkEventCrossing*, gpointer data) {
    auto* state = static_cast<SBarState*>(data);
    // A pressed part stays pressed here, so a drag goes on when the pointer leaves the bar.
    if (state->hot != EScrollPart::None) {
        state->hot = EScrollPart::None;
        gtk_widget_queue_draw(bar);
    }
    return FALSE;
}

void onValueChanged(GtkAdjustment*, gpointer bar) {
    gtk_widget_queue_draw(GTK_WIDGET(bar));
}

void deleteState(gpointer data) {
    delete static_cast<SBarState*>(data);
}

// The theme's minimum sizes, borders and margins of the bar's nodes would make it thicker
// than the skin asks; this style takes them away while the bar is skinned.
GtkCssProvider* thinBarStyle() {
    // Made once and shared by the skinned bars. detachBar must hand GTK the same object that
    // attachBar added, or the style would not be removed.
    static GtkCssProvider* const provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            css,
            "scrollbar, scrollbar contents, scrollbar trough, scrollbar slider, "
            "scrollbar button { min-width: 0; min-height: 0; margin: 0; padding: 0; "
            "border-width: 0; }",
            -1, nullptr);
        return css;
    }();
    return provider;
}

void attachBar(GtkWidget* bar, bool vertical, const SScrollBarLook& look, int thickness,
               int margin) {
    // A bar that already has a state keeps its handlers and style; connecting again would run each
    // handler twice. The cleared sized look and arrow size make the next draw scale the new
    // arrows.
    if (auto* state = static_cast<SBarState*>(g_object_get_data(G_OBJECT(bar), kStateKey))) {
        state->look = look;
        state->sized = SScrollBarLook{};
        state->arrowSize = wxSize();
        state->margin = margin;
    } else {
        auto* fresh = new SBarState;
        fresh->look = look;
        fresh->vertical = vertical;
        fresh->margin = margin;
        gtk_widget_add_events(bar, GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK |
                                       GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
        // The adjustment can outlive the bar, so its handler is connected with
        // g_signal_connect_object, which drops the connection when the bar is destroyed.
        fresh->handlers = {
            g_signal_connect(bar, "draw", G_CALLBACK(onDraw), fresh),
            g_signal_connect(bar, "button-press-event", G_CALLBACK(onPress), fresh),
            g_signal_connect(bar, "button-release-event", G_CALLBACK(onRelease), fresh),
            g_signal_connect(bar, "motion-notify-event", G_CALLBACK(onMotion), fresh),
            g_signal_connect(bar, "leave-notify-event", G_CALLBACK(onLeave), fresh),
            g_signal_connect_object(gtk_range_get_adjustment(GTK_RANGE(bar)), "value-changed",
                                    G_CALLBACK(onValueChanged), bar, GConnectFlags(0)),
        };
        // The bar now owns the state: deleteState runs when the bar is destroyed or when the key
        // is set to null.
        g_object_set_data_full(G_OBJECT(bar), kStateKey, fresh, deleteState);
        gtk_style_context_add_provider(gtk_widget_get_style_context(bar),
                                       GTK_STYLE_PROVIDER(thinBarStyle()),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    // Just the thickness is requested; -1 leaves the length to GTK.
    if (vertical) {
        gtk_widget_set_size_request(bar, thickness, -1);
    } else {
        gtk_widget_set_size_request(bar, -1, thickness);
    }
    gtk_widget_queue_resize(bar);
}

void detachBar(GtkWidget* bar) {
    auto* state = static_cast<SBarState*>(g_object_get_data(G_OBJECT(bar), kStateKey));
    if (state == nullptr) {
        return;
    }
    // Stops before the last handler, which belongs to the adjustment and has to be disconnected
    // there. This comes before the state is freed, because the handlers hold a plain pointer to
    // it.
    for (std::size_t i = 0; i + 1 < state->handlers.size(); ++i) {
        g_signal_handler_disconnect(bar, state->handlers[i]);
    }
    g_signal_handler_disconnect(gtk_range_get_adjustment(GTK_RANGE(bar)), state->handlers.back());
    gtk_widget_set_size_request(bar, -1, -1);
    gtk_style_context_remove_provider(gtk_widget_get_style_context(bar),
                                      GTK_STYLE_PROVIDER(thinBarStyle()));
    g_object_set_data(G_OBJECT(bar), kStateKey, nullptr);  // frees the state
    gtk_widget_queue_resize(bar);
}

}  // namespace

void CSkinScrollBars::attach(GtkWidget* scrolledWindow, const SScrollBarLook& look, int thickness) {
    attachWithMargin(scrolledWindow, look, thickness, 0);
}

void CSkinScrollBars::attachWithMargin(GtkWidget* scrolledWindow, const SScrollBarLook& look,
                                       int thickness, int arrowMargin) {
    if (scrolledWindow == nullptr || !GTK_IS_SCROLLED_WINDOW(scrolledWindow)) {
        return;
    }
    // Overlay bars would float over the view's items; skinned bars keep their own room.
    if (g_object_get_data(G_OBJECT(scrolledWindow), kAttachedKey) == nullptr) {
        const gboolean overlay =
            gtk_scrolled_window_get_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolledWindow));
        // Stores 2 if overlay scrolling was on and 1 if it was off. A 0 would be a null pointer,
        // which reads as not attached. This is done on the first attach only, since a later one
        // would record the FALSE set below.
        g_object_set_data(G_OBJECT(scrolledWindow), kAttachedKey, GINT_TO_POINTER(overlay ? 2 : 1));
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolledWindow), FALSE);
    }
    for (const bool vertical : {true, false}) {
        if (GtkWidget* bar = barOf(scrolledWindow, vertical)) {
            attachBar(bar, vertical, look, thickness, arrowMargin);
        }
    }
}

void CSkinScrollBars::detach(GtkWidget* scrolledWindow) {
    if (!isAttached(scrolledWindow)) {
        return;
    }
    for (const bool vertical : {true, false}) {
        if (GtkWidget* bar = barOf(scrolledWindow, vertical)) {
            detachBar(bar);
        }
    }
    // The mark is read before it is cleared, as it is the one record of the window's earlier
    // overlay setting.
    const bool overlay =
        GPOINTER_TO_INT(g_object_get_data(G_OBJECT(scrolledWindow), kAttachedKey)) == 2;
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolledWindow), overlay);
    g_object_set_data(G_OBJECT(scrolledWindow), kAttachedKey, nullptr);
}

bool CSkinScrollBars::isAttached(GtkWidget* scrolledWindow) {
    return scrolledWindow != nullptr && GTK_IS_SCROLLED_WINDOW(scrolledWindow) &&
           g_object_get_data(G_OBJECT(scrolledWindow), kAttachedKey) != nullptr;
}

// Needs the scrolled window but no attached skin, as the numbers come from GTK's adjustment; the
// same holds for scroll.
SScrollInfo CSkinScrollBars::info(GtkWidget* scrolledWindow, bool vertical) {
    GtkWidget* bar = barOf(scrolledWindow, vertical);
    return bar != nullptr ? infoOf(bar) : SScrollInfo{};
}

bool CSkinScrollBars::scroll(GtkWidget* scrolledWindow, bool vertical, EScrollRequest request,
                             int trackPosition) {
    GtkWidget* bar = barOf(scrolledWindow, vertical);
    if (bar == nullptr) {
        return false;
    }
    setPosition(bar, scrolledPosition(infoOf(bar), request, trackPosition, lineOf(bar)));
    return true;
}

void CSkinScrollBars::refresh(GtkWidget* scrolledWindow) {
    for (const bool vertical : {true, false}) {
        if (GtkWidget* bar = barOf(scrolledWindow, vertical)) {
            gtk_widget_queue_draw(bar);
        }
    }
}

// Also None for a bar that is not skinned, since its direction is read from the attached state.
EScrollPart CSkinScrollBars::partAt(GtkWidget* scrolledWindow, bool vertical,
                                    const wxPoint& point) {
    GtkWidget* bar = barOf(scrolledWindow, vertical);
    auto* state = bar != nullptr
                      ? static_cast<SBarState*>(g_object_get_data(G_OBJECT(bar), kStateKey))
                      : nullptr;
    if (state == nullptr) {
        return EScrollPart::None;
    }
    return layoutOf(bar, *state).partAt(point);
}

GtkWidget* CSkinScrollBars::bar(GtkWidget* scrolledWindow, bool vertical) {
    return barOf(scrolledWindow, vertical);
}

}  // namespace common::skin
