// The backup status page: construction, entering and leaving, its messages and the callback
// of the backup manager.
#include "kelvad/backup/pages/BackupStatusPage.h"

#include <wx/thread.h>

#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/status/EstimatedTimeRemaining.h"

namespace {

constexpr std::int64_t kRefreshBars = 1;
constexpr std::int64_t kRefreshCaption = 0;
// The feedback sink's progress kind of the whole job.
constexpr std::int32_t kProgressKindJob = 5;

}  // namespace

// The base class receives the clock before it is moved from, and m_clock is declared ahead of the
// two refresh times because their initialisers call it. Starting both at the present tick holds
// the first refresh back by a full interval.
CBackupStatusPage::CBackupStatusPage(CKelvadApp& app, status::TickClock clock)
    : CArchiveWriteStatusPage(
          app, clock,
          {{u"CBackupStatusPage.PartOfWindowTitle", u"Backing up Files and Folders"},
           {u"CBackupStatusPage.FileInfoCollectionStarted", u"Collecting file information"},
           {u"CBackupStatusPage.ItemError", u"The item could not be backed up."},
           {u"CBackupErrorDlg.WindowTitle", u"An error occurred while backing up"}}),
      m_clock(status::orSteady(std::move(clock))),
      m_lastProgressRefresh(m_clock()),
      m_lastIdleRefresh(m_clock()) {
    Bind(EVT_WINDOW_MESSAGE, &CBackupStatusPage::OnPageMessage, this);
}

CBackupStatusPage::~CBackupStatusPage() {
    // A run still going is told to stop; its questions are answered abort, and the worker
    // ends before the page's parts go.
    m_abortRequested = true;
    StopRunForGood();
}

CBackupManager* CBackupStatusPage::Manager() const {
    return backupManagerOf(App());
}

bool CBackupStatusPage::IsFolderTarget() const {
    const CBackupManager* const manager = Manager();
    return manager != nullptr && !manager->IsWriteToDisc();
}

void CBackupStatusPage::SetManagerCallback(bool attach) {
    if (CBackupManager* const manager = Manager()) {
        manager->SetCallback(attach ? this : nullptr);
    }
}

bool CBackupStatusPage::OnActivatePage(bool forward) {
    // The page is reused between runs, so the last run's facts are cleared before the base class
    // activates it. A leftover abort flag would make IsAborted report true from the start of the
    // new run.
    m_abortRequested = false;
    m_finished = false;
    m_withErrors = false;
    m_empty = false;
    m_skipped.clear();
    return CArchiveWriteStatusPage::OnActivatePage(forward);
}

void CBackupStatusPage::OnExitPressed() {
    CWriteStatusDlg::OnExitPressed();
    // A Stop the user confirmed (or a stopped preparation) is what IsAborted reports.
    if (m_aborted || m_cancelPreparation) {
        m_abortRequested = true;
    }
}

void CBackupStatusPage::OnPageMessage(CWindowMessageEvent& event) {
    switch (event.getMessage()) {
        case backupstatusmsg::kPrepareDisc:
            OnPrepareDisc();
            break;
        case backupstatusmsg::kPrepareFolder:
            OnPrepareFolder();
            break;
        case backupstatusmsg::kRefresh:
            OnRefresh(event.getLParam());
            break;
        default:
            // Lets the event go on to other handlers; without it, messages meant for the write
            // status page would end here.
            event.Skip();
            break;
    }
}

void CBackupStatusPage::QueueRefresh(std::int64_t what) {
    if (wxThread::IsMain()) {
        OnRefresh(what);
        return;
    }
    {
        const std::lock_guard guard(m_progressLock);
        // A caption refresh is dropped while one is queued, because any refresh redraws the
        // caption. A bars refresh is posted regardless, since a queued caption refresh would not
        // move the bars.
        if (m_refreshQueued && what == kRefreshCaption) {
            return;
        }
        m_refreshQueued = true;
    }
    postWindowMessage({this, backupstatusmsg::kRefresh}, 0, what);
}

void CBackupStatusPage::OnRefresh(std::int64_t what) {
    double part = 0.0;
    double overall = 0.0;
    {
        const std::lock_guard guard(m_progressLock);
        // Cleared before the drawing, so that values stored after this copy can queue another
        // refresh. The lock covers only the copy and does not hold up the worker during window
        // work.
        m_refreshQueued = false;
        part = m_partFraction;
        overall = m_overallFraction;
    }
    if (what == kRefreshBars) {
        GetPhaseBar()->SetPos(backupstatus::barPosition(part));
        GetProgressBar()->SetPos(backupstatus::barPosition(overall));
        TimeEstimate().SetProgress(overall);
    }
    SetProgressDescription();
}

std::u16string CBackupStatusPage::GetCurrentItem() const {
    // The copy is made under the lock because AcceptItem can replace the string from another
    // thread.
    const std::lock_guard guard(m_progressLock);
    return m_currentItem;
}

bool CBackupStatusPage::AcceptItem(const std::u16string& path) {
    const std::lock_guard guard(m_progressLock);
    m_currentItem = path;
    // No path is refused; the call serves to record the current item.
    return true;
}

int CBackupStatusPage::OnItemError(const std::u16string& path) {
    return AskFromWorker(path, true);
}

int CBackupStatusPage::OnFatalError(const std::u16string& path) {
    return AskFromWorker(path, false);
}

bool CBackupStatusPage::IsAborted() {
    // Reading both flags lets a cancelled preparation count even before OnExitPressed has raised
    // the abort flag.
    return m_abortRequested || m_cancelPreparation;
}

void CBackupStatusPage::OnProgress(int /*part*/, double /*item*/, double partFraction,
                                   double overall) {
    // The sink gets the percentage on every call, ahead of the pacing below. Fractions of a call
    // that is not yet due are not stored, so the bars show those of the last due call.
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->OnProgress(0, kProgressKindJob, backupstatus::reportedPercent(overall));
    }
    const std::uint32_t now = m_clock();
    if (!backupstatus::refreshDue(now, m_lastProgressRefresh, backupstatus::kProgressRefreshMs)) {
        return;
    }
    m_lastProgressRefresh = now;
    {
        const std::lock_guard guard(m_progressLock);
        m_partFraction = partFraction;
        m_overallFraction = overall;
    }
    QueueRefresh(kRefreshBars);
}

void CBackupStatusPage::OnIdle() {
    const std::uint32_t now = m_clock();
    // The idle refresh keeps its own time, so frequent progress calls do not postpone it.
    if (!backupstatus::refreshDue(now, m_lastIdleRefresh, backupstatus::kIdleRefreshMs)) {
        return;
    }
    m_lastIdleRefresh = now;
    QueueRefresh(kRefreshCaption);
}
