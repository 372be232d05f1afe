/*
 * Runs one rip for each activation of the page and shows its course and its end. Activation resets
 * the page, opens an entry in the session report and starts a CRipThread, which calls back through
 * the private IRipThreadHost methods at the end of the code. Those calls don't touch the controls:
 * progress goes through the application's feedback sink, and questions and the end of the rip are
 * posted as window messages that OnPageMessage hands out on the GUI thread. m_running marks a rip
 * whose end is still to be handled; OnRipDone or OnLeavePage clears it, whichever comes first.
 */
#include "kelvad/rip/pages/RipStatusPage.h"

#include <algorithm>

#include <wx/statbox.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipEncoders.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/status/SourceDrive.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/util/FileHelpers.h"
#include "wxutil/WxText.h"

namespace {

using pagetexts::localized;

// The same key opens and closes the session report's process, so the two calls must keep using
// this constant.
constexpr const char* kReadData = "read-data";
constexpr int kIdYes = 6;
// The bar counts hundredths of a percent.
constexpr int kBarRange = 10000;

}  // namespace

// The three frame sets are made once and kept; UpdateAnimation only switches between them.
CRipStatusPage::CRipStatusPage(CKelvadApp& app, std::function<std::uint32_t()> clock)
    : CSimpleStatusPage(app, std::move(clock)) {
    m_busyFrames = createAnimationFrames(vanto::String(u"busy_*"), true);
    m_doneFrames = createAnimationFrames(vanto::String(u"disc_done_*"), true);
    m_failedFrames = createAnimationFrames(vanto::String(u"disc_failed_*"), true);
}

CRipStatusPage::~CRipStatusPage() {
    // The thread calls back into this object, so it must have ended before the members are
    // destroyed.
    StopAndWait();
}

// The next steps are added between StartNextStepMenu and PlaceNextStepMenu, then hidden, since
// they make no sense before a rip has ended.
void CRipStatusPage::OnInitDialog() {
    CSimpleStatusPage::OnInitDialog();
    StartNextStepMenu();
    AddNextStep(ripstatuscmd::kOpenFolder,
                localized(u"CWriteStatusDlg.OpenFolder", u"Open output folder"), u"openfolder");
    AddNextStep(
        ripstatuscmd::kRipAnother,
        pagetexts::expanded(App(), u"CRipStatusPage.RipAnotherCDR", u"Rip another %IMPORTANTDTCS%"),
        u"ripanothercd");
    PlaceNextStepMenu();
    GetProgressBar()->SetRange(0, kBarRange);
    ShowNextSteps(false);
}

bool CRipStatusPage::OnActivatePage(bool forward) {
    if (!CSimpleStatusPage::OnActivatePage(forward)) {
        return false;
    }
    // The thread of an earlier activation must be over before its object is replaced below.
    StopAndWait();
    m_finished = false;
    m_failed = false;
    ShowEmptyProgress();
    StartIdleMarquee();
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->EnableMenu(false);
        host->SetVisibleButtons(wizard::kExit | wizard::kBack);
        host->EnableButton(wizard::kBack, false);
        host->EnableButton(wizard::kExit, true);
        host->SetPageButtonText(wizard::kExit, localized(u"CWriteStatusDlg.StopButton", u"S&top"));
        host->SetButtonFlags(wizard::kExit, true);
        host->SetHelpTopic("#120400");
    }
    ShowMinimizeByFeature();
    // The progress target is set before the thread starts, so the first reports already reach this
    // page; DetachFromSink takes it away again.
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->SetProgressTarget(this, simplestatusmsg::kProgress);
        sink->SetAnswerB(false);
        sink->ResetErrors();
        sink->ClearDiscChangedFlag();
        sink->ResetProgressWindow();
    }
    CSessionReport& report = App().GetSessionReport();
    report.PushElement(report.BeginProcess(kReadData));
    m_processOpen = true;
    SetPageTitle(localized(u"CRipStatusPage.Title", u"Ripping..."));
    SetStatusText(localized(u"CRipStatusPage.Desc", u"Saving audio files..."));
    GetProgressFrame()->SetLabel(localized(u"CRipStatusPage.ProgressDesc", u"Progress:"));
    UpdateAnimation();
    RecalcLayout();
    m_errorText.clear();
    // The base is private, so the conversion is made here in a member; std::make_unique could not
    // convert the page itself.
    IRipThreadHost& threadHost = *this;
    m_thread = std::make_unique<CRipThread>(App().GetRipAudioContext(), threadHost);
    m_running = true;
    // The callback runs on the ripping thread, so it only posts the result; joining from here
    // would make the thread wait for itself.
    m_thread->Start([this](bool result) {
        postWindowMessage(SWindowTarget{this, ripstatusmsg::kRipDone}, result ? 1 : 0, 0);
    });
    App().SkinWxWindow(this);
    return true;
}

// Does nothing before the first rip. m_thread is kept afterwards, so leaving the page after a
// finished rip calls Stop and Join once more.
void CRipStatusPage::StopAndWait() {
    if (m_thread) {
        m_thread->Stop();
        m_thread->Join();
    }
}

// m_running stays set, so the end message of the stopped rip is still handled by OnRipDone, which
// gives the buttons back.
void CRipStatusPage::OnExitPressed() {
    StopAndWait();
}

bool CRipStatusPage::OnPageMessage(std::uint32_t message, std::int32_t wParam,
                                   std::int64_t lParam) {
    switch (message) {
        case simplestatusmsg::kProgress:
            OnRipProgress(lParam);
            return true;
        case ripstatusmsg::kRipQuestion:
            OnRipQuestion();
            return true;
        case ripstatusmsg::kRipDone:
            OnRipDone(wParam != 0);
            return true;
        default:
            return false;
    }
}

void CRipStatusPage::OnRipProgress(std::int64_t percent) {
    // Clamped before scaling to the bar's range: 37 becomes 3700, and 120 becomes 10000.
    GetProgressBar()->SetPos(static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100) * 100));
}

void CRipStatusPage::OnRipQuestion() {
    std::shared_ptr<CRipQuestion> question;
    {
        // The question is taken out under the lock, but the lock is released before the message
        // box opens; otherwise Ask would block the ripping thread for as long as the box is up. A
        // message that finds the slot empty is ignored.
        const std::lock_guard guard(m_questionLock);
        question = std::move(m_question);
    }
    if (!question) {
        return;
    }
    const int answer = App().ShowMessageNoCaption(
        wxutil::toWxString(vanto::String(question->GetText().c_str())), question->GetStyle());
    RecalcLayout();
    // A question without a choice counts as agreed whichever button closed the box; with a choice,
    // only Yes agrees.
    question->Answer(!question->HasChoice() || answer == kIdYes);
}

void CRipStatusPage::OnRipDone(bool success) {
    if (!m_running) {
        // The page was left meanwhile: the end of that rip is not shown.
        return;
    }
    m_running = false;
    if (m_thread) {
        // The end message can arrive while the thread is still winding down, so the error text is
        // read only after the join.
        m_thread->Join();
        m_errorText = m_thread->GetErrorText();
    }
    OfferExitAndBack();
    if (CMainDlg* const host = GetHost()) {
        host->SetButtonFlags(wizard::kExit, false);
    }
    // Both flags must be set before UpdateAnimation, which chooses the frames by them.
    m_finished = true;
    m_failed = !success;
    UpdateAnimation();
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->ResetProgressWindow();
    }
    GetProgressBar()->StopAnimation();
    if (m_processOpen) {
        App().GetSessionReport().EndProcess(kReadData);
        m_processOpen = false;
    }
    ShowRunEnd(success, localized(u"CRipStatusPage.Success", u"Ripping completed successfully!"),
               [this] { ShowFailureMessage(); });
}

// When the thread left no error text, the status line's current text is shown instead.
void CRipStatusPage::ShowFailureMessage() {
    const wxString text = m_errorText.empty()
                              ? GetStatusText()
                              : wxutil::toWxString(vanto::String(m_errorText.c_str()));
    SetStatusText(text);
    App().ShowMessage(text, wxString(), CKelvadApp::kMbIconError);
}

void CRipStatusPage::UpdateAnimation() {
    CAnimation* const animation = GetAnimation();
    if (animation == nullptr) {
        return;
    }
    animation->Stop();
    // m_failed counts only once the rip is finished; until then the busy frames show.
    animation->SetFrames(!m_finished ? m_busyFrames : m_failed ? m_failedFrames : m_doneFrames);
    animation->Start();
}

void CRipStatusPage::OnOpenOutputFolder() {
    openPathInShell(App().GetRipAudioContext().GetOutputFolder(), 0);
}

bool CRipStatusPage::OnMainCommand(int command) {
    switch (command) {
        case ripstatuscmd::kOpenFolder:
        case ripstatuscmd::kShowOutput:
            OnOpenOutputFolder();
            return true;
        case ripstatuscmd::kRipAnother:
            if (CMainDlg* const host = GetHost()) {
                host->PostPageMessage(0, App().GetProjectState().sameProjectPage);
            }
            return true;
        case ripstatuscmd::kStartRequested:
            App().StartRequestedProject();
            return true;
        default:
            return false;
    }
}

bool CRipStatusPage::GetNextButtonCaption(wxString& caption, int) {
    caption = localized(u"CRipStatusPage.Rip", u"&Rip >");
    return true;
}

void CRipStatusPage::LoadSkinImages() {
    CSimpleStatusPage::LoadSkinImages();
    UpdateAnimation();
}

void CRipStatusPage::DetachFromSink() {
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->SetProgressTarget(nullptr, 0);
    }
}

bool CRipStatusPage::OnLeavePage(bool forward) {
    // Detached first, so the rip being stopped sends no more progress to a page that is going
    // away.
    DetachFromSink();
    StopAndWait();
    if (m_running) {
        // Left while ripping: the rip ends here, its posted end finds the page left.
        m_running = false;
        m_finished = true;
        m_failed = true;
        if (m_processOpen) {
            App().GetSessionReport().EndProcess(kReadData);
            m_processOpen = false;
        }
    }
    if (GetAnimation() != nullptr) {
        GetAnimation()->Stop();
    }
    // The source drive is released only on the way forward; going back keeps it.
    if (forward) {
        releaseSourceDrive(App(), forward);
    }
    return true;
}

vorx::Ref<vorx::IBufferedReader> CRipStatusPage::CreateReader(vorx::IReadStream* stream) {
    const vorx::Ref<vorx::IManager>& manager = App().GetEngineManager();
    return manager ? vorx::Ref<vorx::IBufferedReader>::adopt(manager->CreateBufferedReader(stream))
                   : vorx::Ref<vorx::IBufferedReader>();
}

std::unique_ptr<IAudioSink> CRipStatusPage::CreateEncoder(std::int32_t format) {
    return m_encoderFactory ? m_encoderFactory(format) : makeRipEncoder(format);
}

// Called on the ripping thread; the sink passes the value on to the target set at activation, and
// it comes back as kProgress.
void CRipStatusPage::OnProgress(std::int32_t percent) {
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->OnProgress(0, 5, percent);
    }
}

void CRipStatusPage::Ask(const std::shared_ptr<CRipQuestion>& question) {
    {
        // The question is stored before its message is posted, so the handler finds it. There is
        // one slot: a question not yet taken would be replaced by the next. The call does not
        // wait; the answer comes through the shared question object.
        const std::lock_guard guard(m_questionLock);
        m_question = question;
    }
    postWindowMessage(SWindowTarget{this, ripstatusmsg::kRipQuestion}, 0, 0);
}

void CRipStatusPage::ReportWriteError(const SRipWriteError& error) {
    reportRipWriteError(App().GetSessionReport(), error);
}

std::u16string CRipStatusPage::Localized(const std::u16string& key, const std::u16string& english) {
    return wxutil::toU16String(localized(key.c_str(), english.c_str()));
}
