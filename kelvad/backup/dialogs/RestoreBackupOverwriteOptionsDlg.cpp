/*
 * Edits an overwrite policy and an ask flag in a modal dialog. The caller sets both values, calls
 * DoModal, which fills the controls from them, and reads them back afterwards. The two are stored
 * at different moments: a radio click writes the policy at once, while the ask flag is taken from
 * its check box only on OK. After a cancel the policy may therefore already differ from what was
 * set, so the result of DoModal decides whether the values count.
 */
#include "kelvad/backup/dialogs/RestoreBackupOverwriteOptionsDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DialogUnits.h"

namespace {

using dialogs::localized;
using dialogs::SUnitRect;
using dialogs::toWx;

// Template 1149, in dialog units.
constexpr int kWidth = 250;
constexpr int kHeight = 118;
constexpr SUnitRect kGroup{7, 4, 236, 86};
constexpr SUnitRect kOlder{17, 18, 220, 12};
constexpr SUnitRect kAlways{17, 33, 220, 12};
constexpr SUnitRect kNever{17, 48, 220, 12};
// The radio rows are 15 units apart (18, 33, 48); the check box at 70 stands off from them as a
// separate setting.
constexpr SUnitRect kAsk{17, 70, 220, 12};
// The buttons end at the group's right edge: 123 + 56 = 179, a gap of 8, then 187 + 56 = 243 = 7 +
// 236.
constexpr SUnitRect kOk{123, 97, 56, 14};
constexpr SUnitRect kCancel{187, 97, 56, 14};

}  // namespace

CRestoreBackupOverwriteOptionsDlg::CRestoreBackupOverwriteOptionsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnPolicy(kPolicyAlways); }, kAlwaysId);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnPolicy(kPolicyNever); }, kNeverId);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnPolicy(kPolicyOlder); }, kOlderId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // The message dialogs' set-up leaves Escape to its own handler, so Cancel is bound here.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
}

void CRestoreBackupOverwriteOptionsDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    m_group = new wxStaticBox(this, kGroupId, wxString(), positionOf(*this, kGroup),
                              sizeOf(*this, kGroup));
    const auto radio = [this](int id, const SUnitRect& rect, long style) {
        return new wxRadioButton(this, id, wxString(), positionOf(*this, rect), sizeOf(*this, rect),
                                 style);
    };
    // wxRB_GROUP opens a group that the next two buttons join by having no such style. Selecting
    // one then clears the others, so the three must stay together in this order.
    m_older = radio(kOlderId, kOlder, wxRB_GROUP);
    m_always = radio(kAlwaysId, kAlways, 0);
    m_never = radio(kNeverId, kNever, 0);
    m_askBox =
        new wxCheckBox(this, kAskId, wxString(), positionOf(*this, kAsk), sizeOf(*this, kAsk));
    m_ok = new wxButton(this, wxID_OK, wxString(), positionOf(*this, kOk), sizeOf(*this, kOk));
    m_cancel = new wxButton(this, wxID_CANCEL, wxString(), positionOf(*this, kCancel),
                            sizeOf(*this, kCancel));
    m_ok->SetDefault();
}

// Gives null for an id that is not one of the three radio buttons.
wxRadioButton* CRestoreBackupOverwriteOptionsDlg::GetRadio(int id) const {
    switch (id) {
        case kOlderId:
            return m_older;
        case kAlwaysId:
            return m_always;
        case kNeverId:
            return m_never;
        default:
            return nullptr;
    }
}

void CRestoreBackupOverwriteOptionsDlg::InitDialog() {
    SetTitle(toWx(localized(u"CRestoreBackupOverwriteOptionsDlg.Title", u"Overwrite Options")));
    m_group->SetLabel(toWx(localized(u"CRestoreBackupOverwriteOptionsDlg.Description",
                                     u"When should files be overwritten?")));
    m_older->SetLabel(toWx(localized(u"CRestoreBackupOverwriteOptionsDlg.OnlyOlder",
                                     u"Overwrite only files that are older than their backup.")));
    m_always->SetLabel(toWx(localized(u"CRestoreBackupOverwriteOptionsDlg.All",
                                      u"Always overwrite files with their backup.")));
    m_never->SetLabel(
        toWx(localized(u"CRestoreBackupOverwriteOptionsDlg.None", u"Do not overwrite any files.")));
    m_askBox->SetLabel(toWx(localized(u"CRestoreBackupOverwriteOptionsDlg.AskBeforeOverwriting",
                                      u"Ask before overwriting any files")));
    m_ok->SetLabel(toWx(localized(u"Global.OkButton", u"&OK")));
    m_cancel->SetLabel(toWx(localized(u"Global.CancelButton", u"&Cancel")));
    m_askBox->SetValue(m_ask != 0);
    // Selects the radio button of the policy set by the caller and enables or disables the check
    // box to match, before the dialog is shown.
    UpdateRadios();
    dialogs::skinDialogControls(*this);
}

int CRestoreBackupOverwriteOptionsDlg::DoModal() {
    InitDialog();
    dialogs::centreDialog(*this);
    const int result = ShowModal();
    // Any other end code is folded into wxID_CANCEL, so callers have two results to handle.
    return result == wxID_OK ? wxID_OK : wxID_CANCEL;
}

void CRestoreBackupOverwriteOptionsDlg::OnPolicy(int policy) {
    m_policy = policy;
    // SetValue on a radio button sends no wxEVT_RADIOBUTTON, so this does not lead back into
    // OnPolicy.
    UpdateRadios();
}

void CRestoreBackupOverwriteOptionsDlg::UpdateRadios() {
    switch (m_policy) {
        case kPolicyNever:
            m_never->SetValue(true);
            break;
        case kPolicyAlways:
            m_always->SetValue(true);
            break;
        case kPolicyOlder:
            m_older->SetValue(true);
            break;
        // An unknown policy value leaves the radio buttons as they are and is kept in m_policy
        // until one is clicked.
        default:
            break;
    }
    // Disabling does not clear the tick, so it is still there when the user goes back to a policy
    // that overwrites.
    m_askBox->Enable(m_policy != kPolicyNever);
}

void CRestoreBackupOverwriteOptionsDlg::OnOK() {
    // The box is read even while disabled: ticking it, choosing never and pressing OK gives policy
    // 0 with ask 1.
    m_ask = m_askBox->GetValue() ? 1 : 0;
    EndModal(wxID_OK);
}
