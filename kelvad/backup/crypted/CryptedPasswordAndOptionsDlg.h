#pragma once
// The encrypted disc's password page, between the file selection page and the insert-and-
// options page: the password typed twice, a label that rates it while it is typed, and Next
// refused while it is shorter than five characters or the two entries differ. Left forward,
// the page hands the password to the encrypted disc manager; every other way in or out of the
// page clears the manager's password. The edits are emptied on every activation and every
// leave.
//
// The password is read from the edit without conversion buffers, handed over once and wiped;
// it reaches no log, setting or message.
//
// Made once by the program's page factory and reused; GUI thread.

#include <functional>
#include <string>

#include "kelvad/mainwnd/MainPage.h"

class CKelvadApp;
class wxStaticText;
class wxTextCtrl;

// The control ids of the page.
namespace cryptedpasswordids {
inline constexpr int kDescription = 1077;
inline constexpr int kPasswordLabel = 1235;
inline constexpr int kConfirmationLabel = 1236;
inline constexpr int kPassword = 1232;
inline constexpr int kConfirmation = 1233;
inline constexpr int kStrength = 1455;
}  // namespace cryptedpasswordids

class CCryptedPasswordAndOptionsDlg : public CMainPage {
public:
    // Where the password goes: the application's encrypted disc manager unless a test gives
    // its own. The text is the caller's to wipe.
    using PasswordSink = std::function<void(const std::u16string& password)>;

    explicit CCryptedPasswordAndOptionsDlg(CKelvadApp& app, PasswordSink sink = {});
    ~CCryptedPasswordAndOptionsDlg() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    bool CanGoNext() override;

    // The strength label shows the rating of the password edit (nothing while suppressed).
    void UpdateStrength();

    wxTextCtrl* GetPasswordEdit() const { return m_password; }
    wxTextCtrl* GetConfirmationEdit() const { return m_confirmation; }
    wxStaticText* GetStrengthLabel() const { return m_strength; }
    wxStaticText* GetDescription() const { return m_description; }
    bool AreUpdatesSuppressed() const { return m_updatesSuppressed; }

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void HandOver(const std::u16string& password);
    void EmptyEdits();

    CKelvadApp& m_app;
    PasswordSink m_sink;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_confirmation = nullptr;
    wxStaticText* m_passwordLabel = nullptr;
    wxStaticText* m_confirmationLabel = nullptr;
    wxStaticText* m_description = nullptr;
    wxStaticText* m_strength = nullptr;
    bool m_updatesSuppressed = false;
};
