/*
 * Paints the frame's face and its four edge lines in the current system colours, and repaints when
 * those change.
 */
#include "kelvad/tabs/TabFrame.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

CTabFrame::CTabFrame(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        Refresh();
        event.Skip();
    });
}

void CTabFrame::OnPaint() {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const int right = size.x - 1;
    const int bottom = size.y - 1;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)));
    dc.DrawLine(0, bottom, 0, 0);
    dc.DrawLine(0, 0, right, 0);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    dc.DrawLine(right, 0, right, bottom);
    // DrawLine leaves out its end point, so the line runs to -1 to reach the pixel at x 0. Each
    // line starts on the corner the one before left out, and here the bottom left corner turns
    // from highlight to shadow.
    dc.DrawLine(right, bottom, -1, bottom);
}
