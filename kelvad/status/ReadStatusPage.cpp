/*
 * Runs a read in three steps on a worker thread while the GUI thread shows its progress and
 * result. Activation resets the flags, readies the feedback sink and the report, and only then
 * starts the thread. The thread touches no control: it posts one result message, and the message
 * handler joins it and changes buttons, texts and flags. Stop only sets an answer in the feedback
 * sink, so a stopped read also ends through that message. Leaving the page waits for the thread
 * before the source drive is released.
 */
#include "kelvad/status/ReadStatusPage.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/SourceDrive.h"
#include "wxutil/WxText.h"

namespace {

// The run-report process of the read.
constexpr const char* kReadProcess = "read-data";
// The feedback sink's progress kind that is not the read's own progress.
constexpr std::int32_t kForeignProgressKind = 8;
// The engine's error of an operation the user stopped.
constexpr std::int32_t kErrorUserAbort = -56;
// The design size of the page in dialog units.
const wxSize kTemplateSize(392, 212);

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

}  // namespace

CReadStatusPage::CReadStatusPage(CKelvadApp& app)
    : CMainPage(kTemplateSize),
      m_app(app),
      m_busyFrames(createAnimationFrames(vanto::String(u"busy_*"), true)),
      m_doneFrames(createAnimationFrames(vanto::String(u"disc_done_*"), false)),
      m_failedFrames(createAnimationFrames(vanto::String(u"disc_failed_*"), false)) {}

CReadStatusPage::~CReadStatusPage() {
    // The thread's function uses this page, and destroying a std::thread that is still joinable
    // ends the program, so the wait must come before the members go.
    JoinReadThread();
}

bool CReadStatusPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

void CReadStatusPage::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    const wxRect animation = DialogRect(151, 24, 85, 79);
    m_animation =
        new CAnimation(this, readids::kAnimation, animation.GetPosition(), animation.GetSize());
    const wxRect status = DialogRect(62, 114, 266, 20);
    m_status = new wxStaticText(
        this, readids::kStatus, localized(u"CReadStatusPage.Reading", u"Reading..."),
        status.GetPosition(), status.GetSize(), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    const wxRect frame = DialogRect(0, 140, 390, 41);
    m_frame = new wxStaticBox(this, readids::kProgressFrame,
                              localized(u"CReadStatusPage.ProgressDesc", u"Progress:"),
                              frame.GetPosition(), frame.GetSize());
    // In dialog units the bar lies inside the frame: 5 to 382 within 0 to 390 across, and 153 to
    // 171 within 140 to 181 down.
    const wxRect bar = DialogRect(5, 153, 377, 18);
    m_progress = new CProgressCtrlEx(this, readids::kProgressBar, bar.GetPosition(), bar.GetSize());
    m_progress->SetRange(0, 100);
    CMainPage::OnInitDialog();
    CAnchorLayout& layout = GetLayout();
    layout.AddWindow(m_animation, anchor::kProportionalTop | anchor::kProportionalBottom |
                                      anchor::kProportionalLeft | anchor::kProportionalRight);
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_frame), static_cast<wxWindow*>(m_progress),
          static_cast<wxWindow*>(m_status)}) {
        layout.AddWindow(window, anchor::kLeft | anchor::kRight | anchor::kCentreY);
    }
    // Both the sink's progress and the thread's result arrive through this one handler.
    Bind(EVT_WINDOW_MESSAGE, &CReadStatusPage::OnWindowMessage, this);
}

CReadStatusPage::SReadSteps CReadStatusPage::ApplicationSteps() {
    CKelvadApp& app = App();
    // The steps capture the application, not the page. The callback of the preparation answers
    // true for every value, so Stop does not act through it but through the feedback's answer.
    return {[&app] { return app.AnalyzeTracks(); },
            [&app] { return app.PrepareDiscImage([](float) { return true; }); },
            [&app] { return app.CacheData(); }};
}

void CReadStatusPage::ShowAnimation() {
    m_animation->Stop();
    m_animation->SetFrames({});
    // While m_done is false the busy frames are chosen whatever m_failed says, so both flags must
    // be set before this call. Done and failed gives the failed frames, done alone the done
    // frames.
    m_animation->SetFrames(m_done ? (m_failed ? m_failedFrames : m_doneFrames) : m_busyFrames);
    m_animation->Start();
}

void CReadStatusPage::SetStatusText(const wxString& text) {
    m_status->SetLabel(text);
    // Wrap breaks the text that is already in the label, so it must follow SetLabel. The label
    // does not resize itself, which keeps its width usable as the limit for the next text.
    m_status->Wrap(m_status->GetSize().x);
    m_status->Refresh();
}

bool CReadStatusPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    // An earlier thread must be joined before m_thread is assigned again below, because assigning
    // to a joinable std::thread ends the program.
    JoinReadThread();
    m_done = false;
    m_failed = false;
    m_active = true;
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->EnableMenu(false);
        host->SetVisibleButtons(wizard::kExit | wizard::kBack);
        // Back stays off while the thread reads; OnReadDone turns it on again and adds Next.
        host->EnableButton(wizard::kBack, false);
        host->EnableButton(wizard::kExit, true);
        host->SetButtonFlags(wizard::kExit, true);
        SetButtonText(wizard::kExit, localized(u"CWriteStatusDlg.StopButton", u"S&top"));
        host->UpdateButtons();
    }
    App().ResetDriveState();
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic("#10710");
    }
    m_progress->SetPos(0);
    // All of this must come before the thread starts. A stop answer left from an earlier read
    // would otherwise still be set for this one, and old errors would be taken for its own in
    // OnReadDone.
    if (const auto feedback = App().GetFeedback()) {
        feedback->SetProgressTarget(this, kMsgProgress);
        feedback->SetAnswerB(false);
        feedback->ResetErrors();
        feedback->ClearDiscChangedFlag();
    }
    CSessionReport& report = App().GetSessionReport();
    report.PushElement(report.BeginProcess(kReadProcess));
    SetPageTitle(localized(u"CReadStatusPage.Title", u"Reading..."));
    SetStatusText(wxutil::toWxString(App().ExpandString(wxutil::fromWxString(
        localized(u"CReadStatusPage.Desc", u"Reading source %SOURCE_MEDIUMTYPE% ...")))));
    m_frame->SetLabel(localized(u"CReadStatusPage.ProgressDesc", u"Progress:"));
    ShowAnimation();

    // Replaced steps are used only when analyze is set. Such a set must fill prepare and cache
    // too, since calling an empty std::function throws.
    const SReadSteps steps = m_steps.analyze ? m_steps : ApplicationSteps();
    // The steps are captured by copy, so a later SetReadSteps does not change a read that is
    // running.
    m_thread = std::thread([this, steps] {
        // The chain stops at the first false: if prepare fails, cache is not called and the
        // message carries 0.
        const bool success = steps.analyze() && steps.prepare() && steps.cache();
        postWindowMessage(SWindowTarget{this, kMsgReadDone}, success ? 1 : 0, 0);
    });

    App().ExcludeWindowFromSkin(m_animation);
    App().SkinWxWindow(this);
    return true;
}

void CReadStatusPage::OnExitPressed() {
    if (const auto feedback = App().GetFeedback()) {
        // Nothing is closed or joined here. The page stays as it is until the read steps return
        // and the result message arrives; the next activation clears the answer again.
        feedback->SetAnswerB(true);
    }
}

void CReadStatusPage::LoadSkinImages() {
    ReleaseCachedImages();
    // Before OnInitDialog there is no animation control, and a hidden page gets its frames from
    // ShowAnimation when it is next activated.
    if (m_animation != nullptr && IsShown()) {
        ShowAnimation();
    }
}

void CReadStatusPage::JoinReadThread() {
    // After a join the thread is no longer joinable, so a second call, such as leaving the page
    // after the result was handled, returns at once.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CReadStatusPage::OnWindowMessage(CWindowMessageEvent& event) {
    switch (event.getMessage()) {
        case kMsgProgress:
            // wParam holds the kind of progress and lParam the position: kind 8 with position 40
            // leaves the bar where it is, another kind moves it to 40.
            if (event.getWParam() != kForeignProgressKind) {
                m_progress->SetPos(static_cast<int>(event.getLParam()));
            }
            break;
        case kMsgReadDone:
            OnReadDone(event.getWParam() != 0);
            break;
        default:
            event.Skip();
            break;
    }
}

void CReadStatusPage::OnReadDone(bool success) {
    // The thread posted its result as its last act.
    JoinReadThread();
    // A result that arrives after the page was left belongs to no page any more.
    if (!m_active) {
        return;
    }
    CMainDlg* const host = GetHost();
    if (host != nullptr) {
        host->EnableMenu(true);
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        host->EnableButton(wizard::kBack, true);
        host->SetButtonFlags(wizard::kExit, false);
        host->EnableButton(wizard::kNext, true);
        SetButtonText(wizard::kExit, wxString());
        host->UpdateButtons();
    }
    m_done = true;
    m_failed = !success;
    ShowAnimation();
    CSessionReport& report = App().GetSessionReport();
    if (success) {
        // The last progress message may have been below the end of the range, so the bar is filled
        // here.
        m_progress->SetPos(100);
        SetStatusText(wxutil::toWxString(App().ExpandString(wxutil::fromWxString(
            localized(u"CReadStatusPage.Success",
                      u"Reading completed successfully!\nClick on \"Next\" to proceed.")))));
        report.EndProcess(kReadProcess);
        return;
    }
    // What a failed read leaves of the drives is dropped here, on the GUI thread, not by the
    // worker while the pages may be reading the same state.
    App().ResetDriveState();
    const auto feedback = App().GetFeedback();
    // A read the user stopped needs no guide to problems. The error must be asked for before
    // ResetErrors below drops it.
    if (!feedback || feedback->HasError() != kErrorUserAbort) {
        App().ShowProblemGuide();
    }
    wxString text = wxutil::toWxString(App().ExpandString(
        wxutil::fromWxString(localized(u"CReadStatusPage.Failed", u"Reading not completed."))));
    if (feedback) {
        text += "\n\n";
        // The error text and the report entry are also taken while the sink still has the error,
        // and the reset comes after them.
        text += wxutil::toWxString(vanto::String::copyOf(feedback->GetLastErrorText().c_str()));
        CReportErrorHandle entry = feedback->GetSessionReport();
        entry.MarkFatal();
        entry.MarkShown();
        feedback->ResetErrors();
    }
    SetStatusText(text);
    App().ShowMessage(text, wxString(), CKelvadApp::kMbIconError);
    report.EndProcess(kReadProcess);
    if (host != nullptr) {
        host->GoBack();
    }
}

bool CReadStatusPage::OnLeavePage(bool forward) {
    // The sink is taken off this page before the wait, so progress that the ending read still
    // reports is no longer addressed to it.
    if (const auto feedback = App().GetFeedback()) {
        feedback->SetProgressTarget(nullptr, 0);
    }
    JoinReadThread();
    // The join runs no events, so a result the thread posted during the wait is handled only after
    // this line and is then ignored by OnReadDone.
    m_active = false;
    m_animation->Stop();
    // The drive is released only after the join, when no read step can be running any more.
    releaseSourceDrive(App(), forward);
    return true;
}
