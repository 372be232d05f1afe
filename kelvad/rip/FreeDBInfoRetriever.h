#pragma once
// The CD-database lookup of the select-tracks page: query the server with the disc's identity,
// pick a match (or let the user pick one), read its record and hand it to the page.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "freedb/protocol/FreeDBDiscRecord.h"
#include "kelvad/rip/FreeDBCommands.h"
#include "kelvad/rip/FreeDBLookupHost.h"
#include "portal/Discogs.h"
#include "portal/Portal.h"
#include "vanto/core/Ptr.h"
#include "vorx/AudioDisc.h"

// A lookup stepped by the page's timer on the GUI thread until its state is Done; each request
// runs on a worker through the host's wait window, whose Cancel aborts it. With one server a
// whole lookup runs within the first Step. Everything it does goes into the run report as one
// "audiocd-db-query" process.
//
// Results once Done: failed (an error, Cancel or the user's refusal of every match), aborted
// (the user refused or cancelled), the message text of the failure and the record (null
// without one: no match, no server set, or a failure). Cancel made while a Step runs (from the
// match dialog's message loop) takes effect when that Step returns, so the matches the dialog
// shows stay alive; the lookup then ends aborted. The host outlives the lookup.
//
// With the cover search on, a record read is followed by a search of the music-database portal
// "discogs" for its album artist and title and, on a later Step, the download of the first
// hit's cover into the cover-art cache, whose file becomes the record's cover path. Failures
// and Cancel there leave the lookup successful without a cover.
class CFreeDBInfoRetriever {
public:
    enum class LookupState : std::int32_t {
        StartQuery = 0,
        RunQuery = 1,
        EvaluateMatches = 2,
        SelectMatch = 3,
        Read = 4,
        SearchCover = 5,
        DownloadCover = 6,
        Done = 7,
    };
    using Completion = std::function<void(CFreeDBInfoRetriever&)>;

    // The disc may be null (the lookup then ends failed at its first Step); the callback may
    // be empty. The cover steps run only with coverSearch on.
    CFreeDBInfoRetriever(vorx::IAudioDisc* disc, Completion completion, IFreeDBLookupHost& host,
                         bool coverSearch);
    ~CFreeDBInfoRetriever();
    CFreeDBInfoRetriever(const CFreeDBInfoRetriever&) = delete;
    CFreeDBInfoRetriever& operator=(const CFreeDBInfoRetriever&) = delete;

    void Step();
    void Cancel();

    LookupState GetState() const { return m_state; }
    bool IsDone() const { return m_state == LookupState::Done; }
    bool IsFailed() const { return m_failed; }
    bool IsAborted() const { return m_aborted; }
    const std::u16string& GetMessageText() const { return m_messageText; }
    const CFreeDBDiscRecord* GetResult() const { return m_result.get(); }
    int GetQueryAttempts() const { return m_queryAttempts; }
    int GetReadAttempts() const { return m_readAttempts; }
    // The process element as it will be handed to the run report.
    const TiXmlElement& GetReportElement() const { return m_reportElement; }

    // Report namespaces of the error elements' codes.
    static std::string CommandErrorNamespace();
    static std::string ServerErrorNamespace();

private:
    void StepOnce();
    void StartQuery();
    void RunQuery();
    void EvaluateMatches();
    void SelectMatch(bool inexact);
    void Read();
    void SearchCover();
    void DownloadCover();
    // Runs a cover step's work through the host; false when the user cancelled meanwhile or
    // the work failed (reported), and the lookup is then Done.
    bool RunCoverWork(const std::function<void()>& work);
    // Runs the command through the host; false when the user cancelled meanwhile.
    bool RunCommand(CFreeDBCommand& command);
    void EndCancelled();
    void MakeErrorReport(const CFreeDBCommand& command);
    void DeleteCommands();
    std::u16string Localized(const char16_t* key, const char16_t* english) const;
    int ServerRowCount() const { return 1; }

    IFreeDBLookupHost& m_host;
    LookupState m_state = LookupState::StartQuery;
    std::unique_ptr<CFreeDBDiscRecord> m_result;
    std::unique_ptr<CFreeDBQueryCommand> m_queryCommand;
    std::unique_ptr<CFreeDBReadCommand> m_readCommand;
    const CFreeDBMatch* m_selectedMatch = nullptr;
    bool m_failed = false;
    bool m_aborted = false;
    std::u16string m_messageText;
    int m_queryAttempts = 0;
    int m_readAttempts = 0;
    vorx::Ref<vorx::IAudioDisc> m_disc;
    bool m_busy = false;
    // A Cancel that came while a Step ran, carried out when it returns.
    bool m_cancelPending = false;
    bool m_acceptSimilar = true;
    Completion m_completion;
    TiXmlElement m_reportElement{"app-process"};
    bool m_reportStarted = false;
    bool m_coverSearch;
    vanto::P<portal::IPortal> m_coverPortal;
    vanto::P<portal::discogs::ISearchResultItem> m_foundCover;
    SFreeDBServer m_server;
};
