#include "common/components/wx/SplitterWindow.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace common::components::wx {

wxBitmap scaleSashGrip(const wxBitmap& source, int sashSize, bool vertical) {
    if (!source.IsOk() || source.GetWidth() <= 0) {
        return wxBitmap();
    }
    if (vertical && sashSize >= source.GetWidth()) {
        return source;
    }
    const int height =
        static_cast<int>(static_cast<double>(sashSize) * source.GetHeight() / source.GetWidth());
    if (height <= 0 || sashSize <= 0) {
        return wxBitmap();
    }
    wxImage image = source.ConvertToImage();
    image.Rescale(sashSize, height, wxIMAGE_QUALITY_HIGH);
    if (!vertical) {
        image = image.Rotate90(false);
    }
    return wxBitmap(image);
}

wxIMPLEMENT_DYNAMIC_CLASS(CSplitterWindow, wxSplitterWindow);

CSplitterWindow::CSplitterWindow() {
    init();
}

CSplitterWindow::CSplitterWindow(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                 const wxSize& size, long style, const wxString& name)
    : wxSplitterWindow(parent, id, position, size, style, name) {
    init();
}

CSplitterWindow::~CSplitterWindow() = default;

void CSplitterWindow::init() {
    m_sashColour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

bool CSplitterWindow::SetBackgroundColour(const wxColour& colour) {
    m_sashColour = colour;
    return wxSplitterWindow::SetBackgroundColour(colour);
}

void CSplitterWindow::setSashColour(bool hover, const wxColour& colour) {
    (hover ? m_hoverSashColour : m_sashColour) = colour;
}

void CSplitterWindow::setGripBitmap(bool hover, wxBitmap* bitmap, bool takeOwnership) {
    std::unique_ptr<wxBitmap> kept;
    if (bitmap != nullptr) {
        kept =
            takeOwnership ? std::unique_ptr<wxBitmap>(bitmap) : std::make_unique<wxBitmap>(*bitmap);
    }
    if (hover) {
        m_hoverGrip = std::move(kept);
        m_scaledHoverGrip.reset();
    } else {
        m_grip = std::move(kept);
        m_scaledGrip.reset();
    }
    Refresh();
}

bool CSplitterWindow::SplitHorizontally(wxWindow* top, wxWindow* bottom, int sashPosition) {
    dropScaledGrips();
    return wxSplitterWindow::SplitHorizontally(top, bottom, sashPosition);
}

bool CSplitterWindow::SplitVertically(wxWindow* left, wxWindow* right, int sashPosition) {
    dropScaledGrips();
    return wxSplitterWindow::SplitVertically(left, right, sashPosition);
}

void CSplitterWindow::dropScaledGrips() {
    m_scaledGrip.reset();
    m_scaledHoverGrip.reset();
}

const wxBitmap* CSplitterWindow::scaledGrip(int sashSize) {
    const bool vertical = GetSplitMode() == wxSPLIT_VERTICAL;
    std::unique_ptr<wxBitmap>& kept = m_hover ? m_scaledHoverGrip : m_scaledGrip;
    if (kept && sashSize >= (vertical ? kept->GetWidth() : kept->GetHeight())) {
        return kept.get();
    }
    const wxBitmap* source = m_hover && m_hoverGrip ? m_hoverGrip.get() : m_grip.get();
    if (source == nullptr) {
        return nullptr;
    }
    const wxBitmap grip = scaleSashGrip(*source, sashSize, vertical);
    kept = grip.IsOk() ? std::make_unique<wxBitmap>(grip) : nullptr;
    return kept.get();
}

void CSplitterWindow::DrawSash(wxDC& dc) {
    const int position = GetSashPosition();
    if (position == 0 || !IsSplit() || HasFlag(wxSP_NOSASH)) {
        return;
    }
    const wxSize client = GetClientSize();
    const int sash = GetSashSize();
    const bool vertical = GetSplitMode() == wxSPLIT_VERTICAL;
    const bool hoverColour = m_hover && m_hoverSashColour.IsOk();
    dc.SetBrush(wxBrush(hoverColour ? m_hoverSashColour : m_sashColour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (vertical) {
        dc.DrawRectangle(position, 0, sash, client.y);
    } else {
        dc.DrawRectangle(0, position, client.x, sash);
    }
    if (const wxBitmap* grip = scaledGrip(sash)) {
        if (vertical) {
            dc.DrawBitmap(*grip, position, (client.y - grip->GetHeight()) / 2, true);
        } else {
            dc.DrawBitmap(*grip, (client.x - grip->GetWidth()) / 2, position, true);
        }
    }
}

bool CSplitterWindow::repaintsOnHover() const {
    return m_hoverSashColour.IsOk() || m_hoverGrip != nullptr;
}

void CSplitterWindow::OnEnterSash() {
    SetCursor(wxCursor(GetSplitMode() == wxSPLIT_VERTICAL ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    m_hover = true;
    if (repaintsOnHover()) {
        Refresh();
    }
}

void CSplitterWindow::OnLeaveSash() {
    SetCursor(*wxSTANDARD_CURSOR);
    m_hover = false;
    if (repaintsOnHover()) {
        Refresh();
    }
}

}  // namespace common::components::wx
