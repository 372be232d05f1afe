/*
 * Fits a button's width to its caption by measuring the text and placing the window from a stored
 * reference rectangle. Because the reference and not the current size is the starting point, one
 * caption's width does not carry over to the next. CaptureLayoutRect has to run after the page has
 * placed the button and before a caption is fitted; SyncLayoutRect follows later moves.
 */
#include "kelvad/controls/ResizeToFitButton.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "kelvad/controls/ControlsHost.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

// Right and bottom lie just past the rectangle: x 10 and width 100 give 110, where
// wxRect::GetRight gives 109.
SEdges edgesOf(const wxRect& rect) {
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

}  // namespace

CResizeToFitButton::CResizeToFitButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                       const wxPoint& position, const wxSize& size)
    : wxButton(parent, id, label, position, size) {}

void CResizeToFitButton::CaptureLayoutRect() {
    m_reference = edgesOf(GetRect());
}

void CResizeToFitButton::SetAnchor(std::int32_t anchor) {
    m_anchor = anchor;
    SetTextAndFit(GetLabel());
}

int CResizeToFitButton::MeasureCaption(const wxString& text) const {
    wxClientDC dc(const_cast<CResizeToFitButton*>(this));
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (IControlsHost* host = getControlsHost()) {
        if (const std::optional<SSkinFontDescription> skin = host->GetControlSkinFont(0)) {
            // A skin size of 9 gives a pixel height of 15; the width of 0 leaves the character
            // width to the font.
            font = wxFont(wxFontInfo(wxSize(0, static_cast<int>(skin->points / 0.6)))
                              .FaceName(vanto::gui::win32::toWxString(skin->face))
                              .Bold(skin->bold)
                              .Italic(skin->italic)
                              .Underlined(skin->underline));
        }
    }
    dc.SetFont(font);
    return dc.GetTextExtent(text).x;
}

void CResizeToFitButton::SetTextAndFit(const wxString& text) {
    SetLabel(text);
    int edge = wxSystemSettings::GetMetric(wxSYS_EDGE_X, this);
    // wxWidgets returns -1 for a metric the platform does not have.
    if (edge < 0) {
        edge = 2;
    }
    // GTK gives a button at least the width its own padding needs around the label.
    InvalidateBestSize();
    // The frame that the fitting adds is taken off the best size first: with an edge of 2, a best
    // width of 90 becomes 80 and ends as 90 again.
    const int textWidth = std::max(MeasureCaption(text), GetBestSize().x - 2 * edge - 6);
    const SEdges place = fitButtonToCaption(m_reference, m_anchor, textWidth, edge);
    SetSize(place.left, place.top, place.width(), place.height());
    Refresh();
}

void CResizeToFitButton::SyncLayoutRect() {
    m_reference = syncReferenceToWindow(m_reference, edgesOf(GetRect()), m_anchor);
}
