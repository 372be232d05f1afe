// The backup status page's texts: the status line and title of each step and end, the
// caption of the progress frame by the size estimate, and the animation while the file
// information is collected.
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/pages/BackupErrorText.h"
#include "kelvad/backup/pages/BackupStatusPage.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/util/FileHelpers.h"
#include "kelvad/util/FormatHelpers.h"
#include "wxutil/WxText.h"

namespace {

constexpr int kShowSelected = 2;

wxString raw(const backupstatus::SText& text) {
    wxString looked;
    if (!text.empty()) {
        wxutil::lookupWxText(looked, vanto::String(text.key), vanto::String(text.english));
    }
    return looked;
}

// The size without the padding of its number format ("%5.1f").
wxString sizeText(std::int64_t bytes) {
    wxString text = wxutil::toWxString(vanto::String(formatSize(bytes, 1).c_str()));
    return text.Trim(false);
}

}  // namespace

backupstatus::SRunFacts CBackupStatusPage::RunFacts() const {
    backupstatus::SRunFacts facts;
    facts.target = IsFolderTarget() ? backupstatus::ETarget::folder : backupstatus::ETarget::disc;
    facts.preparing = m_preparing;
    facts.collecting = m_collecting;
    facts.writing = m_writing;
    facts.verifying = m_verifying;
    facts.erasing = m_erasing;
    facts.finished = m_finished && IsIdle();
    facts.succeeded = m_succeeded;
    facts.abortedByUser = m_aborted;
    facts.verifyFailed = !m_verified && m_writeSucceeded && !m_succeeded && !m_aborted;
    facts.verified = m_verified;
    facts.withErrors = m_withErrors;
    facts.empty = m_empty;
    return facts;
}

CArchiveWriteStatusPage::SStepLine CBackupStatusPage::StepLine() const {
    const backupstatus::SRunFacts facts = RunFacts();
    return {!facts.finished && facts.writing && facts.target == backupstatus::ETarget::disc,
            backupstatus::statusText(facts)};
}

void CBackupStatusPage::SetProgressDescription() {
    wxStaticBox* const frame = GetProgressFrame();
    const CBackupManager* const manager = Manager();
    if (frame == nullptr || manager == nullptr) {
        CWriteStatusDlg::SetProgressDescription();
        return;
    }
    SBackupSizeEstimate estimate;
    manager->GetSizeEstimate(App().GetProjectMediumDiscType(), estimate);
    const backupstatus::ETarget target =
        IsFolderTarget() ? backupstatus::ETarget::folder : backupstatus::ETarget::disc;
    const backupstatus::SProgressCaption caption =
        backupstatus::progressCaption(estimate.finished, target);
    if (caption.first.empty()) {
        CWriteStatusDlg::SetProgressDescription();
        return;
    }
    wxString label = raw(caption.first);
    if (!caption.second.empty()) {
        label << " - " << raw(caption.second);
        SetPageSubtitle(Expand(wxutil::toWxString(App().GetDiscNumberText())));
    }
    label.Replace("%SIZE%",
                  estimate.finished ? sizeText(estimate.archived) : sizeText(estimate.total));
    label.Replace("%TOTALSIZE%", sizeText(estimate.total));
    frame->SetLabel(Expand(label));
    frame->Refresh();
    GetTimeText()->Refresh();
}

const char* CBackupStatusPage::GetBusyAnimation() {
    return m_collecting ? "search_folder_*" : CWriteStatusDlg::GetBusyAnimation();
}

void CBackupStatusPage::OpenOutputFolder() {
    const CBackupManager* const manager = Manager();
    if (manager == nullptr || !IsFolderTarget()) {
        CWriteStatusDlg::OpenOutputFolder();
        return;
    }
    openPathInShell(manager->GetPartFileName(0), kShowSelected);
}
