#pragma once

#include <wx/colour.h>
#include <wx/renderer.h>

namespace wxutil {

// The wx modules' renderer: splitter sashes are flat bands in the colour of button faces; all
// other drawing is the platform renderer's. GUI thread.
class CwxRenderer : public wxDelegateRendererNative {
public:
    CwxRenderer();

    // Fills a band of the sash width at the position across the whole window (x for a
    // vertical sash, y otherwise); the flags are not used.
    void DrawSplitterSash(wxWindow* window, wxDC& dc, const wxSize& size, wxCoord position,
                          wxOrientation orientation, int flags = 0) override;

private:
    wxColour m_sashColour;
    int m_sashWidth = 5;
};

}  // namespace wxutil
