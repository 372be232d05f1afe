#pragma once
// CCheckPasswordDlg: asks once for the password of an encrypted backup that is to be
// restored. OK ends the dialog whatever was typed, an empty password included: the archive
// itself tells whether it is the right one. Laid out in the dialog units of its template.
//
// The edit is emptied as soon as the dialog ends and every copy the dialog read is wiped;
// GetPassword hands the password over once, keeping none, and what is left is wiped when the
// dialog goes. Made on the caller's stack for one question; GUI thread, modal.

#include <string>

#include <wx/dialog.h>

class wxButton;
class wxStaticText;
class wxTextCtrl;

class CCheckPasswordDlg : public wxDialog {
public:
    explicit CCheckPasswordDlg(wxWindow* parent);
    ~CCheckPasswordDlg() override;
    CCheckPasswordDlg(const CCheckPasswordDlg&) = delete;
    CCheckPasswordDlg& operator=(const CCheckPasswordDlg&) = delete;

    // Before DoModal: the text above the field.
    void SetDescription(const std::u16string& description) { m_description = description; }

    // wxID_OK or wxID_CANCEL (Cancel, Escape, the close box).
    int DoModal();
    // The password typed, after DoModal returned wxID_OK; a second call answers empty. The
    // caller wipes it once it is used.
    std::u16string GetPassword();

    wxTextCtrl* GetPasswordEdit() const { return m_passwordEdit; }
    wxStaticText* GetDescriptionText() const { return m_descriptionText; }
    wxStaticText* GetPasswordLabel() const { return m_passwordLabel; }
    wxButton* GetOkButton() const { return m_ok; }
    wxButton* GetCancelButton() const { return m_cancel; }

private:
    void CreateControls();
    void InitDialog();
    void OnOK();

    wxStaticText* m_passwordLabel = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_ok = nullptr;
    wxTextCtrl* m_passwordEdit = nullptr;
    wxStaticText* m_descriptionText = nullptr;
    std::u16string m_password;
    std::u16string m_description;
    std::u16string m_windowTitle;
};
