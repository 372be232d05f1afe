#pragma once
// The pane the tab buttons open into: a static frame painted as a raised 3-D rectangle (light
// edge at the top and left, shadow at the bottom and right) over the system's button face.
// The pages lie over it as its siblings. A child window owned by its wx parent; GUI thread.

#include <wx/window.h>

class CTabFrame : public wxWindow {
public:
    CTabFrame(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

private:
    void OnPaint();
};
