#pragma once
// A push button that shows only its icon, drawn as the theme's push button with a hot look
// while the pointer is over it ("Go Up" of the compilation dialogs, back and forward of the
// embedded browser). The owner gets ordinary button events. A child window of its parent;
// GUI thread.

#include <wx/control.h>
#include <wx/icon.h>

#include "kelvad/controls/PushTracking.h"

class CIconButton : public wxControl {
public:
    CIconButton(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // The icon shown centred (moved by one pixel while pressed); its size centres it.
    void SetIcon(const wxIcon& icon);
    const wxIcon& GetIcon() const { return m_icon; }
    bool IsHot() const { return m_tracking.hot; }
    bool IsPressed() const { return m_tracking.pressed; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint();

    wxIcon m_icon;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    SPushTracking m_tracking;
};
