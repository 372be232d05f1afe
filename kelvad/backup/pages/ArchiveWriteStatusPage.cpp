// The archive pages' shared part: the manager's callback while shown, the error questions
// with their dialog, and the common pieces of the preparation, the write and the step texts.
#include "kelvad/backup/pages/ArchiveWriteStatusPage.h"

#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/dialogs/BackupErrorDlg.h"
#include "kelvad/backup/pages/BackupErrorText.h"
#include "kelvad/backup/pages/BackupStatusRules.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/textviews/LogView.h"
#include "wxutil/WxText.h"

// The bridge's callback runs when a question needs the GUI thread. It only posts kQuestion to this
// page, so the dialog opens later, when the event loop hands the message to OnPageMessage, and not
// inside the callback.
CArchiveWriteStatusPage::CArchiveWriteStatusPage(CKelvadApp& app, status::TickClock clock,
                                                 STexts texts)
    : CWriteStatusDlg(app, 1004, std::move(clock)),
      m_questions([this] {
          postWindowMessage({this, archivestatusmsg::kQuestion}, 0, 0);
      }),
      m_texts(texts) {
    Bind(EVT_WINDOW_MESSAGE, &CArchiveWriteStatusPage::OnPageMessage, this);
}

wxString CArchiveWriteStatusPage::Lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// The order matters. The cancel flag and the closed bridge come before JoinWorker, because a
// worker still waiting for an answer could not end and the join would wait for it for ever. The
// callback is taken away last, once the worker is gone.
void CArchiveWriteStatusPage::StopRunForGood() {
    m_cancelPreparation = true;
    m_questions.Close();
    JoinWorker();
    SetManagerCallback(false);
}

bool CArchiveWriteStatusPage::OnActivatePage(bool forward) {
    // The manager reaches the page before the base starts the run's first step.
    SetManagerCallback(true);
    // An Ignore All chosen during an earlier showing of the page does not carry over to this one.
    m_ignoreAll = false;
    // OnLeavePage closes the bridge, so each entry opens it again before the base can start a
    // worker that asks.
    m_questions.Open();
    // When the base refuses the entry the page is not shown, so the callback set above is taken
    // back.
    if (!CWriteStatusDlg::OnActivatePage(forward)) {
        SetManagerCallback(false);
        return false;
    }
    return true;
}

bool CArchiveWriteStatusPage::OnLeavePage(bool forward) {
    // A refused leave changes nothing here: the page stays shown, with its bridge open and its
    // callback in place.
    if (!CWriteStatusDlg::OnLeavePage(forward)) {
        return false;
    }
    m_questions.Close();
    SetManagerCallback(false);
    return true;
}

void CArchiveWriteStatusPage::OnPageMessage(CWindowMessageEvent& event) {
    if (event.getMessage() == archivestatusmsg::kQuestion) {
        OnQuestions();
    } else {
        // Skipping lets the search for a handler go on, so the write status page's own messages
        // still reach theirs.
        event.Skip();
    }
}

void CArchiveWriteStatusPage::OnQuestions() {
    // One message may find several questions waiting, or none when an earlier pass has already
    // taken them; the loop answers until the bridge is empty. The shared pointer keeps the
    // question alive while its dialog is open.
    while (const std::shared_ptr<CBackupQuestion> question = m_questions.Take()) {
        question->Answer(HandleError(question->GetPath(), question->IsIgnoreAllowed()));
    }
}

int CArchiveWriteStatusPage::AskFromWorker(const std::u16string& path, bool ignoreAllowed) {
    // The GUI thread answers the bridge's questions itself, so waiting there for an answer would
    // block for ever. It goes straight to HandleError instead.
    return wxThread::IsMain() ? HandleError(path, ignoreAllowed)
                              : m_questions.Ask(path, ignoreAllowed);
}

// -- The error question --

std::u16string CArchiveWriteStatusPage::LastErrorText(vorx::IProperties* values,
                                                      const std::u16string& sinkText) {
    return backupErrorText(values, sinkText);
}

// Takes the last error from the feedback sink, gets a choice from the dialog or from an earlier
// Ignore All, and writes that choice to the session report. The sink is read first and reset last,
// because the text and the report entry both come from it.
int CArchiveWriteStatusPage::HandleError(const std::u16string& path, bool ignoreAllowed) {
    CFeedback_Impl& feedback = Feedback();
    const vorx::Ref<vorx::IProperties> values = feedback.GetLastErrorMessage();
    wxString message = wxutil::toWxString(
        vanto::String(LastErrorText(values.get(), feedback.GetLastErrorText()).c_str()));
    if (message.empty()) {
        message = Text(m_texts.itemError.key, m_texts.itemError.english);
    }
    CReportErrorHandle entry = feedback.GetSessionReport();
    entry.MarkShown();
    // Ignore All suppresses the dialog just for errors that may be ignored. With ignoreAllowed
    // false the user is still asked, even when m_ignoreAll is set.
    const backupstatus::SErrorChoice choice =
        backupstatus::asksDialog(m_ignoreAll, ignoreAllowed)
            ? backupstatus::choiceOf(RunErrorDialog(path, message, ignoreAllowed), ignoreAllowed)
            : backupstatus::ignoredWithoutDialog();
    if (choice.setsIgnoreAll) {
        m_ignoreAll = true;
    }
    // Abort goes through the virtual OnAbortChosen, so a derived page can add its own reaction,
    // and the report entry becomes fatal.
    if (choice.setsAbort) {
        OnAbortChosen();
        entry.MarkFatal();
    }
    entry.SetHandling(choice.handling);
    // Without this reset the next question could show the text of the error just handled.
    feedback.ResetErrors();
    return choice.answer;
}

int CArchiveWriteStatusPage::RunErrorDialog(const std::u16string& path, const wxString& message,
                                            bool ignoreAllowed) {
    // The dialog's file name and location both get the same display form, so a "file:" URI appears
    // as a local path.
    const std::u16string shown = displayPathOf(path);
    CBackupErrorDlg dialog(this, wxutil::fromWxString(Text(m_texts.errorDialogTitle.key,
                                                           m_texts.errorDialogTitle.english))
                                     .toStdU16String());
    dialog.SetFileName(shown);
    dialog.SetLocation(shown);
    dialog.SetMessage(wxutil::fromWxString(message).toStdU16String());
    dialog.SetIgnoreAllowed(ignoreAllowed);
    const int result = dialog.DoModal();
    RecalcLayout();
    return result;
}

// -- The steps --

void CArchiveWriteStatusPage::BeginPreparation() {
    GetStatusLog()->AddLine(Text(u"CWriteStatusDlg.PreparationStarted", u"Preparation started"));
    SetStopButton(true);
    // The page can run more than one preparation, so the flags start afresh. m_aborted, for one,
    // may still be true from an abort in the error dialog or from a refused disc request.
    m_operationEnded = false;
    m_finished = false;
    m_cancelPreparation = false;
    m_preparing = true;
    m_aborted = false;
    // Errors kept from before this preparation must not turn up as the text of its first question.
    Feedback().ResetErrors();
}

bool CArchiveWriteStatusPage::ChooseDiscForPreparation() {
    // An image file of the disc is written without one.
    int request = writestatus::kDiscChosen;
    if (WritesToDisc()) {
        request = RequestDisc(false, kRequestWrite);
        UpdateStepTexts();
    }
    // For a disc, both the answer and a chosen drive are needed. For an image file no request was
    // made, so the initial kDiscChosen stands and the drive is not looked at.
    if (request == writestatus::kDiscChosen && (!WritesToDisc() || m_chosenDrive)) {
        return true;
    }
    m_preparing = false;
    SetStopButton(false);
    GetStatusLog()->AddLine(
        Text(u"CWriteStatusDlg.PreparationAbort", u"Preparation aborted by user"));
    if (CMainDlg* const host = GetHost()) {
        host->PostPageMessage(2, 0);
    }
    return false;
}

bool CArchiveWriteStatusPage::ChooseDiscForWrite(bool flag, const wxString& abortLine) {
    const int request = RequestDisc(flag, kRequestWrite);
    if (request == writestatus::kDiscChosen && m_chosenDrive) {
        return true;
    }
    // The outcome is recorded before it is used: m_succeeded is cleared before the step texts are
    // rebuilt, and m_aborted is set before EndOperation closes the run.
    m_succeeded = false;
    UpdateStepTexts();
    SetStopButton(false);
    GetStatusLog()->AddLine(abortLine);
    m_aborted = true;
    EndOperation();
    return false;
}

void CArchiveWriteStatusPage::BeginPreparationWork() {
    AttachTaskbarProgress();
    GetProgressBar()->StartAnimation();
    PostStatusText(Text(m_texts.collectionStarted.key, m_texts.collectionStarted.english));
}

void CArchiveWriteStatusPage::EndPreparationProc(CWriteStatusDlg* page, bool ok) {
    if (ok) {
        // This runs on the worker, so it uses the static Lookup, which expands no page data, and
        // posts the text instead of touching a control.
        page->PostStatusText(Lookup(u"CWriteStatusDlg.PreparationCompletedSuccessfully",
                                    u"Preparation completed successfully"));
    } else {
        page->PostStatusText(Lookup(u"CWriteStatusDlg.PreparationFailed", u"Preparation failed"));
    }
    // The result travels as the message's first value, 1 for success and 0 for failure. It is
    // posted after the status text, so the text is already on its way when the step ends.
    postWindowMessage({page, writestatus::kMsgPreparationDone}, ok ? 1 : 0, 0);
}

void CArchiveWriteStatusPage::UpdateStepTexts() {
    SetPageTitle(Text(m_texts.title.key, m_texts.title.english));
    SetPageSubtitle(App().IsMultiDiscJob() ? Expand(wxutil::toWxString(App().GetDiscNumberText()))
                                           : wxString());
    UpdateLayout();
    SetProgressDescription();
    // A layout without a status line has nothing more to fill in, so just the animation is
    // started.
    if (GetStatusLine() == nullptr) {
        StartAnimation();
        return;
    }
    GetPhaseFrame()->Hide();
    GetPhaseBar()->Hide();
    const SStepLine step = StepLine();
    wxString line;
    // The writing text wins over the step's own text. When neither applies, the empty line still
    // goes to SetLabel and clears what the previous step left there.
    if (step.writingDisc) {
        line = SetWritingText();
    } else if (!step.text.empty()) {
        line = Text(step.text.key, step.text.english);
    }
    GetStatusLine()->SetLabel(line);
    StartAnimation();
}
