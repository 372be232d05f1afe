/*
 * Runs a sideways drag and reports it to the parent window without moving the bar. The inner
 * window turns mouse events into calls on the owner's CSplitterDrag: a press captures the mouse
 * and records the start, each motion during a drag sends the parent one message with the distance,
 * and a release or loss of the capture ends the drag. Window and owner point at each other, so
 * whichever side ends first has to clear the link. Painting uses the brush stored by Create, then
 * either the skin colour or the raised edges.
 */
#include "kelvad/controls/SplitterBar.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "common/skin/SkinnedPainterBase.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/engine/feedback/WindowMessage.h"

namespace {

// The control skin's colour of splitter bars.
constexpr int kSplitterSkinColour = 46;

}  // namespace

void CSplitterDrag::Press(std::int32_t x) {
    m_dragging = true;
    m_startX = x;
}

// Leaves distance untouched when it returns false, so callers must test the result first.
bool CSplitterDrag::Move(std::int32_t x, std::int32_t& distance) const {
    if (!m_dragging) {
        return false;
    }
    distance = x - m_startX;
    return true;
}

// A client of 6 x 100 gives x = 2 and y = 42 (85 / 2 cut), so the grip spans 2 to 4 and 42 to 57;
// right and bottom lie just outside it.
SEdges splitterGripRect(const SEdges& client) {
    const std::int32_t x = (client.left + client.right - 2) / 2;
    const std::int32_t y = (client.top + client.bottom - 15) / 2;
    return {x, y, x + 2, y + 15};
}

// The bar's window: it answers the mouse and paints itself.
class CSplitterBar::CWindow : public wxWindow {
public:
    CWindow(CSplitterBar& bar, wxWindow* parent, wxWindowID id, const SEdges& rect)
        : wxWindow(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.width(), rect.height()),
                   wxBORDER_NONE),
          m_bar(bar) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
        // The parent may destroy the bar's window before the owner does.
        Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            // Destroy events propagate from child windows to their parents, so only the bar's own
            // event may clear the owner's pointer.
            if (event.GetEventObject() == this) {
                m_bar.m_window = nullptr;
                m_bar.m_drag.End();
                // wxWidgets expects a window to give up the mouse capture before it goes away.
                if (HasCapture()) {
                    ReleaseMouse();
                }
            }
            event.Skip();
        });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            // wxWidgets pairs each CaptureMouse with one ReleaseMouse, so a press that arrives
            // while the capture is held must not take it again.
            if (!HasCapture()) {
                CaptureMouse();
            }
            // The x is relative to the bar, and the capture lets it go negative: a press at 2 and
            // a move to -5 report -7. Once the parent has moved the bar by the reported distance,
            // the same pointer place reads as the start again and reports 0.
            m_bar.m_drag.Press(static_cast<std::int16_t>(event.GetX()));
        });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (m_bar.m_drag.IsDragging() && !HasCapture()) {
                // Another window has taken the mouse: the drag is over.
                m_bar.m_drag.End();
            }
            std::int32_t distance = 0;
            if (m_bar.m_drag.Move(static_cast<std::int16_t>(event.GetX()), distance)) {
                CWindowMessageEvent message(m_bar.m_message, 0, distance);
                message.SetEventObject(this);
                GetParent()->GetEventHandler()->ProcessEvent(message);
            }
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
            m_bar.m_drag.End();
            // The capture may have come back to the bar after another window let it go.
            if (HasCapture()) {
                ReleaseMouse();
            }
        });
        // wxWidgets requires a window that captures the mouse to handle this event.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            m_bar.m_drag.End();
            // The toolkit may still route the pointer here; the bar lets go of it.
            if (HasCapture()) {
                // wxWidgets has already dropped its own record of the capture here, so the
                // platform-level release is called in place of ReleaseMouse.
                DoReleaseMouse();
            }
        });
        Bind(wxEVT_MOUSE_CAPTURE_CHANGED, [this](wxMouseCaptureChangedEvent& event) {
            if (event.GetCapturedWindow() != this) {
                m_bar.m_drag.End();
            }
        });
    }

private:
    void Paint() {
        wxBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        const SEdges client{0, 0, size.x, size.y};
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(m_bar.m_brush);
        dc.DrawRectangle(0, 0, size.x, size.y);
        const std::optional<std::uint32_t> skin =
            skinlookup::controlSkinColour(kSplitterSkinColour);
        // The skin colour covers the whole bar, so the edge and the grip are left out.
        if (skin) {
            dc.SetBrush(wxBrush(common::skin::toWxColour(*skin)));
            dc.DrawRectangle(0, 0, size.x, size.y);
            return;
        }
        // The raised edge on the left: light outside, highlight inside.
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)));
        dc.DrawLine(0, 0, 0, size.y);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)));
        dc.DrawLine(1, 0, 1, size.y);
        // The grip: a raised edge on its left and on its right side.
        const SEdges grip = splitterGripRect(client);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)));
        dc.DrawLine(grip.left, grip.top, grip.left, grip.bottom);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
        // DrawLine leaves out its end point, and grip.right is exclusive too: the two grip lines
        // are neighbouring columns, 2 and 3 in a bar 6 wide.
        dc.DrawLine(grip.right - 1, grip.top, grip.right - 1, grip.bottom);
    }

    CSplitterBar& m_bar;
};

CSplitterBar::~CSplitterBar() {
    Destroy();
}

bool CSplitterBar::Create(wxWindow* parent, wxWindowID id, const SEdges& rect,
                          std::uint32_t message, const wxColour& colour, const wxBrush& brush) {
    // A second Create replaces the earlier window; a drag in progress ends with it.
    Destroy();
    m_message = message;
    // The handlers and Paint read the message and the brush from the owner, so both are set before
    // the window exists. An invalid brush falls back to a solid one of the colour.
    m_brush = brush.IsOk() ? brush : wxBrush(colour);
    m_window = new CWindow(*this, parent, id, rect);
    m_window->SetBackgroundColour(colour);
    m_window->Show();
    return true;
}

void CSplitterBar::SetPosition(const SEdges& rect) {
    if (m_window != nullptr) {
        m_window->SetSize(rect.left, rect.top, rect.width(), rect.height());
    }
}

void CSplitterBar::Destroy() {
    if (m_window != nullptr) {
        // Ended first so that IsDragging is false afterwards; with the pointer cleared below, a
        // repeated call does nothing.
        m_drag.End();
        m_window->Destroy();
        m_window = nullptr;
    }
}
