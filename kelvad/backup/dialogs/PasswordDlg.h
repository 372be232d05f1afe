#pragma once
// CPasswordDlg: asks for the new password of a backup to be encrypted, twice. OK refuses a
// password shorter than five characters and two entries that differ (letter case counts),
// each with a message; the fields are then emptied and the caret put into the first, and
// the dialog stays open. Laid out in the dialog units of its template.
//
// The password is held as briefly as it can be: the edits are emptied as soon as the dialog
// ends, every copy it read is wiped, and GetPassword hands the accepted password over once,
// keeping none; what the dialog still holds is wiped when it goes. It reaches no log,
// setting or message.
//
// Made on the caller's stack for one question; GUI thread, modal.

#include <string>

#include <wx/dialog.h>

class wxButton;
class wxStaticText;
class wxTextCtrl;

class CPasswordDlg : public wxDialog {
public:
    explicit CPasswordDlg(wxWindow* parent);
    ~CPasswordDlg() override;
    CPasswordDlg(const CPasswordDlg&) = delete;
    CPasswordDlg& operator=(const CPasswordDlg&) = delete;

    // Before DoModal: the caption ("Please enter a password" unless set) and the text above
    // the fields.
    void SetWindowTitle(const std::u16string& title) { m_windowTitle = title; }
    void SetDescription(const std::u16string& description) { m_description = description; }

    // wxID_OK once an accepted password was entered, wxID_CANCEL for Cancel, Escape and the
    // close box.
    int DoModal();
    // The accepted password, after DoModal returned wxID_OK; the dialog keeps no copy, so a
    // second call answers empty. The caller wipes it once it is used.
    std::u16string GetPassword();

    wxTextCtrl* GetPasswordEdit() const { return m_passwordEdit; }
    wxTextCtrl* GetConfirmationEdit() const { return m_confirmationEdit; }
    wxStaticText* GetDescriptionText() const { return m_descriptionText; }
    wxStaticText* GetPasswordLabel() const { return m_passwordLabel; }
    wxStaticText* GetConfirmationLabel() const { return m_confirmationLabel; }
    wxButton* GetOkButton() const { return m_ok; }
    wxButton* GetCancelButton() const { return m_cancel; }

private:
    void CreateControls();
    // What WM_INITDIALOG did: the caption, the texts, the skin.
    void InitDialog();
    void OnOK();
    void ClearFields();

    std::u16string m_windowTitle;
    std::u16string m_description;
    std::u16string m_password;
    wxButton* m_cancel = nullptr;
    wxButton* m_ok = nullptr;
    wxTextCtrl* m_confirmationEdit = nullptr;
    wxStaticText* m_passwordLabel = nullptr;
    wxTextCtrl* m_passwordEdit = nullptr;
    wxStaticText* m_confirmationLabel = nullptr;
    wxStaticText* m_descriptionText = nullptr;
};
