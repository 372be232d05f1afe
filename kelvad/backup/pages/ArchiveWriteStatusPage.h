#pragma once
// What the backup's status page and the encrypted disc's write page share: both build an
// archive on the write status page's machinery, and both are their manager's callback while
// they are shown.
//
// The manager's callback is set on entering (before the base starts the run's first step) and
// taken away on leaving; an item error of the worker becomes a question that the GUI thread
// answers through the backup's error dialog (Retry, Ignore, Ignore All, Abort) while the
// worker waits. The steps' common parts are here too: the start of a preparation with its disc
// request, the disc request of the write, the end of a preparation on the worker, and the
// status line and title of a step. The derived page gives its texts and its manager.
//
// GUI thread, except AskFromWorker (any thread) and EndPreparationProc (the worker). Raises
// nothing.

#include <cstdint>
#include <string>

#include "kelvad/backup/pages/BackupQuestion.h"
#include "kelvad/status/WriteStatusDlg.h"

namespace vorx {
class IProperties;
}

// Private messages of the archive pages (beside the write status page's own).
namespace archivestatusmsg {
// A question of the worker waits for its answer.
inline constexpr std::uint32_t kQuestion = 1262;
}  // namespace archivestatusmsg

class CArchiveWriteStatusPage : public CWriteStatusDlg {
public:
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The title, subtitle and layout of the step, and its status line (StepLine).
    void UpdateStepTexts() override;

    // The question of an item or part-file error, on the GUI thread: the error's text from the
    // feedback sink, the dialog (or "ignore" at once after Ignore All, for an item error), the
    // run report's entry; 0 abort, 1 retry, 2 ignore.
    int HandleError(const std::u16string& path, bool ignoreAllowed);

    bool IsIgnoringAll() const { return m_ignoreAll; }
    bool IsRunFinished() const { return m_finished; }

protected:
    // The disc request kinds of a write and of a run's next disc.
    static constexpr int kRequestWrite = 0;
    static constexpr int kRequestNextDisc = 2;

    // The texts a derived page gives: keys with their English defaults.
    struct STexts {
        // The title of the page.
        writestatus::SText title;
        // The first status message of a preparation.
        writestatus::SText collectionStarted;
        // The message of an error whose sink has no text.
        writestatus::SText itemError;
        // The caption of the error dialog.
        writestatus::SText errorDialogTitle;
    };

    CArchiveWriteStatusPage(CKelvadApp& app, status::TickClock clock, STexts texts);

    // The status line of the step: the base page's writing text while a disc is written, else
    // the text (empty: an empty line). Asked once the layout has taken the page's state.
    struct SStepLine {
        bool writingDisc = false;
        writestatus::SText text;
    };
    virtual SStepLine StepLine() const = 0;
    // The manager's callback set to this page (true) or taken away (false); nothing without a
    // manager.
    virtual void SetManagerCallback(bool attach) = 0;
    // The text of the error the feedback sink kept last (the backup's error texts by party).
    virtual std::u16string LastErrorText(vorx::IProperties* values, const std::u16string& sinkText);
    // Abort chosen in the error dialog.
    virtual void OnAbortChosen() { m_aborted = true; }

    // Any thread: the error's question, asked at once on the GUI thread, else through the
    // bridge while the worker waits.
    int AskFromWorker(const std::u16string& path, bool ignoreAllowed);
    // What a destroyed page does with a run still going: its questions are answered abort, the
    // worker ends, and the manager no longer calls the page.
    void StopRunForGood();

    // The start of a preparation: its first log line, Stop, a fresh state and feedback sink.
    void BeginPreparation();
    // The disc a preparation writes, asked for unless an image file of the disc is written
    // without one: true when the preparation goes on; else the preparation ends as aborted
    // by the user.
    bool ChooseDiscForPreparation();
    // The disc the write step writes: true when chosen; else the run ends as aborted by the
    // user, with the line in the log.
    bool ChooseDiscForWrite(bool flag, const wxString& abortLine);
    // The preparation's work on the worker begins: the taskbar and bar animation, the first
    // status message.
    void BeginPreparationWork();
    // The worker's end of a preparation: the result's status message and the message that
    // ends the step.
    static void EndPreparationProc(CWriteStatusDlg* page, bool ok);

    // The worker's text of a key with its English default (no page data is expanded).
    static wxString Lookup(const char16_t* key, const char16_t* english);

    CBackupQuestionBridge m_questions;
    bool m_ignoreAll = false;
    bool m_finished = false;

private:
    void OnPageMessage(CWindowMessageEvent& event);
    void OnQuestions();
    int RunErrorDialog(const std::u16string& path, const wxString& message, bool ignoreAllowed);

    const STexts m_texts;
};
