#pragma once
// The write status page: the wizard page that runs and shows every operation that goes
// through the disc-writing engine — erasing a rewritable disc first, preparing the project,
// simulating or writing (a disc, an image file, a folder, a backup), verifying — and, for a
// job over several discs, the next disc. Each step runs on a worker thread of its own that
// calls only the application and the engine and posts one result message to the page; the
// page takes the result on the GUI thread, starts the next step and ends with the results and
// the "Next Step:" menus. The page is the base of the other write pages, which override its
// virtual operations. Made once with the application's page set and shown again for every
// write operation; GUI thread, except the thread procedures and the progress callback.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include <wx/string.h>

#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/status/StatusClock.h"
#include "kelvad/status/WriteStatusLayout.h"
#include "kelvad/status/WriteStatusRules.h"
#include "vanto/core/Ptr.h"
#include "vorx/Interface.h"

class CAnimation;
class CAnimationFrames;
class CEstimatedTimeRemaining;
class CFeedback_Impl;
class CKelvadApp;
class CLogView;
class CMenuBarStaticEx;
class CMenuDescriptor;
class CProgressCtrlEx;
class CReinsertDlg;
class CTransparentStatic;
class CWindowMessageEvent;
class wxStaticBox;
class wxStaticText;

namespace vorx {
class IDrive;
class IDriveDevice;
class IManager;
}  // namespace vorx

// Control ids of the page.
namespace writestatus {
inline constexpr int kTimeText = 1336;
inline constexpr int kProgressFrame = 1438;
inline constexpr int kAnimation = 1085;
inline constexpr int kStatusLine = 1088;
inline constexpr int kStatusLog = 1018;
inline constexpr int kLogFrame = 1021;
inline constexpr int kProgressBar = 1437;
inline constexpr int kBufferBar = 1022;
inline constexpr int kBufferFrame = 1023;
inline constexpr int kPhaseBar = 1153;
inline constexpr int kPhaseFrame = 1154;
inline constexpr int kNextStepGroup = 1089;
inline constexpr int kNextStepFrame = 1081;
inline constexpr int kNextStepMenus = 1083;
// Private messages of the page (the feedback sink's are in WindowMessage.h).
inline constexpr std::uint32_t kMsgWriteDone = 1228;
inline constexpr std::uint32_t kMsgPreparationDone = 1230;
inline constexpr std::uint32_t kMsgVerifyDone = 1236;
inline constexpr std::uint32_t kMsgStartOperation = 1254;
inline constexpr std::uint32_t kMsgEraseDone = 1255;
// Commands the page takes from the main window and its next-step menus.
inline constexpr int kCmdVerify = 32801;
inline constexpr int kCmdOpenFolder = 32802;
inline constexpr int kCmdWriteAgain = 1017;
inline constexpr int kCmdWriteAgainToo = 1092;
// Results of a disc request.
inline constexpr int kDiscChosen = 0;
inline constexpr int kDiscCancelled = 1;
inline constexpr int kDiscBackToOptions = 2;
}  // namespace writestatus

class CWriteStatusDlg : public CMainPage {
public:
    // The tick clock times the throttle of the progress callback (the steady clock if none).
    explicit CWriteStatusDlg(CKelvadApp& app, int templateId = 1004, status::TickClock clock = {});
    ~CWriteStatusDlg() override;

    // -- Page operations --
    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    // While a step runs the page stays: leaving would give the drives back under the worker.
    bool CanLeavePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The project's pages are put aside: the next project's status list starts empty.
    void ResetPage() override;
    // Exit reads "S&top" while a step runs: the abort questions.
    void OnExitPressed() override;
    bool GetNextButtonCaption(wxString& caption, int flag) override;
    bool OnMainCommand(int command) override;
    void LoadSkinImages() override;
    // The title for the project type and the job.
    wxString GetPageTitle() const override;

    // -- Own operations, overridden by the derived write pages --
    virtual void OpenOutputFolder();
    virtual void UpdateStepTexts();
    // The status text of the write step for the write phase; shows or hides the phase bar.
    virtual wxString SetWritingText();
    virtual void UpdateLayout();
    virtual void SetProgressDescription();
    virtual void StartAnimation();
    // The frame-set pattern of the busy state.
    virtual const char* GetBusyAnimation();
    virtual void ReportWriteFailure();
    // Called before a disc request runs (kind: writestatus request kind).
    virtual void PrepareInsertDialog(CReinsertDlg& dialog, int kind);
    virtual void SetStopButton(bool running);
    virtual void StartWriting(bool flag);
    virtual void StartPreparation();
    virtual void EndOperation();

    // -- Further operations --
    // Asks for the disc of a step (kind 0 write, 1 verify, 2 next disc, 3 erase): kDiscChosen,
    // kDiscCancelled or kDiscBackToOptions.
    int RequestDisc(bool flag, int kind);
    void AttachTaskbarProgress();
    // The progress bar at the end of a step: full when it completed, else where it stopped.
    void FinishProgress(bool complete);
    // The write step's start once its disc is there: time text, taskbar progress, Stop, the
    // writing state and a fresh feedback sink (no answer, no errors, no disc change).
    void BeginWriteStep();
    // Any thread: the text goes to the status log through the page's message queue.
    void PostStatusText(const wxString& text);
    void ResetProgress();
    void StopAnimation();
    void LoadAnimations();
    void RecalcLayout();
    void StartErasing();
    void StartVerification(bool ownStep);
    void BuildNextStepMenus(const writestatus::SNextSteps& choices);
    void OnWriteAgain();

    // The progress callback of the preparation and verification (any thread): posts the
    // progress at most once a second and answers whether to go on.
    static bool PreparationProgressCallback(CWriteStatusDlg* page, float fraction);
    // The engine's image of a job whose files are made while the engine reads them (the
    // preparation thread): the writer's options, the analysis, the image with its progress, the
    // audio check when a disc is written and the caching with its log lines. Answers whether
    // all of it went well.
    static bool PrepareStreamedDiscImage(CWriteStatusDlg* page);

    // -- State, for the derived pages and the tests --
    bool IsErasing() const { return m_erasing; }
    bool IsWriting() const { return m_writing; }
    bool IsPreparing() const { return m_preparing; }
    bool IsVerifying() const { return m_verifying; }
    bool IsIdle() const { return m_idle; }
    bool HasSucceeded() const { return m_succeeded; }
    bool IsVerified() const { return m_verified; }
    bool HasWriteSucceeded() const { return m_writeSucceeded; }
    bool WasAborted() const { return m_aborted; }
    bool AreNextStepsVisible() const { return m_nextStepsVisible; }
    int GetWritePhase() const { return m_writePhase; }
    const char* GetCurrentAnimation() const { return m_currentFrames; }
    CLogView* GetStatusLog() const { return m_statusLog; }
    wxStaticText* GetStatusLine() const { return m_statusLine; }
    CProgressCtrlEx* GetProgressBar() const { return m_progressBar; }
    CProgressCtrlEx* GetPhaseBar() const { return m_phaseBar; }
    CProgressCtrlEx* GetBufferBar() const { return m_bufferBar; }
    wxStaticBox* GetProgressFrame() const { return m_progressFrame; }
    wxStaticBox* GetPhaseFrame() const { return m_phaseFrame; }
    wxStaticBox* GetBufferFrame() const { return m_bufferFrame; }
    wxStaticBox* GetLogFrame() const { return m_logFrame; }
    wxStaticBox* GetNextStepGroup() const { return m_nextStepGroup; }
    wxWindow* GetNextStepFrame() const { return m_nextStepFrame; }
    CAnimation* GetAnimationControl() const { return m_animation; }
    CTransparentStatic* GetTimeText() const { return m_timeText; }
    CMenuBarStaticEx* GetNextStepMenuBar() const { return m_nextStepMenus; }
    const vanto::P<CMenuDescriptor>& GetActionMenu() const { return m_actionMenu; }
    const vanto::P<CMenuDescriptor>& GetGeneralMenu() const { return m_generalMenu; }
    // Waits for the worker thread of the last step to end.
    void JoinWorker();

protected:
    void OnInitDialog() override;
    CKelvadApp& App() const { return m_app; }
    CFeedback_Impl& Feedback() const;
    CEstimatedTimeRemaining& TimeEstimate() const { return *m_timeEstimate; }
    // The state as the window-free rules read it.
    writestatus::SPageState State() const;
    // Runs the procedure on the page's worker thread (the previous one is joined first).
    void StartWorker(void (*procedure)(CWriteStatusDlg*));
    // The write step of the job; the derived pages run it on the GUI thread for a job that
    // writes without a disc.
    static void WriteThreadProc(CWriteStatusDlg* page);
    // Under the page's lock: the operation has ended, and its result is posted.
    void PostResult(std::uint32_t message, bool success, std::int64_t lParam);

    // The result of the write step (message 1228); derived pages may take it themselves.
    virtual void OnWriteDone(bool success);
    // The expanded text of a key with its English default.
    wxString Text(const char16_t* key, const char16_t* english) const;
    wxString Expand(const wxString& text) const;
    // The application's message box; the button pressed.
    int Show(const wxString& text, std::uint32_t style, const wxString& caption = {});
    // The problem guide's hint; lineBreakFirst: the line break leads instead of trailing.
    wxString ProblemHint(bool lineBreakFirst);
    void ClearNextStepMenus();
    void ReleaseChosenDrive();
    bool WritesToDisc() const;
    bool Simulating() const;

    std::recursive_mutex m_lock;
    vorx::Ref<vorx::IDrive> m_chosenDrive;
    vorx::Ref<vorx::IDriveDevice> m_driveDevice;
    std::atomic<bool> m_cancelPreparation{false};
    std::atomic<bool> m_cancelVerification{false};
    bool m_erasing = false;
    bool m_writing = false;
    std::atomic<bool> m_preparing{false};
    bool m_verifying = false;
    bool m_succeeded = false;
    bool m_verificationPending = false;
    bool m_verified = false;
    bool m_writeSucceeded = false;
    bool m_aborted = false;
    bool m_verifyAsOwnStep = false;
    bool m_operationEnded = false;
    // Computed by UpdateLayout.
    bool m_idle = true;
    bool m_busy = false;
    bool m_progressShown = false;
    bool m_nextStepsVisible = false;

private:
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnPageSize(wxSizeEvent& event);
    void OnStartOperation();
    void OnEraseDone(bool success, bool discChanged);
    void OnPreparationDone(bool success);
    // Shows a failure report with the feedback sink's first error; Yes of a report that goes
    // back to the project sends the main window there.
    void ShowFailureReport(const writestatus::SFailureReport& report);
    void OnVerifyDone(bool success);
    void OnStatusText(CWindowMessageEvent& event);
    void OnDiscEvent(std::int32_t messageId);
    void PlayFrames(const char* pattern);
    // Both next-step menus draw the skin's page backdrop of the menu bar's size under them.
    void HandNextStepBackdrop();
    // The placeholders that ask the drive (%MEDIUMTYPE%, %CONTENTTYPE%) expanded now, on the GUI
    // thread before a step's worker starts: while the worker writes, the drive is the engine's
    // and a question to it would hold the GUI until the step ends.
    void CacheDriveTexts();

    static void EraseThreadProc(CWriteStatusDlg* page);
    static void PreparationThreadProc(CWriteStatusDlg* page);
    static void VerifyThreadProc(CWriteStatusDlg* page);

    CKelvadApp& m_app;
    const int m_templateId;
    const status::TickClock m_clock;
    int m_writePhase = 0;
    std::atomic<std::uint32_t> m_lastProgressPost{0};
    std::array<std::uint8_t, 70> m_mediumRecord{};
    const std::uint32_t m_createdAt;
    std::array<vanto::P<CAnimationFrames>, writestatus::kFrameSetCount> m_frameSets;
    const char* m_currentFrames = nullptr;
    std::unique_ptr<CEstimatedTimeRemaining> m_timeEstimate;
    vanto::P<CMenuDescriptor> m_actionMenu;
    vanto::P<CMenuDescriptor> m_generalMenu;
    vorx::Ref<vorx::IManager> m_engineManager;
    std::thread m_worker;
    bool m_driveTextsCached = false;
    wxString m_mediumTypeText;
    wxString m_contentTypeText;
    int m_discCategory = -1;

    CAnimation* m_animation = nullptr;
    wxStaticText* m_statusLine = nullptr;
    CTransparentStatic* m_timeText = nullptr;
    wxStaticBox* m_progressFrame = nullptr;
    CProgressCtrlEx* m_progressBar = nullptr;
    wxStaticBox* m_bufferFrame = nullptr;
    CProgressCtrlEx* m_bufferBar = nullptr;
    wxStaticBox* m_phaseFrame = nullptr;
    CProgressCtrlEx* m_phaseBar = nullptr;
    wxStaticBox* m_logFrame = nullptr;
    CLogView* m_statusLog = nullptr;
    wxStaticBox* m_nextStepGroup = nullptr;
    wxWindow* m_nextStepFrame = nullptr;
    CMenuBarStaticEx* m_nextStepMenus = nullptr;
    writestatus::SMeasuredLayout m_measured;
};
