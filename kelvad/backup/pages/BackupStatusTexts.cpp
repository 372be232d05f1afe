// The backup status page's texts: the status line and title of each step and end, the
// caption of the progress frame by the size estimate, the animation while the file
// information is collected, and the error question with its dialog.
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/dialogs/BackupErrorDlg.h"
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

void CBackupStatusPage::UpdateStepTexts() {
    SetPageTitle(Text(u"CBackupStatusPage.PartOfWindowTitle", u"Backing up Files and Folders"));
    SetPageSubtitle(App().IsMultiDiscJob() ? Expand(wxutil::toWxString(App().GetDiscNumberText()))
                                           : wxString());
    UpdateLayout();
    SetProgressDescription();
    if (GetStatusLine() == nullptr) {
        StartAnimation();
        return;
    }
    GetPhaseFrame()->Hide();
    GetPhaseBar()->Hide();
    const backupstatus::SRunFacts facts = RunFacts();
    const backupstatus::SText text = backupstatus::statusText(facts);
    wxString line;
    if (!facts.finished && facts.writing && facts.target == backupstatus::ETarget::disc) {
        line = SetWritingText();
    } else if (!text.empty()) {
        line = Text(text.key, text.english);
    }
    GetStatusLine()->SetLabel(line);
    StartAnimation();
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

int CBackupStatusPage::HandleError(const std::u16string& path, bool ignoreAllowed) {
    CFeedback_Impl& feedback = Feedback();
    const vorx::Ref<vorx::IProperties> values = feedback.GetLastErrorMessage();
    wxString message = wxutil::toWxString(
        vanto::String(backupErrorText(values.get(), feedback.GetLastErrorText()).c_str()));
    if (message.empty()) {
        message = Text(u"CBackupStatusPage.ItemError", u"The item could not be backed up.");
    }
    CReportErrorHandle entry = feedback.GetSessionReport();
    entry.MarkShown();
    const backupstatus::SErrorChoice choice =
        backupstatus::asksDialog(m_ignoreAll, ignoreAllowed)
            ? backupstatus::choiceOf(RunErrorDialog(path, message, ignoreAllowed), ignoreAllowed)
            : backupstatus::ignoredWithoutDialog();
    if (choice.setsIgnoreAll) {
        m_ignoreAll = true;
    }
    if (choice.setsAbort) {
        m_abortRequested = true;
        entry.MarkFatal();
    }
    entry.SetHandling(choice.handling);
    feedback.ResetErrors();
    return choice.answer;
}

int CBackupStatusPage::RunErrorDialog(const std::u16string& path, const wxString& message,
                                      bool ignoreAllowed) {
    const std::u16string shown = displayPathOf(path);
    CBackupErrorDlg dialog(this, wxutil::fromWxString(Text(u"CBackupErrorDlg.WindowTitle",
                                                           u"An error occurred while backing up"))
                                     .toStdU16String());
    dialog.SetFileName(shown);
    dialog.SetLocation(shown);
    dialog.SetMessage(wxutil::fromWxString(message).toStdU16String());
    dialog.SetIgnoreAllowed(ignoreAllowed);
    const int result = dialog.DoModal();
    RecalcLayout();
    return result;
}
