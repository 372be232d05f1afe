// The write status page's steps: the erase, the preparation, the write and the verification,
// each started on the GUI thread and run on the page's worker thread, which calls only the
// application and the engine and posts one result message to the page.
#include <array>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ProjectState.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/EstimatedTimeRemaining.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/textviews/LogView.h"
#include "vorx/DiscImage.h"
#include "vorx/Drive.h"
#include "vorx/Project.h"
#include "vorx/Writer.h"
#include "vorx/engine/SessionedDiscImage.h"
#include "wxutil/WxText.h"

namespace {

// These are keys into the write options. Option 1 simulates on any non-zero value, option 4
// verifies only when it is exactly 1, and PrepareCopyMode reads option 5 as the write mode.
constexpr int kOptionSimulate = 1;
constexpr int kOptionVerify = 4;
constexpr int kOptionWriteMode = 5;
constexpr std::int32_t kMediumRecordKind = 1;

// A status line of a worker thread, in the page's texts.
wxString lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// A copy whose source may be written either way is written session by session unless the
// write mode finalizes: the writer's image is told so.
void PrepareCopyMode(CKelvadApp& app, vorx::IOptions& options) {
    const auto source =
        vorx::query<vorx::ICopySource>(app.GetEngineProject().get(), vorx::kIdCopySource);
    // Only a source that reports neither IsModeA nor a GetModeB of 1 leaves the choice open; for
    // the others the image keeps the mode it has.
    if (!source || source->IsModeA() || source->GetModeB() == 1) {
        return;
    }
    const std::int32_t mode = options.GetInt(kOptionWriteMode);
    const vorx::Ref<vorx::IWriter>& writer = app.GetWriter();
    // Modes 2 and 3 are the ones that finalize, so the image is left alone. With mode 0, for
    // example, the code goes on to SetMode(0). The writer test also guards the dereference below.
    if (mode == 2 || mode == 3 || !writer) {
        return;
    }
    // The reference that GetDiscImage returns is taken over, so it is released once, when image
    // goes out of scope. The query then asks the object itself for the interface before it is used
    // as one.
    const auto image = vorx::Ref<vorx::ISessionedDiscImage>::adopt(writer->GetDiscImage());
    const auto sessioned =
        vorx::query<vorx::ISessionedDiscImage>(image.get(), vorx::kIdSessionedDiscImage);
    // The mode can be set only on the engine's own implementation class; for another
    // implementation from gives null and nothing changes.
    if (auto* const own = vorx::engine::CSessionedDiscImage_Impl::from(sessioned.get())) {
        own->SetMode(0);
    }
}

}  // namespace

// Run at the start of an operation, of a write and of a verification, so that the choices offered
// for an ended operation are gone while the next one runs.
void CWriteStatusDlg::ClearNextStepMenus() {
    m_actionMenu->RemoveAllItems();
    m_generalMenu->RemoveAllItems();
}

// Starts the chain of steps. Each step begins on the GUI thread, and its result handler starts the
// next: an erase if needed, then OnEraseDone, StartPreparation, OnPreparationDone and
// StartWriting. A job without a disc goes straight to the preparation.
void CWriteStatusDlg::OnStartOperation() {
    m_driveTextsCached = false;
    ClearNextStepMenus();
    m_mediumRecord.fill(0);
    // The drive and device of the previous job are dropped before the target is known. A job
    // without a disc therefore runs with both empty, and the later checks of m_driveDevice skip
    // the tray calls.
    ReleaseChosenDrive();
    m_driveDevice.reset();
    if (WritesToDisc()) {
        m_chosenDrive = m_app.GetCurrentDrive();
        m_driveDevice = m_app.GetDriveDevice(m_chosenDrive.get());
        if (m_driveDevice) {
            // The record is read now, before an erase or a write can change the disc. Without a
            // device it keeps the zeros filled in above.
            m_driveDevice->FillMediumRecord(kMediumRecordKind, m_mediumRecord.data(),
                                            static_cast<std::uint32_t>(m_mediumRecord.size()));
        }
        // The writer is asked before the image exists: a job that continues the disc in the
        // drive must never have it erased, whatever the writer answers without an image.
        const bool continuesDisc = m_app.GetProjectState().startMode == kStartModeContinue;
        const vorx::Ref<vorx::IWriter>& writer = m_app.GetWriter();
        if (!continuesDisc && writer && writer->NeedsErase()) {
            StartErasing();
            return;
        }
    }
    StartPreparation();
}

void CWriteStatusDlg::StartErasing() {
    m_operationEnded = false;
    // Kind 3 requests a disc to erase. A chosen disc without a drive counts as a refusal too,
    // because the erase needs both.
    if (RequestDisc(false, 3) == writestatus::kDiscChosen && m_chosenDrive) {
        AttachTaskbarProgress();
        SetStopButton(true);
        // The flag goes up before UpdateStepTexts so that the texts are refreshed with the erase
        // already running; OnEraseDone takes it down.
        m_erasing = true;
        UpdateStepTexts();
        m_aborted = false;
        // Old errors and the disc-changed flag are cleared before the worker starts. OnEraseDone
        // reads that flag, and a leftover from an earlier step would stop a good erase from
        // leading to the preparation.
        Feedback().ResetErrors();
        Feedback().ClearDiscChangedFlag();
        m_progressBar->StartAnimation();
        StartWorker(&CWriteStatusDlg::EraseThreadProc);
        return;
    }
    m_succeeded = false;
    UpdateStepTexts();
    SetStopButton(false);
    m_statusLog->AddLine(Text(u"CWriteStatusDlg.EraseAbort", u"Erasing aborted by the user!"));
    m_aborted = true;
    // No worker was started, so no result message will come; the operation has to be ended here.
    EndOperation();
}

// Runs on the worker thread and blocks in Erase. It leaves the controls and the current drive
// alone and hands its outcome to OnEraseDone by message.
void CWriteStatusDlg::EraseThreadProc(CWriteStatusDlg* page) {
    CKelvadApp& app = page->m_app;
    CSessionReport& report = app.GetSessionReport();
    report.PushElement(report.BeginProcess("erase-disc"));
    bool discChanged = false;
    const vorx::Ref<vorx::IWriter>& writer = app.GetWriter();
    const std::int32_t mode = app.GetEraseQuick() ? vorx::kEraseQuick : vorx::kEraseFull;
    // Without a writer the erase counts as failed, but the result is still posted, so the page
    // leaves the erasing state either way.
    const bool success = writer && writer->Erase(mode, &discChanged);
    report.EndProcess("erase-disc");
    // The tray is unlocked first, since a locked tray does not open on an eject.
    if (discChanged && page->m_driveDevice) {
        page->m_driveDevice->LockTray(false);
        page->m_driveDevice->Eject();
    }
    // The application's drive state changes on the GUI thread, when the result arrives.
    page->PostResult(writestatus::kMsgEraseDone, success, discChanged ? 1 : 0);
}

// The discChanged argument is not used: the worker has already ejected the disc, and the decision
// below asks the feedback object instead.
void CWriteStatusDlg::OnEraseDone(bool success, bool discChanged) {
    static_cast<void>(discChanged);
    // What the erase leaves: the application has no current drive until the disc is asked for.
    m_app.SetCurrentDrive({});
    m_progressBar->Finish(true);
    m_progressBar->SetPos(0);
    m_bufferBar->SetPos(0);
    m_timeEstimate->Stop();
    m_erasing = false;
    CFeedback_Impl& feedback = Feedback();
    // These answers are reset after a good and a failed erase alike, before the disc is requested
    // again, so that none carries over into the next step.
    feedback.SetAnswerB(false);
    feedback.SetAnswerC(false);
    feedback.SetAnswerE(false);
    // The current drive was cleared above, so the disc is requested again on both outcomes. The
    // return value is not needed here, because StartPreparation makes its own request and handles
    // a refusal.
    RequestDisc(false, 0);
    if (success && !feedback.IsDiscChanged()) {
        StartPreparation();
        return;
    }
    const wxString message =
        Text(u"CWriteStatusDlg.ErrorDuringErase", u"The %MEDIUMTYPE% could not be erased.\n");
    // The problem guide is for real failures, so a user's abort skips it; the message below
    // appears in both cases.
    if (!m_aborted) {
        m_app.ShowProblemGuide();
    }
    UpdateStepTexts();
    Show(message, CKelvadApp::kMbIconWarning);
    SetStopButton(false);
    EndOperation();
}

// Ends in one of three ways: the worker posts kMsgPreparationDone, a video folder that is already
// prepared posts it at once, or a refused disc sends the page host a message instead.
void CWriteStatusDlg::StartPreparation() {
    const int type = m_app.GetCurrentProjectType();
    if (type != writestatus::type::kVideoFolder) {
        m_statusLog->AddLine(Text(u"CWriteStatusDlg.PreparationStarted", u"Preparation started"));
    }
    SetStopButton(true);
    m_operationEnded = false;
    m_preparing = true;
    // Reset before the worker starts, because the progress callback reads this flag on the worker
    // thread and would otherwise stop the new preparation at its first call.
    m_cancelPreparation = false;
    m_aborted = false;
    Feedback().ResetErrors();
    Feedback().ClearDiscChangedFlag();
    UpdateStepTexts();
    // Starting as chosen lets a job without a disc pass the refusal check below, since no request
    // is made for it.
    int request = writestatus::kDiscChosen;
    if (WritesToDisc()) {
        request = RequestDisc(false, 0);
    }
    if (type == writestatus::type::kVideoFolder && m_app.IsProjectPrepared()) {
        // The worker is skipped, but the result still travels as a message, so OnPreparationDone
        // runs after this method has returned, as it does after a real preparation.
        postWindowMessage({this, writestatus::kMsgPreparationDone}, 1, 1);
        return;
    }
    if (WritesToDisc() && (request != writestatus::kDiscChosen || !m_chosenDrive)) {
        // No result message follows a refusal, so the flag that OnPreparationDone would clear is
        // cleared here.
        m_preparing = false;
        SetStopButton(false);
        if (type != writestatus::type::kVideoFolder) {
            m_statusLog->AddLine(
                Text(u"CWriteStatusDlg.PreparationAbort", u"Preparation aborted by user"));
        }
        if (CMainDlg* const host = GetHost()) {
            host->PostPageMessage(2, 0);
        }
        return;
    }
    StartWorker(&CWriteStatusDlg::PreparationThreadProc);
}

// Shared by the preparation and the verification and called on the worker thread. It reports
// progress by message and returns false to ask the running engine step to stop.
bool CWriteStatusDlg::PreparationProgressCallback(CWriteStatusDlg* page, float fraction) {
    const std::uint32_t now = page->m_clock();
    // With a last post at tick 5000, a call at 6000 posts nothing and one at 6001 does. A fraction
    // of 0.256 is sent as 25, because the cast cuts off the decimals.
    if (writestatus::progressPostDue(now, page->m_lastProgressPost)) {
        postWindowMessage({page, kMsgProgress}, 0, static_cast<std::int64_t>(fraction * 100));
        // Updated only after a post, so the interval counts from the last message and frequent
        // calls cannot keep pushing it back.
        page->m_lastProgressPost = now;
    }
    // m_preparing decides which cancel flag counts, so it must be false again before a
    // verification starts; OnPreparationDone sees to that.
    return page->m_preparing ? !page->m_cancelPreparation : !page->m_cancelVerification;
}

// Runs the same engine steps as PreparationThreadProc but returns the outcome to its caller and
// posts no kMsgPreparationDone. Only the caching writes status lines here.
bool CWriteStatusDlg::PrepareStreamedDiscImage(CWriteStatusDlg* page) {
    CKelvadApp& app = page->m_app;
    const auto post = [page](const char16_t* key, const char16_t* english) {
        page->PostStatusText(lookup(key, english));
    };
    if (const vorx::Ref<vorx::IWriter>& writer = app.GetWriter()) {
        writer->SetOptions(app.GetWriteOptions().get());
    }
    const auto progress = [page](float fraction) {
        return PreparationProgressCallback(page, fraction);
    };
    // The order matters and the chain stops at the first failure: if AnalyzeTracks fails, for
    // example, no disc image is prepared.
    bool ok = app.AnalyzeTracks() && app.PrepareProjectData() && app.PrepareModuleWrite() &&
              app.PrepareDiscImage(progress);
    if (ok && !app.IsWritingWithoutDisc()) {
        ok = app.AnalyzeAudio();
    }
    if (ok && app.NeedsCaching()) {
        post(u"CWriteStatusDlg.CachingStarted", u"Track caching started");
        ok = app.CacheData();
        if (ok) {
            post(u"CWriteStatusDlg.CachingCompletedSuccessfully", u"Tracks cached successfully");
        } else {
            post(u"CWriteStatusDlg.CachingFailed", u"Track caching failed");
        }
    }
    return ok;
}

// Runs the preparation on the worker thread. Whichever step fails, the code reaches the end and
// posts exactly one kMsgPreparationDone, which the page needs to leave the preparing state.
void CWriteStatusDlg::PreparationThreadProc(CWriteStatusDlg* page) {
    CKelvadApp& app = page->m_app;
    const auto post = [page](const char16_t* key, const char16_t* english) {
        page->PostStatusText(lookup(key, english));
    };
    const auto progress = [page](float fraction) {
        return PreparationProgressCallback(page, fraction);
    };
    post(u"CWriteStatusDlg.AnalyzationStart", u"Starting track analysis");
    if (const vorx::Ref<vorx::IWriter>& writer = app.GetWriter()) {
        // The writer gets the options before the steps below, so they are already set when the
        // disc image is prepared.
        writer->SetOptions(app.GetWriteOptions().get());
    }
    const bool writesToDisc = !app.IsWritingWithoutDisc();
    bool ok = app.AnalyzeTracks() && app.PrepareProjectData() && app.PrepareModuleWrite() &&
              app.PrepareDiscImage(progress);
    if (!ok) {
        post(u"CWriteStatusDlg.AnalyzationFailed", u"Track analysis failed");
    } else {
        const vorx::Ref<vorx::IOptions>& options = app.GetWriteOptions();
        // This has to follow PrepareDiscImage, because PrepareCopyMode changes the image held by
        // the writer. It is skipped when no write mode is stored, as there would be nothing to
        // decide by.
        if (app.GetCurrentProjectType() == writestatus::type::kCopy && options &&
            options->HasValue(kOptionWriteMode)) {
            PrepareCopyMode(app, *options);
        }
        if (writesToDisc) {
            // Only a job that writes to a disc has its audio analyzed. A failure here skips the
            // success line and the caching and leads to the failure line below.
            ok = app.AnalyzeAudio();
        }
        if (ok) {
            post(u"CWriteStatusDlg.AnalyzationCompletedSuccessfully",
                 u"Track analysis completed successfully");
            if (app.NeedsCaching()) {
                post(u"CWriteStatusDlg.CachingStarted", u"Track caching started");
                ok = app.CacheData();
                if (ok) {
                    post(u"CWriteStatusDlg.CachingCompletedSuccessfully",
                         u"Tracks cached successfully");
                } else {
                    post(u"CWriteStatusDlg.CachingFailed", u"Track caching failed");
                }
            }
            if (ok) {
                post(u"CWriteStatusDlg.PreparationCompletedSuccessfully",
                     u"Preparation completed successfully");
            }
        }
    }
    if (!ok) {
        // Added after the line of the step that failed. A failed caching, for example, logs that
        // the analysis completed, that caching started, that caching failed and then this line.
        post(u"CWriteStatusDlg.PreparationFailed", u"Preparation failed");
    } else if (app.GetCurrentProjectType() == writestatus::type::kModifiedCopy) {
        post(u"VORX.caching_started", u"Caching started...");
    }
    postWindowMessage({page, writestatus::kMsgPreparationDone}, ok ? 1 : 0, 0);
}

void CWriteStatusDlg::OnPreparationDone(bool success) {
    m_preparing = false;
    CFeedback_Impl& feedback = Feedback();
    feedback.SetAnswerB(false);
    feedback.SetAnswerC(false);
    feedback.SetAnswerE(false);
    // A stop while preparing ends the step even when no step of the preparation asked for it
    // (most finish without asking): the disc is not written.
    const bool stopped = m_cancelPreparation;
    // Success alone is not enough: a requested stop or a changed disc also keeps the write from
    // starting and leads to the failure report below.
    if (success && !stopped && !feedback.IsDiscChanged()) {
        StartWriting(false);
        return;
    }
    if (stopped) {
        m_statusLog->AddLine(
            Text(u"CWriteStatusDlg.PreparationAbort", u"Preparation aborted by user"));
    }
    m_succeeded = false;
    writestatus::SPreparationFailureFacts facts;
    facts.projectType = m_app.GetCurrentProjectType();
    // HasError supplies an error code here, not just a yes or no; the report rules choose their
    // text by it.
    facts.firstError = feedback.HasError();
    facts.aborted = m_aborted;
    ShowFailureReport(writestatus::preparationFailureReport(facts));
    UpdateStepTexts();
    SetStopButton(false);
    EndOperation();
}

// Reached with flag false after a good preparation; the flag is only passed on to the disc
// request.
void CWriteStatusDlg::StartWriting(bool flag) {
    ClearNextStepMenus();
    m_operationEnded = false;
    int request = writestatus::kDiscChosen;
    if (WritesToDisc()) {
        request = RequestDisc(flag, 0);
        // Only an explicit cancel clears the result of the write. After any other refusal
        // m_writeSucceeded keeps the value it had.
        if (request == writestatus::kDiscCancelled) {
            m_writeSucceeded = false;
        }
    }
    if (WritesToDisc() && (request != writestatus::kDiscChosen || !m_chosenDrive)) {
        m_succeeded = false;
        UpdateStepTexts();
        SetStopButton(false);
        m_statusLog->AddLine(
            Text(u"CWriteStatusDlg.WriteAbortSuccess", u"Recording aborted successfully."));
        m_aborted = true;
        EndOperation();
        return;
    }
    // The page state must be complete before the worker starts, because the worker can post its
    // result at any time from then on.
    BeginWriteStep();
    StartWorker(&CWriteStatusDlg::WriteThreadProc);
}

// Puts the page into the writing state and starts no thread itself.
void CWriteStatusDlg::BeginWriteStep() {
    m_timeText->Show();
    AttachTaskbarProgress();
    SetStopButton(true);
    m_writing = true;
    UpdateStepTexts();
    CFeedback_Impl& feedback = Feedback();
    feedback.SetAnswerA(false);
    m_aborted = false;
    // Cleared here so that errors left by the preparation are not taken for errors of the write.
    feedback.ResetErrors();
    feedback.ClearDiscChangedFlag();
}

void CWriteStatusDlg::WriteThreadProc(CWriteStatusDlg* page) {
    CKelvadApp& app = page->m_app;
    // Stays false unless a branch below sets it, so a job without a writer, or one without a disc
    // that is neither an image nor a video folder, is reported as failed.
    bool success = false;
    const int type = app.GetCurrentProjectType();
    const auto post = [page](const char16_t* key, const char16_t* english) {
        page->PostStatusText(lookup(key, english));
    };
    if (app.IsWritingToImage()) {
        success = app.WriteDiscImage();
    } else if (app.IsWritingWithoutDisc()) {
        if (type == writestatus::type::kVideoFolder) {
            post(u"CWriteStatusDlg.Log.AuthoringSuccess",
                 u"Store to folder completed successfully.");
            // Nothing is written in this branch; for a video folder, reaching the write step
            // counts as success.
            success = true;
        }
    } else {
        const vorx::Ref<vorx::IWriter>& writer = app.GetWriter();
        const vorx::Ref<vorx::IOptions>& options = app.GetWriteOptions();
        if (writer) {
            writer->SetOptions(options.get());
        }
        const bool simulating = options && options->GetInt(kOptionSimulate) != 0;
        // Missing options mean neither simulation nor verification. A value of 2 in the verify
        // option would not verify either, since only 1 is accepted.
        const bool verifyAfter = options && options->GetInt(kOptionVerify) == 1;
        CSessionReport& report = app.GetSessionReport();
        TiXmlElement process = report.BeginProcess("write-data");
        process.SetAttribute("burn", "true");
        if (simulating) {
            process.SetAttribute("simulate", "true");
        }
        report.PushElement(process);
        bool finished = false;
        if (writer) {
            success = simulating ? writer->Simulate() : writer->Write();
            // The disc is finished for the verification only after a real, successful write. The
            // outcome goes into finished for the eject decision and does not alter success.
            if (success && !simulating && verifyAfter && page->m_driveDevice) {
                vorx::IDisc* const disc = page->m_driveDevice->GetDisc();
                finished = disc != nullptr && writer->FinishDisc(disc);
                // GetDisc hands over a reference that must be released whether or not FinishDisc
                // succeeded.
                if (disc != nullptr) {
                    disc->Release();
                }
            }
        }
        report.EndProcess("write-data");
        writestatus::SEjectFacts facts;
        facts.simulating = simulating;
        facts.success = success;
        facts.verifyAfterWrite = verifyAfter;
        facts.finishedForVerify = finished;
        facts.multiDisc = app.IsMultiDiscJob();
        facts.ejectSetting = app.ShouldEjectAfterWrite();
        // The eject comes before the result is posted, so it has been requested by the time the
        // page handles the end of the write.
        if (writestatus::ejectAfterWrite(facts) && page->m_driveDevice) {
            page->m_driveDevice->Eject();
        }
    }
    // All three targets end here, so the page gets one result for each write step.
    page->PostResult(writestatus::kMsgWriteDone, success, 0);
}

void CWriteStatusDlg::StartVerification(bool ownStep) {
    ClearNextStepMenus();
    m_verifyAsOwnStep = ownStep;
    // The tray is closed before the disc is requested, since a disc ejected after the write could
    // not be found in an open drive.
    if (m_app.IsTrayCloseOnVerify() && m_driveDevice) {
        m_driveDevice->CloseTray();
    }
    m_operationEnded = false;
    // Set before the request, so that a refused disc leaves the verification marked as pending and
    // not verified.
    m_verificationPending = true;
    m_verified = false;
    const int request = RequestDisc(false, 1);
    if (request == writestatus::kDiscChosen && m_chosenDrive) {
        AttachTaskbarProgress();
        SetStopButton(true);
        m_verifying = true;
        UpdateStepTexts();
        // Must be reset before the worker starts, because the progress callback stops the
        // verification as soon as it reads true.
        m_cancelVerification = false;
        m_aborted = false;
        CFeedback_Impl& feedback = Feedback();
        feedback.SetAnswerA(false);
        feedback.SetAnswerD(false);
        feedback.ResetErrors();
        feedback.ClearDiscChangedFlag();
        m_statusLog->AddLine(Text(u"CWriteStatusDlg.VerifyBegin",
                                  u"Verification started... this may take several minutes"));
        StartWorker(&CWriteStatusDlg::VerifyThreadProc);
        return;
    }
    UpdateStepTexts();
    SetStopButton(false);
    m_statusLog->AddLine(Text(u"CWriteStatusDlg.VerifyAbort", u"Verify aborted by user"));
    // As with a refused erase, no worker runs, so the abort is recorded and the operation ended
    // right here.
    m_aborted = true;
    EndOperation();
}

// Runs VerifyDisc on the worker thread with the shared progress callback, through which a stop
// request reaches the engine. The outcome is logged and then posted to the page as kMsgVerifyDone.
void CWriteStatusDlg::VerifyThreadProc(CWriteStatusDlg* page) {
    const bool success = page->m_app.VerifyDisc(
        [page](float fraction) { return PreparationProgressCallback(page, fraction); });
    if (success) {
        page->PostStatusText(lookup(u"CWriteStatusDlg.VerifySuccess", u"Verification successful."));
    } else {
        page->PostStatusText(lookup(u"CWriteStatusDlg.VerifyFailed", u"Verification failed!"));
    }
    postWindowMessage({page, writestatus::kMsgVerifyDone}, success ? 1 : 0, 0);
}
