// The restore status page: construction, entering and leaving, its messages and the callback
// of the restore manager.
#include "kelvad/backup/restore/RestoreStatusPage.h"

#include <wx/thread.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/dialogs/RestoreBackupOverwriteDlg.h"
#include "kelvad/backup/pages/BackupStatusRules.h"
#include "kelvad/backup/restore/RestoreOptionsSettings.h"
#include "kelvad/backup/restore/RestoreStatusRules.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/status/EstimatedTimeRemaining.h"
#include "kelvad/textviews/LogView.h"

namespace {

// The feedback sink's progress kind of the whole job.
constexpr std::int32_t kProgressKindJob = 5;

}  // namespace

// The base gets a copy of the clock before the member takes it over by move. The last refresh time
// is read from m_clock, so m_clock has to stay declared ahead of it. The function given to the
// question bridge only posts a message, which brings the worker's question to the GUI thread.
CRestoreBackupStatusPage::CRestoreBackupStatusPage(CKelvadApp& app, status::TickClock clock)
    : CWriteStatusDlg(app, 1004, clock),
      m_clock(status::orSteady(std::move(clock))),
      m_questions(restorestatus::answer::kAbort,
                  [this] {
                      postWindowMessage({this, restorestatusmsg::kQuestion}, 0, 0);
                  }),
      m_lastProgressRefresh(m_clock()) {
    Bind(EVT_WINDOW_MESSAGE, &CRestoreBackupStatusPage::OnPageMessage, this);
}

CRestoreBackupStatusPage::~CRestoreBackupStatusPage() {
    // A pass still going is told to stop; its questions are answered abort, and the worker
    // ends before the page's parts go.
    m_abortRequested = true;
    // Closing has to come before the join. A worker waiting for an answer would otherwise never
    // end, because the thread that should answer it is the one blocked in JoinWorker.
    m_questions.Close();
    JoinWorker();
    if (CRestoreBackupManager* const manager = Manager()) {
        manager->SetCallback(nullptr);
    }
}

CRestoreBackupManager* CRestoreBackupStatusPage::Manager() const {
    return &App().GetRestoreBackupManager();
}

CRestoreBackupOverwriteDlg& CRestoreBackupStatusPage::GetOverwriteDialog() {
    if (m_overwriteDialog == nullptr) {
        // A child of the page: it opens over the main window and goes with the page.
        m_overwriteDialog = new CRestoreBackupOverwriteDlg(this);
    }
    return *m_overwriteDialog;
}

wxString CRestoreBackupStatusPage::GetPageTitle() const {
    return Text(u"CRestoreBackupStatusPage.PartOfWindowTitle", u"Restoring Files and Folders");
}

bool CRestoreBackupStatusPage::OnActivatePage(bool forward) {
    using namespace restorestatus;
    // The page object serves one restore after another, so what the last run left behind is reset
    // here, including the abort flag and the dialog's answer for all items.
    m_ignoreAll = false;
    m_abortRequested = false;
    m_finished = false;
    // 3 is not a result that stepSucceeded accepts, so a run counts as unsuccessful until a pass
    // has stored its own result.
    m_passResult = 3;
    m_passReadIndex = false;
    GetOverwriteDialog().SetApplyToAll(0);
    const CRestoreOptionsSettings options(App().GetSettings());
    m_askBeforeOverwrite = options.GetAskBeforeOverwrite();
    m_policy = options.GetOverwritePolicy();
    m_questions.Open();

    CRestoreBackupManager* const manager = Manager();
    if (manager == nullptr) {
        return false;
    }
    // Registered before the base can start a pass, since the worker reports through this callback.
    // Both failure exits below take it off again, so the manager does not keep calling a page that
    // was not activated.
    manager->SetCallback(this);
    if (readsIndexFirst(manager->GetState())) {
        if (!manager->SetStep(managerstate::kReadingIndex)) {
            manager->SetCallback(nullptr);
            return false;
        }
    }
    // The base starts the first pass (StartPreparation) once it is shown.
    if (!CWriteStatusDlg::OnActivatePage(forward)) {
        manager->SetCallback(nullptr);
        return false;
    }
    if (manager->GetState() == managerstate::kReadingIndex) {
        GetStatusLog()->AddLine(
            Text(u"CRestoreBackupStatusPage.ReadIndexStart", u"Reading archive index"));
    }
    return true;
}

bool CRestoreBackupStatusPage::OnLeavePage(bool forward) {
    // When the base refuses to leave, the questions stay open and the callback stays set, so a
    // running restore can go on.
    if (!CWriteStatusDlg::OnLeavePage(forward)) {
        return false;
    }
    m_questions.Close();
    if (CRestoreBackupManager* const manager = Manager()) {
        manager->SetCallback(nullptr);
    }
    return true;
}

void CRestoreBackupStatusPage::OnExitPressed() {
    CWriteStatusDlg::OnExitPressed();
    // A Stop the user confirmed is what IsAborted reports.
    if (m_aborted) {
        // The worker reads this atomic flag through IsAborted, so the manager learns of the stop
        // when it next asks.
        m_abortRequested = true;
    }
}

void CRestoreBackupStatusPage::OnPageMessage(CWindowMessageEvent& event) {
    switch (event.getMessage()) {
        case restorestatusmsg::kQuestion:
            m_questions.RunWaiting();
            break;
        case restorestatusmsg::kRefresh:
            OnRefresh();
            break;
        default:
            // Skipping lets the event search go on to other handlers, such as those of the base
            // page for its own messages.
            event.Skip();
            break;
    }
}

void CRestoreBackupStatusPage::OnRefresh() {
    double part = 0.0;
    double total = 0.0;
    {
        const std::lock_guard guard(m_progressLock);
        // Cleared under the same lock that guards the values. Progress stored after this point
        // queues a new refresh, so it cannot be missed. The lock is released before the controls
        // are touched, which keeps the worker from waiting for drawing.
        m_refreshQueued = false;
        part = m_partFraction;
        total = m_totalFraction;
    }
    GetPhaseBar()->SetPos(backupstatus::barPosition(part));
    GetProgressBar()->SetPos(backupstatus::barPosition(total));
    TimeEstimate().SetProgress(total);
}

// On the GUI thread the dialog is opened directly, because waiting there for the GUI thread to
// answer would never end. On the worker, Ask blocks until the question has been run, so the
// references captured by the lambda stay valid, and a changed path reaches the manager through the
// same parameter.
int CRestoreBackupStatusPage::CheckOverwrite(const zubarc::IArchiveItemInfo& item,
                                             std::u16string& path) {
    if (wxThread::IsMain()) {
        return AskOverwrite(item, path);
    }
    return m_questions.Ask([&] { return AskOverwrite(item, path); });
}

void CRestoreBackupStatusPage::OnItemFinished(const zubarc::IArchiveItemInfo& /*item*/,
                                              bool /*failed*/) {
    // The page shows no state per item: the progress tells the bytes, the error question
    // each failure.
}

// Takes the same two ways as CheckOverwrite; newPath carries the other location back to the
// caller.
int CRestoreBackupStatusPage::HandleError(const zubarc::IArchiveItemInfo* /*item*/,
                                          const std::u16string& path, std::u16string& newPath,
                                          bool isFile) {
    if (wxThread::IsMain()) {
        return AskAfterError(path, newPath, isFile);
    }
    return m_questions.Ask([&] { return AskAfterError(path, newPath, isFile); });
}

bool CRestoreBackupStatusPage::IsAborted() {
    return m_abortRequested;
}

void CRestoreBackupStatusPage::OnProgress(int /*part*/, double /*itemFraction*/,
                                          double partFraction, double totalFraction) {
    // The sink gets every report. The pacing below applies only to the page's own bars.
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->OnProgress(0, kProgressKindJob, backupstatus::reportedPercent(totalFraction));
    }
    const std::uint32_t now = m_clock();
    // Values that arrive too early are dropped, not kept for later, so the bars can lag behind the
    // last report.
    if (!backupstatus::refreshDue(now, m_lastProgressRefresh, backupstatus::kProgressRefreshMs)) {
        return;
    }
    m_lastProgressRefresh = now;
    {
        const std::lock_guard guard(m_progressLock);
        m_partFraction = partFraction;
        m_totalFraction = totalFraction;
        // A refresh already under way will read the values just stored. If 0.40 is queued and 0.45
        // arrives before the GUI thread gets to it, a single refresh shows 0.45.
        if (m_refreshQueued) {
            return;
        }
        m_refreshQueued = true;
    }
    // Reached after the lock is released, because OnRefresh takes the same mutex, which cannot be
    // locked twice by one thread.
    if (wxThread::IsMain()) {
        OnRefresh();
    } else {
        postWindowMessage({this, restorestatusmsg::kRefresh}, 0, 0);
    }
}
