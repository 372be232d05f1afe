/*
 * Turns the copy thread's reports and its one question into what the write status page shows. The
 * thread calls onCopyStateChanged and confirmFormat, which store their data under m_stateLock and
 * post a window message; TryBefore picks that up on the GUI side, and the handlers set m_copyState
 * first, then derive texts, animation, bars and menus from it. m_copyState itself is used without
 * the lock, so the thread's callbacks must not touch it. A showing needs load, onBeforeShow and
 * onShown in that order: the thread starts with the loaded values, and reports are dropped until
 * m_active is set.
 */
#include "kelvad/carwizard/CopyToFatStatusPage.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

#include <thread>

#include "cwz/App.h"
#include "cwz/Wizard.h"
#include "cwz/data/WizardData.h"
#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/EstimatedTimeRemaining.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/textviews/LogView.h"
#include "wxutil/WxText.h"

namespace cd = cwz::data;

namespace {

// Win32 message box values, combined with OR for Show: the abort question passes 0x4 | 0x20 |
// 0x100 = 0x124, a Yes/No question with No preselected.
constexpr std::uint32_t kMbYesNo = 0x4;
constexpr std::uint32_t kMbIconError = 0x10;
constexpr std::uint32_t kMbIconQuestion = 0x20;
constexpr std::uint32_t kMbIconExclamation = 0x30;
constexpr std::uint32_t kMbIconInformation = 0x40;
constexpr std::uint32_t kMbDefaultButton2 = 0x100;
constexpr int kIdYes = 6;
constexpr std::int32_t kProgressKind = 5;
constexpr std::uint32_t kProgressIntervalMs = 1000;
// The base's disc-spanning messages, which mean nothing here.
constexpr std::uint32_t kMsgSpanningFirst = 1256;
constexpr std::uint32_t kMsgSpanningSecond = 1257;

// Two pairs of text key and English default: line is posted when a report brings no text of its
// own, label goes into the status line control. A null key stands for no text.
struct SStateTexts {
    const char16_t* lineKey;
    const char16_t* line;
    const char16_t* labelKey;
    const char16_t* label;
};

// An unknown state gets "Error" as its line but a null label pair, which text() turns into an
// empty label.
SStateTexts textsOf(std::int16_t state) {
    switch (state) {
        case cd::kCopyWaiting:
            return {u"CopyToUsb.Inactive", u"Waiting...", u"CWriteStatusDlg.ProcessingUsbPrepare",
                    u"Preparing..."};
        case cd::kCopyChecking:
            return {u"CopyToUsb.Checking", u"Checking destination drive",
                    u"CWriteStatusDlg.ProcessingUsbPrepare", u"Preparing..."};
        case cd::kCopyFailed:
            return {u"cwz.CWizardPage.Error", u"Error", u"CWriteStatusDlg.ProcessingUsbError",
                    u"Error"};
        case cd::kCopyFormatting:
            return {u"CopyToUsb.Format", u"Formating destination drive",
                    u"CWriteStatusDlg.ProcessingUsbFormat", u"Formatting..."};
        case cd::kCopyCopying:
            return {u"CopyToUsb.Copy", u"Copying files to destination drive",
                    u"CWriteStatusDlg.ProcessingUsbCopy", u"Copying..."};
        case cd::kCopyDone:
            return {u"CopyToUsb.Done", u"Done", u"CWriteStatusDlg.ProcessingUsbDone", u"Done."};
        case cd::kCopyCancelled:
            return {u"CWriteStatusDlg.ProcessingUsbAbortByUser", u"Aborted successfully.",
                    u"CWriteStatusDlg.ProcessingUsbAbortByUser", u"Aborted successfully."};
        default:
            return {u"cwz.CWizardPage.Error", u"Error", nullptr, nullptr};
    }
}

// Decides whether the page may be left, the file menu opens and the next steps appear. A state not
// listed here counts as still running, so the page stays locked for it.
bool isEnd(std::int16_t state) {
    return state == cd::kCopyFailed || state == cd::kCopyDone || state == cd::kCopyCancelled;
}

wxString text(const char16_t* key, const char16_t* english) {
    return key != nullptr ? pagetexts::localized(key, english) : wxString();
}

}  // namespace

// m_tick is declared before m_lastProgressTick in the class and so is initialised first; swapping
// the two members would call a clock that does not exist yet. Starting from the current tick also
// holds the first bar update back until the interval has passed.
CCarwizardCopyToFatStatusPage::CCarwizardCopyToFatStatusPage(CKelvadApp& app,
                                                             status::TickClock clock)
    : TCarwizardHostedPage<CWriteStatusDlg>(app, 1004, clock),
      m_tick(status::orSteady(clock)),
      m_lastProgressTick(m_tick()),
      m_thread(1),
      m_copying(createAnimationFrames(vanto::String(u"usb_write_*"), true)),
      m_done(createAnimationFrames(vanto::String(u"usb_empty_done_*"), true)),
      m_failed(createAnimationFrames(vanto::String(u"drive_failed_*"), true)),
      m_formatting(createAnimationFrames(vanto::String(u"usb_write_*"), true)),
      m_waiting(createAnimationFrames(vanto::String(u"usb_write_*"), true)) {}

// A copy thread waiting in confirmFormat cannot end by itself, so the question is answered with No
// before the thread is told to stop.
CCarwizardCopyToFatStatusPage::~CCarwizardCopyToFatStatusPage() {
    {
        const std::lock_guard lock(m_stateLock);
        m_active = false;
    }
    dropQuestion();
    m_thread.removeListener(this);
    m_thread.stop();
}

// -- The main window's page -----------------------------------------------------------------

bool CCarwizardCopyToFatStatusPage::OnActivatePage(bool forward) {
    UpdateLayout();
    Feedback().SetMessagePump(std::this_thread::get_id(), 300);
    return CWriteStatusDlg::OnActivatePage(forward) && EnterHost(forward);
}

// The message pump is detached only once the base agrees to leave; a refused leave keeps it on
// this thread. A default std::thread::id names no thread.
bool CCarwizardCopyToFatStatusPage::OnLeavePage(bool forward) {
    if (!CWriteStatusDlg::OnLeavePage(forward)) {
        return false;
    }
    Feedback().SetMessagePump(std::thread::id(), 300);
    return LeaveHost(forward);
}

// Asks only while the thread is checking, formatting or copying. Yes merely requests the cancel:
// the page keeps its state here and changes it when a report with an end state arrives.
void CCarwizardCopyToFatStatusPage::OnExitPressed() {
    if (m_copyState == cd::kCopyWaiting || isEnd(m_copyState)) {
        return;
    }
    const int answer = Show(Expand(Text(u"CWriteStatusDlg.AskReallyAbortCopy",
                                        u"Do you really want to abort the copy process?")),
                            kMbYesNo | kMbIconQuestion | kMbDefaultButton2);
    if (answer == kIdYes) {
        m_thread.requestCancel();
        m_aborted = true;
    }
}

void CCarwizardCopyToFatStatusPage::UpdateLayout() {
    CWriteStatusDlg::UpdateLayout();
    // The layout can be asked for before the controls exist; the log frame stands in as the test
    // for all of them.
    if (GetLogFrame() == nullptr) {
        return;
    }
    const bool ended = isEnd(m_copyState);
    GetNextStepGroup()->Show(ended && AreNextStepsVisible());
    if (CMainDlg* const host = GetHost()) {
        host->EnableFileMenu(ended);
    }
    // The buffer display makes sense only while the copy runs, and not when the application writes
    // without a disc. The phase bar is hidden in every state, and RecalcLayout comes last so that
    // it sees the final visibility.
    const bool buffer = !ended && !App().IsWritingWithoutDisc();
    GetBufferFrame()->Show(buffer);
    GetBufferBar()->Show(buffer);
    GetPhaseFrame()->Hide();
    GetPhaseBar()->Hide();
    RecalcLayout();
}

void CCarwizardCopyToFatStatusPage::SetProgressDescription() {
    if (GetProgressFrame() != nullptr) {
        GetProgressFrame()->SetLabel(Text(u"CWriteStatusDlg.MainProgressText", u"Progress:"));
        GetProgressFrame()->Refresh();
    }
}

// Stops the old animation before the frames are swapped. Null or empty frames leave the control
// stopped, which is how StartAnimation shows nothing for an unknown state.
void CCarwizardCopyToFatStatusPage::playFrames(const vanto::P<CAnimationFrames>& frames) {
    CAnimation* const animation = GetAnimationControl();
    if (animation == nullptr) {
        return;
    }
    animation->Stop();
    animation->SetFrames(frames);
    if (frames && frames->GetFrameCount() > 0) {
        animation->Start();
    }
}

// Picks the frames by m_copyState, so the state must be set before the call. A cancelled copy
// shares the frames of a finished one, but like a failed copy it also resets the progress.
void CCarwizardCopyToFatStatusPage::StartAnimation() {
    CWriteStatusDlg::StopAnimation();
    switch (m_copyState) {
        case cd::kCopyWaiting:
        case cd::kCopyChecking:
            playFrames(m_waiting);
            break;
        case cd::kCopyFormatting:
            playFrames(m_formatting);
            break;
        case cd::kCopyCopying:
            playFrames(m_copying);
            break;
        case cd::kCopyDone:
            playFrames(m_done);
            break;
        case cd::kCopyFailed:
            ResetProgress();
            playFrames(m_failed);
            break;
        case cd::kCopyCancelled:
            ResetProgress();
            playFrames(m_done);
            break;
        default:
            playFrames({});
            break;
    }
}

// Replaces the base's start of writing without calling it, because the copy thread does the work
// here; only the menu is locked.
void CCarwizardCopyToFatStatusPage::StartWriting(bool /*flag*/) {
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->enableMenu(false);
    }
}

void CCarwizardCopyToFatStatusPage::StartPreparation() {
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->enableMenu(false);
    }
    // Set directly, since SetCopyState returns at once when the state is already waiting; the
    // flags of an earlier run have to be reset below in either case.
    m_copyState = cd::kCopyWaiting;
    GetStatusLog()->AddLine(Text(u"CWriteStatusDlg.PreparationStarted", u"Preparation started"));
    SetStopButton(true);
    m_operationEnded = false;
    m_preparing = true;
    m_cancelPreparation = false;
    m_aborted = false;
    Feedback().ResetErrors();
    SetPreparingText();
    AttachTaskbarProgress();
    GetProgressBar()->StopAnimation();
}

// Label and animation both come from m_copyState, so a handler calls this after SetCopyState. It
// can be repeated at will, as refresh() does.
void CCarwizardCopyToFatStatusPage::SetPreparingText() {
    CWriteStatusDlg::StopAnimation();
    GetPhaseBar()->Hide();
    const SStateTexts texts = textsOf(m_copyState);
    GetStatusLine()->SetLabel(text(texts.labelKey, texts.label));
    StartAnimation();
}

// -- The copy state -------------------------------------------------------------------------

void CCarwizardCopyToFatStatusPage::SetCopyState(std::int16_t state) {
    // Repeated reports of one state, such as one for each copied file, stop here. That keeps the
    // result message to one showing per end state and the menus from being rebuilt.
    if (state == m_copyState) {
        return;
    }
    m_copyState = state;
    cwz::IWizard* const wizard = getWizard();
    if (state == cd::kCopyWaiting || state == cd::kCopyChecking || state == cd::kCopyFormatting ||
        state == cd::kCopyCopying) {
        if (wizard != nullptr) {
            wizard->enableMenu(false);
        }
        m_operationEnded = false;
        ClearNextStepMenus();
        SetStopButton(true);
        return;
    }
    // An unknown state keeps Stop available and changes nothing else, so the operation is not
    // taken for ended.
    if (!isEnd(state)) {
        SetStopButton(true);
        return;
    }
    if (wizard != nullptr) {
        wizard->enableMenu(true);
    }
    ResetProgress();
    m_preparing = false;
    m_operationEnded = true;
    ClearNextStepMenus();
    // The menus are cleared, built and only then handed to the menu bar, which takes what
    // GetGeneralMenu and GetActionMenu return at that moment.
    writestatus::SNextSteps steps;
    steps.goBack = true;
    BuildNextStepMenus(steps);
    GetNextStepMenuBar()->SetMenus(GetGeneralMenu().get(), GetActionMenu().get(), this,
                                   App().GetMenuMargins(1, 1, SSkinMargins{}));
    UpdateStepTexts();
    SetStopButton(false);
    UpdateLayout();
    // Comes last because Show waits for the user: the page behind the message already has its
    // final buttons, menus and layout.
    ShowCopyResult();
}

// Any state other than cancelled or done gets the error message, so this is meant to be called
// only after an end state is set.
void CCarwizardCopyToFatStatusPage::ShowCopyResult() {
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->enableMenu(true);
    }
    if (m_copyState == cd::kCopyCancelled) {
        Show(Text(u"CCarwizardCopyToFatStatusPage.WriteAbortedByUser",
                  u"Copying data aborted successfully."),
             kMbIconInformation);
    } else if (m_copyState == cd::kCopyDone) {
        Show(
            Text(u"CCarwizardCopyToFatStatusPage.WritingDone", u"Usb device created successfully."),
            kMbIconInformation);
    } else {
        Show(Text(u"CCarwizardCopyToFatStatusPage.WriteErrors",
                  u"Some errors occurred during the copy process."),
             kMbIconError);
    }
}

// Takes fractions from 0 to 1. The bars round to the nearest percent while the feedback sink gets
// the truncated value: 0.559 sets the bar to 56 and reports 55.
void CCarwizardCopyToFatStatusPage::SetCopyProgress(double stepFraction, double totalFraction) {
    const std::uint32_t now = m_tick();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000300 it is 0x400 = 1024 ms, which is over the limit of 1000.
    if (now - m_lastProgressTick > kProgressIntervalMs) {
        GetPhaseBar()->SetPos(static_cast<int>(stepFraction * 100 + 0.5));
        GetProgressBar()->SetPos(static_cast<int>(totalFraction * 100 + 0.5));
        TimeEstimate().SetProgress(totalFraction);
        m_lastProgressTick = now;
        SetProgressDescription();
    }
    Feedback().OnProgress(0, kProgressKind, static_cast<std::int32_t>(totalFraction * 100));
}

// -- Messages -------------------------------------------------------------------------------

bool CCarwizardCopyToFatStatusPage::TryBefore(wxEvent& event) {
    // Ahead of the base page's handling of the window messages.
    if (event.GetEventType() != EVT_WINDOW_MESSAGE) {
        return CWriteStatusDlg::TryBefore(event);
    }
    // The cast relies on the event type tested above. Returning true ends the handling, so the
    // base never sees the messages listed here.
    switch (static_cast<CWindowMessageEvent&>(event).getMessage()) {
        case kMsgCopyState:
            onCopyStateMessage();
            return true;
        case kMsgConfirmFormat:
            onConfirmFormatMessage();
            return true;
        case kMsgSpanningFirst:
        case kMsgSpanningSecond:
        // The sink's progress drives only the task bar here; the bars follow the copy.
        case kMsgProgress:
            return true;
        default:
            return CWriteStatusDlg::TryBefore(event);
    }
}

// Handles one report per message, in the order they were queued. A message whose report was
// cleared by onHide or onBeforeShow finds the queue empty and does nothing.
void CCarwizardCopyToFatStatusPage::onCopyStateMessage() {
    SCopyState report;
    {
        const std::lock_guard lock(m_stateLock);
        if (!m_active || m_reports.empty()) {
            return;
        }
        report = m_reports.front();
        m_reports.pop_front();
    }
    // Runs on a copy of the report with the lock released: an end state opens a message box here,
    // and holding the lock would block the copy thread's next report.
    SetCopyState(report.state);
    // The count less one is taken as finished, and never below zero. With 10 files and copiedFiles
    // 6, copied is 5 / 10 = 0.5; a missing or empty tree gives 0.0 instead of a division by zero.
    double copied = std::max(0, report.copiedFiles - 1);
    const std::size_t files = m_volumeRoot ? m_volumeRoot->countFiles() : 0;
    copied = files > 0 ? copied / static_cast<double>(files) : 0.0;
    const SStateTexts texts = textsOf(m_copyState);
    PostStatusText(report.text && !report.text->empty() ? *report.text
                                                        : text(texts.lineKey, texts.line));
    SetPreparingText();
    // The first tenth is set aside for the steps before copying, so copying starts at 0.1, and
    // copied = 0.5 gives 0.1 + 0.9 * 0.5 = 0.55. An end state counts as complete even when the
    // copy failed.
    const double total = isEnd(m_copyState)                ? 1.0
                         : m_copyState == cd::kCopyCopying ? 0.1 + 0.9 * copied
                                                           : 0.0;
    SetCopyProgress(1.0, total);
}

void CCarwizardCopyToFatStatusPage::onConfirmFormatMessage() {
    wxString letter;
    {
        const std::lock_guard lock(m_stateLock);
        // The question may have been dropped between posting and handling; asking the user then
        // would have no one waiting for the answer.
        if (!m_question.asked || m_question.answered) {
            return;
        }
        letter = m_question.driveLetter;
    }
    wxString question = Text(u"CCarwizardCopyToFatStatusPage.ConfirmFormat",
                             u"Everything on %DRIVE% will be deleted before the music is "
                             u"copied.\nDo you want to continue?");
    question.Replace("%DRIVE%", letter);
    // Asked without the lock, so that the copy thread and dropQuestion are not blocked while the
    // box is open. No is preselected because Yes deletes the drive's contents.
    const bool yes = Show(question, kMbYesNo | kMbIconExclamation | kMbDefaultButton2) == kIdYes;
    {
        const std::lock_guard lock(m_stateLock);
        m_question.answered = true;
        m_question.yes = yes;
    }
    m_answered.notify_all();
}

// Does nothing to a question already answered, so a Yes given earlier stands. The notify is
// harmless when nobody waits.
void CCarwizardCopyToFatStatusPage::dropQuestion() {
    {
        const std::lock_guard lock(m_stateLock);
        if (m_question.asked && !m_question.answered) {
            m_question.answered = true;
            m_question.yes = false;
        }
    }
    m_answered.notify_all();
}

void CCarwizardCopyToFatStatusPage::onCopyStateChanged(std::int16_t state,
                                                       const vanto::String* report,
                                                       std::int32_t copiedFiles) {
    {
        // Runs on the copy thread. The text is converted into the report's own wxString, so the
        // GUI side does not depend on the caller's string; a null pointer leaves it unset, and the
        // default line is used.
        const std::lock_guard lock(m_stateLock);
        if (!m_active) {
            return;
        }
        SCopyState copy;
        copy.state = state;
        copy.copiedFiles = copiedFiles;
        if (report != nullptr) {
            copy.text = wxutil::toWxString(*report);
        }
        m_reports.push_back(std::move(copy));
    }
    postWindowMessage({this, kMsgCopyState}, 0, 0);
}

// Blocks the copy thread until the GUI side answers or the page goes inactive; every way out other
// than an explicit Yes returns false.
bool CCarwizardCopyToFatStatusPage::confirmFormat(const vanto::String& driveLetter) {
    std::unique_lock lock(m_stateLock);
    if (!m_active) {
        return false;
    }
    m_question = SQuestion{wxutil::toWxString(driveLetter), true, false, false};
    // The lock is released while posting. An answer that arrives before the wait begins is not
    // lost, since the wait tests the predicate first.
    lock.unlock();
    postWindowMessage({this, kMsgConfirmFormat}, 0, 0);
    lock.lock();
    m_answered.wait(lock, [this] { return m_question.answered || !m_active; });
    const bool yes = m_question.answered && m_question.yes;
    // Clears asked, so a leftover question message is ignored by onConfirmFormatMessage.
    m_question = SQuestion{};
    return yes;
}

// -- The wizard's page ----------------------------------------------------------------------

bool CCarwizardCopyToFatStatusPage::canLeave(cd::CWizardData& /*data*/, bool /*backward*/,
                                             bool /*quiet*/) {
    // The page holds the wizard while the thread checks, formats or copies; to get away, the user
    // has to stop the copy and wait for the end state.
    return m_copyState == cd::kCopyWaiting || isEnd(m_copyState);
}

void CCarwizardCopyToFatStatusPage::load(cd::CWizardData& data) {
    m_mediumDrive = data.getDrive();
    m_volumeRoot = data.getVolume();
    m_driveLetter = data.getDriveLetter();
    m_volumeLabel = data.getVolumeLabel();
}

void CCarwizardCopyToFatStatusPage::onBeforeShow() {
    {
        // Activated with an empty queue before the listener is added, because reports that arrive
        // while m_active is false are discarded.
        const std::lock_guard lock(m_stateLock);
        m_active = true;
        m_reports.clear();
    }
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->enableMenu(false);
    }
    m_thread.addListener(this);
}

void CCarwizardCopyToFatStatusPage::onShown() {
    // Passes on what load stored, so load must have run for this showing.
    m_thread.start(m_driveLetter, m_volumeLabel, m_volumeRoot,
                   cwz::CApp::instance().getTemporaryFolder());
}

void CCarwizardCopyToFatStatusPage::onHide() {
    {
        // Same order as in the destructor: reports are shut off, a waiting question is released,
        // and only then is the thread stopped.
        const std::lock_guard lock(m_stateLock);
        m_active = false;
        m_reports.clear();
    }
    dropQuestion();
    m_thread.removeListener(this);
    m_thread.stop();
}
