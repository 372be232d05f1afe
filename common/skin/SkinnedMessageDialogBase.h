#pragma once

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace common::skin {

// The form of the skinned message box: an icon over the message and one row of nine buttons
// (Retry, Continue, Yes, No, Ignore, Rename, Ok, Cancel, Abort), all clicks going to
// onButtonClick. The windows are the dialog's children, owned by wx. GUI thread only.
class CSkinnedMessageDialogBase : public wxDialog {
public:
    CSkinnedMessageDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& position, const wxSize& size, long style);
    ~CSkinnedMessageDialogBase() override;

protected:
    // Every button's click; the default lets the event go on.
    virtual void onButtonClick(wxCommandEvent& event) { event.Skip(); }

    wxStaticBitmap* m_icon;
    wxStaticText* m_message;
    wxButton* m_retry;
    wxButton* m_continue;
    wxButton* m_yes;
    wxButton* m_no;
    wxButton* m_ignore;
    wxButton* m_rename;
    wxButton* m_ok;
    wxButton* m_cancel;
    wxButton* m_abort;

private:
    void forwardClick(wxCommandEvent& event) { onButtonClick(event); }
};

}  // namespace common::skin
