#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace common::dialog::wx {

// The language dialog's layout: a header picture, a row with a flag and the prompt, the
// language list in a panel, and a row with the button for more languages, OK and Cancel, whose
// clicks reach onAdditionalLanguage, onOk and onCancel (by default the events go on). The
// controls are the dialog's children, owned by wx. GUI thread only.
class CLanguageDialogBase : public wxDialog {
public:
    CLanguageDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style);
    ~CLanguageDialogBase() override;

protected:
    virtual void onAdditionalLanguage(wxCommandEvent& event) { event.Skip(); }
    virtual void onOk(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancel(wxCommandEvent& event) { event.Skip(); }

    wxStaticBitmap* m_headerBitmap;
    wxStaticBitmap* m_flagBitmap;
    wxStaticText* m_promptText;
    wxPanel* m_listPanel;
    wxListCtrl* m_languageList;
    wxButton* m_additionalLanguageButton;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

private:
    void forwardAdditionalLanguage(wxCommandEvent& event) { onAdditionalLanguage(event); }
    void forwardOk(wxCommandEvent& event) { onOk(event); }
    void forwardCancel(wxCommandEvent& event) { onCancel(event); }
};

}  // namespace common::dialog::wx
