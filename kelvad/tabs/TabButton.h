#pragma once
// One tab of the vertical tab control: an owner-drawn push button along the left edge of a
// page. The picture is composed in memory (the tab face drawn on its side, turned upright,
// then the caption) and reaches the screen in one copy. A selected tab grows over the frame
// beside it; SetSelected moves it, nothing else does. Clicks reach the owner as wxEVT_BUTTON.
// A child window owned by its wx parent; GUI thread only.

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>

#include "kelvad/controls/PushTracking.h"
#include "kelvad/tabs/TabGeometry.h"

class CTabButton : public wxControl {
public:
    CTabButton(wxWindow* parent, wxWindowID id, const wxString& label,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Stores the flag and moves the button from its laid-out rectangle (PlaceTabButton):
    // selected on top of its siblings, otherwise beneath them; the button is shown.
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    bool IsHot() const { return m_tracking.hot; }
    bool IsPressed() const { return m_tracking.pressed; }
    // The rectangle the button was laid out at, in the parent's client coordinates.
    const STabRect& GetReferenceRect() const { return m_reference; }
    // The picture the next paint copies to the screen, composed at the button's size.
    wxBitmap ComposePicture();

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    wxSize DoGetBestSize() const override;

private:
    void CaptureReferenceRect();
    // The two memory surfaces are made again after a theme change.
    void PrepareDrawing();
    void OnPaint();
    STabItemState ItemState() const;

    wxMemoryDC m_work;
    wxMemoryDC m_turned;
    SPushTracking m_tracking;
    bool m_selected = false;
    bool m_moving = false;
    STabRect m_reference;
};
