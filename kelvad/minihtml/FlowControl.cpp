/*
 * Joins a native child window to the flow layout. The window turns paint, mouse, wheel and scroll
 * events into calls on the control, which shifts client points by the scroll positions, lets the
 * layout find the box or move the position, and then sends the bar state back to the window and
 * repaints. Window and control point at each other without counting, and whichever goes first
 * clears the other's pointer, so both sides test for null before use. The window needs its size
 * before Layout, because the height is read from it.
 */
#include "kelvad/minihtml/FlowControl.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "vanto/gui/win32/DCDraw.h"

namespace tw::minihtml {

namespace {

// A metric the platform does not know comes back as -1, and zero is treated the same way, so
// callers get a usable positive size.
std::int32_t metric(wxSystemMetric which, const wxWindow* window, std::int32_t fallback) {
    const int value = wxSystemSettings::GetMetric(which, window);
    return value > 0 ? value : fallback;
}

long borderFlag(std::int32_t style) {
    switch (style) {
        case kBorderSimple:
            return wxBORDER_SIMPLE;
        case kBorderClientEdge:
            return wxBORDER_SUNKEN;
        default:
            return wxBORDER_NONE;
    }
}

}  // namespace

// The window of a flow control: it turns its events into the control's operations.
class CFlowWindow : public wxWindow {
public:
    // Uses the two-step creation of wxWidgets: Hide before Create means the window never flashes
    // up at its first position. The paint background style goes with wxAutoBufferedPaintDC, which
    // expects it.
    CFlowWindow(CFlowControl& owner, wxWindow* parent, long border) : m_owner(&owner) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Hide();
        Create(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0),
               border | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // The DC is made even without an owner, since a paint handler must create one for the
            // system to count the area as painted.
            wxAutoBufferedPaintDC dc(this);
            if (m_owner != nullptr) {
                m_owner->Paint(dc);
            }
        });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (m_owner != nullptr) {
                m_owner->OnMouseMove(event.GetPosition());
            }
            event.Skip();
        });
        for (const wxEventTypeTag<wxMouseEvent>& type :
             {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN}) {
            Bind(type, [this](wxMouseEvent& event) {
                SetFocus();
                event.Skip();
            });
        }
        const std::pair<wxEventTypeTag<wxMouseEvent>, std::int32_t> ups[] = {
            {wxEVT_LEFT_UP, 0}, {wxEVT_RIGHT_UP, 1}, {wxEVT_MIDDLE_UP, 2}};
        for (const auto& [type, button] : ups) {
            // The button is captured with an initializer because C++17 does not allow a lambda to
            // capture a structured binding by name.
            Bind(type, [this, button = button](wxMouseEvent& event) {
                SetFocus();
                if (m_owner != nullptr) {
                    m_owner->OnButtonUp(button, event.GetPosition());
                }
                event.Skip();
            });
        }
        // Dragging and letting go of the thumb both become Track, so the final position is applied
        // even if no drag event came just before it.
        const std::pair<wxEventTypeTag<wxScrollWinEvent>, EScrollRequest> scrolls[] = {
            {wxEVT_SCROLLWIN_LINEUP, EScrollRequest::LineUp},
            {wxEVT_SCROLLWIN_LINEDOWN, EScrollRequest::LineDown},
            {wxEVT_SCROLLWIN_PAGEUP, EScrollRequest::PageUp},
            {wxEVT_SCROLLWIN_PAGEDOWN, EScrollRequest::PageDown},
            {wxEVT_SCROLLWIN_THUMBTRACK, EScrollRequest::Track},
            {wxEVT_SCROLLWIN_THUMBRELEASE, EScrollRequest::Track},
            {wxEVT_SCROLLWIN_TOP, EScrollRequest::Top},
            {wxEVT_SCROLLWIN_BOTTOM, EScrollRequest::Bottom}};
        for (const auto& [type, request] : scrolls) {
            Bind(type, [this, request = request](wxScrollWinEvent& event) {
                if (m_owner != nullptr) {
                    m_owner->OnScroll(event.GetOrientation() == wxHORIZONTAL ? kScrollHorizontal
                                                                             : kScrollVertical,
                                      request, event.GetPosition());
                }
            });
        }
        Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
            // Sideways wheel turns are ignored. The event is not skipped, so its handling ends
            // here.
            if (m_owner != nullptr && event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) {
                m_owner->OnWheel(event.GetWheelRotation());
            }
        });
        Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            // Destroy events of child windows travel up to their parents, so only the window's own
            // event may cut the link to the control.
            if (event.GetEventObject() == this && m_owner != nullptr) {
                m_owner->WindowDestroyed();
                m_owner = nullptr;
            }
            event.Skip();
        });
    }

    // Called by the control's destructor before it destroys the window, so that events arriving
    // during the teardown find no owner.
    void ForgetOwner() { m_owner = nullptr; }

private:
    CFlowControl* m_owner;
};

// The border size covers both sides, hence the factor 2: an edge metric of 2 gives 4 pixels. Only
// the borderless style sets the layout's margins to 0; the others keep the layout's own margins.
CFlowControl::CFlowControl(wxWindow* parent, std::int32_t borderStyle) {
    m_window = new CFlowWindow(*this, parent, borderFlag(borderStyle));
    switch (borderStyle) {
        case kBorderNone:
            m_layout.SetMargins(0, 0);
            break;
        case kBorderSimple:
            m_borderSize = wxSize(2 * metric(wxSYS_BORDER_X, m_window, 1),
                                  2 * metric(wxSYS_BORDER_Y, m_window, 1));
            break;
        case kBorderClientEdge:
            m_borderSize = wxSize(2 * metric(wxSYS_EDGE_X, m_window, 2),
                                  2 * metric(wxSYS_EDGE_Y, m_window, 2));
            break;
        default:
            break;
    }
}

// The window must forget the control first, because Destroy sends events that would otherwise
// reach a half-destroyed object. A null pointer means the parent has already taken the window
// down.
CFlowControl::~CFlowControl() {
    if (m_window != nullptr) {
        m_window->ForgetOwner();
        m_window->Destroy();
    }
}

wxWindow* CFlowControl::GetWindow() const {
    return m_window;
}

void CFlowControl::SetPosition(const wxRect& rect) {
    if (m_window != nullptr) {
        m_window->SetSize(rect);
    }
}

void CFlowControl::Show(bool visible) {
    if (m_window != nullptr) {
        m_window->Show(visible);
    }
}

void CFlowControl::Layout(std::int32_t width) {
    if (m_window == nullptr) {
        return;
    }
    // The inner area with room for both bars: the window less its frame.
    const wxSize inner = m_window->GetSize() - m_window->GetWindowBorderSize();
    // A given width is the outer one: 300 with a border size of 4 lays out at 296. GetClientSize
    // would not do for -1, because it shrinks while a bar is shown and the layout takes off the
    // bar width itself.
    const std::int32_t used = width == -1 ? inner.x : width - m_borderSize.x;
    m_layout.Layout(used, inner.y, metric(wxSYS_VSCROLL_X, m_window, 16),
                    metric(wxSYS_HSCROLL_Y, m_window, 16));
    UpdateScrollBars();
}

void CFlowControl::UpdateScrollBars() {
    if (m_window == nullptr) {
        return;
    }
    for (const auto axis : {kScrollHorizontal, kScrollVertical}) {
        const SScrollBar& bar = m_layout.GetScrollBar(axis);
        const int orientation = axis == kScrollHorizontal ? wxHORIZONTAL : wxVERTICAL;
        if (bar.shown) {
            m_window->SetScrollbar(orientation, bar.position, bar.page, bar.range, false);
        } else {
            // A range of 0 makes wxWidgets remove the bar. Both bars are set without a redraw, as
            // the repaint after the loop covers them.
            m_window->SetScrollbar(orientation, 0, 0, 0, false);
        }
    }
    Repaint();
}

void CFlowControl::Repaint() {
    if (m_window != nullptr) {
        // No erase is asked for because Paint fills the whole client area; Update then paints at
        // once instead of waiting for the event loop.
        m_window->Refresh(false);
        m_window->Update();
    }
}

void CFlowControl::Paint(wxDC& dc) {
    vanto::gui::win32::CDCDraw draw(dc, false);
    const wxSize client = m_window != nullptr ? m_window->GetClientSize() : dc.GetSize();
    draw.setTextColor(vanto::CColor(m_background));
    // Filled before the origin moves, so the background covers the visible area at any scroll
    // position.
    draw.fillRect(vanto::CRect{0, 0, client.x, client.y});
    // Boxes keep document coordinates: with a vertical scroll of 40, a box at y 50 appears at
    // client y 10.
    draw.translateOrigin(vanto::CPoint{-m_layout.GetScrollPosition(kScrollHorizontal),
                                       -m_layout.GetScrollPosition(kScrollVertical)});
    for (const auto& element : m_layout.GetElements()) {
        if (!element->IsHidden()) {
            element->Draw(draw);
        }
    }
    draw.flush();
}

// The reverse of the shift in Paint: client point (10, 20) with a vertical scroll of 100 is
// document point (10, 120).
wxPoint CFlowControl::ToDocument(wxPoint client) const {
    return client + wxPoint(m_layout.GetScrollPosition(kScrollHorizontal),
                            m_layout.GetScrollPosition(kScrollVertical));
}

void CFlowControl::OnMouseMove(wxPoint point) {
    const wxPoint at = ToDocument(point);
    CFlowElement* element = m_layout.HitTest(at.x, at.y);
    const bool link = element != nullptr && element->OnSetCursor(at.x, at.y);
    if (m_window != nullptr) {
        m_window->SetCursor(wxCursor(link ? wxCURSOR_HAND : wxCURSOR_ARROW));
    }
}

void CFlowControl::OnButtonUp(std::int32_t button, wxPoint point) {
    const wxPoint at = ToDocument(point);
    if (CFlowElement* element = m_layout.HitTest(at.x, at.y)) {
        element->OnClick(button, at.x, at.y);
    }
}

void CFlowControl::OnScroll(EScrollAxis axis, EScrollRequest request, std::int32_t trackPosition) {
    // A drag refreshes the bars even when the position did not change, for example past the end,
    // so that the native thumb returns to the limited position held by the layout.
    if (m_layout.Scroll(axis, request, trackPosition) || request == EScrollRequest::Track) {
        UpdateScrollBars();
    }
}

void CFlowControl::OnWheel(std::int32_t delta) {
    if (m_layout.ScrollWheel(delta)) {
        UpdateScrollBars();
    }
}

}  // namespace tw::minihtml
