#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/splitter.h>

#include "common/skin/SkinnableControl.h"

namespace common::components::wx {

// The grip picture for a sash of the thickness: for a vertical split the source itself when
// the sash is at least as wide, else the source scaled to the sash's width (keeping its
// proportions); for a horizontal split scaled to the sash's height in the same way and turned
// a quarter counter-clockwise. Invalid when the source is invalid or the scaled length is 0.
wxBitmap scaleSashGrip(const wxBitmap& source, int sashSize, bool vertical);

// A splitter whose sash is painted flat in the skin's colour, in a hover colour while the
// mouse is over it, with an optional grip picture centred on it (scaled to the sash's
// thickness, made once per grip and split). Made in code or, through the class name
// "CSplitterWindow", from a resource in two steps. Owns its grips; owned by its parent window;
// GUI thread only.
class CSplitterWindow : public wxSplitterWindow, public skin::ISkinnableControl {
public:
    CSplitterWindow();
    CSplitterWindow(wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxSP_3D, const wxString& name = wxASCII_STR("splitter"));
    ~CSplitterWindow() override;

    bool isSelfSkinning() override { return true; }

    // The colour is the sash's colour as well as the window's.
    bool SetBackgroundColour(const wxColour& colour) override;
    // The hover colour (hover) or the sash colour; shown from the next paint.
    void setSashColour(bool hover, const wxColour& colour);
    // The hover grip (hover) or the grip; null clears it. With takeOwnership the splitter takes
    // the picture over, else it keeps a copy.
    void setGripBitmap(bool hover, wxBitmap* bitmap, bool takeOwnership);

    bool SplitHorizontally(wxWindow* top, wxWindow* bottom, int sashPosition = 0) override;
    bool SplitVertically(wxWindow* left, wxWindow* right, int sashPosition = 0) override;

    void DrawSash(wxDC& dc) override;
    void OnEnterSash() override;
    void OnLeaveSash() override;

    bool isHovered() const { return m_hover; }

private:
    void init();
    // The grip to draw on a sash of the size, made and kept when missing; null for none.
    const wxBitmap* scaledGrip(int sashSize);
    void dropScaledGrips();
    bool repaintsOnHover() const;

    wxColour m_sashColour;
    wxColour m_hoverSashColour;
    std::unique_ptr<wxBitmap> m_grip;
    std::unique_ptr<wxBitmap> m_hoverGrip;
    std::unique_ptr<wxBitmap> m_scaledGrip;
    std::unique_ptr<wxBitmap> m_scaledHoverGrip;
    bool m_hover = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CSplitterWindow);
};

}  // namespace common::components::wx
