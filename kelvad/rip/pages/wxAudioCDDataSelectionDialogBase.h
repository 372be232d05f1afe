#pragma once
// The form of the CD-database match dialog.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statline.h>

// Creates the match dialog's controls, lays them out and binds the two buttons to the
// overridable handlers below, whose own versions only pass the events on; the derived dialog
// fills the title panel and the list and acts on the clicks. Top to bottom: the title panel
// (its own vertical sizer), the match list (report view, one row at a time, no sorting by the
// heading, at least 250 pixels high), a line, and OK and Cancel at the right. The controls are
// child windows of the dialog; the destructor unbinds both handlers. GUI thread only.
class CwxAudioCDDataSelectionDialogBase : public wxDialog {
public:
    CwxAudioCDDataSelectionDialogBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                      const wxString& title = wxString(),
                                      const wxPoint& position = wxDefaultPosition,
                                      const wxSize& size = wxSize(577, 406),
                                      long style = wxDEFAULT_DIALOG_STYLE);
    ~CwxAudioCDDataSelectionDialogBase() override;

protected:
    virtual void onOkClick(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancelClick(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_titlePanel = nullptr;
    wxListCtrl* m_matchList = nullptr;
    wxStaticLine* m_separator = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;

private:
    void okClicked(wxCommandEvent& event) { onOkClick(event); }
    void cancelClicked(wxCommandEvent& event) { onCancelClick(event); }
};
