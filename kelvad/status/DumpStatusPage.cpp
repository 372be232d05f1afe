/*
 * Runs the saving of a disc image on a worker thread and shows its progress and outcome.
 * Activation resets the page, the drive state and the feedback sink, then starts the worker, which
 * prepares and dumps. Progress and the final result come back as page messages, and the result
 * handler switches the buttons, animation and texts to the finished state. The m_done and m_failed
 * flags carry that state to the animation choice. Leaving the page cuts the sink's link to it and
 * waits for the worker before the source drive is released.
 */
#include "kelvad/status/DumpStatusPage.h"

#include <wx/button.h>
#include <wx/statbox.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/status/SourceDrive.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/util/FileHelpers.h"

namespace {

using pagetexts::localized;

// Progress of this kind is not the dump's own and leaves the bar alone.
constexpr std::int32_t kIgnoredProgressKind = 8;

}  // namespace

// Steps the caller supplies are kept, and each empty one is replaced by the application's own. The
// defaults hold app by reference, so the application must outlive the page.
CDumpStatusPage::CDumpStatusPage(CKelvadApp& app, SDumpSteps steps,
                                 std::function<std::uint32_t()> clock)
    : CSimpleStatusPage(app, std::move(clock)), m_steps(std::move(steps)) {
    if (!m_steps.prepare) {
        m_steps.prepare = [&app] { return app.PrepareImageCreation(); };
    }
    if (!m_steps.dump) {
        m_steps.dump = [&app] { return app.DumpDiscImage(); };
    }
    LoadAnimations();
}

// The worker's function holds this and calls m_steps, so it has to end before the members are
// destroyed.
CDumpStatusPage::~CDumpStatusPage() {
    WaitForWorker();
}

void CDumpStatusPage::LoadAnimations() {
    m_writing = createAnimationFrames(vanto::String(u"harddisk_write_*"), true);
    m_doneFrames = createAnimationFrames(vanto::String(u"harddisk_done_*"), false);
    m_failedFrames = createAnimationFrames(vanto::String(u"harddisk_failed_*"), false);
}

// The entry is built once and starts hidden; its command is handled in OnMainCommand.
void CDumpStatusPage::OnInitDialog() {
    CSimpleStatusPage::OnInitDialog();
    StartNextStepMenu();
    AddNextStep(dumpstatuscmd::kOpenFolder,
                localized(u"CWriteStatusDlg.OpenFolder", u"Open output folder"), u"openfolder");
    PlaceNextStepMenu();
    ShowNextSteps(false);
}

bool CDumpStatusPage::OnActivatePage(bool forward) {
    if (!CSimpleStatusPage::OnActivatePage(forward)) {
        return false;
    }
    // The page can be activated again after a finished run, so both flags are cleared before
    // SelectAnimation reads them below.
    m_done = false;
    m_failed = false;
    ShowEmptyProgress();
    ShowMinimizeByFeature();
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->EnableMenu(false);
        // During the run Exit serves as the Stop button, and Back is visible but disabled until
        // OnDumpDone offers both again.
        host->SetVisibleButtons(wizard::kExit | wizard::kBack);
        host->EnableButton(wizard::kBack, false);
        host->EnableButton(wizard::kExit, true);
        host->SetPageButtonText(wizard::kExit, localized(u"CWriteStatusDlg.StopButton", u"S&top"));
        host->SetButtonFlags(wizard::kExit, true);
        host->SetHelpTopic("#30710");
    }
    // The image is written from the source drive the options were chosen for;
    // what the application held of another task is let go first.
    App().ResetDriveState();
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->SetProgressTarget(this, simplestatusmsg::kProgress);
        // OnExitPressed sets this answer to true; clearing it here keeps a stop from an earlier
        // run out of the new one.
        sink->SetAnswerB(false);
        sink->ResetErrors();
        sink->ClearDiscChangedFlag();
        sink->ResetProgressWindow();
    }
    SetPageTitle(localized(u"CDumpStatusPage.Title", u"Saving..."));
    SetStatusText(pagetexts::expanded(App(), u"CDumpStatusPage.Desc",
                                      u"Saving source %MEDIUMTYPE% to disc image..."));
    GetProgressFrame()->SetLabel(localized(u"CDumpStatusPage.ProgressDesc", u"Progress:"));
    SelectAnimation();
    StartIdleMarquee();
    RecalcLayout();
    // Started only after the sink, texts and controls are set up, because progress may arrive as
    // soon as the worker runs. The function's result comes back as wParam of kDumpDone.
    StartWorker([this] { return DumpThreadProc(); }, dumpstatusmsg::kDumpDone);
    App().SkinWxWindow(this);
    return true;
}

// Runs on the worker thread and so touches no controls. When prepare fails, dump is not called and
// the run counts as failed.
bool CDumpStatusPage::DumpThreadProc() {
    // The drive state is the GUI thread's: a failure is reset when its result arrives there.
    return m_steps.prepare() && m_steps.dump();
}

bool CDumpStatusPage::OnPageMessage(std::uint32_t message, std::int32_t wParam,
                                    std::int64_t lParam) {
    switch (message) {
        case simplestatusmsg::kProgress:
            OnProgress(wParam, lParam);
            return true;
        case dumpstatusmsg::kDumpDone:
            OnDumpDone(wParam != 0);
            return true;
        default:
            return false;
    }
}

void CDumpStatusPage::OnProgress(std::int32_t kind, std::int64_t percent) {
    if (kind == kIgnoredProgressKind) {
        return;
    }
    GetProgressBar()->SetPos(static_cast<int>(percent));
}

// Runs on the GUI thread once per finished run, for success and failure alike.
void CDumpStatusPage::OnDumpDone(bool success) {
    // The worker has posted its last word; it ends right after.
    WaitForWorker();
    if (!success) {
        // The drive state is the GUI thread's: the worker leaves it to this
        // handler.
        App().ResetDriveState();
    }
    OfferExitAndBack();
    if (CMainDlg* const host = GetHost()) {
        // Exit goes back to the main window again.
        host->SetButtonFlags(wizard::kExit, false);
    }
    // Both flags must be set before SelectAnimation, which would otherwise pick the writing frames
    // again.
    m_done = true;
    m_failed = !success;
    SelectAnimation();
    GetProgressBar()->StopAnimation();
    ShowRunEnd(success, localized(u"CDumpStatusPage.Success", u"Saving completed successfully!"),
               [this] { ShowFailure(); });
}

// The error text is read from the sink before ResetErrors clears it, and the same text then goes
// to the page and the message box. Without a sink only the general sentence is shown. The
// session's report entry, if there is one, is marked as fatal and already shown.
void CDumpStatusPage::ShowFailure() {
    App().ShowProblemGuide();
    wxString text = pagetexts::expanded(App(), u"CDumpStatusPage.Failed", u"Saving not completed.");
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        text += wxS("\n\n");
        text += wxutil::toWxString(pagetexts::str(sink->GetLastErrorText()));
        CReportErrorHandle entry = sink->GetSessionReport();
        if (!entry.IsEmpty()) {
            entry.MarkFatal();
            entry.MarkShown();
        }
        sink->ResetErrors();
        sink->ClearDiscChangedFlag();
    }
    SetStatusText(text);
    App().ShowMessageNoCaption(text, CKelvadApp::kMbIconError);
}

void CDumpStatusPage::SelectAnimation() {
    CAnimation* const animation = GetAnimation();
    if (animation == nullptr) {
        return;
    }
    animation->Stop();
    // m_failed counts only once m_done is set: a running dump shows the writing frames, a finished
    // one the failed or done frames.
    animation->SetFrames(!m_done ? m_writing : m_failed ? m_failedFrames : m_doneFrames);
    animation->Start();
}

// Only leaves the answer in the sink and does not wait; the page changes to its finished state
// when kDumpDone arrives.
void CDumpStatusPage::OnExitPressed() {
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->SetAnswerB(true);
    }
}

bool CDumpStatusPage::OnMainCommand(int command) {
    switch (command) {
        case dumpstatuscmd::kOpenFolder:
        case dumpstatuscmd::kShowOutput:
            openPathInShell(App().GetOutputPath().toStdU16String(), 2);
            return true;
        case dumpstatuscmd::kStartRequested:
            App().StartRequestedProject();
            return true;
        default:
            return false;
    }
}

// The choice is repeated after the base class has loaded its images, so the frames still match the
// current state of the run.
void CDumpStatusPage::LoadSkinImages() {
    CSimpleStatusPage::LoadSkinImages();
    SelectAnimation();
}

// With a null target the sink no longer sends progress to a page that has been left.
void CDumpStatusPage::DetachFromSink() {
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->SetProgressTarget(nullptr, 0);
    }
}

// The order matters: progress is detached first, then the worker is awaited, and only then is the
// drive released, since the worker may still be reading from it. Leaving is not refused in either
// direction, but the call blocks until a running worker ends.
bool CDumpStatusPage::OnLeavePage(bool forward) {
    DetachFromSink();
    WaitForWorker();
    if (GetAnimation() != nullptr) {
        GetAnimation()->Stop();
    }
    releaseSourceDrive(App(), forward);
    return true;
}
