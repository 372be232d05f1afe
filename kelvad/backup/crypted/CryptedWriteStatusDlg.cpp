// The encrypted disc write page: entering and leaving, the preparation on the worker, the
// write step, the texts of each step and end, and the item errors the manager reports.
#include "kelvad/backup/crypted/CryptedWriteStatusDlg.h"

#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include "kelvad/app/CryptedDiscProjectManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/dialogs/BackupErrorDlg.h"
#include "kelvad/backup/pages/BackupErrorText.h"
#include "kelvad/backup/pages/BackupStatusRules.h"
#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "kelvad/textviews/LogView.h"
#include "vorx/Writer.h"
#include "wxutil/WxText.h"

namespace {

constexpr int kRequestWrite = 0;
constexpr int kRequestNextDisc = 2;

wxString lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

CCryptedWriteStatusDlg& cryptedPage(CWriteStatusDlg* page) {
    return *static_cast<CCryptedWriteStatusDlg*>(page);
}

}  // namespace

CCryptedWriteStatusDlg::CCryptedWriteStatusDlg(CKelvadApp& app, status::TickClock clock)
    : CWriteStatusDlg(app, 1004, std::move(clock)), m_questions([this] {
          postWindowMessage({this, cryptedstatusmsg::kQuestion}, 0, 0);
      }) {
    Bind(EVT_WINDOW_MESSAGE, &CCryptedWriteStatusDlg::OnPageMessage, this);
}

CCryptedWriteStatusDlg::~CCryptedWriteStatusDlg() {
    // A run still going is stopped: its questions are answered abort, and the worker ends
    // before the page's parts go.
    m_cancelPreparation = true;
    m_questions.Close();
    JoinWorker();
    if (CCryptedDiscManager* const manager = Manager()) {
        manager->SetCallback(nullptr);
    }
}

CCryptedDiscManager* CCryptedWriteStatusDlg::Manager() const {
    return cryptedDiscManagerOf(App());
}

void CCryptedWriteStatusDlg::SetPageIndices(int addFilesPage, int optionsPage) {
    m_alternativePrevious = optionsPage;
    SetDefaultPreviousPage(addFilesPage);
}

int CCryptedWriteStatusDlg::GetDefaultPreviousPage() {
    const CCryptedDiscManager* const manager = Manager();
    const cryptedstatus::SDiscCount count{manager ? manager->GetState() : 0, App().IsMultiDiscJob(),
                                          App().GetTotalDiscCount(), App().GetCurrentDiscIndex()};
    return cryptedstatus::backLeadsToInsertPage(count) ? m_alternativePrevious
                                                       : CWriteStatusDlg::GetDefaultPreviousPage();
}

bool CCryptedWriteStatusDlg::OnActivatePage(bool forward) {
    // The manager reaches the page before the base starts the run's first step.
    CCryptedDiscManager* const manager = Manager();
    if (manager != nullptr) {
        manager->SetCallback(this);
    }
    m_ignoreAll = false;
    m_questions.Open();
    if (!CWriteStatusDlg::OnActivatePage(forward)) {
        if (manager != nullptr) {
            manager->SetCallback(nullptr);
        }
        return false;
    }
    return true;
}

bool CCryptedWriteStatusDlg::OnLeavePage(bool forward) {
    if (!CWriteStatusDlg::OnLeavePage(forward)) {
        return false;
    }
    m_questions.Close();
    if (CCryptedDiscManager* const manager = Manager()) {
        manager->SetCallback(nullptr);
    }
    return true;
}

void CCryptedWriteStatusDlg::OnPageMessage(CWindowMessageEvent& event) {
    switch (event.getMessage()) {
        case cryptedstatusmsg::kPrepare:
            OnPrepare();
            break;
        case cryptedstatusmsg::kQuestion:
            OnQuestions();
            break;
        default:
            event.Skip();
            break;
    }
}

void CCryptedWriteStatusDlg::OnQuestions() {
    while (const std::shared_ptr<CBackupQuestion> question = m_questions.Take()) {
        question->Answer(HandleError(question->GetPath(), question->IsIgnoreAllowed()));
    }
}

void CCryptedWriteStatusDlg::PrepareInsertDialog(CReinsertDlg& dialog, int kind) {
    if (kind != kRequestWrite && kind != kRequestNextDisc) {
        return;
    }
    if (const CCryptedDiscManager* const manager = Manager()) {
        dialog.SetRequiredSize(manager->GetRequirementSize(), manager->GetRequirementLevel(),
                               manager->GetRequirementIndex());
    }
}

// -- The preparation --

void CCryptedWriteStatusDlg::StartPreparation() {
    GetStatusLog()->AddLine(Text(u"CWriteStatusDlg.PreparationStarted", u"Preparation started"));
    SetStopButton(true);
    m_operationEnded = false;
    m_finished = false;
    m_cancelPreparation = false;
    m_preparing = true;
    m_aborted = false;
    Feedback().ResetErrors();
    UpdateStepTexts();
    // A disc is asked for; an image file of the disc is written without one, and gets the
    // same files.
    int request = writestatus::kDiscChosen;
    if (WritesToDisc()) {
        request = RequestDisc(false, kRequestWrite);
        UpdateStepTexts();
    }
    if (request == writestatus::kDiscChosen && (!WritesToDisc() || m_chosenDrive)) {
        postWindowMessage({this, cryptedstatusmsg::kPrepare}, WritesToDisc() ? 0 : 1, 0);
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

void CCryptedWriteStatusDlg::OnPrepare() {
    AttachTaskbarProgress();
    GetProgressBar()->StartAnimation();
    PostStatusText(
        Text(u"CCryptedWriteStatusDlg.FileInfoCollectionStarted", u"Collecting file information"));
    UpdateStepTexts();
    StartWorker(&CCryptedWriteStatusDlg::PreparationProc);
}

void CCryptedWriteStatusDlg::PreparationProc(CWriteStatusDlg* base) {
    CCryptedWriteStatusDlg& page = cryptedPage(base);
    const auto post = [&page](const char16_t* key, const char16_t* english) {
        page.PostStatusText(lookup(key, english));
    };
    CCryptedDiscManager* const manager = page.Manager();
    bool ok = false;
    if (manager != nullptr) {
        // The disc's files: the configuration file, the viewer's files and the archive file.
        manager->HandleEvent(kCryptedEventPrepareStreams);
        ok = manager->GetState() == kCryptedStreamsPrepared;
    }
    post(u"CCryptedWriteStatusDlg.FileInfoCollectionFinished",
         u"Finished collecting file information");
    if (ok) {
        // The disc's image: the engine reads the archive file's stream here, and with it the
        // compiled files (the manager's item errors arrive on this thread).
        ok = PrepareStreamedDiscImage(base);
    }
    if (ok) {
        post(u"CWriteStatusDlg.PreparationCompletedSuccessfully",
             u"Preparation completed successfully");
    } else {
        post(u"CWriteStatusDlg.PreparationFailed", u"Preparation failed");
    }
    postWindowMessage({base, writestatus::kMsgPreparationDone}, ok ? 1 : 0, 0);
}

// -- The write --

void CCryptedWriteStatusDlg::StartWriting(bool flag) {
    ClearNextStepMenus();
    m_operationEnded = false;
    m_finished = false;
    if (WritesToDisc()) {
        const int request = RequestDisc(flag, kRequestWrite);
        if (request != writestatus::kDiscChosen || !m_chosenDrive) {
            m_succeeded = false;
            UpdateStepTexts();
            SetStopButton(false);
            GetStatusLog()->AddLine(
                Text(u"CCryptedWriteStatusDlg.WriteAbort", u"Writing aborted by the user!"));
            m_aborted = true;
            EndOperation();
            return;
        }
    }
    BeginWriteStep();
    StartWorker(&CWriteStatusDlg::WriteThreadProc);
}

void CCryptedWriteStatusDlg::EndOperation() {
    m_finished = true;
    CWriteStatusDlg::EndOperation();
}

// -- Texts --

cryptedstatus::SRunFacts CCryptedWriteStatusDlg::RunFacts() const {
    const writestatus::SPageState state = State();
    cryptedstatus::SRunFacts facts;
    facts.withDisc = WritesToDisc();
    facts.preparing = state.preparing;
    facts.writing = state.writing;
    facts.verifying = state.verifying;
    facts.erasing = state.erasing;
    facts.finished = m_finished && state.idle();
    facts.succeeded = m_succeeded;
    facts.abortedByUser = m_aborted;
    facts.verifyFailed = !m_verified && m_writeSucceeded && !m_succeeded && !m_aborted;
    facts.verified = m_verified;
    return facts;
}

void CCryptedWriteStatusDlg::UpdateStepTexts() {
    SetPageTitle(
        Text(u"CCryptedWriteStatusDlg.PartOfWindowTitle", u"Backing up Files and Folders"));
    SetPageSubtitle(App().IsMultiDiscJob() ? Expand(wxutil::toWxString(App().GetDiscNumberText()))
                                           : wxString());
    SetProgressDescription();
    UpdateLayout();
    if (GetStatusLine() == nullptr) {
        StartAnimation();
        return;
    }
    GetPhaseFrame()->Hide();
    GetPhaseBar()->Hide();
    const cryptedstatus::SRunFacts facts = RunFacts();
    wxString line;
    if (!facts.finished && facts.writing && facts.withDisc) {
        line = SetWritingText();
    } else if (const cryptedstatus::SText text = cryptedstatus::statusText(facts); !text.empty()) {
        line = Text(text.key, text.english);
    }
    GetStatusLine()->SetLabel(line);
    StartAnimation();
}

// -- The manager's callback --

bool CCryptedWriteStatusDlg::AcceptItem(const std::u16string& /*path*/) {
    return true;
}

int CCryptedWriteStatusDlg::OnItemError(const std::u16string& text) {
    return wxThread::IsMain() ? HandleError(text, true) : m_questions.Ask(text, true);
}

int CCryptedWriteStatusDlg::HandleError(const std::u16string& path, bool ignoreAllowed) {
    CFeedback_Impl& feedback = Feedback();
    const vorx::Ref<vorx::IProperties> values = feedback.GetLastErrorMessage();
    // The page knows the archive's, the file system's and the system's texts; a restore's
    // error shows the sink's own text.
    const bool restoreError =
        values && readPartyIdProperty(values.get()) == u"CRestoreBackupManager";
    wxString message = wxutil::toWxString(
        vanto::String((restoreError ? feedback.GetLastErrorText()
                                    : backupErrorText(values.get(), feedback.GetLastErrorText()))
                          .c_str()));
    if (message.empty()) {
        message = Text(u"CCryptedWriteStatusDlg.ItemError", u"The item could not be written.");
    }
    CReportErrorHandle entry = feedback.GetSessionReport();
    entry.MarkShown();
    const backupstatus::SErrorChoice choice =
        backupstatus::asksDialog(m_ignoreAll, ignoreAllowed)
            ? backupstatus::choiceOf(RunErrorDialog(path, message, ignoreAllowed), ignoreAllowed)
            : backupstatus::ignoredWithoutDialog();
    if (choice.setsIgnoreAll) {
        m_ignoreAll = true;
    }
    if (choice.setsAbort) {
        m_aborted = true;
        entry.MarkFatal();
    }
    entry.SetHandling(choice.handling);
    feedback.ResetErrors();
    return choice.answer;
}

int CCryptedWriteStatusDlg::RunErrorDialog(const std::u16string& path, const wxString& message,
                                           bool ignoreAllowed) {
    const std::u16string shown = displayPathOf(path);
    CBackupErrorDlg dialog(this,
                           wxutil::fromWxString(Text(u"CCryptedDiscErrorDlg.WindowTitle",
                                                     u"An error occurred while writing your data"))
                               .toStdU16String());
    dialog.SetFileName(shown);
    dialog.SetLocation(shown);
    dialog.SetMessage(wxutil::fromWxString(message).toStdU16String());
    dialog.SetIgnoreAllowed(ignoreAllowed);
    const int result = dialog.DoModal();
    RecalcLayout();
    return result;
}
