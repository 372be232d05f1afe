/*
 * Asks for a new password in two fields and ends with OK only after checkNewPassword has accepted
 * the pair. DoModal sets the texts, shows the dialog and empties both fields afterwards; while it
 * is shown, each press of OK goes through OnOK, which either stores the password and ends the
 * dialog or reports the refusal and lets the user try again. m_password is filled on acceptance
 * alone and stays so until GetPassword, another DoModal or the destructor wipes it. Title and
 * description must be set before DoModal, which reads them once at its start.
 */
#include "kelvad/backup/dialogs/PasswordDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/backup/dialogs/PasswordRules.h"
#include "kelvad/backup/dialogs/SecretText.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/support/AppServices.h"
#include "wxutil/WxText.h"

namespace {

// Template 1054, in dialog units.
constexpr int kWidth = 279;
constexpr int kHeight = 155;
constexpr dialogs::SUnitRect kDescription{7, 7, 265, 53};
constexpr dialogs::SUnitRect kPasswordLabel{46, 63, 187, 10};
constexpr dialogs::SUnitRect kPassword{46, 75, 187, 14};
constexpr dialogs::SUnitRect kConfirmationLabel{46, 100, 187, 10};
constexpr dialogs::SUnitRect kConfirmation{46, 112, 187, 14};
constexpr dialogs::SUnitRect kOk{81, 134, 50, 14};
constexpr dialogs::SUnitRect kCancel{147, 134, 50, 14};

constexpr int kDescriptionId = 1077;
constexpr int kPasswordId = 1232;
constexpr int kConfirmationId = 1233;
constexpr int kPasswordLabelId = 1235;
constexpr int kConfirmationLabelId = 1236;
constexpr unsigned kMbIconError = 0x10;

}  // namespace

CPasswordDlg::CPasswordDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_windowTitle(wxutil::toU16String(
          wxutil::lookupWxText(u"CPasswordDlg.WindowTitle", u"Please enter a password"))) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // The message dialogs' set-up leaves Escape to its own handler, so Cancel is bound here.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
}

CPasswordDlg::~CPasswordDlg() {
    // An accepted password that was never collected is still in the member. The fields are cleared
    // as well, which works because wx destroys the child controls later, in the base class
    // destructors.
    backupdialogs::wipeText(m_password);
    ClearFields();
}

void CPasswordDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    // The buttons are made first, and wx takes its initial tab order from the order of creation;
    // the moves at the end of this method put them behind the fields.
    m_cancel = new wxButton(this, wxID_CANCEL, wxString(), positionOf(*this, kCancel),
                            sizeOf(*this, kCancel));
    m_ok = new wxButton(this, wxID_OK, wxString(), positionOf(*this, kOk), sizeOf(*this, kOk));
    m_descriptionText =
        new wxStaticText(this, kDescriptionId, wxString(), positionOf(*this, kDescription),
                         sizeOf(*this, kDescription), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_passwordLabel =
        new wxStaticText(this, kPasswordLabelId, wxString(), positionOf(*this, kPasswordLabel),
                         sizeOf(*this, kPasswordLabel), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_passwordEdit = new wxTextCtrl(this, kPasswordId, wxString(), positionOf(*this, kPassword),
                                    sizeOf(*this, kPassword), wxTE_PASSWORD);
    m_confirmationLabel = new wxStaticText(
        this, kConfirmationLabelId, wxString(), positionOf(*this, kConfirmationLabel),
        sizeOf(*this, kConfirmationLabel), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_confirmationEdit =
        new wxTextCtrl(this, kConfirmationId, wxString(), positionOf(*this, kConfirmation),
                       sizeOf(*this, kConfirmation), wxTE_PASSWORD);
    // Tab goes from the first field to the second, then to the buttons.
    m_passwordLabel->MoveBeforeInTabOrder(m_cancel);
    // Each move names the control placed just before it, so the sequence of these calls matters.
    // Starting from the password label they build the chain password, confirmation label,
    // confirmation, OK, Cancel.
    m_passwordEdit->MoveAfterInTabOrder(m_passwordLabel);
    m_confirmationLabel->MoveAfterInTabOrder(m_passwordEdit);
    m_confirmationEdit->MoveAfterInTabOrder(m_confirmationLabel);
    m_ok->MoveAfterInTabOrder(m_confirmationEdit);
    m_cancel->MoveAfterInTabOrder(m_ok);
    // Enter in either field presses OK, and so runs the same check as a click.
    m_ok->SetDefault();
}

void CPasswordDlg::InitDialog() {
    m_cancel->SetLabel(wxutil::lookupWxText(u"Global.CancelButton", u"&Cancel"));
    m_ok->SetLabel(wxutil::lookupWxText(u"Global.OkButton", u"&OK"));
    SetTitle(wxutil::toWxString(m_windowTitle));
    m_passwordLabel->SetLabel(wxutil::lookupWxText(u"CPasswordDlg.Password", u"Password:"));
    m_confirmationLabel->SetLabel(
        wxutil::lookupWxText(u"CPasswordDlg.ConfirmPassword", u"Confirm Password:"));
    m_descriptionText->SetLabel(wxutil::toWxString(m_description));
    // Needs the text already set, because Wrap inserts line breaks into the current label. The
    // control keeps its template width through wxST_NO_AUTORESIZE, so that width is the limit for
    // a line.
    m_descriptionText->Wrap(m_descriptionText->GetSize().GetWidth());
    dialogs::skinDialogControls(*this);
    m_passwordEdit->SetFocus();
}

int CPasswordDlg::DoModal() {
    // Drops a password left from an earlier run that was not collected, so a cancelled second run
    // cannot return it.
    backupdialogs::wipeText(m_password);
    InitDialog();
    dialogs::centreDialog(*this);
    const int result = ShowModal();
    // Whatever the ending, the fields hold nothing once the dialog is gone from the screen.
    ClearFields();
    if (result != wxID_OK) {
        backupdialogs::wipeText(m_password);
    }
    return result;
}

std::u16string CPasswordDlg::GetPassword() {
    // Taken as a copy so that the wipe below works on the member's own characters; a move could
    // leave those of a short string behind.
    std::u16string password = m_password;
    backupdialogs::wipeText(m_password);
    return password;
}

void CPasswordDlg::ClearFields() {
    backupdialogs::wipeEdit(*m_passwordEdit);
    backupdialogs::wipeEdit(*m_confirmationEdit);
}

// Reads both fields into locals and wipes each local on every path. For example, "abcd" typed
// twice has four units, fewer than the minimum of five, so the check gives kTooShort: the message
// appears, both fields are emptied and the dialog stays open.
void CPasswordDlg::OnOK() {
    std::u16string password = backupdialogs::readSecret(*m_passwordEdit);
    std::u16string confirmation = backupdialogs::readSecret(*m_confirmationEdit);
    const backupdialogs::PasswordCheck check =
        backupdialogs::checkNewPassword(password, confirmation);
    // The comparison was its last use, so it is wiped before the paths part.
    backupdialogs::wipeText(confirmation);
    if (check == backupdialogs::PasswordCheck::kAccepted) {
        // Copied, not moved: a short text would leave its characters behind in the local.
        m_password.assign(password);
        backupdialogs::wipeText(password);
        EndModal(wxID_OK);
        return;
    }
    // Wiped before the message is shown, so the refused text does not stay in this local while the
    // user reads it.
    backupdialogs::wipeText(password);
    // Without application services the refusal has no message, but the fields are still emptied
    // and the focus returns to the first one.
    if (IAppServices* const app = getAppServices()) {
        app->ShowMessageNoCaption(backupdialogs::passwordRefusalText(check), kMbIconError);
    }
    ClearFields();
    m_passwordEdit->SetFocus();
}
