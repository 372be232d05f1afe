#pragma once
// The last page of the backup flow: it runs a backup on the write status page's machinery —
// the preparation, the write, the progress bars, the status messages, Stop, the ends and their
// next steps — with the backup's own texts, and it is the backup manager's callback while it
// is shown.
//
// Every step of a run works on the page's worker thread: collecting the file information
// (the manager waits for its size estimate), building a disc's image, and writing the part
// files of a folder target or the disc. The manager calls the callback there; the page never
// runs window code in a callback. An item or part-file error becomes a question that the GUI
// thread answers through the error dialog while the worker waits for it; progress and idle
// calls store their values and queue one refresh of the page. Stop and the error dialog's
// Abort set the abort flag that the manager reads through IsAborted.
//
// Made once by the program's page factory and shown for every backup run; owned by the page
// set. GUI thread, except the IBackupCallback operations (any thread). Raises nothing.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "kelvad/backup/BackupCallback.h"
#include "kelvad/backup/pages/ArchiveWriteStatusPage.h"
#include "kelvad/backup/pages/BackupStatusRules.h"

class CBackupManager;

// Private messages of the page (beside the write status page's own).
namespace backupstatusmsg {
// Starts the file information and image of a disc run, and of a folder run.
inline constexpr std::uint32_t kPrepareDisc = 1256;
inline constexpr std::uint32_t kPrepareFolder = 1257;
// The worker stored new progress (lParam 1: with the bars) or finished collecting (2).
inline constexpr std::uint32_t kRefresh = 1263;
}  // namespace backupstatusmsg

class CBackupStatusPage : public CArchiveWriteStatusPage, public IBackupCallback {
public:
    // The tick clock paces the refreshes (the steady clock if none).
    explicit CBackupStatusPage(CKelvadApp& app, status::TickClock clock = {});
    ~CBackupStatusPage() override;

    bool OnActivatePage(bool forward) override;
    void OnExitPressed() override;

    // -- The write status page's steps and texts, for a backup --
    // The first part file, selected in the file manager (a folder target).
    void OpenOutputFolder() override;
    void SetProgressDescription() override;
    const char* GetBusyAnimation() override;
    void PrepareInsertDialog(CReinsertDlg& dialog, int kind) override;
    void StartWriting(bool flag) override;
    void StartPreparation() override;
    void EndOperation() override;

    // -- IBackupCallback (any thread) --
    bool AcceptItem(const std::u16string& path) override;
    int OnItemError(const std::u16string& path) override;
    int OnFatalError(const std::u16string& path) override;
    bool IsAborted() override;
    void OnProgress(int part, double item, double partFraction, double overall) override;
    void OnIdle() override;

    // -- State, for the tests --
    bool IsCollecting() const { return m_collecting; }
    bool IsAbortRequested() const { return m_abortRequested; }
    bool IsFolderTarget() const;
    // The items the last run left out, as shown.
    const std::vector<std::u16string>& GetSkippedItems() const { return m_skipped; }
    std::u16string GetCurrentItem() const;

protected:
    SStepLine StepLine() const override;
    void OnWriteDone(bool success) override;
    void SetManagerCallback(bool attach) override;
    void OnAbortChosen() override { m_abortRequested = true; }

private:
    CBackupManager* Manager() const;
    backupstatus::SRunFacts RunFacts() const;
    bool EstimateFinished() const;
    void OnPageMessage(CWindowMessageEvent& event);
    void OnPrepareDisc();
    void OnPrepareFolder();
    void OnRefresh(std::int64_t what);
    void EndFolderRun(bool success);
    void LogSkippedItems();
    // Stores the values and queues one refresh (the page handles it directly on its own
    // thread).
    void QueueRefresh(std::int64_t what);

    static void DiscPreparationProc(CWriteStatusDlg* page);
    static void FolderPreparationProc(CWriteStatusDlg* page);
    static void FolderWriteProc(CWriteStatusDlg* page);

    const status::TickClock m_clock;
    std::atomic<bool> m_collecting{false};
    std::atomic<bool> m_abortRequested{false};
    bool m_withErrors = false;
    bool m_empty = false;
    std::vector<std::u16string> m_skipped;

    // Written by the callbacks, read by the refresh on the GUI thread.
    mutable std::mutex m_progressLock;
    std::u16string m_currentItem;
    double m_partFraction = 0.0;
    double m_overallFraction = 0.0;
    bool m_refreshQueued = false;
    std::atomic<std::uint32_t> m_lastProgressRefresh;
    std::atomic<std::uint32_t> m_lastIdleRefresh;
};
