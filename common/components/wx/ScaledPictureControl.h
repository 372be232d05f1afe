#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/window.h>

namespace common::components::wx {

// The size a picture of bw x bh is shown at in an area of width x height: unchanged when it
// fits, else shrunk by the smaller of the two factors (single precision, truncated) so that
// it fits both ways. Never enlarged; at least 1 x 1 for a non-empty picture.
wxSize fittedPictureSize(int bw, int bh, int width, int height);

// The picture shrunk to fittedPictureSize (normal quality), or the picture itself when it
// fits.
wxBitmap fitBitmap(const wxBitmap& bitmap, int width, int height);

// A white, statically bordered area that shows one picture, shrunk to fit and centred. Owns a
// copy of the picture; owned by its parent window; GUI thread only.
class CScaledPictureControl : public wxWindow {
public:
    CScaledPictureControl(wxWindow* parent, wxWindowID id,
                          const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0,
                          const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~CScaledPictureControl() override;

    void setBitmap(const wxBitmap& bitmap);
    void clearBitmap();
    const wxBitmap* getBitmap() const { return m_picture.get(); }

    // Paints the control as it shows at the size: white, the picture fitted and centred.
    void drawPicture(wxDC& dc, int width, int height) const;

private:
    void onPaint(wxPaintEvent& event);

    std::unique_ptr<wxBitmap> m_picture;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace common::components::wx
