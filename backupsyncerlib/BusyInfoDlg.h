#pragma once
// The small borderless window that tells the user to wait while the wizard works.

#include <wx/string.h>

class wxFrame;
class wxPanel;
class wxStaticText;
class wxWindow;

namespace backupsyncerlib {

// A frame with the message centred in it, shown at once and repainted before the constructor
// returns, centred on the screen, with the hourglass cursor; stay-on-top when its parent is.
// It is not modal: its owner keeps the user out while it is up. GUI thread only.
class CBusyInfoDlg {
public:
    CBusyInfoDlg(const wxString& message, wxWindow* parent);
    ~CBusyInfoDlg();
    CBusyInfoDlg(const CBusyInfoDlg&) = delete;
    CBusyInfoDlg& operator=(const CBusyInfoDlg&) = delete;

    wxFrame* getFrame() const { return m_frame; }
    wxStaticText* getText() const { return m_text; }

private:
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    wxStaticText* m_text = nullptr;
};

}  // namespace backupsyncerlib
