/*
 * Runs one modal password question and carries the entry from the edit control to the caller
 * through m_password. The constructor builds the controls without texts; DoModal fills them in
 * through InitDialog, so a description set after construction still appears. OK copies the edit
 * into m_password before it ends the dialog, and GetPassword empties that member as it returns the
 * value. The order is therefore construct, SetDescription, DoModal, GetPassword.
 */
#include "kelvad/backup/dialogs/CheckPasswordDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/backup/dialogs/SecretText.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "wxutil/WxText.h"

namespace {

// Template 1152, in dialog units.
constexpr int kWidth = 237;
constexpr int kHeight = 112;
constexpr dialogs::SUnitRect kDescription{7, 7, 223, 43};
constexpr dialogs::SUnitRect kPasswordLabel{35, 55, 167, 10};
constexpr dialogs::SUnitRect kPassword{35, 67, 167, 14};
constexpr dialogs::SUnitRect kOk{60, 91, 50, 14};
constexpr dialogs::SUnitRect kCancel{126, 91, 50, 14};

constexpr int kDescriptionId = 1077;
constexpr int kPasswordId = 1232;
constexpr int kPasswordLabelId = 1235;

}  // namespace

CCheckPasswordDlg::CCheckPasswordDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_windowTitle(wxutil::toU16String(
          wxutil::lookupWxText(u"CCheckPasswordDlg.WindowTitle", u"Please enter the password"))) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // The message dialogs' set-up leaves Escape to its own handler, so Cancel is bound here.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
}

CCheckPasswordDlg::~CCheckPasswordDlg() {
    // Covers an accepted password that GetPassword never collected. The edit can still be reached
    // here, because wx destroys child controls in the base class destructors, which run after this
    // body.
    backupdialogs::wipeText(m_password);
    backupdialogs::wipeEdit(*m_passwordEdit);
}

void CCheckPasswordDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    m_descriptionText =
        new wxStaticText(this, kDescriptionId, wxString(), positionOf(*this, kDescription),
                         sizeOf(*this, kDescription), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_passwordLabel =
        new wxStaticText(this, kPasswordLabelId, wxString(), positionOf(*this, kPasswordLabel),
                         sizeOf(*this, kPasswordLabel), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_passwordEdit = new wxTextCtrl(this, kPasswordId, wxString(), positionOf(*this, kPassword),
                                    sizeOf(*this, kPassword), wxTE_PASSWORD);
    m_ok = new wxButton(this, wxID_OK, wxString(), positionOf(*this, kOk), sizeOf(*this, kOk));
    m_cancel = new wxButton(this, wxID_CANCEL, wxString(), positionOf(*this, kCancel),
                            sizeOf(*this, kCancel));
    m_ok->SetDefault();
}

void CCheckPasswordDlg::InitDialog() {
    m_cancel->SetLabel(wxutil::lookupWxText(u"Global.CancelButton", u"&Cancel"));
    m_ok->SetLabel(wxutil::lookupWxText(u"Global.OkButton", u"&OK"));
    SetTitle(wxutil::toWxString(m_windowTitle));
    m_passwordLabel->SetLabel(wxutil::lookupWxText(u"CPasswordDlg.Password", u"Password:"));
    m_descriptionText->SetLabel(wxutil::toWxString(m_description));
    // Wrap breaks the label's current text, so it has to follow SetLabel. The width it uses is
    // still that of the template rectangle, since wxST_NO_AUTORESIZE keeps SetLabel from resizing
    // the control.
    m_descriptionText->Wrap(m_descriptionText->GetSize().GetWidth());
    dialogs::skinDialogControls(*this);
    m_passwordEdit->SetFocus();
}

int CCheckPasswordDlg::DoModal() {
    // A run starts empty, so an uncollected password from an earlier run on the same object cannot
    // be taken for this one's answer.
    backupdialogs::wipeText(m_password);
    backupdialogs::wipeEdit(*m_passwordEdit);
    InitDialog();
    dialogs::centreDialog(*this);
    const int result = ShowModal();
    // OnOK has already copied the entry by now, so emptying the edit loses nothing that
    // GetPassword needs.
    backupdialogs::wipeEdit(*m_passwordEdit);
    if (result != wxID_OK) {
        backupdialogs::wipeText(m_password);
    }
    return result;
}

std::u16string CCheckPasswordDlg::GetPassword() {
    // Copied rather than moved, as moving a short string can leave its characters in the member;
    // the wipe then clears the member itself.
    std::u16string password = m_password;
    backupdialogs::wipeText(m_password);
    return password;
}

void CCheckPasswordDlg::OnOK() {
    std::u16string password = backupdialogs::readSecret(*m_passwordEdit);
    m_password.assign(password);
    backupdialogs::wipeText(password);
    EndModal(wxID_OK);
}
