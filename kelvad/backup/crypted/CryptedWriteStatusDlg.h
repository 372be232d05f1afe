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
#include "kelvad/backup/pages/ArchiveWriteStatusPage.h"

class CCryptedDiscManager;

namespace cryptedstatusmsg {
// Starts the preparation: the disc's files and its image.
inline constexpr std::uint32_t kPrepare = 1256;
}  // namespace cryptedstatusmsg

class CCryptedWriteStatusDlg : public CArchiveWriteStatusPage,
                               public ICryptedDiscCallback,
                               public IPageIndicesTarget {
public:
    explicit CCryptedWriteStatusDlg(CKelvadApp& app, status::TickClock clock = {});
    ~CCryptedWriteStatusDlg() override;

    int GetDefaultPreviousPage() override;
    // The flow's file selection page is the default previous page, its insert page the one
    // while a further disc of the run is due.
    void SetPageIndices(int addFilesPage, int optionsPage) override;

    // -- The write status page's steps and texts, for an encrypted disc --
    void PrepareInsertDialog(CReinsertDlg& dialog, int kind) override;
    void StartWriting(bool flag) override;
    void StartPreparation() override;
    void EndOperation() override;

    // -- ICryptedDiscCallback (any thread) --
    bool AcceptItem(const std::u16string& path) override;
    int OnItemError(const std::u16string& text) override;

    int GetAlternativePreviousPage() const { return m_alternativePrevious; }

protected:
    SStepLine StepLine() const override;
    void SetManagerCallback(bool attach) override;
    // A restore's error shows the sink's own text.
    std::u16string LastErrorText(vorx::IProperties* values,
                                 const std::u16string& sinkText) override;

private:
    CCryptedDiscManager* Manager() const;
    cryptedstatus::SRunFacts RunFacts() const;
    void OnPageMessage(CWindowMessageEvent& event);
    void OnPrepare();

    static void PreparationProc(CWriteStatusDlg* page);

    int m_alternativePrevious = 1;
};
