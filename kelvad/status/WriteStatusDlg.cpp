// The write status page: construction, its controls and their layout, entering and leaving,
// and the messages of the feedback sink and of the worker threads.
#include "kelvad/status/WriteStatusDlg.h"

#include <wx/log.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/EstimatedTimeRemaining.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/textviews/LogView.h"
#include "vorx/Manager.h"
#include "vorx/Text.h"
#include "wxutil/WxText.h"

namespace {

// The template of the page in dialog units.
constexpr int kTemplateWidth = 389;
// The controls keep 7 units from the edges: the upper frames end at 96 + 286 = 382 of 389, the
// lower ones at 128 + 102 = 230 of 237.
constexpr int kTemplateHeight = 237;
// Animation mode of both bars: the marquee after an idle time.
constexpr int kBarModeMarqueeWhenIdle = 2;
constexpr int kBarIdleDelayMs = 5000;
// Style of the next-step menus (the last page's).
constexpr int kMenuStyleLastPage = 1;

// Left, top, right and bottom distance of the inner rectangle from its frame. GetRight and
// GetBottom name the last pixel inside, and that offset of one cancels in the subtraction. With
// the phase rectangles in template units, 103, 94, 272, 26 around 110, 105, 258, 9 gives 7, 11, 7
// and 6.
writestatus::SInsets insetsOf(const wxRect& frame, const wxRect& inner) {
    return {inner.x - frame.x, inner.y - frame.y, frame.GetRight() - inner.GetRight(),
            frame.GetBottom() - inner.GetBottom()};
}

}  // namespace

// Members are initialised in the order the class declares them, so m_clock has to stay declared
// ahead of m_createdAt and m_timeEstimate, which use it. No control exists yet; OnInitDialog makes
// them.
CWriteStatusDlg::CWriteStatusDlg(CKelvadApp& app, int templateId, status::TickClock clock)
    : CMainPage(wxSize(kTemplateWidth, kTemplateHeight)),
      m_app(app),
      m_templateId(templateId),
      m_clock(status::orSteady(std::move(clock))),
      m_createdAt(m_clock()),
      m_timeEstimate(std::make_unique<CEstimatedTimeRemaining>(m_clock)),
      m_actionMenu(vanto::newObject<CMenuDescriptor>(kMenuStyleLastPage)),
      m_generalMenu(vanto::newObject<CMenuDescriptor>(kMenuStyleLastPage)),
      m_engineManager(app.GetEngineManager()) {
    LoadAnimations();
    StopAnimation();
    ReleaseCachedImages();
    // A virtual call in a constructor reaches this class's own version; the override of a derived
    // page does not run here.
    StartAnimation();
}

CWriteStatusDlg::~CWriteStatusDlg() {
    // A step still running is told to stop; its thread ends before the page goes.
    m_cancelPreparation = true;
    m_cancelVerification = true;
    // The worker holds a bare pointer to the page, so it has to end before the references below
    // are released. A std::thread that is still joinable when destroyed would also terminate the
    // program.
    JoinWorker();
    m_chosenDrive.reset();
    m_driveDevice.reset();
    m_engineManager.reset();
}

bool CWriteStatusDlg::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// The application must already hold its feedback sink when this is called, as the pointer is used
// without a test.
CFeedback_Impl& CWriteStatusDlg::Feedback() const {
    return *m_app.GetFeedback();
}

// Slot i of m_frameSets belongs to entry i of kFrameSets, so one index serves both tables.
void CWriteStatusDlg::LoadAnimations() {
    for (std::size_t i = 0; i < writestatus::kFrameSetCount; ++i) {
        m_frameSets[i] =
            createAnimationFrames(vanto::String::fromUTF8Bytes(writestatus::kFrameSets[i].pattern),
                                  writestatus::kFrameSets[i].loop);
    }
}

// Makes the controls at their template places, keeps the measurements of those places for
// RecalcLayout, and only then binds the events and lays the page out. The controls are children of
// the page, which deletes them with itself; the members are plain pointers to them.
void CWriteStatusDlg::OnInitDialog() {
    using namespace writestatus;
    // The pages of the flows show the skin's page colour; the controls take it over.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    const wxRect progressFrame = DialogRect(96, 18, 286, 30);
    const wxRect progressBar = DialogRect(103, 30, 272, 11);
    // Right above the frame's top line (drawn through the middle of the frame's label), which
    // would run through a text on it: the text draws no background of its own.
    const wxRect timeText = DialogRect(230, 13, 145, 9);
    const wxRect bufferFrame = DialogRect(96, 56, 286, 30);
    const wxRect bufferBar = DialogRect(103, 68, 272, 11);
    const wxRect phaseFrame = DialogRect(103, 94, 272, 26);
    const wxRect phaseBar = DialogRect(110, 105, 258, 9);
    const wxRect logFrame = DialogRect(7, 128, 184, 102);
    const wxRect log = DialogRect(13, 139, 172, 85);
    const wxRect group = DialogRect(197, 128, 185, 102);
    // Three lines under the picture: the longest texts (a backup saved with items left out)
    // take three at this width; the log frame begins below them.
    const wxRect statusLine = DialogRect(7, 100, 82, 27);

    m_animation = new CAnimation(this, kAnimation, DialogRect(7, 7, 82, 82).GetPosition(),
                                 DialogRect(7, 7, 82, 82).GetSize());
    m_statusLine =
        new wxStaticText(this, kStatusLine, wxString(), statusLine.GetPosition(),
                         statusLine.GetSize(), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_progressFrame = new wxStaticBox(this, kProgressFrame, wxString(), progressFrame.GetPosition(),
                                      progressFrame.GetSize());
    m_timeText = new CTransparentStatic(this, kTimeText, wxString(), timeText.GetPosition(),
                                        timeText.GetSize(), wxALIGN_RIGHT);
    m_progressBar = new CProgressCtrlEx(this, kProgressBar, progressBar.GetPosition(),
                                        progressBar.GetSize(), m_clock);
    m_bufferFrame = new wxStaticBox(this, kBufferFrame, wxString(), bufferFrame.GetPosition(),
                                    bufferFrame.GetSize());
    // The buffer's fill in the same classic look as the progress; it never runs a marquee.
    m_bufferBar = new CProgressCtrlEx(this, kBufferBar, bufferBar.GetPosition(),
                                      bufferBar.GetSize(), m_clock);
    m_phaseFrame = new wxStaticBox(this, kPhaseFrame, wxString(), phaseFrame.GetPosition(),
                                   phaseFrame.GetSize());
    m_phaseBar =
        new CProgressCtrlEx(this, kPhaseBar, phaseBar.GetPosition(), phaseBar.GetSize(), m_clock);
    m_logFrame =
        new wxStaticBox(this, kLogFrame, wxString(), logFrame.GetPosition(), logFrame.GetSize());
    m_statusLog = new CLogView(this, kStatusLog, log.GetPosition(), log.GetSize());
    m_nextStepGroup =
        new wxStaticBox(this, kNextStepGroup, wxString(), group.GetPosition(), group.GetSize());
    // The next-step area gets the same margins inside its group as the log has in its frame. In
    // template units the log sits 6 and 11 in and is 12 narrower and 17 lower than its frame, so
    // the group 197, 128, 185, 102 gives 203, 139, 173, 85.
    const wxRect inner(group.x + (log.x - logFrame.x), group.y + (log.y - logFrame.y),
                       group.width - (logFrame.width - log.width),
                       group.height - (logFrame.height - log.height));
    m_nextStepFrame = new wxWindow(this, kNextStepFrame, inner.GetPosition(), inner.GetSize());
    m_nextStepMenus = new CMenuBarStaticEx(this, kNextStepMenus, inner);

    CMainPage::OnInitDialog();

    m_timeText->SetText(wxString());
    // The estimate exists since the constructor but has no control to write to until now.
    m_timeEstimate->SetDisplay(m_timeText);
    for (CProgressCtrlEx* const bar : {m_progressBar, m_phaseBar}) {
        bar->SetMode(kBarModeMarqueeWhenIdle);
        bar->SetIdleDelay(kBarIdleDelayMs);
    }
    m_progressFrame->SetLabel(Text(u"CWriteStatusDlg.ctrlProgressDesc", u"Progress:"));
    m_logFrame->SetLabel(Text(u"CWriteStatusDlg.ctrlStatusDesc", u"Status Messages:"));
    m_bufferFrame->SetLabel(Text(u"CWriteStatusDlg.ctrlBufferStateDesc", u"Buffer Status:"));
    m_nextStepGroup->SetLabel(Text(u"CWriteStatusDlg.ctrlNextStep", u"Next Step:"));
    // Buffer levels are put into the bar unscaled by OnWindowMessage, so this range has to fit the
    // values of the sink.
    m_bufferBar->SetRange(0, 100);

    // Taken from the template rectangles and not from the controls, so later resizing does not
    // change them. They must be complete before UpdateLayout below, whose RecalcLayout computes
    // every place from them.
    m_measured.progressFrameHeight = progressFrame.height;
    m_measured.bufferFrameHeight = bufferFrame.height;
    m_measured.phaseFrameHeight = phaseFrame.height;
    m_measured.progressInsets = insetsOf(progressFrame, progressBar);
    m_measured.bufferInsets = insetsOf(bufferFrame, bufferBar);
    m_measured.phaseInsets = insetsOf(phaseFrame, phaseBar);
    m_measured.logInsets = insetsOf(logFrame, log);
    // GetRight is the last pixel inside the frame, so one is added to reach its outer edge. In
    // template units: 382 - 230 = 152.
    m_measured.timeTextFromRight = progressFrame.GetRight() + 1 - timeText.x;
    // Negative, since the text begins above its frame: 13 - 18 = -5 in template units.
    m_measured.timeTextTop = timeText.y - progressFrame.y;
    m_measured.timeTextSize = timeText.GetSize();
    m_measured.statusLineHeight = statusLine.height;
    // Only the height matters here: 14 dialog units converted to pixels.
    m_measured.topButtonHeight = DialogRect(0, 0, 0, 14).height;

    // The exceptions are named before the page is skinned, so the call below can already leave
    // these three out.
    m_app.ExcludeWindowsFromSkin({m_animation, m_timeText, m_nextStepMenus});
    m_app.SkinWxWindow(this);
    // Bound last, because the handlers use the controls made above.
    Bind(EVT_WINDOW_MESSAGE, &CWriteStatusDlg::OnWindowMessage, this);
    Bind(wxEVT_SIZE, &CWriteStatusDlg::OnPageSize, this);
    UpdateLayout();
}

// Skip lets the other size handlers of the window see the event too.
void CWriteStatusDlg::OnPageSize(wxSizeEvent& event) {
    event.Skip();
    RecalcLayout();
}

void CWriteStatusDlg::RecalcLayout() {
    // The controls are made together in OnInitDialog, so this one pointer tells whether there is
    // anything to place.
    if (m_animation == nullptr) {
        return;
    }
    const wxSize client = GetClientSize();
    // Falls back to 96, the usual 100 percent scale, when the window reports no DPI.
    const int dpi = GetDPI().y > 0 ? GetDPI().y : 96;
    // The measured sizes are in this window's pixels already; the DPI scales the limits.
    const writestatus::SLayoutPlaces places =
        writestatus::computeLayout(client, dpi, m_measured, m_nextStepsVisible);
    m_animation->SetSize(places.animation);
    m_progressFrame->SetSize(places.progress.frame);
    m_progressBar->SetSize(places.progress.bar);
    m_timeText->SetSize(places.progress.side);
    m_bufferFrame->SetSize(places.buffer.frame);
    m_bufferBar->SetSize(places.buffer.bar);
    m_phaseFrame->SetSize(places.phase.frame);
    m_phaseBar->SetSize(places.phase.bar);
    m_statusLine->SetSize(places.statusLine);
    m_logFrame->SetSize(places.logFrame);
    m_statusLog->SetSize(places.log);
    // While hidden, the next-step controls keep their last places. UpdateLayout sets the flag
    // before it calls here, so they are placed as soon as they show.
    if (m_nextStepsVisible) {
        m_nextStepGroup->SetSize(places.nextStepGroup);
        m_nextStepFrame->SetSize(places.nextStepFrame);
        m_nextStepMenus->SetSize(places.nextStepMenus);
        m_nextStepMenus->ArrangeHosts(true);
        // Comes after the menu bar has its new size, because the backdrop is made in that size.
        HandNextStepBackdrop();
    }
    Refresh(false);
}

// Derives the summary flags from the step flags, so it has to run after a step flag changes. While
// only preparing, for example, m_busy is true, m_idle and m_progressShown are false, and the next
// steps are hidden.
void CWriteStatusDlg::UpdateLayout() {
    m_progressShown = m_writing || m_verifying || m_erasing;
    m_busy = m_writing || m_verifying || m_preparing || m_erasing;
    m_idle = !m_busy;
    m_nextStepsVisible =
        m_idle && (m_actionMenu->GetItemCount() > 0 || m_generalMenu->GetItemCount() > 0);
    // The flags above are computed even before the controls exist; only showing and placing needs
    // them.
    if (m_logFrame == nullptr) {
        return;
    }
    m_logFrame->Show();
    m_statusLog->Show();
    m_nextStepFrame->Show(m_nextStepsVisible);
    m_nextStepMenus->Show(m_nextStepsVisible);
    m_nextStepGroup->Show(m_nextStepsVisible);
    if (CMainDlg* const host = GetHost()) {
        host->EnableFileMenu(m_idle);
    }
    // Each call hides the buffer and phase controls, so code that wants them visible has to show
    // them after it. RecalcLayout places them all the same.
    m_bufferBar->Hide();
    m_bufferFrame->Hide();
    m_phaseBar->Hide();
    m_phaseFrame->Hide();
    RecalcLayout();
}

// Playback stops before the cached images are released and starts again afterwards, so no frame is
// drawn from an image that is being dropped.
void CWriteStatusDlg::LoadSkinImages() {
    StopAnimation();
    ReleaseCachedImages();
    StartAnimation();
}

bool CWriteStatusDlg::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        // When the base refuses, nothing of the page has changed yet.
        return false;
    }
    CMainDlg* const host = GetHost();
    if (const char* const topic =
            writestatus::helpTopic(m_app.GetCurrentProjectType(), m_app.IsWritingToImage());
        topic != nullptr && host != nullptr) {
        host->SetHelpTopic(topic);
    }
    // The page object is used again for every operation, so the results of the last one would
    // otherwise show up in the new texts and menus.
    m_erasing = false;
    m_writing = false;
    m_preparing = false;
    m_verifying = false;
    m_succeeded = false;
    m_verificationPending = false;
    m_verified = false;
    m_writeSucceeded = false;
    m_aborted = false;
    m_timeText->Show();
    // Needs the cleared flags, since State copies them for the text rules.
    UpdateStepTexts();

    CFeedback_Impl& feedback = Feedback();
    // Each kind of report from the sink arrives as a message with its own number, which
    // OnWindowMessage sorts out on the GUI thread.
    feedback.SetStatusTarget(this, kMsgStatusText);
    feedback.SetMessageDetailTarget(this, kMsgMessageDetail);
    feedback.SetProgressTarget(this, kMsgProgress);
    feedback.SetValueTarget(this, kMsgRemainingSeconds);
    feedback.SetBufferLevelTarget(this, kMsgBufferLevel);
    feedback.SetSpeedTarget(this, kMsgSpeed);
    feedback.SetDiscEventTarget(this, kMsgDiscEvent);
    feedback.SetPhaseProgressTarget(this, kMsgPhaseProgress);
    // Answers given during an earlier operation must not count for this one.
    feedback.SetAnswerA(false);
    feedback.SetAnswerB(false);
    feedback.SetAnswerC(false);
    feedback.SetAnswerD(false);
    feedback.SetAnswerE(false);
    feedback.ResetProgressWindow();
    m_progressBar->SetPos(0);
    StartAnimation();
    // The throttle of the progress callback counts from here.
    m_lastProgressPost = m_clock();
    // The system stays awake while the page is current.
    if (host != nullptr) {
        host->SetStandbyBlocked(true);
    }
    // Comes last: a step started earlier could report before the sink has its targets, or have its
    // flags cleared by the lines above.
    OnStartOperation();
    return true;
}

bool CWriteStatusDlg::CanLeavePage(bool /*forward*/) {
    // Reads the step flags themselves and not m_busy, which is only as fresh as the last
    // UpdateLayout.
    return !(m_erasing || m_preparing || m_writing || m_verifying);
}

void CWriteStatusDlg::ResetPage() {
    CMainPage::ResetPage();
    // The log is missing as long as the page has not been created.
    if (m_statusLog != nullptr) {
        m_statusLog->Clear();
    }
}

bool CWriteStatusDlg::OnLeavePage(bool forward) {
    if (CMainDlg* const host = GetHost()) {
        host->SetStandbyBlocked(false);
    }
    CFeedback_Impl& feedback = Feedback();
    // The page is no longer the receiver of these reports; OnActivatePage sets the targets again.
    feedback.SetStatusTarget(nullptr, 0);
    feedback.SetMessageDetailTarget(nullptr, 0);
    feedback.SetProgressTarget(nullptr, 0);
    feedback.SetBufferLevelTarget(nullptr, 0);
    feedback.SetDiscEventTarget(nullptr, 0);
    feedback.SetPhaseProgressTarget(nullptr, 0);
    StopAnimation();
    ReleaseChosenDrive();
    m_driveDevice.reset();

    const int type = m_app.GetCurrentProjectType();
    // What is given back depends on the job and the direction. A copy through an image forgets its
    // source when going back. A modified copy keeps its drive going forward and loses it going
    // back. Everything else, including a copy going forward, resets the drive state.
    if (type == writestatus::type::kCopy && !m_app.IsCopyOnTheFly() && !forward) {
        m_app.ForgetCopySource();
    } else if (type != writestatus::type::kModifiedCopy) {
        m_app.ResetDriveState();
    } else if (!forward) {
        m_app.SetCurrentDrive({});
    }
    return true;
}

void CWriteStatusDlg::OnWindowMessage(CWindowMessageEvent& event) {
    using namespace writestatus;
    // PostResult sends 1 for success and 0 for failure.
    const bool success = event.getWParam() != 0;
    switch (event.getMessage()) {
        case kMsgStatusText:
            OnStatusText(event);
            break;
        case kMsgProgress: {
            const auto percent = static_cast<int>(event.getLParam());
            m_progressBar->SetPos(percent);
            // The bar takes whole percent, the estimate a fraction: 37 becomes 0.37. Dividing by
            // 100.0 keeps the decimals that an integer division would lose.
            m_timeEstimate->SetProgress(percent / 100.0);
            break;
        }
        case kMsgBufferLevel:
            // Levels that arrive while verifying are ignored and the bar keeps its last value.
            if (!m_verifying) {
                m_bufferBar->SetPos(static_cast<int>(event.getLParam()));
            }
            break;
        case kMsgWriteDone:
            OnWriteDone(success);
            break;
        case kMsgMessageDetail:
            if (const auto text =
                    vorx::query<vorx::IString>(event.takeObject().get(), vorx::kIdString)) {
                // Written only when the "engine" trace mask is switched on; the user's status log
                // does not get the detail.
                wxLogTrace("engine", "%s", wxutil::toWxString(vanto::String(text->GetWideText())));
            }
            break;
        case kMsgPreparationDone:
            OnPreparationDone(success);
            break;
        case kMsgSpeed:
            // Taken without effect; in the default case the event would be skipped on to other
            // handlers.
            break;
        case kMsgVerifyDone:
            OnVerifyDone(success);
            break;
        case kMsgDiscEvent:
            OnDiscEvent(static_cast<std::int32_t>(event.getLParam()));
            break;
        case kMsgPhaseProgress:
            m_phaseBar->SetPos(static_cast<int>(event.getLParam()));
            break;
        case kMsgStartOperation:
            OnStartOperation();
            break;
        case kMsgEraseDone:
            // Erasing is the one result here that uses both parameters: success in the first, a
            // changed disc in the second.
            OnEraseDone(success, event.getLParam() != 0);
            break;
        case kMsgRemainingSeconds:
            // A message without a value leaves the estimate as it is.
            if (event.getValue()) {
                m_timeEstimate->SetRemainingSeconds(*event.getValue());
            }
            break;
        default:
            event.Skip();
            break;
    }
}

void CWriteStatusDlg::OnStatusText(CWindowMessageEvent& event) {
    const auto text = vorx::query<vorx::IString>(event.takeObject().get(), vorx::kIdString);
    // Guards against an object that is no string as well as a string without text; neither adds a
    // line.
    if (text && text->GetWideText() != nullptr) {
        m_statusLog->AddLine(wxutil::toWxString(vanto::String(text->GetWideText())));
    }
}

void CWriteStatusDlg::OnDiscEvent(std::int32_t messageId) {
    // Stored before UpdateStepTexts, which sees the new phase through State. An event that maps to
    // no phase ends the phase bar's animation.
    m_writePhase = writestatus::phaseOfDiscEvent(messageId);
    if (m_writePhase != writestatus::phase::kNone) {
        m_phaseBar->StartAnimation();
    } else {
        m_phaseBar->Finish(true);
    }
    UpdateStepTexts();
}

// Wraps the text in an engine string, so it takes the same way as the sink's own reports:
// kMsgStatusText, then OnStatusText, then the log. The control itself is touched only on the GUI
// thread.
void CWriteStatusDlg::PostStatusText(const wxString& text) {
    // Without the manager no engine string can be made, and the text is dropped.
    if (!m_engineManager) {
        return;
    }
    // A named variable, because the pointer from c_str has to stay valid during the call below.
    const std::u16string units = wxutil::fromWxString(text).toStdU16String();
    vorx::Ref<vorx::IInterface> string =
        vorx::Ref<vorx::IString>::adopt(m_engineManager->CreateString(units.c_str(), -1));
    postWindowMessage({this, kMsgStatusText}, 0, 0, std::move(string));
}

void CWriteStatusDlg::ResetProgress() {
    m_progressBar->Finish(true);
    // Set after Finish, so the bar ends up empty and not full.
    m_progressBar->SetPos(0);
    m_bufferBar->SetPos(0);
    m_timeEstimate->Stop();
}

void CWriteStatusDlg::AttachTaskbarProgress() {
    // The taskbar shows no progress here; the sink's progress state starts anew.
    Feedback().ResetProgressWindow();
    m_progressBar->SetPos(0);
    m_timeEstimate->Start();
}

// True means the command was handled here; for other commands the answer is false and the page
// does nothing.
bool CWriteStatusDlg::OnMainCommand(int command) {
    if (command == writestatus::kCmdOpenFolder) {
        OpenOutputFolder();
        return true;
    }
    if (command == writestatus::kCmdVerify) {
        // With no drive kept, a disc request of this verification cannot take the shortcut at the
        // top of RequestDisc.
        ReleaseChosenDrive();
        m_app.SetModified(false);
        StartVerification(true);
        return true;
    }
    if (command == writestatus::kCmdWriteAgain || command == writestatus::kCmdWriteAgainToo) {
        OnWriteAgain();
        return true;
    }
    return false;
}

void CWriteStatusDlg::ReleaseChosenDrive() {
    m_chosenDrive.reset();
}

bool CWriteStatusDlg::WritesToDisc() const {
    return !m_app.IsWritingWithoutDisc();
}

bool CWriteStatusDlg::Simulating() const {
    // A job without write options counts as not simulating.
    const vorx::Ref<vorx::IOptions>& options = m_app.GetWriteOptions();
    return options && options->GetInt(1) != 0;
}

// A copy of the state at this moment: the rules work on it without a window, and later changes of
// the page do not reach it.
writestatus::SPageState CWriteStatusDlg::State() const {
    writestatus::SPageState state;
    state.projectType = m_app.GetCurrentProjectType();
    state.withoutDisc = m_app.IsWritingWithoutDisc();
    state.toImage = m_app.IsWritingToImage();
    state.simulating = Simulating();
    state.multiDisc = m_app.IsMultiDiscJob();
    state.phase = m_writePhase;
    // Once the drive texts are cached, the category comes from the cache too, so refreshing the
    // texts during a step does not have to ask the busy drive.
    state.discCategory = m_driveTextsCached
                             ? m_discCategory
                             : m_app.GetDiscTypeCategory(m_app.GetProjectMediumDiscType());
    state.erasing = m_erasing;
    state.preparing = m_preparing;
    state.writing = m_writing;
    state.verifying = m_verifying;
    state.succeeded = m_succeeded;
    state.aborted = m_aborted;
    state.verificationPending = m_verificationPending;
    state.verified = m_verified;
    return state;
}

void CWriteStatusDlg::JoinWorker() {
    // A thread that joins itself would get an exception from the standard library, so a call from
    // the worker returns at once. Elsewhere this blocks until the step has ended; with no thread
    // started there is nothing to wait for.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) {
        m_worker.join();
    }
}

void CWriteStatusDlg::StartWorker(void (*procedure)(CWriteStatusDlg*)) {
    // Assigning to a std::thread that is still joinable terminates the program, so the previous
    // step has to be joined first.
    JoinWorker();
    // Done before the thread starts, while the drive still answers.
    CacheDriveTexts();
    // The thread gets the bare page pointer; the join in the destructor keeps the page alive long
    // enough.
    m_worker = std::thread(procedure, this);
}

void CWriteStatusDlg::PostResult(std::uint32_t message, bool success, std::int64_t lParam) {
    // The end flag and the posted result change together for code that takes the same lock. The
    // message itself is handled later on the GUI thread, by OnWindowMessage.
    std::lock_guard guard(m_lock);
    m_operationEnded = true;
    postWindowMessage({this, message}, success ? 1 : 0, lParam);
}
