#include "common/components/wx/TrackingToolTip.h"

#include <gtk/gtk.h>

#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/settings.h>

#include "wxutil/DpiScale.h"

namespace common::components::wx {

namespace {

// Where the tooltip sits from the pointer, at 96 DPI.
constexpr int kOffsetX = 10;
constexpr int kOffsetY = -20;
// Space between the text and the tooltip's border.
constexpr int kPadding = 4;

// The theme's colour without its transparency (the tooltip's window is opaque).
wxColour opaqueSystemColour(wxSystemColour index) {
    const wxColour colour = wxSystemSettings::GetColour(index);
    return wxColour(colour.Red(), colour.Green(), colour.Blue());
}

// The tooltip's window: the text on the system's tooltip colours inside a thin frame. The
// pointer passes through it (an empty input shape), so that it never takes the mouse from the
// window it follows.
class CToolTipPopup : public wxPopupWindow {
public:
    explicit CToolTipPopup(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_NONE) {
        if (GtkWidget* widget = GetHandle()) {
            cairo_region_t* const nowhere = cairo_region_create();
            gtk_widget_input_shape_combine_region(widget, nowhere);
            cairo_region_destroy(nowhere);
        }
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        Bind(wxEVT_PAINT, &CToolTipPopup::onPaint, this);
    }

    void setText(const wxString& text) {
        m_text = text;
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        const wxSize extent = dc.GetMultiLineTextExtent(text);
        SetSize(extent + wxSize(2 * kPadding + 2, 2 * kPadding + 2));
        Refresh();
    }

private:
    void onPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetPen(wxPen(opaqueSystemColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.SetBrush(wxBrush(opaqueSystemColour(wxSYS_COLOUR_INFOBK)));
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetFont(GetFont());
        dc.SetTextForeground(opaqueSystemColour(wxSYS_COLOUR_INFOTEXT));
        dc.DrawLabel(m_text, wxRect(kPadding + 1, kPadding + 1, size.x, size.y),
                     wxALIGN_LEFT | wxALIGN_TOP);
    }

    wxString m_text;
};

}  // namespace

CTrackingToolTip::CTrackingToolTip(wxWindow* owner) : m_owner(owner) {
    if (owner != nullptr) {
        m_tip = new CToolTipPopup(owner);
    }
}

CTrackingToolTip::~CTrackingToolTip() {
    if (wxWindow* tip = m_tip.get()) {
        tip->Destroy();
    }
}

void CTrackingToolTip::startTracking() {
    if (auto* tip = static_cast<CToolTipPopup*>(m_tip.get())) {
        tip->setText(m_text);
        tip->Show();
    }
    m_tracking = true;
}

void CTrackingToolTip::stopTracking() {
    if (wxWindow* tip = m_tip.get()) {
        tip->Hide();
    }
    m_tracking = false;
}

void CTrackingToolTip::onMouseMessage(const wxMouseEvent& event) {
    wxWindow* owner = m_owner.get();
    if (owner == nullptr) {
        return;
    }
    if (event.GetEventType() == wxEVT_LEAVE_WINDOW) {
        stopTracking();
        return;
    }
    if (event.GetEventType() != wxEVT_MOTION) {
        return;
    }
    // The tooltip moves first (also while hidden), so that it shows where the pointer is and
    // never appears under it.
    const wxPoint position = event.GetPosition();
    if (position != m_lastPosition) {
        m_lastPosition = position;
        if (wxWindow* tip = m_tip.get()) {
            const wxPoint screen = owner->ClientToScreen(position);
            tip->Move(screen.x + wxutil::dpiScale(kOffsetX), screen.y + wxutil::dpiScale(kOffsetY));
        }
    }
    if (!m_tracking && !m_text.empty()) {
        startTracking();
    }
}

void CTrackingToolTip::setText(const wxString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    if (auto* tip = static_cast<CToolTipPopup*>(m_tip.get())) {
        tip->setText(m_text);
    }
    if (m_text.empty() && m_tracking) {
        stopTracking();
    }
}

}  // namespace common::components::wx
