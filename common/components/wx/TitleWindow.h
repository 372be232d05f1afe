#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/window.h>

namespace common::components::wx {

// A title strip: a background picture stretched over the window with a bold title and a
// second line drawn on it from (8, 8). Its horizontal sizer starts with a stretch spacer, so
// controls the owner adds sit at the right end. Nothing is composed before the first size
// event (until then the window shows a plain rectangle). The owner refreshes after changing
// texts or colours. Owned by its parent window; GUI thread only.
class CTitleWindow : public wxWindow {
public:
    CTitleWindow(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0,
                 const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~CTitleWindow() override;

    void setTitle(const wxString& text) { m_title = text; }
    void setSubtitle(const wxString& text) { m_subtitle = text; }
    void setTitleColour(const wxColour& colour) { m_titleColour = colour; }
    void setSubtitleColour(const wxColour& colour) { m_subtitleColour = colour; }
    // With asGiven the window keeps a copy of the picture; otherwise the picture scaled for the
    // screen (scaleBitmapForDpi: at 96 DPI the caller's picture itself, which must then live
    // as long as the window). The minimum height grows to the picture's height. An invalid
    // picture removes the background.
    void setBackgroundBitmap(const wxBitmap& bitmap, bool asGiven);
    // The picture scaled by the screen DPI / 96: the same pointer when that keeps its width,
    // else a rescaled copy that the window owns. Null for null.
    const wxBitmap* scaleBitmapForDpi(const wxBitmap* bitmap);

    wxBoxSizer* getRowSizer() const { return m_rowSizer; }
    const wxBitmap* getBackground() const { return m_background; }
    // The picture the last paint showed, or null before the first size event.
    const wxBitmap* getComposed() const { return m_composed.get(); }

private:
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    void compose();

    wxBoxSizer* m_rowSizer;
    std::vector<std::unique_ptr<wxBitmap>> m_ownedBitmaps;
    const wxBitmap* m_background = nullptr;
    std::unique_ptr<wxBitmap> m_composed;
    wxFont m_titleFont;
    wxFont m_subtitleFont;
    wxString m_title;
    wxString m_subtitle;
    wxColour m_titleColour;
    wxColour m_subtitleColour;
    bool m_sized = false;
    int m_textX = 8;
    int m_textY = 8;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace common::components::wx
