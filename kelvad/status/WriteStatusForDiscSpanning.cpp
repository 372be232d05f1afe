// The write page of a data project over several discs: the preparation of each disc on the
// GUI thread while the main window takes no input but Stop, the texts of the spanning job and
// the free space each disc must offer.
#include "kelvad/status/WriteStatusForDiscSpanning.h"

#include <thread>
#include <vector>

#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/MultiDiscJob.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "kelvad/textviews/LogView.h"
#include "kelvad/util/FormatHelpers.h"
#include "vorx/Writer.h"
#include "wxutil/WxText.h"

namespace {

wxString lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

wxString sizeText(std::int64_t bytes) {
    wxString text = wxutil::toWxString(vanto::String(formatSize(bytes, 1).c_str()));
    text.Trim(false).Trim(true);
    return text;
}

// The walk starts at child itself, so a window counts as its own ancestor; a null child gives
// false.
bool isAncestorOf(const wxWindow* window, const wxWindow* child) {
    for (const wxWindow* parent = child; parent != nullptr; parent = parent->GetParent()) {
        if (parent == window) {
            return true;
        }
    }
    return false;
}

// While it lives, the main window takes no input but on the kept windows (the Stop button
// and the page): every other window of it that was enabled is disabled, and enabled again
// afterwards. The GUI thread runs its events meanwhile, so the kept windows still answer.
class CInputBlock {
public:
    // A null main window disables nothing, and the destructor then has nothing to restore. The
    // kept list may hold null entries, which match no window.
    CInputBlock(wxWindow* mainWindow, std::vector<const wxWindow*> kept) : m_kept(std::move(kept)) {
        if (mainWindow != nullptr) {
            Block(*mainWindow);
        }
    }
    ~CInputBlock() {
        // Events run while the block lives, so a disabled window may be destroyed before this
        // point; its weak reference is then null and is skipped.
        for (const wxWeakRef<wxWindow>& window : m_disabled) {
            if (window) {
                window->Enable();
            }
        }
    }
    CInputBlock(const CInputBlock&) = delete;
    CInputBlock& operator=(const CInputBlock&) = delete;

private:
    // Goes down only as far as needed: a branch without a kept window is disabled at its top,
    // which in wxWidgets also stops input to everything inside it.
    void Block(wxWindow& parent) {
        for (wxWindow* const child : parent.GetChildren()) {
            if (child->IsTopLevel()) {
                continue;
            }
            bool kept = false;
            bool holdsKept = false;
            for (const wxWindow* const window : m_kept) {
                kept = kept || child == window;
                holdsKept = holdsKept || (window != nullptr && isAncestorOf(child, window));
            }
            // A kept window is skipped with its whole subtree, so the controls inside the page
            // stay as they were.
            if (kept) {
                continue;
            }
            // Disabling this parent would cut off the kept window inside it as well, so only its
            // other descendants are disabled.
            if (holdsKept) {
                Block(*child);
            } else if (child->IsThisEnabled()) {
                // IsThisEnabled looks at the window's own state, not its parents'. A window that
                // was already disabled isn't recorded, so the destructor doesn't switch on
                // something that was off before.
                child->Disable();
                m_disabled.emplace_back(child);
            }
        }
    }

    std::vector<const wxWindow*> m_kept;
    std::vector<wxWeakRef<wxWindow>> m_disabled;
};

}  // namespace

// m_tick is declared before m_lastPump and so is initialized first, which the call m_tick() here
// depends on.
CWriteStatusForDiscSpanning::CWriteStatusForDiscSpanning(CKelvadApp& app, status::TickClock clock)
    : CWriteStatusDlg(app, 1004, clock), m_tick(status::orSteady(clock)), m_lastPump(m_tick()) {}

CWriteStatusForDiscSpanning::~CWriteStatusForDiscSpanning() = default;

void CWriteStatusForDiscSpanning::OnInitDialog() {
    CWriteStatusDlg::OnInitDialog();
    // wxWidgets tries the handler bound last first, so this one sees window messages before any
    // handler the base bound during its own initialization. OnSpanningMessage therefore has to
    // skip what isn't its own, such as the kMsgPreparationDone this class posts to itself.
    Bind(EVT_WINDOW_MESSAGE, &CWriteStatusForDiscSpanning::OnSpanningMessage, this);
}

void CWriteStatusForDiscSpanning::OnSpanningMessage(CWindowMessageEvent& event) {
    if (event.getMessage() == spanningwrite::kMsgPrepareDisc) {
        PrepareDisc();
    } else if (event.getMessage() == spanningwrite::kMsgCollectionDone) {
        OnCollectionDone();
    } else {
        event.Skip();
    }
}

// The cast gives null both when the application has no manager and when the manager is of another
// type, so callers check the result.
std::shared_ptr<IDiscSpanningManager> CWriteStatusForDiscSpanning::SpanningManager() const {
    return std::dynamic_pointer_cast<IDiscSpanningManager>(App().GetDiscSpanningManager());
}

bool CWriteStatusForDiscSpanning::OnActivatePage(bool forward) {
    Feedback().SetMessagePump(std::this_thread::get_id(), spanningwrite::kPumpIntervalMs);
    return CWriteStatusDlg::OnActivatePage(forward);
}

bool CWriteStatusForDiscSpanning::OnLeavePage(bool forward) {
    const bool left = CWriteStatusDlg::OnLeavePage(forward);
    if (left) {
        // A default-constructed thread id stands for no thread, which takes the pump off the GUI
        // thread. This happens only when the base page agreed to leave; after a refusal the page
        // goes on with its pump.
        Feedback().SetMessagePump(std::thread::id(), spanningwrite::kPumpIntervalMs);
    }
    return left;
}

void CWriteStatusForDiscSpanning::PumpMessages(bool force) {
    const std::uint32_t now = m_tick();
    // The unsigned subtraction stays right when the tick counter wraps: with m_lastPump 4294967200
    // and now 100 the difference is 196, so nothing runs yet. At exactly 300 it still waits; 301
    // pumps.
    if (force || now - m_lastPump > spanningwrite::kPumpIntervalMs) {
        pumpWindowMessages();
        // The clock is read again because handling the events may take long; storing now would
        // count that time toward the next interval.
        m_lastPump = m_tick();
    }
}

// -- Texts --

spanningwrite::SLineText spanningwrite::statusLineText(const SLineFacts& facts) {
    SLineText line;
    if (facts.preparing) {
        // Only a default: a phase matched below replaces it, so it shows while no such phase is
        // set.
        line = {u"CWriteStatusForDiscSpanning.Preparing", u"Preparing..."};
    }
    if (facts.writing && !facts.withoutDisc) {
        // The base page composes this text itself, so key and english go back to null and the flag
        // tells UpdateStepTexts to call SetWritingText.
        line = {};
        line.writingText = true;
    } else if (facts.writing) {
        line = {u"CWriteStatusDlg.Processing.DiscSpanning", u"Burning %CONTENTTYPE%..."};
    } else if (facts.verifying) {
        line = {u"CWriteStatusDlg.Processing.Verifying", u"Verifying %CONTENTTYPE%..."};
    } else if (facts.erasing) {
        line = {u"CWriteStatusDlg.Processing.Erasing", u"Erasing %MEDIUMTYPE%..."};
    } else if (facts.idle && facts.withoutDisc) {
        if (facts.succeeded) {
            line = {u"CWriteStatusForDiscSpanning.ImageWriteDoneSuccess",
                    u"Disc archive files successfully saved!"};
        } else if (facts.aborted) {
            line = {u"CWriteStatusDlg.ImageWriteAbort", u"Saving aborted by the user!"};
        } else {
            line = {u"CWriteStatusForDiscSpanning.ImageWriteDoneFailure",
                    u"Disc files could not be saved!"};
        }
    } else if (facts.idle && !facts.succeeded) {
        // The abort is tested first: with verificationPending alone the line reads "Verification
        // of disc failed.", but with aborted set too, the abort text wins.
        if (facts.aborted) {
            line = {u"CWriteStatusDlg.WriteAbortSuccess", u"Recording aborted successfully."};
        } else if (facts.verificationPending) {
            line = {u"CWriteStatusForDiscSpanning.VerifyDoneFailure",
                    u"Verification of disc failed."};
        } else {
            line = {u"CWriteStatusForDiscSpanning.WriteDoneError",
                    u"Disc not recorded successfully."};
        }
    } else if (facts.idle) {
        line = facts.verified ? SLineText{u"CWriteStatusForDiscSpanning.WriteAndVerifyDoneSuccess",
                                          u"Disc recorded and verified successfully!"}
                              : SLineText{u"CWriteStatusForDiscSpanning.WriteDoneSuccess",
                                          u"Disc recorded successfully!"};
    }
    return line;
}

// What it shows is derived from the page's state at the moment of the call, so a step that changes
// a flag such as m_preparing has to call this afterwards for the change to show.
void CWriteStatusForDiscSpanning::UpdateStepTexts() {
    SetPageTitle(GetPageTitle());
    SetProgressDescription();
    UpdateLayout();
    if (wxStaticText* const statusLine = GetStatusLine()) {
        spanningwrite::SLineFacts facts;
        facts.preparing = IsPreparing();
        facts.writing = IsWriting();
        facts.withoutDisc = !WritesToDisc();
        facts.verifying = IsVerifying();
        facts.erasing = IsErasing();
        facts.idle = IsIdle();
        facts.succeeded = HasSucceeded();
        facts.aborted = WasAborted();
        facts.verificationPending = m_verificationPending;
        facts.verified = IsVerified();
        const spanningwrite::SLineText line = spanningwrite::statusLineText(facts);
        wxString text;
        if (line.writingText) {
            text = SetWritingText();
        } else if (line.key != nullptr) {
            text = Text(line.key, line.english);
        }
        statusLine->SetLabel(text);
    }
    // The phases of a write show in the status line alone on these pages.
    if (GetPhaseFrame() != nullptr) {
        GetPhaseFrame()->Hide();
        GetPhaseBar()->Hide();
    }
    StartAnimation();
}

void CWriteStatusForDiscSpanning::SetProgressDescription() {
    const auto sizes = GetSizes();
    wxStaticBox* const frame = GetProgressFrame();
    if (!sizes || frame == nullptr) {
        return;
    }
    if (!WritesToDisc()) {
        // GetSizes returns the total first and the done part second, hence second for %SIZE%. The
        // order of the replacements doesn't matter, because %TOTALSIZE% doesn't contain %SIZE%
        // with its leading percent sign.
        const auto fill = [&sizes](wxString text) {
            text.Replace("%SIZE%", sizeText(sizes->second));
            text.Replace("%TOTALSIZE%", sizeText(sizes->first));
            return text;
        };
        frame->SetLabel(Expand(fill(lookup(u"CWriteStatusForDiscSpanning.ProgressForHarddisk",
                                           u"Progress (%SIZE% of %TOTALSIZE% archived):"))));
        SetPageSubtitle(
            Expand(fill(lookup(u"CWriteStatusForDiscSpanning.Subtitle.ProgressForHarddisk",
                               u"%SIZE% of %TOTALSIZE% archived so far"))));
    } else {
        CWriteStatusDlg::SetProgressDescription();
        wxString subtitle =
            lookup(u"CWriteStatusForDiscSpanning.BurningDisc", u"Burning %DISCDESC%");
        subtitle.Replace("%DISCDESC%", wxutil::toWxString(App().GetCurrentDiscDescription()));
        SetPageSubtitle(Expand(subtitle));
    }
    frame->Refresh();
    GetTimeText()->Refresh();
}

wxString CWriteStatusForDiscSpanning::GetPageTitle() const {
    return Text(u"CWriteStatusForDiscSpanning.PartOfWindowTitle", u"Burning Files and Folders");
}

const char* CWriteStatusForDiscSpanning::GetBusyAnimation() {
    return CWriteStatusDlg::GetBusyAnimation();
}

// -- The disc requests --

std::optional<IDiscSpanningManager::SInsertRequirement>
CWriteStatusForDiscSpanning::InsertRequirementFor(int kind) {
    constexpr int kRequestWrite = 0;
    constexpr int kRequestNextDisc = 2;
    if (kind != kRequestWrite && kind != kRequestNextDisc) {
        return std::nullopt;
    }
    return GetRequirement();
}

void CWriteStatusForDiscSpanning::PrepareInsertDialog(CReinsertDlg& dialog, int kind) {
    if (const auto requirement = InsertRequirementFor(kind)) {
        dialog.SetRequiredSize(requirement->requiredSize, requirement->valueA, requirement->valueB);
    }
}

// -- The data source --

bool CWriteStatusForDiscSpanning::ReachDiscReadyState() {
    const std::shared_ptr<IDiscSpanningManager> manager = SpanningManager();
    if (!manager) {
        return false;
    }
    // The state is read straight after the event, so the part counts as ready only if the manager
    // reached kPartReady within this call.
    manager->OnEvent(IDiscSpanningManager::kEventMakeNext);
    return manager->GetState() == IDiscSpanningManager::kPartReady;
}

bool CWriteStatusForDiscSpanning::HasCollectingFailed() {
    const std::shared_ptr<IDiscSpanningManager> manager = SpanningManager();
    // A missing manager counts as failure, so OnCollectionDone doesn't go on to prepare a part
    // that nothing could supply.
    return !manager || manager->GetState() == IDiscSpanningManager::kFailed;
}

std::optional<std::pair<std::int64_t, std::int64_t>> CWriteStatusForDiscSpanning::GetSizes() {
    const std::shared_ptr<IDiscSpanningManager> manager = SpanningManager();
    if (!manager) {
        // Zero sizes rather than nullopt keep SetProgressDescription going, which on nullopt
        // returns without touching its texts.
        return std::pair<std::int64_t, std::int64_t>{0, 0};
    }
    const IDiscSpanningManager::SProgress progress =
        manager->GetProgress(App().GetProjectMediumDiscType());
    return std::pair{progress.totalSize, progress.placedSize};
}

std::optional<IDiscSpanningManager::SInsertRequirement>
CWriteStatusForDiscSpanning::GetRequirement() {
    if (const std::shared_ptr<IDiscSpanningManager> manager = SpanningManager()) {
        return manager->GetInsertRequirement();
    }
    // Without a manager a fixed requirement applies, so the insert dialog still gets a size for
    // the kinds that need one.
    return IDiscSpanningManager::SInsertRequirement{spanningwrite::kRequiredCapacity,
                                                    spanningwrite::kCapacityParameter,
                                                    spanningwrite::kCapacityParameter};
}

// -- The steps --

void CWriteStatusForDiscSpanning::StartPreparation() {
    GetStatusLog()->AddLine(Text(u"CWriteStatusDlg.PreparationStarted", u"Preparation started"));
    SetStopButton(true);
    // The flags are reset before UpdateStepTexts reads them, so an earlier abort doesn't carry
    // over into this run's status line.
    m_operationEnded = false;
    m_preparing = true;
    m_cancelPreparation = false;
    m_aborted = false;
    Feedback().ResetErrors();
    Feedback().ClearDiscChangedFlag();
    UpdateStepTexts();
    if (!WritesToDisc()) {
        // A job without a disc requests none and goes through OnCollectionDone, which posts
        // kMsgPrepareDisc unless collecting failed, so both kinds of job meet in PrepareDisc.
        postWindowMessage({this, spanningwrite::kMsgCollectionDone}, 1, 0);
        return;
    }
    const int request = RequestDisc(false, 0);
    UpdateStepTexts();
    // The request must report a chosen disc and a drive must be set. Otherwise this counts as an
    // abort by the user, and no kMsgPreparationDone is posted from here.
    if (request == writestatus::kDiscChosen && m_chosenDrive) {
        postWindowMessage({this, spanningwrite::kMsgPrepareDisc}, 0, 0);
        return;
    }
    m_preparing = false;
    SetStopButton(false);
    GetStatusLog()->AddLine(
        Text(u"CWriteStatusDlg.PreparationAbort", u"Preparation aborted by user"));
    if (CMainDlg* const host = GetHost()) {
        host->PostPageMessage(2, 0);
    }
}

void CWriteStatusForDiscSpanning::PrepareDisc() {
    m_operationEnded = false;
    UpdateStepTexts();
    bool ok = false;
    {
        CMainDlg* const host = GetHost();
        // The inner scope ends the block before the result is posted, so the main window takes
        // input again by the time the result is handled.
        const CInputBlock block(
            host, {host != nullptr ? host->GetWizardButton(wizard::kExit) : nullptr, this});
        m_preparingDisc = true;
        ok = ReachDiscReadyState() && PrepareDiscSteps();
        m_preparingDisc = false;
    }
    if (!ok) {
        GetStatusLog()->AddLine(Text(u"CWriteStatusDlg.PreparationFailed", u"Preparation failed"));
    }
    m_preparing = false;
    // Posted on failure as well, with 0 instead of 1, so each outcome reaches the page by the same
    // message. m_preparing is already false when it is handled.
    postWindowMessage({this, writestatus::kMsgPreparationDone}, ok ? 1 : 0, 0);
}

// The order is track analysis, image preparation, caching if the application needs it, then audio
// analysis for a disc only. The first failure ends the run, and PrepareDisc logs and reports it.
bool CWriteStatusForDiscSpanning::PrepareDiscSteps() {
    CKelvadApp& app = App();
    CLogView& log = *GetStatusLog();
    if (const vorx::Ref<vorx::IWriter>& writer = app.GetWriter()) {
        writer->SetOptions(app.GetWriteOptions().get());
    }
    AttachTaskbarProgress();
    UpdateStepTexts();
    if (!app.AnalyzeTracks()) {
        return false;
    }
    UpdateStepTexts();
    ResetProgress();

    AttachTaskbarProgress();
    UpdateStepTexts();
    const bool prepared = app.PrepareDiscImage([this](float fraction) {
        // Progress is reported first and the events run after it. m_cancelPreparation is read
        // last, so a cancel set by an event handled in this pump stops the preparation in this
        // same call instead of the next.
        const bool goOn = PreparationProgressCallback(this, fraction);
        PumpMessages(false);
        return goOn && !m_cancelPreparation;
    });
    if (!prepared) {
        return false;
    }
    UpdateStepTexts();
    ResetProgress();

    if (app.NeedsCaching()) {
        log.AddLine(Text(u"CWriteStatusDlg.CachingStarted", u"Track caching started"));
        AttachTaskbarProgress();
        const bool cached = app.CacheData();
        ResetProgress();
        if (!cached) {
            log.AddLine(Text(u"CWriteStatusDlg.CachingFailed", u"Track caching failed"));
            return false;
        }
        log.AddLine(
            Text(u"CWriteStatusDlg.CachingCompletedSuccessfully", u"Tracks cached successfully"));
    }
    if (WritesToDisc() && !app.AnalyzeAudio()) {
        return false;
    }
    log.AddLine(Text(u"CWriteStatusDlg.PreparationCompletedSuccessfully",
                     u"Preparation completed successfully"));
    return true;
}

void CWriteStatusForDiscSpanning::OnCollectionDone() {
    AttachTaskbarProgress();
    GetProgressBar()->StartAnimation();
    SetStopButton(true);
    UpdateStepTexts();
    if (HasCollectingFailed()) {
        SetStopButton(false);
        // This is the message and value a failed PrepareDisc posts, so both failures take the same
        // path.
        postWindowMessage({this, writestatus::kMsgPreparationDone}, 0, 0);
        return;
    }
    GetStatusLog()->AddLine(Text(u"CWriteStatusForDiscSpanning.FileInfoCollectionFinished",
                                 u"Finished collecting file information"));
    // Each archive file holds its own part: the part is made and its image prepared as for a
    // disc, else every file would be written from the same, unprepared image.
    postWindowMessage({this, spanningwrite::kMsgPrepareDisc}, 0, 0);
}

void CWriteStatusForDiscSpanning::StartWriting(bool flag) {
    ClearNextStepMenus();
    m_operationEnded = false;
    if (WritesToDisc()) {
        RequestDisc(flag, 0);
    }
    // The outcome is judged by m_chosenDrive, not by what RequestDisc returns. Without a drive the
    // operation ends before BeginWriteStep, so no write is started.
    if (WritesToDisc() && !m_chosenDrive) {
        m_succeeded = false;
        UpdateStepTexts();
        SetStopButton(false);
        GetStatusLog()->AddLine(
            Text(u"CWriteStatusForDiscSpanning.WriteAbort", u"Burning aborted by the user!"));
        m_aborted = true;
        EndOperation();
        return;
    }
    BeginWriteStep();
    if (WritesToDisc()) {
        StartWorker(&CWriteStatusDlg::WriteThreadProc);
        return;
    }
    // The disc archive files are written here, on the GUI thread, which the sink's pump keeps
    // answering; the result arrives as the worker's would. Each part goes into a file of its
    // own, named after the chosen one with the part's number (the next free one: an existing
    // file is never overwritten).
    CKelvadApp& app = App();
    if (app.IsWritingToImage()) {
        // With discCurrent 0 the part number asked for is 1, with 2 it is 3. The target is set
        // before the log line below, which reads the path back from the application.
        app.SetImageTargetPart(
            freePartFilePath(app.GetImageTargetText(), app.GetProjectState().discCurrent + 1));
        GetStatusLog()->AddLine(wxutil::toWxString(app.GetImageFileOfWrite()));
    }
    CMainDlg* const host = GetHost();
    // A named object lives until StartWriting returns and so covers the whole of WriteThreadProc
    // below; an unnamed temporary would enable the windows again at once.
    const CInputBlock block(
        host, {host != nullptr ? host->GetWizardButton(wizard::kExit) : nullptr, this});
    WriteThreadProc(this);
}
