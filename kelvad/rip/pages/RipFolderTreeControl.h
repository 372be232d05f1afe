#pragma once
// The folder preview of the rip options page: in a large bold font the folder part that
// ripping creates for the album, followed by the file names of the selected tracks with the
// output format's extension, over the skin's picture "rip_options_background" in the lower
// right corner. The page hands it the rip settings and repaints it whenever a naming option,
// the custom naming string or the format changes.
//
// All drawing goes to an off-screen bitmap that lives from one paint to the next size change
// and is copied in one step; the background is never erased separately, so repainting on every
// key press does not flicker. A child of the page; GUI thread only.

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "kelvad/rip/pages/RipFolderPreview.h"

class CRipAudioContext;

class CRipFolderTreeControl : public wxWindow {
public:
    CRipFolderTreeControl(wxWindow* parent, wxWindowID id,
                          const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize);
    ~CRipFolderTreeControl() override;

    // Loads the background picture (a failed load keeps the previous one), keeps the settings
    // (not owned; null shows only the background) and repaints.
    void SetContext(CRipAudioContext* context);
    CRipAudioContext* GetContext() const { return m_context; }
    // Repaints the whole control.
    void Invalidate() { Refresh(false); }

    bool HasBackgroundPicture() const { return m_background.IsOk(); }
    // The texts of the last paint with their places.
    const std::vector<ripfolderpreview::SDrawnText>& GetDrawnLines() const { return m_drawn; }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint();
    void DropOffscreen();
    void Draw(wxDC& dc, const wxSize& client);

    CRipAudioContext* m_context = nullptr;
    wxBitmap m_background;
    std::unique_ptr<wxMemoryDC> m_offscreen;
    wxBitmap m_offscreenBitmap;
    std::vector<ripfolderpreview::SDrawnText> m_drawn;
};
