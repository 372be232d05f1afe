#include "wxutil/Renderer.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace wxutil {

// Delegates to wx's native renderer: asking wx for its current renderer here would ask these
// very traits again while wx is still making the first one.
CwxRenderer::CwxRenderer() : m_sashColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)) {}

void CwxRenderer::DrawSplitterSash(wxWindow* /*window*/, wxDC& dc, const wxSize& size,
                                   wxCoord position, wxOrientation orientation, int /*flags*/) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_sashColour, wxBRUSHSTYLE_SOLID));
    if (orientation == wxVERTICAL) {
        dc.DrawRectangle(position, 0, m_sashWidth, size.GetHeight());
    } else {
        dc.DrawRectangle(0, position, size.GetWidth(), m_sashWidth);
    }
}

}  // namespace wxutil
