// The restore status page's passes: the part prompt on the GUI thread, the manager's step on
// the page's worker, the end of a pass and of the restore, and the overwrite and error
// questions that the worker's callbacks hand to the GUI thread.
#include <wx/statbox.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/dialogs/RestoreBackupErrorDlg.h"
#include "kelvad/backup/dialogs/RestoreBackupOverwriteDlg.h"
#include "kelvad/backup/dialogs/RestoreOverwriteInfo.h"
#include "kelvad/backup/pages/BackupErrorText.h"
#include "kelvad/backup/restore/RequiredPartPrompt.h"
#include "kelvad/backup/restore/RestoreStatusPage.h"
#include "kelvad/backup/restore/RestoreStatusRules.h"
#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/EstimatedTimeRemaining.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/textviews/LogView.h"
#include "kelvad/util/FileHelpers.h"
#include "wxutil/WxText.h"

namespace {

using namespace restorestatus;

// The feature that hides the way back to the main menu at the end.
constexpr std::uint32_t kFeatureNoMainMenu = 48;

// The cast is unchecked, so the function may only be handed a page that really is a
// CRestoreBackupStatusPage; StepProc gets such a page from the StartWorker call in StartWriting.
CRestoreBackupStatusPage& restorePage(CWriteStatusDlg* page) {
    return *static_cast<CRestoreBackupStatusPage*>(page);
}

wxString wx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String(text.c_str()));
}

std::u16string u16(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

}  // namespace

void CRestoreBackupStatusPage::OpenOutputFolder() {
    if (const CRestoreBackupManager* const manager = Manager()) {
        openPathInShell(manager->GetTargetFolder(), 2);
    }
}

// There is nothing to prepare for a restore, so the method posts the done message itself. Posting
// instead of calling lets the handler run from the message queue, after this method has returned.
void CRestoreBackupStatusPage::StartPreparation() {
    m_operationEnded = false;
    m_aborted = false;
    m_cancelPreparation = false;
    postWindowMessage({this, writestatus::kMsgPreparationDone}, 1, 0);
}

// False stands both for a missing manager and for a prompt that did not deliver the part;
// StartWriting treats the two alike. The leading :: picks the free function, which this member's
// name would otherwise hide.
bool CRestoreBackupStatusPage::PromptForRequiredPart() {
    CRestoreBackupManager* const manager = Manager();
    return manager != nullptr && ::PromptForRequiredPart(App(), *manager);
}

// Starts one pass, not the whole restore: EndPass posts another start for as long as the manager
// needs more, so everything set here must bear being set again.
void CRestoreBackupStatusPage::StartWriting(bool /*flag*/) {
    ClearNextStepMenus();
    m_operationEnded = false;
    m_finished = false;
    CRestoreBackupManager* const manager = Manager();
    if (manager == nullptr || !PromptForRequiredPart()) {
        // No worker has been started on this path, so the pass is ended directly. With m_succeeded
        // false, EndPass takes its failure branch, and "Restore failed." follows this line in the
        // log.
        m_succeeded = false;
        m_passResult = 3;
        GetStatusLog()->AddLine(
            Text(u"CRestoreBackupStatusPage.Abort", u"Restore backup aborted by the user!"));
        EndPass();
        return;
    }
    m_abortRequested = false;
    BeginWriteStep();
    // Part and state are read before the worker starts, because StepProc may move the manager to
    // another state.
    const int part = manager->GetRequiredPart();
    const SText text = partLine(part, manager->GetState());
    // The log names the part's whole path; the frame over the part's bar, which has the room
    // of one line, its file name.
    wxString caption;
    if (!text.empty()) {
        const std::u16string line = u16(Text(text.key, text.english));
        const std::u16string& path = manager->GetPartPath();
        GetStatusLog()->AddLine(wx(expandPartLine(line, part, path)));
        // A path without a slash comes out whole: find_last_of gives npos, and npos + 1 wraps to
        // 0. "/mnt/a.bak" has its last slash at 4, so the text from 5 on, "a.bak", is shown.
        caption = wx(expandPartLine(line, part, path.substr(path.find_last_of(u'/') + 1)));
    }
    GetPhaseFrame()->SetLabel(caption);
    GetPhaseBar()->StartAnimation();
    // Comes last, since from here on the manager is used by the worker; the outcome comes back as
    // kMsgWriteDone.
    StartWorker(&CRestoreBackupStatusPage::StepProc);
}

// Runs a single ReadIndex or Restore and reports it by message, leaving the page's controls alone.
// The result starts as 3, so a missing manager is reported as a failure.
void CRestoreBackupStatusPage::StepProc(CWriteStatusDlg* base) {
    CRestoreBackupStatusPage& page = restorePage(base);
    CRestoreBackupManager* const manager = page.Manager();
    int result = 3;
    bool readIndex = false;
    if (manager != nullptr) {
        if (manager->GetState() == managerstate::kReadingIndex) {
            readIndex = true;
            result = manager->ReadIndex();
            // A complete index moves the manager on to restoring, and the next pass then calls
            // Restore. If that change is refused, the 1 must not stand, or EndPass would start a
            // further pass.
            if (result == 1 && !manager->SetStep(managerstate::kRestoring)) {
                result = 3;
            }
        } else {
            if (manager->GetState() != managerstate::kRestoring) {
                result = manager->SetStep(managerstate::kRestoring) ? 0 : 3;
            }
            // The state is read again, so that Restore runs only if the manager really is in
            // kRestoring.
            if (manager->GetState() == managerstate::kRestoring) {
                result = manager->Restore();
            }
        }
    }
    // Both fields are written before the message is posted, because EndPass reads them on its
    // account. The flag is needed since the manager's state no longer tells: after a completed
    // index it is already kRestoring.
    page.m_passReadIndex = readIndex;
    page.m_passResult = result;
    page.PostResult(writestatus::kMsgWriteDone, stepSucceeded(result), result);
}

// Success here is that of one step: it is also true for result 0, when the manager merely needs
// another part. Whether the restore is over is decided in EndPass.
void CRestoreBackupStatusPage::OnWriteDone(bool success) {
    m_writing = false;
    GetPhaseBar()->StopAnimation();
    GetPhaseFrame()->SetLabel(wxString());
    m_succeeded = success;
    m_writeSucceeded = success;
    if (success) {
        ReleaseChosenDrive();
    } else {
        ResetProgress();
    }
    EndPass();
}

// Ends a pass, either by asking for the next one or by closing the restore. An index spread over
// two parts and a restore from one give the results 0, 1 and 1: the first two lead to another
// pass, the third ends with success.
void CRestoreBackupStatusPage::EndPass() {
    GetProgressBar()->StopAnimation();
    CFeedback_Impl& feedback = Feedback();
    feedback.ResetProgressWindow();
    // m_succeeded is tested first because a refused prompt leaves m_passReadIndex as the previous
    // pass set it.
    if (m_succeeded && needsNextPass(m_passReadIndex, m_passResult)) {
        // The base's start of an operation runs the next pass, whose prompt asks for the part.
        postWindowMessage({this, writestatus::kMsgStartOperation}, 0, 0);
        return;
    }
    CRestoreBackupManager* const manager = Manager();
    ResetProgress();
    if (m_succeeded) {
        if (manager != nullptr) {
            manager->SetStep(managerstate::kFinished);
        }
        GetProgressBar()->SetPos(100);
        const wxString text = wxutil::toWxString(App().GetMultiDiscSuccessText());
        GetStatusLog()->AddLine(text);
        Show(text, CKelvadApp::kMbIconInformation);
        App().ResetWriteJob();
    } else {
        if (manager != nullptr) {
            manager->SetStep(managerstate::kFailed);
        }
        // An abort noted earlier is kept, and a stop requested during the step is added to it.
        m_aborted = m_aborted || m_abortRequested;
        GetStatusLog()->AddLine(
            Text(u"CRestoreBackupStatusPage.Restorefailed", u"Restore failed."));
    }
    m_finished = true;
    feedback.SetAnswerA(false);
    SetStopButton(false);
    BuildRestoreNextSteps();
}

// The menus are cleared before they are filled, so entries do not pile up. Without a manager the
// target folder counts as not set.
void CRestoreBackupStatusPage::BuildRestoreNextSteps() {
    ClearNextStepMenus();
    const CRestoreBackupManager* const manager = Manager();
    const bool folderSet = manager != nullptr && !manager->GetTargetFolder().empty();
    for (const writestatus::SMenuEntry& entry :
         nextStepEntries(m_succeeded, folderSet, App().IsFeatureEnabled(kFeatureNoMainMenu))) {
        CMenuDescriptor& menu = entry.general ? *GetGeneralMenu() : *GetActionMenu();
        menu.AddItem(entry.command,
                     wxutil::fromWxString(Text(entry.caption.key, entry.caption.english)),
                     vanto::String(u""), vanto::String(entry.name), vanto::String(u""));
    }
    const SSkinMargins margins = App().GetMenuMargins(1, 1, SSkinMargins{});
    GetNextStepMenuBar()->SetMenus(GetGeneralMenu().get(), GetActionMenu().get(), this, margins);
    if (CMainDlg* const host = GetHost()) {
        host->EnableButton(wizard::kBack, true);
    }
    UpdateStepTexts();
}

// Returns one of the overwrite answers. The path is both input and output: it changes only when
// the user chose another location.
int CRestoreBackupStatusPage::AskOverwrite(const zubarc::IArchiveItemInfo& item,
                                           std::u16string& path) {
    const std::optional<restoredialogs::SExistingEntry> found =
        restoredialogs::readExistingEntry(path);
    std::optional<SExisting> existing;
    if (found) {
        // The cast to unsigned cannot wrap, since times before 1900 come back as 0.
        existing = SExisting{found->folder, static_cast<std::uint64_t>(fileTimeToArchiveTime(
                                                static_cast<std::int64_t>(found->modified)))};
    }
    // An empty path on disk is answered here with write, so past this point an entry exists and
    // found may be dereferenced.
    if (const std::optional<int> answer = overwriteWithoutDialog(
            existing, m_policy, m_askBeforeOverwrite, item.getLastWriteTime())) {
        return *answer;
    }
    CRestoreBackupOverwriteDlg& dialog = GetOverwriteDialog();
    // With apply-to-all set the dialog stays closed, and its last answer serves for this item too.
    if (dialog.GetApplyToAll() == 0) {
        dialog.Ask(path, *found, item);
        RecalcLayout();
    }
    const SOverwriteChoice choice = overwriteChoiceOf(dialog.GetLastAnswer());
    if (choice.takesNewPath) {
        // A new path fits one item only. If apply-to-all stayed set, the next item would take the
        // same answer unasked and be given the same path.
        dialog.SetApplyToAll(0);
        path = dialog.GetNewPath();
    }
    return choice.answer;
}

// Gathers the error's text, gets a choice from the dialog or from an earlier "Ignore All", and
// records it in the report entry before the errors are reset.
int CRestoreBackupStatusPage::AskAfterError(const std::u16string& path, std::u16string& newPath,
                                            bool isFile) {
    CFeedback_Impl& feedback = Feedback();
    const vorx::Ref<vorx::IProperties> values = feedback.GetLastErrorMessage();
    std::u16string message = backupErrorText(values.get(), feedback.GetLastErrorText());
    if (message.empty()) {
        message = restoreManagerErrorText(1);
    }
    CReportErrorHandle entry = feedback.GetSessionReport();
    entry.MarkShown();
    // Preset for the case that the dialog is not shown, so the steps below need no branch of their
    // own for it.
    SErrorChoice choice = ignoredWithoutDialog();
    std::u16string location;
    if (!m_ignoreAll) {
        const std::u16string shown = displayPathOf(path);
        CRestoreBackupErrorDlg dialog(this);
        dialog.SetFileText(shown);
        dialog.SetMessage(message);
        dialog.SetLocation(shown, isFile);
        choice = errorChoiceOf(dialog.DoModal());
        // Read inside the block, while the dialog still exists.
        location = dialog.GetLocation();
        RecalcLayout();
    }
    if (choice.setsIgnoreAll) {
        m_ignoreAll = true;
    }
    if (choice.takesNewPath) {
        newPath = location;
    }
    if (choice.fatal) {
        entry.MarkFatal();
    }
    entry.SetHandling(choice.handling);
    // Must follow the reading of the message and the marking of the entry, both of which draw on
    // the feedback's current error.
    feedback.ResetErrors();
    return choice.answer;
}
