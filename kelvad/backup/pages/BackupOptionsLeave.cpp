// Leaving the backup options page: the choices stored, and going forward the target checked
// and handed to the manager with the compression, the password and the split size.
#include <algorithm>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/dialogs/PasswordDlg.h"
#include "kelvad/backup/dialogs/SecretText.h"
#include "kelvad/backup/pages/BackupOptionsModel.h"
#include "kelvad/backup/pages/BackupOptionsPage.h"
#include "kelvad/backup/pages/BackupOptionsSettings.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/util/FileHelpers.h"
#include "wxutil/WxText.h"

namespace {

using pagetexts::localized;

wxString withPath(wxString text, const std::u16string& path) {
    text.Replace(wxS("%FILEPATH%"), wxutil::toWxString(pagetexts::str(path)));
    return text;
}

}  // namespace

bool CBackupOptionsPage::CanLeavePage(bool forward) {
    CBackupOptionsSettings settings(m_app.GetSettings());
    settings.SetCustomLocation(wxutil::toU16String(m_path->GetValue()));
    settings.SetCompression(m_compression->GetValue());
    settings.SetUsePassword(m_password->GetValue());
    CBackupManager* const manager = Manager();
    if (!forward || manager == nullptr) {
        m_timer.Stop();
        return true;
    }
    manager->SetCompression(m_compression->GetValue());
    if (manager->IsWriteToDisc()) {
        manager->SetTargetPath(std::u16string());
    } else if (!AcceptFolderTarget(*manager)) {
        return false;
    }
    manager->SetPassword(std::u16string());
    if (m_password->GetValue() && !AskPassword(*manager)) {
        return false;
    }
    m_timer.Stop();
    return true;
}

bool CBackupOptionsPage::AcceptFolderTarget(CBackupManager& manager) {
    const std::u16string path = wxutil::toU16String(m_path->GetValue());
    const backupoptions::STargetText split = backupoptions::splitTargetText(path);
    if (path.empty() || split.folder.empty()) {
        m_app.ShowMessageNoCaption(
            localized(u"CBackupOptionsPage.NoPath", u"Please enter a valid destination."),
            CKelvadApp::kMbIconWarning);
        return false;
    }
    // A folder that cannot be made is named below.
    ensureDirectory(split.folder);
    if (!directoryExists(split.folder)) {
        m_app.ShowMessageNoCaption(
            withPath(localized(u"CDumpImageOptionsPage.CouldNotCreatePath",
                               u"The path '%FILEPATH%' could not be created.\nPlease select "
                               u"another destination."),
                     split.folder),
            CKelvadApp::kMbIconWarning);
        return false;
    }
    const std::u16string previous = manager.GetTargetPath();
    manager.SetTargetPath(path);
    // An earlier backup of that name may be a single file or numbered parts: any of them is
    // replaced by the run, so the question comes when any exists. It names the typed file
    // when that is one of them.
    const std::vector<std::u16string> existing = manager.FindExistingParts();
    if (!existing.empty()) {
        const bool typedExists =
            std::find(existing.begin(), existing.end(), path) != existing.end();
        const wxString question =
            withPath(localized(u"CDumpImageOptionsPage.FileExists",
                               u"The file '%FILEPATH%' already exists.\nDo you want to "
                               u"overwrite the file?"),
                     typedExists ? path : existing.front());
        if (m_app.ShowMessageNoCaption(question,
                                       CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion) !=
            CKelvadApp::kIdYes) {
            manager.SetTargetPath(previous);
            return false;
        }
    }
    return true;
}

bool CBackupOptionsPage::AskPassword(CBackupManager& manager) {
    wxWindow* const top = wxGetTopLevelParent(this);
    CPasswordDlg dialog(top != nullptr ? top : this);
    dialog.SetWindowTitle(wxutil::toU16String(localized(
        u"CBackupOptionsPage.PasswordTitle", u"Enter the password that will protect the backup")));
    dialog.SetDescription(wxutil::toU16String(
        localized(u"CBackupOptionsPage.PasswordDescription",
                  u"Please enter a password and enter it a second time for confirmation.\nDo "
                  u"not forget the password!\nIf the password is lost, the backed up data "
                  u"cannot be recovered!")));
    if (dialog.DoModal() != wxID_OK) {
        return false;
    }
    // The manager keeps its own copy until the archive is made; this one goes now.
    std::u16string password = dialog.GetPassword();
    manager.SetPassword(password);
    backupdialogs::wipeText(password);
    return true;
}

bool CBackupOptionsPage::OnLeavePage(bool forward) {
    if (!CMainPage::OnLeavePage(forward)) {
        return false;
    }
    if (m_splitSizes->GetSelection() < 0) {
        return true;
    }
    const std::int32_t kib = SelectedSplitSize();
    if (CBackupManager* const manager = Manager(); forward && manager != nullptr) {
        // In 64 bits: the largest sizes pass 4 GiB.
        manager->SetSplitSize(backupoptions::splitSizeBytes(kib));
    }
    CBackupOptionsSettings(m_app.GetSettings()).SetSplitSize(kib);
    return true;
}
