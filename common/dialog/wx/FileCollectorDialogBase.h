#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/stattext.h>

namespace common::dialog::wx {

// The file collector's progress layout: a panel with the current folder and the number of files
// found in a two-by-two grid between stretch spacers, and a Cancel button centred below, whose
// click reaches onCancel (by default the event goes on). The controls are the dialog's children,
// owned by wx. GUI thread only.
class CFileCollectorDialogBase : public wxDialog {
public:
    CFileCollectorDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style);
    ~CFileCollectorDialogBase() override;

protected:
    virtual void onCancel(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_infoPanel;
    wxStaticText* m_folderLabel;
    wxStaticText* m_folderText;
    wxStaticText* m_countLabel;
    wxStaticText* m_countText;
    wxPanel* m_buttonPanel;
    wxButton* m_cancelButton;

private:
    void forwardCancel(wxCommandEvent& event) { onCancel(event); }
};

}  // namespace common::dialog::wx
