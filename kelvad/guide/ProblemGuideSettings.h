#pragma once
// The troubleshooting help settings: whether the guide opens by itself when errors occur.

#include <wx/dialog.h>

class IProblemGuideHost;
class wxCheckBox;

// A modal dialog over its parent (resource 1043: 277 by 58 dialog units): check box 1173,
// OK (1) stores the box's state, Cancel (2) changes nothing. GUI thread; the host outlives
// the dialog.
class CProblemGuideSettings : public wxDialog {
public:
    static constexpr int kAllowedBox = 1173;

    CProblemGuideSettings(wxWindow* parent, IProblemGuideHost& host);

    wxCheckBox* GetAllowedBox() const { return m_allowed; }

private:
    void OnOK();

    IProblemGuideHost& m_host;
    wxCheckBox* m_allowed = nullptr;
};
