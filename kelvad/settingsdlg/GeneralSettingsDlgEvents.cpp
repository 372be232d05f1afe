// What the general settings dialog does at its start and for its controls.
#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/controls/Pagebar.h"
#include "kelvad/settingsdlg/GeneralSettingsDlg.h"
#include "kelvad/settingsdlg/SettingsText.h"

// Copies the model into the controls. It also overrides the virtual InitDialog of wxWindow, which
// wx calls when a dialog is shown, so it runs again after the constructor's call and must stay
// repeatable.
void CGeneralSettingsDlg::InitDialog() {
    const SGeneralSettingsControls& c = m_model.Controls();
    m_pageBar->LoadDefaultImages();
    m_pageBar->SetTitle(settingsdlg::text(u"CGeneralSettingsDlg.WindowTitle", u"General Options"));
    m_newSkinNotification->SetValue(c.newSkinNotification);
    // The range comes before the value, so that the value is held against the model's limits and
    // not the control's default ones.
    m_minutesSpin->SetRange(CGeneralSettingsModel::kMinAutosaveMinutes,
                            CGeneralSettingsModel::kMaxAutosaveMinutes);
    m_minutesSpin->SetValue(c.autosaveMinutes);
    m_minutes->ChangeValue(wxString::Format("%d", c.autosaveMinutes));
    m_autosave->SetValue(c.autosave);
    // SetValue of a check box sends no event, so the dependent controls are updated by hand. The
    // box must be set by then, as its state is written back to the model.
    UpdateAutosaveControls();
    // Setting the text updates the label with the folder's free space.
    m_tempFolder->SetValue(dialogs::toWx(c.tempFolder));
    // Needed for the call from the constructor, where the text event is not bound yet.
    OnTempFolderChanged();
    if (m_model.Offers().projectFolder) {
        m_projectFolder->ChangeValue(dialogs::toWx(c.projectFolder));
    }
    m_oldFileDialog->SetValue(c.oldFileDialog);
    m_oldDvdModule->SetValue(c.oldDvdModule);
    m_hardwareAcceleration->SetValue(c.hardwareAcceleration);
    m_trayClose->SetValue(c.trayCloseOnVerify);
    m_eject->SetValue(c.ejectAfterWrite);
    m_notifyAfterShutdown->SetValue(c.notifyAfterShutdown);
    m_extendedDriveSearch->SetValue(c.extendedDriveSearch);
    m_checkAccessRights->SetValue(c.checkFileAccessRights);
    InitToolTips();
    m_host.SkinDialog(this, m_pageBar);
}

void CGeneralSettingsDlg::InitToolTips() {
    m_hardwareAcceleration->SetToolTip(dialogs::toWx(m_model.AccelerationToolTip()));
    m_extendedDriveSearch->SetToolTip(
        settingsdlg::text(u"CDriveOptionsDlg.EnableExtendedDriveSearchDesc",
                          u"Use this option if the program can't find your cd-burner.\nThe drive "
                          u"enumeration could be slightly slower but will find more drives."));
    m_oldFileDialog->SetToolTip(settingsdlg::text(
        u"CGraphicsOptionsDialog.EnableOldFileDialogDesc",
        u"Use this option if you have problems with the new file dialog.\nPlease note that "
        u"you cannot use any online drive functionalities with the old file dialog."));
    m_oldDvdModule->SetToolTip(
        settingsdlg::text(u"CGraphicsOptionsDialog.EnableOldDVDModuleDesc",
                          u"Use this option if you have problems with the new DVD "
                          u"behavior."));
}

// The tick goes into the model before the model is asked, so its answer can follow the new state.
void CGeneralSettingsDlg::UpdateAutosaveControls() {
    m_model.Controls().autosave = m_autosave->GetValue();
    const bool enabled = m_model.AutosaveControlsEnabled();
    m_minutesLabel->Enable(enabled);
    m_minutes->Enable(enabled);
}

// Uses the text in the edit, not the model's folder, which may lag behind while the user types. It
// runs on every change of the text.
void CGeneralSettingsDlg::OnTempFolderChanged() {
    m_tempFolderLabel->SetLabel(
        dialogs::toWx(m_model.TempFolderLabel(dialogs::fromWx(m_tempFolder->GetValue()))));
}

void CGeneralSettingsDlg::OnDefaultTempFolder() {
    m_model.UseDefaultTempFolder();
    // SetValue and not ChangeValue: it sends the text event that refreshes the free-space label.
    m_tempFolder->SetValue(dialogs::toWx(m_model.Controls().tempFolder));
}

void CGeneralSettingsDlg::OnDefaultProjectFolder() {
    // The project controls are hidden when not offered, but the handler is public and can be
    // called without them.
    if (!m_model.Offers().projectFolder) {
        return;
    }
    m_model.UseDefaultProjectFolder();
    // No label depends on this edit, so ChangeValue, which sends no event, is enough.
    m_projectFolder->ChangeValue(dialogs::toWx(m_model.Controls().projectFolder));
}

void CGeneralSettingsDlg::OnAutosaveClicked() {
    UpdateAutosaveControls();
}

// Typed minutes count only from here on: the model turns the text into a number, and the model,
// spin button and edit all get that same number. ReadControls later reads the spin button, so
// leaving out its update would lose what was typed.
void CGeneralSettingsDlg::OnMinutesKillFocus() {
    const int minutes = m_model.MinutesAfterEdit(dialogs::fromWx(m_minutes->GetValue()));
    m_model.Controls().autosaveMinutes = minutes;
    m_minutesSpin->SetValue(minutes);
    m_minutes->ChangeValue(wxString::Format("%d", minutes));
}

void CGeneralSettingsDlg::OnReset() {
    m_model.Reset();
}

void CGeneralSettingsDlg::OnHelp() {
    m_host.ShowHelpTopic(u"#150000");
}

// Reads hidden check boxes too. They still hold what InitDialog put in them, so switches that are
// not offered go back unchanged.
void CGeneralSettingsDlg::ReadControls() {
    SGeneralSettingsControls& c = m_model.Controls();
    c.tempFolder = dialogs::fromWx(m_tempFolder->GetValue());
    c.projectFolder = dialogs::fromWx(m_projectFolder->GetValue());
    c.extendedDriveSearch = m_extendedDriveSearch->GetValue();
    c.checkFileAccessRights = m_checkAccessRights->GetValue();
    c.ejectAfterWrite = m_eject->GetValue();
    c.trayCloseOnVerify = m_trayClose->GetValue();
    c.notifyAfterShutdown = m_notifyAfterShutdown->GetValue();
    c.hardwareAcceleration = m_hardwareAcceleration->GetValue();
    c.oldFileDialog = m_oldFileDialog->GetValue();
    c.oldDvdModule = m_oldDvdModule->GetValue();
    c.newSkinNotification = m_newSkinNotification->GetValue();
    c.autosave = m_autosave->GetValue();
    // Taken from the spin button, which holds a number, and not from the edit, whose text may be
    // empty or half typed.
    c.autosaveMinutes = CGeneralSettingsModel::ClampMinutes(m_minutesSpin->GetValue());
}

// If the model refuses, the window stays open with the entries as they are, and the user can
// correct them and press OK again. The event is not skipped, so the standard OK handling of
// wxDialog does not close the window behind the model's back.
void CGeneralSettingsDlg::OnOK() {
    ReadControls();
    if (m_model.Ok()) {
        EndModal(wxID_OK);
    }
}

void CGeneralSettingsDlg::CBrowseTempFolder::OnInitialized() {
    CBrowseFolder::OnInitialized();
}

// The base handles the selection first; the status text is set last, so the free space is what
// remains there.
void CGeneralSettingsDlg::CBrowseTempFolder::OnSelChanged(const SBrowseItem& item) {
    CBrowseFolder::OnSelChanged(item);
    SetStatusText(FreeSpaceText(item.path));
}

namespace {

// Runs the browser from the edit's folder; a chosen folder goes back into the edit.
void browseInto(CBrowseFolder& browse, wxWindow* owner, wxTextCtrl* edit) {
    browse.SetFlags(CGeneralSettingsDlg::kBrowseFlags);
    browse.SetTitle(dialogs::localized(u"CCachingOptionsDlg.BrowseDefaultProjectFolderDialog.Title",
                                       u"Please select where you want the files to be stored."));
    // Starts from what the edit holds now, even if it was typed and not yet confirmed with OK.
    browse.SetPath(dialogs::fromWx(edit->GetValue()));
    // Any other result, such as a cancelled browser, leaves the edit untouched.
    if (browse.Browse(owner) == kBrowseChosen) {
        edit->SetValue(dialogs::toWx(CGeneralSettingsModel::WithOneSeparator(browse.GetPath())));
    }
}

}  // namespace

void CGeneralSettingsDlg::OnBrowseTempFolder() {
    CBrowseTempFolder browse;
    // Setting the edit's text updates the free-space label.
    browseInto(browse, this, m_tempFolder);
}

void CGeneralSettingsDlg::OnBrowseProjectFolder() {
    if (!m_model.Offers().projectFolder) {
        return;
    }
    // The plain browser, without the free space in the status line that CBrowseTempFolder adds.
    CBrowseFolder browse;
    browseInto(browse, this, m_projectFolder);
}
