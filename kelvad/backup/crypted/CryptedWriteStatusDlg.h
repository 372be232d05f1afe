#pragma once
// The last page of the encrypted disc flow: it writes the disc (or an image file of it) on the
// write status page's machinery — the preparation, the write, the progress bars, the status
// messages, Stop, the ends and their next steps — with the encrypted disc's own texts, and it
// is the encrypted disc manager's callback while it is shown.
//
// The preparation works on the page's worker thread: the manager collects the disc's files
// (the configuration file, the viewer's files and the archive file over the compilation), and
// the engine builds the disc's image, reading the archive and with it the compiled files. The
// manager's item errors arrive on that thread; each becomes a question that the GUI thread
// answers through the error dialog (Retry, Ignore, Ignore All, Abort) while the worker waits.
// An image file gets the same layout as a disc.
//
// Made once by the program's page factory and shown for every run; owned by the page set.
// GUI thread, except the ICryptedDiscCallback operations (any thread). Raises nothing.

#include <atomic>
#include <cstdint>
#include <string>

#include "kelvad/app/PageParts.h"
#include "kelvad/backup/CryptedDiscCallback.h"
#include "kelvad/backup/crypted/CryptedStatusRules.h"
#include "kelvad/backup/pages/BackupQuestion.h"
#include "kelvad/status/WriteStatusDlg.h"

class CCryptedDiscManager;

namespace cryptedstatusmsg {
// Starts the preparation: the disc's files and its image.
inline constexpr std::uint32_t kPrepare = 1256;
// A question of the worker waits for its answer.
inline constexpr std::uint32_t kQuestion = 1262;
}  // namespace cryptedstatusmsg

class CCryptedWriteStatusDlg : public CWriteStatusDlg,
                               public ICryptedDiscCallback,
                               public IPageIndicesTarget {
public:
    explicit CCryptedWriteStatusDlg(CKelvadApp& app, status::TickClock clock = {});
    ~CCryptedWriteStatusDlg() override;

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultPreviousPage() override;
    // The flow's file selection page is the default previous page, its insert page the one
    // while a further disc of the run is due.
    void SetPageIndices(int addFilesPage, int optionsPage) override;

    // -- The write status page's steps and texts, for an encrypted disc --
    void UpdateStepTexts() override;
    void PrepareInsertDialog(CReinsertDlg& dialog, int kind) override;
    void StartWriting(bool flag) override;
    void StartPreparation() override;
    void EndOperation() override;

    // -- ICryptedDiscCallback (any thread) --
    bool AcceptItem(const std::u16string& path) override;
    int OnItemError(const std::u16string& text) override;

    // The question of an item error, on the GUI thread: the error's text from the feedback
    // sink, the dialog (or "ignore" at once after Ignore All), the run report's entry;
    // 0 abort, 1 retry, 2 ignore.
    int HandleError(const std::u16string& path, bool ignoreAllowed);

    bool IsIgnoringAll() const { return m_ignoreAll; }
    bool IsRunFinished() const { return m_finished; }
    int GetAlternativePreviousPage() const { return m_alternativePrevious; }

private:
    CCryptedDiscManager* Manager() const;
    cryptedstatus::SRunFacts RunFacts() const;
    void OnPageMessage(CWindowMessageEvent& event);
    void OnPrepare();
    void OnQuestions();
    int RunErrorDialog(const std::u16string& path, const wxString& message, bool ignoreAllowed);

    static void PreparationProc(CWriteStatusDlg* page);

    CBackupQuestionBridge m_questions;
    bool m_ignoreAll = false;
    bool m_finished = false;
    int m_alternativePrevious = 1;
};
