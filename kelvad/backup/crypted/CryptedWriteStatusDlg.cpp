// The encrypted disc write page: entering and leaving, the preparation on the worker, the
// write step, the texts of each step and end, and the item errors the manager reports.
#include "kelvad/backup/crypted/CryptedWriteStatusDlg.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/CryptedDiscProjectManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/pages/BackupErrorText.h"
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

// The worker procedures are static and get the page as its base class. The cast is unchecked, so a
// procedure that uses it may only be started on a page of this class.
CCryptedWriteStatusDlg& cryptedPage(CWriteStatusDlg* page) {
    return *static_cast<CCryptedWriteStatusDlg*>(page);
}

}  // namespace

// The base page takes the four texts as pairs of key and English default, in a fixed order: window
// title, collection started, item error, error dialog title.
CCryptedWriteStatusDlg::CCryptedWriteStatusDlg(CKelvadApp& app, status::TickClock clock)
    : CArchiveWriteStatusPage(
          app, std::move(clock),
          {{u"CCryptedWriteStatusDlg.PartOfWindowTitle", u"Backing up Files and Folders"},
           {u"CCryptedWriteStatusDlg.FileInfoCollectionStarted", u"Collecting file information"},
           {u"CCryptedWriteStatusDlg.ItemError", u"The item could not be written."},
           {u"CCryptedDiscErrorDlg.WindowTitle", u"An error occurred while writing your data"}}) {
    Bind(EVT_WINDOW_MESSAGE, &CCryptedWriteStatusDlg::OnPageMessage, this);
}

// The stop belongs in this destructor and not in a base's: once this body has ended, virtual calls
// no longer reach this class's overrides, which a running worker may still need.
CCryptedWriteStatusDlg::~CCryptedWriteStatusDlg() {
    // A run still going is stopped: its questions are answered abort, and the worker ends
    // before the page's parts go.
    StopRunForGood();
}

CCryptedDiscManager* CCryptedWriteStatusDlg::Manager() const {
    return cryptedDiscManagerOf(App());
}

// The file selection page goes to the base page as its default; the other index is kept here, and
// GetDefaultPreviousPage chooses between the two.
void CCryptedWriteStatusDlg::SetPageIndices(int addFilesPage, int optionsPage) {
    m_alternativePrevious = optionsPage;
    SetDefaultPreviousPage(addFilesPage);
}

// Worked out anew at each call, because the manager's state and the disc counts change during a
// run. Without a manager the state counts as 0.
int CCryptedWriteStatusDlg::GetDefaultPreviousPage() {
    const CCryptedDiscManager* const manager = Manager();
    const cryptedstatus::SDiscCount count{manager ? manager->GetState() : 0, App().IsMultiDiscJob(),
                                          App().GetTotalDiscCount(), App().GetCurrentDiscIndex()};
    return cryptedstatus::backLeadsToInsertPage(count) ? m_alternativePrevious
                                                       : CWriteStatusDlg::GetDefaultPreviousPage();
}

// Detaching hands the manager a null callback, so it does not keep a pointer to this page. Without
// a manager nothing happens.
void CCryptedWriteStatusDlg::SetManagerCallback(bool attach) {
    if (CCryptedDiscManager* const manager = Manager()) {
        manager->SetCallback(attach ? this : nullptr);
    }
}

void CCryptedWriteStatusDlg::OnPageMessage(CWindowMessageEvent& event) {
    switch (event.getMessage()) {
        case cryptedstatusmsg::kPrepare:
            OnPrepare();
            break;
        default:
            // Skipping lets wxWidgets go on to the handlers bound earlier; without it, messages
            // not meant for this class would end here.
            event.Skip();
            break;
    }
}

void CCryptedWriteStatusDlg::PrepareInsertDialog(CReinsertDlg& dialog, int kind) {
    // Only the requests for a disc to write and for the next disc show a required size; for other
    // kinds the dialog stays as it is.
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
    BeginPreparation();
    UpdateStepTexts();
    // An image file of the disc gets the same files as a disc.
    if (ChooseDiscForPreparation()) {
        // Posted, not called, so that OnPrepare runs from the event loop after this method has
        // returned. If no disc was chosen nothing is posted and no worker starts. The first
        // parameter is 0 for a disc and 1 for an image file; OnPrepare does not read it.
        postWindowMessage({this, cryptedstatusmsg::kPrepare}, WritesToDisc() ? 0 : 1, 0);
    }
}

void CCryptedWriteStatusDlg::OnPrepare() {
    BeginPreparationWork();
    UpdateStepTexts();
    StartWorker(&CCryptedWriteStatusDlg::PreparationProc);
}

// Runs on the worker thread. The result is true only if the manager's streams and then the disc
// image were both prepared; without a manager it stays false.
void CCryptedWriteStatusDlg::PreparationProc(CWriteStatusDlg* base) {
    CCryptedWriteStatusDlg& page = cryptedPage(base);
    CCryptedDiscManager* const manager = page.Manager();
    bool ok = false;
    if (manager != nullptr) {
        // The disc's files: the configuration file, the viewer's files and the archive file.
        manager->HandleEvent(kCryptedEventPrepareStreams);
        // The event's outcome is read from the state the manager is left in; a state other than
        // this one counts as failure.
        ok = manager->GetState() == kCryptedStreamsPrepared;
    }
    // Posted whether or not the collection succeeded, since it only marks the end of that step.
    page.PostStatusText(Lookup(u"CCryptedWriteStatusDlg.FileInfoCollectionFinished",
                               u"Finished collecting file information"));
    if (ok) {
        // The disc's image: the engine reads the archive file's stream here, and with it the
        // compiled files (the manager's item errors arrive on this thread).
        ok = PrepareStreamedDiscImage(base);
    }
    // Reached on every path, failures included, so that the page learns that the preparation is
    // over.
    EndPreparationProc(base, ok);
}

// -- The write --

void CCryptedWriteStatusDlg::StartWriting(bool flag) {
    ClearNextStepMenus();
    // Both flags are cleared before the disc is chosen; otherwise RunFacts could still report the
    // previous run's end.
    m_operationEnded = false;
    m_finished = false;
    // An image file skips the choice of a disc. If the choice fails, the method returns before the
    // write step begins and no worker is started.
    if (WritesToDisc() && !ChooseDiscForWrite(flag, Text(u"CCryptedWriteStatusDlg.WriteAbort",
                                                         u"Writing aborted by the user!"))) {
        return;
    }
    BeginWriteStep();
    StartWorker(&CWriteStatusDlg::WriteThreadProc);
}

void CCryptedWriteStatusDlg::EndOperation() {
    // Set before the base ends the operation, so that a status line asked for during that call can
    // already be the result.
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
    // The end counts only once the page is idle too; until then the status line stays with the
    // running step.
    facts.finished = m_finished && state.idle();
    facts.succeeded = m_succeeded;
    facts.abortedByUser = m_aborted;
    // A failed verification is inferred: the write succeeded, yet the run did not, and the user
    // did not abort. If the user aborts while verifying, m_aborted is true and this stays false,
    // so the abort is not taken for a verification error.
    facts.verifyFailed = !m_verified && m_writeSucceeded && !m_succeeded && !m_aborted;
    facts.verified = m_verified;
    return facts;
}

CArchiveWriteStatusPage::SStepLine CCryptedWriteStatusDlg::StepLine() const {
    const cryptedstatus::SRunFacts facts = RunFacts();
    return {!facts.finished && facts.writing && facts.withDisc, cryptedstatus::statusText(facts)};
}

// -- The manager's callback --

bool CCryptedWriteStatusDlg::AcceptItem(const std::u16string& /*path*/) {
    return true;
}

int CCryptedWriteStatusDlg::OnItemError(const std::u16string& text) {
    return AskFromWorker(text, true);
}

std::u16string CCryptedWriteStatusDlg::LastErrorText(vorx::IProperties* values,
                                                     const std::u16string& sinkText) {
    // The null test must come first, because the party id is read from these values. Null values
    // and other party ids get the base page's text.
    if (values != nullptr && readPartyIdProperty(values) == u"CRestoreBackupManager") {
        return sinkText;
    }
    return CArchiveWriteStatusPage::LastErrorText(values, sinkText);
}
