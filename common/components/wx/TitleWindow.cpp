/*
 * Draws the title strip by composing the stretched background and both text lines into one bitmap
 * and copying that to the window. Setting a background stores a picture pointer and raises the
 * minimum height; a size event lays out the row and allows composing. Each paint then composes
 * afresh from the current texts, colours and client size, so the setters need not touch the
 * composed bitmap.
 */
#include "common/components/wx/TitleWindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "vanto/core/SystemInformation.h"

namespace common::components::wx {

namespace {
// Space between the title and the second line.
constexpr int kLineGap = 4;
constexpr int kStandardDpi = 96;
}  // namespace

wxBEGIN_EVENT_TABLE(CTitleWindow, wxWindow) EVT_PAINT(CTitleWindow::onPaint)
    EVT_SIZE(CTitleWindow::onSize) wxEND_EVENT_TABLE()

        CTitleWindow::CTitleWindow(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, position, size, style, name),
      m_rowSizer(new wxBoxSizer(wxHORIZONTAL)),
      m_titleFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold()),
      m_subtitleFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      m_titleColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
      m_subtitleColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)) {
    // Painting covers the whole client area itself, so the system need not erase it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_rowSizer->AddStretchSpacer();
    SetSizer(m_rowSizer);
}

CTitleWindow::~CTitleWindow() = default;

const wxBitmap* CTitleWindow::scaleBitmapForDpi(const wxBitmap* bitmap) {
    if (bitmap == nullptr) {
        return nullptr;
    }
    // Integer arithmetic: at 144 DPI a width of 100 becomes 144 * 100 / 96 = 150.
    const int dpi = vanto::getSystemInformation()->getPrimaryMonitorDpi();
    const int width = dpi * bitmap->GetWidth() / kStandardDpi;
    if (width == bitmap->GetWidth()) {
        return bitmap;
    }
    wxImage image = bitmap->ConvertToImage();
    image.Rescale(width, dpi * bitmap->GetHeight() / kStandardDpi, wxIMAGE_QUALITY_HIGH);
    // Pictures stay here until the window goes, and the vector holds pointers, so addresses handed
    // out earlier survive its growth.
    m_ownedBitmaps.push_back(std::make_unique<wxBitmap>(image));
    return m_ownedBitmaps.back().get();
}

void CTitleWindow::setBackgroundBitmap(const wxBitmap& bitmap, bool asGiven) {
    if (!bitmap.IsOk()) {
        m_background = nullptr;
        // Without a background onPaint composes nothing, so a picture left here would go on being
        // drawn.
        m_composed.reset();
        Refresh();
        return;
    }
    if (asGiven) {
        m_ownedBitmaps.push_back(std::make_unique<wxBitmap>(bitmap));
        m_background = m_ownedBitmaps.back().get();
    } else {
        m_background = scaleBitmapForDpi(&bitmap);
    }
    // The minimum height only grows: a lower picture set later keeps the earlier minimum.
    SetMinSize(wxSize(-1, std::max(m_background->GetHeight(), GetMinSize().y)));
}

void CTitleWindow::onSize(wxSizeEvent&) {
    // The event is not skipped, so the sizer has to be laid out here.
    Layout();
    m_sized = true;
    Refresh(true);
}

void CTitleWindow::compose() {
    const wxSize client = GetClientSize();
    m_composed.reset();
    if (client.x <= 0 || client.y <= 0) {
        return;
    }
    // At least the client's height: a window taller than its picture shows no stale pixels.
    m_composed =
        std::make_unique<wxBitmap>(client.x, std::max(client.y, m_background->GetHeight()), 24);
    wxMemoryDC dc(*m_composed);
    wxImage stretched = m_background->ConvertToImage();
    stretched.Rescale(client.x, client.y, wxIMAGE_QUALITY_NORMAL);
    dc.DrawBitmap(wxBitmap(stretched), 0, 0, false);
    int y = m_textY;
    const wxColour textColour = dc.GetTextForeground();
    if (!m_title.empty()) {
        dc.SetTextForeground(m_titleColour);
        dc.SetFont(m_titleFont);
        dc.DrawText(m_title, m_textX, y);
        dc.SetTextForeground(textColour);
        // Measured while the title's font is still set. A title 16 high puts the second line at 8
        // + 16 + 4 = 28; without a title it starts at 8.
        y += dc.GetTextExtent(m_title).y + kLineGap;
    }
    if (!m_subtitle.empty()) {
        dc.SetTextForeground(m_subtitleColour);
        dc.SetFont(m_subtitleFont);
        dc.DrawText(m_subtitle, m_textX, y);
        dc.SetTextForeground(textColour);
    }
}

void CTitleWindow::onPaint(wxPaintEvent&) {
    if (m_sized && m_background != nullptr) {
        compose();
    }
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    if (m_composed) {
        dc.DrawBitmap(*m_composed, 0, 0, false);
    } else {
        dc.DrawRectangle(wxPoint(0, 0), GetSize());
    }
}

}  // namespace common::components::wx
