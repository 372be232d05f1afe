// The write status page's results: the write and verification outcomes, the failure reports,
// the end of an operation with the next disc of a set and the "Next Step:" menus, writing the
// same project again and the Stop button.
#include <initializer_list>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/EstimatedTimeRemaining.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/taskmenu/MenuBarParent.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/textviews/LogView.h"
#include "vorx/Drive.h"
#include "wxutil/WxText.h"

namespace {

// Show's answer is compared with this one value, so whatever else the box returns is taken as a
// no.
constexpr int kIdYes = 6;
constexpr std::uint32_t kStyleError = CKelvadApp::kMbIconError;
constexpr std::uint32_t kStyleExclamation = CKelvadApp::kMbIconWarning;
constexpr std::uint32_t kStyleInformation = CKelvadApp::kMbIconInformation;
constexpr std::uint32_t kStyleYesNoQuestion = CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion;
// Yes/no with the question icon and No as the default button.
constexpr std::uint32_t kStyleYesNoQuestionNoDefault = kStyleYesNoQuestion | 0x100;
// Has to match the command of the "Go back" entry in nextStepEntries: a yes in ShowFailureReport
// then runs the same command as that menu entry.
constexpr int kCmdGoBackToProject = 1018;
constexpr int kOptionSimulate = 1;

// Hands the English text along with the key. ShowFailureReport uses it in place of Text for
// reports whose expanded flag is false.
wxString lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

}  // namespace

// Clears the writing state, then takes one of four ways: a simulation onto a disc, a success that
// goes on to verification, a success that ends here, or a failure. Where a further step is started
// (the real recording or the verification) the method returns without EndOperation, because that
// step brings its own end. The other ways reach EndOperation once.
void CWriteStatusDlg::OnWriteDone(bool success) {
    // The problem guide's hint is looked up only for the texts that show it; the write thread
    // has ended, so the first error it names stays as it is.
    CFeedback_Impl& feedback = Feedback();
    // The texts are refreshed while the step still counts as writing: until the outcome is
    // known, the questions and messages below stand over the step's own text and animation.
    UpdateStepTexts();
    m_writing = false;
    // OnExitPressed sets this answer when the user confirms a stop. It is taken back here so that
    // it does not carry over into the verification or the next disc.
    feedback.SetAnswerA(false);
    // Kept apart from m_succeeded: a failed verification clears m_succeeded but not this flag, so
    // nextSteps can still offer to verify the disc again.
    m_writeSucceeded = success;
    SetStopButton(false);
    // A write that failed leaves the bar where the work stopped.
    FinishProgress(success);
    m_bufferBar->SetPos(0);
    m_timeEstimate->Stop();
    m_timeText->Hide();
    m_verificationPending = false;
    m_verified = false;

    const bool toDisc = WritesToDisc();
    const int type = m_app.GetCurrentProjectType();
    // The simulation setting counts for discs alone. With an image or a folder as the target the
    // outcome is handled below like that of a real write.
    if (Simulating() && toDisc) {
        if (success) {
            wxString text;
            // The flag stands here for errors that were ignored during the run, so the question
            // names them before it offers the real recording.
            if (feedback.IsDiscChanged()) {
                text = Text(u"CWriteStatusDlg.SimulateErrorsWereIgnored.Part1",
                            u"Some errors occurred that were ignored during the simulation.\n"
                            u"This means that some data will not be recorded correctly.\n") +
                       ProblemHint(false) +
                       Text(u"CWriteStatusDlg.SimulateErrorsWereIgnored.Part2",
                            u"Do you still want to record the %MEDIUMTYPE%?");
                m_app.ShowProblemGuide();
            } else {
                text = Text(u"CWriteStatusDlg.SimulationDoneSuccess",
                            u"Recording simulation completed successfully. Record the "
                            u"%CONTENTTYPE% now?");
            }
            if (Show(text, kStyleYesNoQuestion) == kIdYes) {
                // With the debug value set to anything but 0 the simulate option stays on and
                // StartWriting simulates once more. Otherwise the option is cleared first, which
                // makes the next run a real one.
                if (m_app.GetProfileInt(vanto::String(u"Debug"),
                                        vanto::String(u"SimulateAfterWriteCDQuestion"), 0) != 0) {
                    Show("Simulating again - due to a debug setting in the registry...",
                         kStyleInformation, " regkey: Debug\\SimulateAfterWriteCDQuestion");
                } else {
                    m_app.GetWriteOptions()->SetInt(kOptionSimulate, 0);
                }
                StartWriting(true);
                return;
            }
            UpdateStepTexts();
        } else {
            ReportWriteFailure();
            UpdateStepTexts();
        }
    } else if (success) {
        bool errorsShown = false;
        if (toDisc && feedback.IsDiscChanged()) {
            wxString text = Text(u"CWriteStatusDlg.WriteCDErrorsWereIgnored",
                                 u"Some errors occurred that were ignored during recording.\nThis "
                                 u"means that some data was not recorded correctly.\n");
            if (m_app.IsVerifyEnabled()) {
                text += Text(u"CWriteStatusDlg.WriteCDErrorsWereIgnore.VerifyNotes",
                             u"Please note, that the verification will not discover these "
                             u"errors.\n");
            }
            if (type == writestatus::type::kAudio) {
                text += Text(u"CWriteStatusDlg.WriteCDErrorsWereIgnore.AudioCDNotes",
                             u"You may want to listen to the %CONTENTTYPE% and check if there "
                             u"errors are audible.\n");
            }
            text += ProblemHint(false);
            m_app.ShowProblemGuide();
            Show(text, kStyleExclamation);
            errorsShown = true;
        }
        // The drive is let go before the verification starts, and the project counts as unmodified
        // since its recording is complete. m_succeeded is left for OnVerifyDone to set.
        if (toDisc && m_app.IsVerifyEnabled()) {
            ReleaseChosenDrive();
            m_app.SetModified(false);
            StartVerification(false);
            return;
        }
        m_succeeded = true;
        // A job of several discs gets no message for each disc; EndOperation asks for the next one
        // or shows the text for the whole job.
        if (!m_app.IsMultiDiscJob()) {
            wxString text;
            if (m_app.IsWritingToImage()) {
                text = Text(u"CWriteStatusDlg.ImageCreateSuccess",
                            u"Disc image of the %CONTENTTYPE% saved successfully!");
            } else if (type == writestatus::type::kBackup) {
                text = Text(u"CWriteStatusDlg.BackupSuccess",
                            u"The backup has been completed successfully!");
            } else if (!toDisc) {
                text =
                    Text(u"CWriteStatusDlg.FileSaveSuccess", u"%CONTENTTYPE% successfully saved!");
            } else {
                text = Text(u"CWriteStatusDlg.WriteDoneSuccess",
                            u"%CONTENTTYPE% recorded successfully!");
            }
            const bool alreadyProduced =
                type == writestatus::type::kVideoFolder && m_app.IsProjectPrepared();
            // The order of the tests matters: for a video folder that was already prepared, or
            // after the message about ignored errors, RunAfterWriteActions is not called at all.
            // When it is called and returns false, the success text is not shown.
            if (!alreadyProduced && !errorsShown &&
                m_app.RunAfterWriteActions(true, wxutil::fromWxString(text))) {
                UpdateStepTexts();
                Show(text, kStyleInformation);
            }
            m_app.RecordDiscTypeUse(m_app.GetProjectMediumDiscType());
        }
        ReleaseChosenDrive();
        UpdateStepTexts();
        m_app.SetModified(false);
    } else {
        m_succeeded = false;
        ReportWriteFailure();
        UpdateStepTexts();
    }
    ReleaseChosenDrive();
    SetStopButton(false);
    EndOperation();
}

// Collects the facts, lets failureReport choose the wording and ShowFailureReport display it. The
// feedback is reset at the very end, because ShowFailureReport still reads the last error's
// message and text from it.
void CWriteStatusDlg::ReportWriteFailure() {
    CFeedback_Impl& feedback = Feedback();
    CReportErrorHandle entry = feedback.GetSessionReport();
    if (!entry.IsEmpty()) {
        entry.MarkShown();
        entry.MarkFatal();
    }
    const std::int32_t error = feedback.HasError();

    writestatus::SFailureFacts facts;
    facts.toImage = m_app.IsWritingToImage();
    facts.withoutDisc = m_app.IsWritingWithoutDisc();
    facts.simulating = Simulating();
    facts.firstError = error;
    facts.problemGuideEnabled = m_app.IsShowProblemGuideEnabled();
    // The problem number is looked up for error -25 alone. A result of 6 makes failureReport put
    // the "Medium Error" line above the text.
    if (error == -25) {
        const vorx::Ref<vorx::IProperties> values = feedback.GetLastErrorMessage();
        facts.mediumErrorGuide = m_app.GetProblemNumber(0, -25, values.get()) == 6;
    }
    ShowFailureReport(writestatus::failureReport(facts));
    // A write the user stopped stays aborted, so that a job of several discs ends there
    // instead of offering to write the disc again.
    constexpr std::int32_t kAbortedByUser = -56;
    // The flag can only be lowered here. If the user confirmed a stop but the first error was -25,
    // it becomes false, and EndOperation may then ask whether to write the disc of a spanning job
    // again.
    m_aborted = m_aborted && error == kAbortedByUser;
    feedback.ResetErrors();
    feedback.ClearDiscChangedFlag();
}

// Builds one message from the parts the report asks for, in a fixed order: prefix, text, error
// message, error text, hint, question. The question comes last so that it stands next to the yes
// and no buttons it belongs to.
void CWriteStatusDlg::ShowFailureReport(const writestatus::SFailureReport& report) {
    // failureReport clears this flag for writes without a disc that are not images; nothing is
    // displayed for them here.
    if (!report.shown) {
        return;
    }
    CFeedback_Impl& feedback = Feedback();
    wxString text = report.expanded ? Text(report.text.key, report.text.english)
                                    : lookup(report.text.key, report.text.english);
    if (!report.prefix.empty()) {
        text = Text(report.prefix.key, report.prefix.english) + "\n" + text;
    }
    if (report.appendErrorMessage) {
        const vorx::Ref<vorx::IProperties> values = feedback.GetLastErrorMessage();
        text << "\n\n"
             << Text(u"CWriteStatusDlg.ErrorDuringCreate.ErrorMessage", u"Error message:") << " "
             << wxutil::toWxString(m_app.TranslateEngineMessage(feedback.HasError(), values.get()));
    }
    if (report.appendErrorText) {
        text << "\n\n" << wxutil::toWxString(vanto::String(feedback.GetLastErrorText().c_str()));
    }
    if (report.appendHint) {
        text += ProblemHint(true);
    }
    if (!report.question.empty()) {
        text << "\n\n" << Text(report.question.key, report.question.english);
    }
    if (report.offerGuideFirst || report.offerGuideAfter) {
        m_app.ShowProblemGuide();
    }
    const int answer = Show(text, report.style);
    if (report.yesGoesBack && answer == kIdYes) {
        // The command is queued, so the page change is not run inside this call, while the
        // operation is still being wound up. wxQueueEvent takes ownership of the clone; the local
        // event ends with the block.
        if (CMainDlg* const host = GetHost()) {
            wxCommandEvent command(wxEVT_MENU, kCmdGoBackToProject);
            wxQueueEvent(host, command.Clone());
        }
    }
    if (report.offerReport && m_app.GetInetHelper() != nullptr) {
        m_app.OfferProblemReport(false, true, false, false, u"", u"");
    }
}

// Ends a verification, whether it followed a recording or was started as its own step. It sets the
// result flags, shows the message, unlocks the drive and leaves the rest to EndOperation, which
// reads those flags.
void CWriteStatusDlg::OnVerifyDone(bool success) {
    m_verifying = false;
    Feedback().SetAnswerA(false);
    SetStopButton(false);
    FinishProgress(success);
    m_bufferBar->SetPos(0);
    m_timeEstimate->Stop();
    m_timeText->Hide();
    AttachTaskbarProgress();
    const bool multiDisc = m_app.IsMultiDiscJob();
    if (success) {
        m_succeeded = true;
        m_verified = true;
        if (!multiDisc) {
            const wxString text = m_verifyAsOwnStep
                                      ? Text(u"CWriteStatusDlg.VerifyDoneSuccess",
                                             u"%CONTENTTYPE% successfully verified!")
                                      : Text(u"CWriteStatusDlg.WriteAndVerifyDoneSuccess",
                                             u"%CONTENTTYPE% recorded and verified successfully!");
            if (m_app.RunAfterWriteActions(true, wxutil::fromWxString(text)) && !text.empty()) {
                UpdateStepTexts();
                Show(text, kStyleInformation);
            }
        }
        UpdateStepTexts();
    } else {
        wxString text;
        if (m_aborted) {
            m_verificationPending = false;
            m_verified = false;
            // Stopping the verification does not undo the recording, so a single disc still counts
            // as a success. In a job of several discs it counts as a failure: with m_succeeded
            // false and m_aborted true, EndOperation neither goes on to the next disc nor offers
            // to write this one again.
            m_succeeded = !multiDisc;
            text = Text(u"CWriteStatusDlg.VerifyAborted",
                        u"The verification of the recorded %MEDIUMTYPE% was aborted by the user.");
        } else {
            m_succeeded = false;
            m_verified = false;
            text = Text(u"CWriteStatusDlg.VerifyDoneFailed",
                        u"The verification of the recorded %CONTENTTYPE% has failed. This means "
                        u"that the files are not exact copies of the originals and the "
                        u"%CONTENTTYPE% will probably not work properly.\nThe reason for this "
                        u"may be that there is some incompatibility between your "
                        u"%MEDIUMTYPE%-writer and the %MEDIUMTYPE% recordable you used.");
        }
        // The actions are told about the failure, and their return value decides whether the
        // message appears, as in the successful case.
        if (m_app.RunAfterWriteActions(false, wxutil::fromWxString(text))) {
            Show(text, kStyleError);
        }
        UpdateStepTexts();
    }
    ReleaseChosenDrive();
    // The tray is unlocked before the eject, since a locked tray would not open. A job of several
    // discs ejects whatever the setting says, to make room for the next disc, and this happens
    // after a failure too.
    if (m_driveDevice) {
        m_driveDevice->LockTray(false);
        if (m_app.ShouldEjectAfterWrite() || multiDisc) {
            m_driveDevice->Eject();
        }
    }
    SetStopButton(false);
    EndOperation();
}

// Called with the outcome of the step and again by EndOperation with m_succeeded, so the last call
// decides how the bar stands. After a stopped verification of a single disc the first call gets
// false and the second true.
void CWriteStatusDlg::FinishProgress(bool complete) {
    if (complete) {
        m_progressBar->Finish(true);
    } else {
        m_progressBar->Halt();
    }
}

// Settles the job first and the page second. If another disc follows or the user goes back to the
// options, it posts a message and returns early, so the menus, the Back button and the run log are
// handled just once the run has really ended. The job part may still change m_succeeded and
// m_aborted, on which everything after it depends.
void CWriteStatusDlg::EndOperation() {
    FinishProgress(m_succeeded);
    m_bufferBar->SetPos(0);
    m_timeEstimate->Stop();
    UpdateStepTexts();
    const int type = m_app.GetCurrentProjectType();
    CMainDlg* const host = GetHost();
    // The next operation is requested by a message instead of a direct call, so that it does not
    // start nested inside the handling of the one that is ending.
    const auto postStart = [this] {
        postWindowMessage({this, writestatus::kMsgStartOperation}, 0, 0);
    };
    const auto postBack = [host] {
        if (host != nullptr) {
            host->PostPageMessage(2, 0);
        }
    };

    if (m_succeeded && !Simulating()) {
        // Three cases follow: another disc is due, the last disc of a job of several is done, or
        // there was just one disc. The description is logged after this call, when the job has
        // moved on.
        if (m_app.NextDiscOfJob()) {
            m_statusLog->AddLine(wxutil::toWxString(m_app.GetCurrentDiscDescription()));
            if (!WritesToDisc()) {
                if (type == writestatus::type::kSpanning) {
                    // The next disc archive file is prepared from its own part, not from the
                    // image the writer still holds.
                    m_app.ResetDriveState();
                }
                postStart();
                return;
            }
            if (type == writestatus::type::kBackup || type == writestatus::type::kSpanning ||
                type == writestatus::type::kMobileBackup) {
                m_app.ResetDriveState();
            }
            // A chosen disc starts the next operation and a step back returns to the options. Any
            // other answer gives up the rest of the job and falls through to the code below.
            const int request = RequestDisc(false, 2);
            if (request == writestatus::kDiscChosen) {
                postStart();
                return;
            }
            if (request == writestatus::kDiscBackToOptions) {
                postBack();
                return;
            }
            // A backup that lacks its remaining discs is turned into a failure, so the backup
            // block further down runs as well and the menus are those of a failed run. Other
            // project types keep their success, since the discs made so far remain usable by
            // themselves.
            if (type == writestatus::type::kBackup) {
                Show(Text(u"CWriteStatusDlg.BackupAborted", u"The backup process was aborted."),
                     kStyleInformation);
                m_aborted = true;
                m_succeeded = false;
            } else {
                Show(Expand(wxutil::toWxString(m_app.GetMultiDiscSuccessText())),
                     kStyleInformation);
            }
            m_app.ResetWriteJob();
        } else if (m_app.IsMultiDiscJob()) {
            if (!m_aborted) {
                Show(Expand(wxutil::toWxString(m_app.GetMultiDiscSuccessText())),
                     kStyleInformation);
            }
            m_app.ResetWriteJob();
        } else {
            m_app.ResetWriteJob();
        }
    }
    if (!m_succeeded && type == writestatus::type::kSpanning && !WritesToDisc()) {
        // A disc archive file that could not be saved ends the run: there is no disc to write
        // again, and the files saved before stay.
        m_app.ResetWriteJob();
    } else if (!m_succeeded && !m_aborted && type == writestatus::type::kSpanning) {
        // Reached for a failed spanning disc that the user did not stop. A yes asks for a disc and
        // starts the operation anew, while a no marks the job as aborted. A yes without a further
        // write step takes neither branch and leaves the flags as they are.
        const int answer =
            Show(Text(u"CWriteStatusDlg.WriteFailedAskWriteAgain",
                      u"Recording of %CONTENTTYPE% failed - do you want to write the "
                      u"%MEDIUMTYPE% again?"),
                 kStyleYesNoQuestion);
        if (answer == kIdYes && m_app.HasNextWriteStep()) {
            const int request = RequestDisc(false, 2);
            if (request == writestatus::kDiscChosen) {
                postStart();
                return;
            }
            if (request == writestatus::kDiscBackToOptions) {
                postBack();
                return;
            }
            Show(Text(u"CWriteStatusDlg.DiscSpanningAborted", u"The write process was aborted."),
                 kStyleInformation);
            m_aborted = true;
            m_succeeded = false;
        } else if (answer != kIdYes) {
            m_aborted = true;
            m_succeeded = false;
        }
    }
    if (!m_succeeded && type == writestatus::type::kBackup) {
        // A backup into a folder or an image file tells its own end: the text is that of
        // recorded discs.
        if (WritesToDisc()) {
            Show(Expand(wxutil::toWxString(m_app.GetMultiDiscFailedText())), kStyleError);
        }
        m_app.ResetWriteJob();
    }

    // Filled after the job handling, which may have turned a success into a failure. The same
    // facts decide on the Back button and on the menus.
    writestatus::SEndFacts facts;
    facts.projectType = type;
    facts.withoutDisc = !WritesToDisc();
    facts.simulating = Simulating();
    facts.succeeded = m_succeeded;
    facts.writeSucceeded = m_writeSucceeded;
    facts.entryMode = m_app.GetProjectEntryMode();
    facts.canVerify = m_app.CanVerify();
    facts.copyOnTheFly = m_app.IsCopyOnTheFly();
    if (host != nullptr && writestatus::backEnabledAtEnd(facts)) {
        host->EnableButton(wizard::kBack, true);
    }
    // What a module put into the data project for the write goes again.
    m_app.FinishModuleWrite();
    m_app.AfterWriteHook();
    // BuildNextStepMenus only adds entries, so without clearing first those of the previous run
    // would stay in the menus.
    ClearNextStepMenus();
    BuildNextStepMenus(writestatus::nextSteps(facts));

    // Success and failure have separate settings. Both default to 1, and any other value leaves
    // the log unwritten.
    const char16_t* const logSetting = m_succeeded ? u"LogOnSuccess" : u"LogOnFailure";
    if (m_app.GetProfileInt(vanto::String(u"Logs"), vanto::String(logSetting), 1) == 1) {
        m_app.WriteRunLog();
    }
    const SSkinMargins margins = m_app.GetMenuMargins(1, 1, SSkinMargins{});
    // The menus are set before the backdrop is handed over, because HandNextStepBackdrop fetches
    // the two host windows from this control to repaint them.
    m_nextStepMenus->SetMenus(m_generalMenu.get(), m_actionMenu.get(), this, margins);
    HandNextStepBackdrop();
    UpdateStepTexts();
}

// Both menus share one image made for the size of the whole control, with the control passed as
// its reference window. If the skin yields no bitmap, the menus keep the background they have.
void CWriteStatusDlg::HandNextStepBackdrop() {
    const vanto::P<vanto::gui::IImage> backdrop =
        m_app.GetSkinBitmap(1, 1, m_nextStepMenus->GetSize());
    if (!backdrop) {
        return;
    }
    for (CMenuDescriptor* const menu : {m_generalMenu.get(), m_actionMenu.get()}) {
        menu->SetMasterBackground(backdrop, m_nextStepMenus);
    }
    // Either host may be null. Refresh(false) repaints without erasing the background first.
    for (wxWindow* const host : std::initializer_list<wxWindow*>{
             m_nextStepMenus->GetFirstHost(), m_nextStepMenus->GetSecondHost()}) {
        if (host != nullptr) {
            host->Refresh(false);
        }
    }
}

// Adds the entries in the order nextStepEntries returns them; entry.general selects the menu. The
// shop link is asked for once, before the loop.
void CWriteStatusDlg::BuildNextStepMenus(const writestatus::SNextSteps& choices) {
    const bool shopLink = m_app.CanBuyRecordables();
    for (const writestatus::SMenuEntry& entry : writestatus::nextStepEntries(choices, shopLink)) {
        CMenuDescriptor& menu = entry.general ? *m_generalMenu : *m_actionMenu;
        menu.AddItem(entry.command,
                     wxutil::fromWxString(Text(entry.caption.key, entry.caption.english)),
                     vanto::String(u""), vanto::String(entry.name), vanto::String(u""));
    }
}

// The job is reset even if there is no main window to return to. A copy made on the fly goes back
// to its own start page, other projects to the page behind message 2.
void CWriteStatusDlg::OnWriteAgain() {
    m_app.ResetWriteJob();
    CMainDlg* const host = GetHost();
    if (host == nullptr) {
        return;
    }
    if (m_app.GetCurrentProjectType() == writestatus::type::kCopy && m_app.IsCopyOnTheFly()) {
        host->PostPageMessage(0, m_app.GetCopyStartPage());
    } else {
        host->PostPageMessage(2, 0);
    }
}

// Only requests the stop: it sets flags and answers, and OnWriteDone or OnVerifyDone does the
// cleaning up once the step has ended. m_operationEnded is read under m_lock, which is held until
// the method returns, so a press after the end has no effect.
void CWriteStatusDlg::OnExitPressed() {
    std::lock_guard guard(m_lock);
    if (m_operationEnded) {
        return;
    }
    writestatus::SStopFacts facts;
    facts.writing = m_writing;
    facts.preparing = m_preparing;
    facts.verifying = m_verifying;
    facts.erasing = m_erasing;
    facts.withoutDisc = !WritesToDisc();
    facts.simulating = Simulating();
    // The medium record of the operation's start: the drive is the engine's while it writes.
    facts.rewritable = m_mediumRecord[vorx::writecaps::kRewritable] != 0;
    facts.projectType = m_app.GetCurrentProjectType();
    CFeedback_Impl& feedback = Feedback();
    const writestatus::EStopAction action = writestatus::stopAction(facts);
    switch (action) {
        // Preparation and verification are cancelled without a question. Setting m_aborted here is
        // what makes OnVerifyDone choose the text for a stop by the user instead of the one for a
        // failure.
        case writestatus::EStopAction::cancelPreparation:
            m_cancelPreparation = true;
            feedback.SetAnswerB(true);
            feedback.SetAnswerC(true);
            feedback.SetAnswerE(true);
            m_aborted = true;
            break;
        case writestatus::EStopAction::cancelVerification:
            m_aborted = true;
            feedback.SetAnswerD(true);
            m_cancelVerification = true;
            break;
        case writestatus::EStopAction::ignore:
            break;
        // The remaining actions each have a question, with No as the default button so that a
        // stray Enter does not spoil a disc. A yes sets m_aborted at once, but ReportWriteFailure
        // keeps it only if the first error turns out to be -56.
        default: {
            const writestatus::SText question = writestatus::stopQuestion(action);
            if (Show(Text(question.key, question.english), kStyleYesNoQuestionNoDefault) ==
                kIdYes) {
                feedback.SetAnswerA(true);
                m_aborted = true;
            }
            break;
        }
    }
}
