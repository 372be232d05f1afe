// The backup status page's steps: the preparation of a folder run (the file information) and
// of a disc run (the file information and the disc's image), the write, and the ends of a
// run. Each step is started on the GUI thread and works on the page's worker, which calls the
// manager and the application and posts its result to the page.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/pages/BackupErrorText.h"
#include "kelvad/backup/pages/BackupStatusPage.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/EstimatedTimeRemaining.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "kelvad/textviews/LogView.h"
#include "vorx/Writer.h"
#include "wxutil/WxText.h"

namespace {

// The room a disc must have left for a part: 2 MiB, with the two further values of the
// medium's free-space query.
constexpr std::int64_t kMinimumDiscRoom = 2097152;
constexpr std::int32_t kRoomQueryValue = 100;
// Skipped items a message names; the log has them all.
constexpr std::size_t kSkippedItemsShown = 10;

CBackupStatusPage& backupPage(CWriteStatusDlg* page) {
    return *static_cast<CBackupStatusPage*>(page);
}

}  // namespace

void CBackupStatusPage::PrepareInsertDialog(CReinsertDlg& dialog, int kind) {
    if (kind == kRequestWrite || kind == kRequestNextDisc) {
        dialog.SetRequiredSize(kMinimumDiscRoom, kRoomQueryValue, kRoomQueryValue);
    }
}

bool CBackupStatusPage::EstimateFinished() const {
    bool finished = false;
    if (const CBackupManager* const manager = Manager()) {
        manager->GetEstimatedSize(&finished);
    }
    return finished;
}

void CBackupStatusPage::StartPreparation() {
    BeginPreparation();
    m_collecting = false;
    m_withErrors = false;
    m_empty = false;
    m_skipped.clear();
    m_abortRequested = false;
    Feedback().ClearDiscChangedFlag();
    UpdateStepTexts();
    if (IsFolderTarget()) {
        postWindowMessage({this, backupstatusmsg::kPrepareFolder}, 1, 0);
        return;
    }
    if (ChooseDiscForPreparation()) {
        postWindowMessage({this, backupstatusmsg::kPrepareDisc}, 0, 0);
    }
}

void CBackupStatusPage::OnPrepareFolder() {
    BeginPreparationWork();
    m_collecting = !EstimateFinished();
    SetStopButton(true);
    UpdateStepTexts();
    StartWorker(&CBackupStatusPage::FolderPreparationProc);
}

void CBackupStatusPage::FolderPreparationProc(CWriteStatusDlg* base) {
    CBackupStatusPage& page = backupPage(base);
    CBackupManager* const manager = page.Manager();
    bool ok = false;
    if (manager != nullptr) {
        manager->HandleEvent(kEventPrepareFolderBackup);
        ok = manager->GetState() != kBackupFailed;
    }
    page.m_collecting = ok && !page.EstimateFinished();
    if (ok) {
        page.PostStatusText(Lookup(u"CBackupStatusPage.FileInfoCollectionFinished",
                                   u"Finished collecting file information"));
    }
    page.QueueRefresh(0);
    postWindowMessage({base, writestatus::kMsgPreparationDone}, ok ? 1 : 0, 0);
}

void CBackupStatusPage::OnPrepareDisc() {
    BeginPreparationWork();
    m_collecting = !EstimateFinished();
    UpdateStepTexts();
    StartWorker(&CBackupStatusPage::DiscPreparationProc);
}

void CBackupStatusPage::DiscPreparationProc(CWriteStatusDlg* base) {
    CBackupStatusPage& page = backupPage(base);
    CBackupManager* const manager = page.Manager();
    if (manager != nullptr) {
        manager->HandleEvent(kEventPrepareDiscBackup);
    }
    page.PostStatusText(Lookup(u"CBackupStatusPage.FileInfoCollectionFinished",
                               u"Finished collecting file information"));
    bool ok = manager != nullptr && manager->GetState() == kBackupDiscPrepared;
    page.m_collecting = ok && !page.EstimateFinished();
    page.QueueRefresh(0);
    if (ok) {
        // The disc's image: the engine reads the part streams here, and with them the archive
        // is built (the callbacks arrive on this thread).
        ok = PrepareStreamedDiscImage(base);
    }
    if (!ok) {
        page.m_collecting = false;
    }
    EndPreparationProc(base, ok);
}

void CBackupStatusPage::StartWriting(bool flag) {
    ClearNextStepMenus();
    m_operationEnded = false;
    if (WritesToDisc() && !IsFolderTarget() &&
        !ChooseDiscForWrite(
            flag, Text(u"CBackupStatusPage.WriteAbort", u"Backup aborted by the user!"))) {
        return;
    }
    m_collecting = false;
    m_abortRequested = false;
    BeginWriteStep();
    if (IsFolderTarget()) {
        StartWorker(&CBackupStatusPage::FolderWriteProc);
    } else {
        StartWorker(&CWriteStatusDlg::WriteThreadProc);
    }
}

void CBackupStatusPage::FolderWriteProc(CWriteStatusDlg* base) {
    CBackupStatusPage& page = backupPage(base);
    bool success = false;
    if (CBackupManager* const manager = page.Manager()) {
        manager->HandleEvent(kEventWriteFolder);
        success = manager->GetState() == kBackupSucceeded;
    }
    page.PostResult(writestatus::kMsgWriteDone, success, 0);
}

void CBackupStatusPage::OnWriteDone(bool success) {
    if (IsFolderTarget()) {
        EndFolderRun(success);
        return;
    }
    CWriteStatusDlg::OnWriteDone(success);
}

void CBackupStatusPage::EndFolderRun(bool success) {
    m_writing = false;
    CFeedback_Impl& feedback = Feedback();
    feedback.SetAnswerA(false);
    m_writeSucceeded = success;
    SetStopButton(false);
    GetProgressBar()->Finish(true);
    TimeEstimate().Stop();
    GetTimeText()->Hide();

    CBackupManager* const manager = Manager();
    const BackupResult result = manager != nullptr ? manager->GetResult() : BackupResult::kFailed;
    m_empty = result == BackupResult::kNothingArchived;
    m_withErrors = result == BackupResult::kWithErrors;
    m_succeeded = success && !m_empty;
    m_aborted = !m_succeeded && (m_abortRequested || result == BackupResult::kAborted);
    LogSkippedItems();
    m_finished = true;
    UpdateStepTexts();
    const wxString line = GetStatusLine()->GetLabel();
    GetStatusLog()->AddLine(line);

    if (m_succeeded && !m_withErrors) {
        if (App().RunAfterWriteActions(true, wxutil::fromWxString(line))) {
            Show(line, CKelvadApp::kMbIconInformation);
        }
        App().SetModified(false);
    } else if (m_succeeded) {
        wxString text = line + "\n\n";
        for (std::size_t i = 0; i < m_skipped.size() && i < kSkippedItemsShown; ++i) {
            text << wxutil::toWxString(vanto::String(m_skipped[i].c_str())) << "\n";
        }
        if (m_skipped.size() > kSkippedItemsShown) {
            wxString more = Text(u"CBackupStatusPage.MoreSkippedItems",
                                 u"... and %NUMBER% more (see the status messages).");
            more.Replace("%NUMBER%",
                         wxString::Format("%zu", m_skipped.size() - kSkippedItemsShown));
            text << more;
        }
        App().RunAfterWriteActions(true, wxutil::fromWxString(line));
        Show(text, CKelvadApp::kMbIconWarning);
        App().SetModified(false);
    } else if (m_empty) {
        Show(line + "\n\n" +
                 Text(u"CBackupStatusPage.NothingArchived.Reason",
                      u"The selected files and folders hold no file that could be archived, or "
                      u"every file is excluded by the rules."),
             CKelvadApp::kMbIconInformation);
    } else if (!m_aborted) {
        wxString text = line;
        const wxString reason =
            wxutil::toWxString(vanto::String(feedback.GetLastErrorText().c_str()));
        if (!reason.empty()) {
            text << "\n\n" << reason;
        }
        App().RunAfterWriteActions(false, wxutil::fromWxString(text));
        Show(text, CKelvadApp::kMbIconError);
    }
    feedback.ResetErrors();
    feedback.ClearDiscChangedFlag();
    ReleaseChosenDrive();
    EndOperation();
}

void CBackupStatusPage::LogSkippedItems() {
    m_skipped.clear();
    if (const CBackupManager* const manager = Manager()) {
        for (const std::string& item : manager->GetSkippedItems()) {
            m_skipped.push_back(displayPathOf(item));
        }
    }
    if (m_skipped.empty()) {
        return;
    }
    m_withErrors = m_withErrors || m_succeeded;
    GetStatusLog()->AddLine(
        Text(u"CBackupStatusPage.SkippedItems", u"These items could not be backed up:"));
    for (const std::u16string& item : m_skipped) {
        GetStatusLog()->AddLine(wxutil::toWxString(vanto::String(item.c_str())));
    }
}

void CBackupStatusPage::EndOperation() {
    m_finished = true;
    if (!IsFolderTarget() && m_succeeded && m_skipped.empty()) {
        // A disc run's items that could not be read show after its last disc.
        LogSkippedItems();
    }
    CWriteStatusDlg::EndOperation();
}
