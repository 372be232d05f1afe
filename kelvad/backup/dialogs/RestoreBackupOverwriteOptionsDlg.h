#pragma once
// CRestoreBackupOverwriteOptionsDlg: when the restore overwrites files that already exist:
// only when they are older than their backup (policy 2), always (1) or never (0), and whether
// the user is asked before each overwrite the policy allows. The ask check box is enabled
// only while the policy can overwrite; its value is kept (and handed back on OK) either way.
// Laid out in the dialog units of its template.
//
// Made on the caller's stack for one change; GUI thread, modal.

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticBox;

class CRestoreBackupOverwriteOptionsDlg : public wxDialog {
public:
    // The policies.
    static constexpr int kPolicyNever = 0;
    static constexpr int kPolicyAlways = 1;
    static constexpr int kPolicyOlder = 2;

    // The controls' ids.
    static constexpr int kGroupId = 1077;
    static constexpr int kOlderId = 1240;
    static constexpr int kAlwaysId = 1241;
    static constexpr int kNeverId = 1242;
    static constexpr int kAskId = 1243;

    explicit CRestoreBackupOverwriteOptionsDlg(wxWindow* parent = nullptr);

    // Before DoModal.
    void SetPolicy(int policy) { m_policy = policy; }
    void SetAskBeforeOverwrite(int ask) { m_ask = ask; }
    // After DoModal: what the dialog was left with (on OK what the user chose).
    int GetPolicy() const { return m_policy; }
    int GetAskBeforeOverwrite() const { return m_ask; }

    // wxID_OK when the user pressed OK, wxID_CANCEL otherwise (Cancel, Escape, the close box).
    int DoModal();

    wxRadioButton* GetRadio(int id) const;
    wxCheckBox* GetAskBox() const { return m_askBox; }
    wxButton* GetOkButton() const { return m_ok; }
    wxButton* GetCancelButton() const { return m_cancel; }

private:
    void CreateControls();
    void InitDialog();
    void OnPolicy(int policy);
    void UpdateRadios();
    void OnOK();

    int m_policy = kPolicyNever;
    int m_ask = 0;

    wxStaticBox* m_group = nullptr;
    wxRadioButton* m_older = nullptr;
    wxRadioButton* m_always = nullptr;
    wxRadioButton* m_never = nullptr;
    wxCheckBox* m_askBox = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
};
