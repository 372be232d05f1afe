#pragma once
// The last page of the restore flow: it runs the restore on the write status page's machinery
// — the progress bars, the status messages, Stop, the end and its next steps — with the
// restore's own texts, and it is the restore manager's callback while it is shown.
//
// A restore runs as passes, one per part: each pass asks for the part the manager needs (the
// part prompt, on the GUI thread), then reads the index or restores from that part on the
// page's worker thread. The manager calls the callback there; the page never runs window code
// in a callback. An overwrite question or an error becomes a question that the GUI thread
// answers through its dialog while the worker waits for it; progress stores its values and
// queues one refresh of the page. Stop sets the abort flag that the manager reads through
// IsAborted.
//
// Made once by the program's page factory and shown for every restore; owned by the page set.
// GUI thread, except the IRestoreBackupCallback operations (the worker). Raises nothing.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "kelvad/backup/RestoreBackupCallback.h"
#include "kelvad/backup/restore/RestoreQuestion.h"
#include "kelvad/status/WriteStatusDlg.h"

class CRestoreBackupManager;
class CRestoreBackupOverwriteDlg;

// Private messages of the page (beside the write status page's own).
namespace restorestatusmsg {
// A question of the worker waits for its answer.
inline constexpr std::uint32_t kQuestion = 1262;
// The worker stored new progress.
inline constexpr std::uint32_t kRefresh = 1263;
}  // namespace restorestatusmsg

class CRestoreBackupStatusPage : public CWriteStatusDlg, public IRestoreBackupCallback {
public:
    // The tick clock paces the refreshes (the steady clock if none).
    explicit CRestoreBackupStatusPage(CKelvadApp& app, status::TickClock clock = {});
    ~CRestoreBackupStatusPage() override;

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    void OnExitPressed() override;
    wxString GetPageTitle() const override;

    // -- The write status page's steps, for a restore --
    // The chosen target folder in the file manager.
    void OpenOutputFolder() override;
    // A pass needs no preparation: its step follows at once.
    void StartPreparation() override;
    // One pass: the part prompt, then the manager's step on the worker.
    void StartWriting(bool flag) override;

    // -- IRestoreBackupCallback (the worker) --
    int CheckOverwrite(const zubarc::IArchiveItemInfo& item, std::u16string& path) override;
    void OnItemFinished(const zubarc::IArchiveItemInfo& item, bool failed) override;
    int HandleError(const zubarc::IArchiveItemInfo* item, const std::u16string& path,
                    std::u16string& newPath, bool isFile) override;
    bool IsAborted() override;
    void OnProgress(int part, double itemFraction, double partFraction,
                    double totalFraction) override;

    // -- The questions, on the GUI thread --
    // The overwrite question of one item: the options' decision, or the overwrite dialog
    // (or its answer for all); path may become the dialog's other location.
    int AskOverwrite(const zubarc::IArchiveItemInfo& item, std::u16string& path);
    // The error question: the error's text from the feedback sink, the error dialog (or
    // "ignore" at once after Ignore All), the run report's entry.
    int AskAfterError(const std::u16string& path, std::u16string& newPath, bool isFile);
    // The part the manager needs, looked for and asked for; false when the user cancelled.
    bool PromptForRequiredPart();

    // -- State, for the tests --
    bool IsIgnoringAll() const { return m_ignoreAll; }
    bool IsAbortRequested() const { return m_abortRequested; }
    bool IsRunFinished() const { return m_finished; }
    int GetOverwritePolicy() const { return m_policy; }
    bool IsAskingBeforeOverwrite() const { return m_askBeforeOverwrite; }
    // Made on first use, kept for the page's life.
    CRestoreBackupOverwriteDlg& GetOverwriteDialog();

protected:
    void OnWriteDone(bool success) override;

private:
    CRestoreBackupManager* Manager() const;
    void OnPageMessage(CWindowMessageEvent& event);
    void OnRefresh();
    // The end of a pass: the next pass, or the end of the restore with its result and next
    // steps.
    void EndPass();
    void BuildRestoreNextSteps();

    static void StepProc(CWriteStatusDlg* page);

    const status::TickClock m_clock;
    CRestoreQuestionBridge m_questions;
    CRestoreBackupOverwriteDlg* m_overwriteDialog = nullptr;
    std::atomic<bool> m_abortRequested{false};
    bool m_ignoreAll = false;
    bool m_askBeforeOverwrite = true;
    int m_policy = 0;
    bool m_finished = false;
    // The last pass: whether it read the index, and the manager's result.
    std::atomic<bool> m_passReadIndex{false};
    std::atomic<int> m_passResult{3};

    // Written by the callbacks, read by the refresh on the GUI thread.
    mutable std::mutex m_progressLock;
    double m_partFraction = 0.0;
    double m_totalFraction = 0.0;
    bool m_refreshQueued = false;
    std::atomic<std::uint32_t> m_lastProgressRefresh;
};
