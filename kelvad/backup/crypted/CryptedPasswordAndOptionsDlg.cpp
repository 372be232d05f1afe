#include "kelvad/backup/crypted/CryptedPasswordAndOptionsDlg.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/CryptedDiscProjectManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/crypted/PasswordStrength.h"
#include "kelvad/backup/dialogs/SecretText.h"
#include "kelvad/backup/pages/WizardButtons.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"

namespace {

namespace ids = cryptedpasswordids;
using pagetexts::localized;

// The controls keep their offsets from the page's centre.
constexpr std::int32_t kCentred = anchor::kCentreX | anchor::kCentreY;

wxString refusalText(crypted::ENextCheck check) {
    if (check == crypted::ENextCheck::kTooShort) {
        wxString text = localized(u"CPasswordDlg.TooShort",
                                  u"The password that you entered is too short.\nThe minimal "
                                  u"number of characters is: %NUM%.");
        text.Replace(wxS("%NUM%"), wxString::Format("%d", crypted::kMinimumPasswordLength));
        return text;
    }
    return localized(u"CPasswordDlg.DoesntMatch",
                     u"The two entered passwords do not match.\nPlease enter the passwords again.");
}

}  // namespace

CCryptedPasswordAndOptionsDlg::CCryptedPasswordAndOptionsDlg(CKelvadApp& app, PasswordSink sink)
    : CMainPage(wxSize(432, 213)), m_app(app), m_sink(std::move(sink)) {}

CCryptedPasswordAndOptionsDlg::~CCryptedPasswordAndOptionsDlg() = default;

bool CCryptedPasswordAndOptionsDlg::CreatePage(wxWindow* parent) {
    return Create(parent);
}

void CCryptedPasswordAndOptionsDlg::CreateControls() {
    const auto label = [this](int id, const wxString& text, wxRect place) {
        return new wxStaticText(this, id, text, place.GetPosition(), place.GetSize(),
                                wxST_NO_AUTORESIZE);
    };
    const auto edit = [this](int id, wxRect place) {
        return new wxTextCtrl(this, id, wxString(), place.GetPosition(), place.GetSize(),
                              wxTE_PASSWORD);
    };
    m_description = label(ids::kDescription, wxString(), DialogRect(82, 15, 256, 73));
    m_passwordLabel = label(ids::kPasswordLabel, wxString(), DialogRect(83, 95, 187, 11));
    m_password = edit(ids::kPassword, DialogRect(83, 110, 185, 14));
    m_strength = label(ids::kStrength, wxString(), DialogRect(280, 111, 72, 11));
    m_confirmationLabel = label(ids::kConfirmationLabel, wxString(), DialogRect(83, 132, 187, 11));
    m_confirmation = edit(ids::kConfirmation, DialogRect(83, 147, 185, 14));
}

void CCryptedPasswordAndOptionsDlg::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    CreateControls();
    CMainPage::OnInitDialog();
    m_updatesSuppressed = false;
    SetPageTitle(localized(u"CCryptedPasswordPage.PasswordTitle",
                           u"Please enter a password to protect your data."));
    m_description->SetLabel(
        localized(u"CCryptedPasswordAndOptionsDlg.PasswordDescription",
                  u"Please enter a password and enter it a second time for confirmation.\n\nDo "
                  u"not forget the password!\n\nIf the password is lost, the stored data cannot "
                  u"be recovered!"));
    m_description->Wrap(m_description->GetSize().GetWidth());
    m_passwordLabel->SetLabel(localized(u"CPasswordDlg.Password", u"Password:"));
    m_confirmationLabel->SetLabel(localized(u"CPasswordDlg.ConfirmPassword", u"Confirm Password:"));
    EmptyEdits();
    UpdateStrength();
    CAnchorLayout& layout = GetLayout();
    for (wxWindow* const control :
         {static_cast<wxWindow*>(m_description), static_cast<wxWindow*>(m_passwordLabel),
          static_cast<wxWindow*>(m_confirmationLabel), static_cast<wxWindow*>(m_password),
          static_cast<wxWindow*>(m_strength), static_cast<wxWindow*>(m_confirmation)}) {
        layout.AddWindow(control, kCentred);
    }
    layout.OnSize();
    // Only the password is rated; the confirmation changes nothing.
    m_password->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateStrength(); });
    m_app.SkinWxWindow(this);
}

void CCryptedPasswordAndOptionsDlg::UpdateStrength() {
    if (m_updatesSuppressed || m_password == nullptr || m_strength == nullptr) {
        return;
    }
    std::u16string typed = backupdialogs::readSecret(*m_password);
    const crypted::SStrengthText text = crypted::strengthText(crypted::ratePasswordStrength(typed));
    backupdialogs::wipeText(typed);
    m_strength->SetLabel(localized(text.key, text.english));
}

bool CCryptedPasswordAndOptionsDlg::OnActivatePage(bool /*forward*/) {
    m_updatesSuppressed = false;
    if (CMainDlg* const host = GetHost()) {
        backuppages::showWizardButtons(*host, true, wxS("#200200"));
    }
    EmptyEdits();
    UpdateStrength();
    HandOver(std::u16string());
    return true;
}

bool CCryptedPasswordAndOptionsDlg::OnLeavePage(bool forward) {
    m_updatesSuppressed = true;
    std::u16string password;
    if (forward && m_password != nullptr) {
        password = backupdialogs::readSecret(*m_password);
    }
    HandOver(password);
    backupdialogs::wipeText(password);
    EmptyEdits();
    return true;
}

bool CCryptedPasswordAndOptionsDlg::CanGoNext() {
    if (m_password == nullptr || m_confirmation == nullptr) {
        return false;
    }
    std::u16string password = backupdialogs::readSecret(*m_password);
    std::u16string confirmation = backupdialogs::readSecret(*m_confirmation);
    const crypted::ENextCheck check = crypted::checkNext(password, confirmation);
    backupdialogs::wipeText(password);
    backupdialogs::wipeText(confirmation);
    if (check == crypted::ENextCheck::kAccepted) {
        return true;
    }
    m_app.ShowMessageNoCaption(refusalText(check), CKelvadApp::kMbIconError);
    m_password->SetFocus();
    return false;
}

void CCryptedPasswordAndOptionsDlg::HandOver(const std::u16string& password) {
    if (m_sink) {
        m_sink(password);
        return;
    }
    if (CCryptedDiscManager* const manager = cryptedDiscManagerOf(m_app)) {
        manager->SetPassword(password);
    }
}

void CCryptedPasswordAndOptionsDlg::EmptyEdits() {
    for (wxTextCtrl* const edit : {m_password, m_confirmation}) {
        if (edit != nullptr) {
            backupdialogs::wipeEdit(*edit);
        }
    }
}
