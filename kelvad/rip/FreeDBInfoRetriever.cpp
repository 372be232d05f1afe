/*
 * Drives a CD-database lookup as a state machine: each Step lets StepOnce run as many states as it
 * can, from the query through the evaluation of its matches to the read of one record and the
 * optional cover search. Requests go through the host's RunRequest, while the two commands, the
 * selected match and the record in m_result carry the data from state to state. The selected match
 * points into the query command's list, so that command has to outlive its use. Errors gather in
 * m_reportElement, which Step hands to the run report at Done before it calls the completion.
 */
#include "kelvad/rip/FreeDBInfoRetriever.h"

#include <utility>
#include <vector>

#include "kelvad/rip/CoverArtManager.h"
#include "kelvad/support/ReportNamespaces.h"
#include "kelvad/support/SessionReport.h"
#include "portal/PortalManager.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"

namespace {

// Passes only the pointer, so the text ends at its first null character; utf8 below passes the
// length as well.
vanto::String vantoText(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str());
}

std::u16string utf16(const vanto::String& text) {
    return text.isNull() ? std::u16string() : text.toStdU16String();
}

std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}

// Clears the busy flag however the Step ends.
class CBusyScope {
public:
    // Holds a reference, so the destructor clears the retriever's own flag even when an exception
    // leaves StepOnce. Without that, each later Step would return at once.
    explicit CBusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~CBusyScope() { m_busy = false; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    bool& m_busy;
};

}  // namespace

CFreeDBInfoRetriever::CFreeDBInfoRetriever(vorx::IAudioDisc* disc, Completion completion,
                                           IFreeDBLookupHost& host, bool coverSearch)
    : m_host(host),
      m_disc(vorx::Ref<vorx::IAudioDisc>::share(disc)),
      m_completion(std::move(completion)),
      m_coverSearch(coverSearch) {}

CFreeDBInfoRetriever::~CFreeDBInfoRetriever() = default;

std::string CFreeDBInfoRetriever::CommandErrorNamespace() {
    return reportNamespaceHosts().technical + "/report/freedb-command/1.0";
}

std::string CFreeDBInfoRetriever::ServerErrorNamespace() {
    return reportNamespaceHosts().technical + "/report/freedb/1.0";
}

void CFreeDBInfoRetriever::Step() {
    // The match dialog runs a message loop, so a timer Step can arrive inside another one. It is
    // dropped, since a nested run could replace commands the outer one still uses.
    if (m_busy) {
        return;
    }
    {
        const CBusyScope busy(m_busy);
        StepOnce();
    }
    if (m_cancelPending) {
        // The Cancel that came during the Step: the matches the dialog showed are not in use
        // any more.
        m_cancelPending = false;
        EndCancelled();
    }
    if (m_state != LookupState::Done) {
        return;
    }
    if (m_reportStarted) {
        // Handed once; a later Step at Done only calls the completion again.
        m_reportStarted = false;
        CSessionReport& report = m_host.Report();
        report.PushElement(m_reportElement);
        report.EndProcess(ReportProcess::kAudioCdDbQuery);
    }
    // The busy flag is already clear here, so a Cancel made from the callback acts at once instead
    // of being deferred. An empty std::function would throw when called.
    if (m_completion) {
        m_completion(*this);
    }
}

void CFreeDBInfoRetriever::Cancel() {
    if (m_busy) {
        m_cancelPending = true;
        return;
    }
    // Between Steps nothing runs, so the commands can go at once. The state, the flags and a
    // record already read stay as they are.
    DeleteCommands();
}

// The order of the checks lets one call fall through several states: StartQuery sets RunQuery,
// RunQuery sets EvaluateMatches, and so on. A method that ends the lookup sets Done, which none of
// the later checks matches.
void CFreeDBInfoRetriever::StepOnce() {
    if (!m_disc) {
        m_state = LookupState::Done;
        m_failed = true;
        return;
    }
    if (m_state == LookupState::StartQuery) {
        StartQuery();
    }
    if (m_state == LookupState::RunQuery) {
        RunQuery();
        // Leaves on a cancelled query, which is already Done, and on a retry, which waits in
        // StartQuery for the next Step.
        if (m_state != LookupState::EvaluateMatches) {
            return;
        }
    }
    if (m_state == LookupState::EvaluateMatches) {
        EvaluateMatches();
    }
    if (m_state == LookupState::Read) {
        Read();
    }
    if (m_state == LookupState::SearchCover) {
        // The else keeps the download out of the Step that did the search, although SearchCover
        // may just have set DownloadCover.
        SearchCover();
    } else if (m_state == LookupState::DownloadCover) {
        DownloadCover();
    }
}

void CFreeDBInfoRetriever::StartQuery() {
    // A retry comes through here again; the flag keeps all attempts in the one process element.
    if (!m_reportStarted) {
        m_reportElement = m_host.Report().BeginProcess(ReportProcess::kAudioCdDbQuery);
        m_reportStarted = true;
    }
    ++m_queryAttempts;
    // Drops the commands of an earlier attempt, together with the match pointer into them, before
    // a new query command is made.
    DeleteCommands();
    m_server = m_host.Server();
    if (m_server.host.empty()) {
        // Nothing to ask: the titles stay as they are, and that is no failure.
        m_messageText = Localized(u"CFreeDBCommand.NoServer", u"No CD-database server is set.");
        TiXmlElement log("log");
        log.SetAttribute("text", utf8(m_messageText));
        m_reportElement.InsertEndChild(log);
        m_state = LookupState::Done;
        return;
    }
    m_queryCommand =
        std::make_unique<CFreeDBQueryCommand>(m_host, m_disc.get(), m_server.host, m_server.port);
    m_state = LookupState::RunQuery;
}

void CFreeDBInfoRetriever::RunQuery() {
    // Set before the command runs, because a cancelled run puts Done in its place. EndCancelled
    // also deletes the query command, so nothing may touch it once RunCommand has returned false.
    m_state = LookupState::EvaluateMatches;
    if (!RunCommand(*m_queryCommand)) {
        return;
    }
    // With one server row the first failure has m_queryAttempts at 1, and 1 < 1 is false: no retry
    // follows and EvaluateMatches reports the failure. With two rows the first failure would be
    // reported here and the query started again.
    if (m_queryCommand->GetResultKind() == kFreeDBQueryFailed &&
        m_queryAttempts < ServerRowCount()) {
        MakeErrorReport(*m_queryCommand);
        m_state = LookupState::StartQuery;
    }
}

// Each way out but the dialog sets Read, also when no match was selected: Read then sees the null
// pointer and ends the lookup. No match is therefore a normal end with m_failed still false, while
// a failed query sets it.
void CFreeDBInfoRetriever::EvaluateMatches() {
    const int kind = m_queryCommand->GetResultKind();
    const std::size_t count = m_queryCommand->GetMatchCount();
    if (kind == kFreeDBQueryNoMatch ||
        ((kind == kFreeDBQueryExact || kind == kFreeDBQueryInexact) && count == 0)) {
        // An empty list names no disc either.
        m_state = LookupState::Read;
        return;
    }
    // Several exact matches need no question when areFreeDBMatchesSimilar accepts them: the first
    // one is taken. Inexact matches go to the dialog even when there is just one.
    if (kind == kFreeDBQueryExact &&
        (count == 1 ||
         (m_acceptSimilar && areFreeDBMatchesSimilar(m_queryCommand->GetMatches())))) {
        m_selectedMatch = &m_queryCommand->GetMatch(0);
        m_state = LookupState::Read;
        return;
    }
    if (kind == kFreeDBQueryExact || kind == kFreeDBQueryInexact) {
        SelectMatch(kind == kFreeDBQueryInexact);
        return;
    }
    m_failed = true;
    MakeErrorReport(*m_queryCommand);
    m_state = LookupState::Read;
}

void CFreeDBInfoRetriever::SelectMatch(bool inexact) {
    // Visible through GetState while the modal dialog is open; the state moves on to Read once the
    // user has answered.
    m_state = LookupState::SelectMatch;
    std::vector<const CFreeDBMatch*> matches;
    for (const CFreeDBMatch& match : m_queryCommand->GetMatches()) {
        // Addresses of the query command's own matches, not copies, so the chosen pointer stays
        // valid after this vector is gone, for as long as the command lives.
        matches.push_back(&match);
    }
    const std::u16string prompt =
        inexact ? Localized(u"CFreeDBInfoRetriever.FreeDBFuzzyMatches",
                            u"No exact matches for your CD could be found in the Internet "
                            u"database. However, there were some close matches that might fit "
                            u"your CD.\n\nPlease select your CD from the following list and "
                            u"click on 'OK'. If none of the CDs matches yours click on 'Cancel'.")
                : Localized(u"CFreeDBInfoRetriever.FreeDBMultipleMatches",
                            u"More than one match for your CD was found in the Internet "
                            u"database.\n\nPlease select your CD from the following list and "
                            u"click on 'OK'. If none of the CDs matches yours click on 'Cancel'.");
    const CFreeDBMatch* const chosen = m_host.ChooseMatch(matches, inexact, prompt);
    if (chosen != nullptr) {
        m_selectedMatch = chosen;
    } else {
        m_messageText =
            Localized(u"CFreeDBInfoRetriever.Aborted", u"The user has aborted the process.");
        // A refusal counts as failed and aborted. m_selectedMatch stays null, so Read asks the
        // server for nothing.
        m_failed = true;
        m_aborted = true;
    }
    m_state = LookupState::Read;
}

void CFreeDBInfoRetriever::Read() {
    if (m_cancelPending) {
        // Cancelled while the dialog was open: nothing more is asked.
        return;
    }
    if (m_selectedMatch == nullptr) {
        m_state = LookupState::Done;
        return;
    }
    // An existing command is run again instead of being rebuilt; a failed attempt that may be
    // repeated resets it below, so that the next one is counted and built anew.
    if (!m_readCommand) {
        // The server table has one row: the read goes to the server that answered the query.
        ++m_readAttempts;
        m_readCommand = std::make_unique<CFreeDBReadCommand>(
            m_host, m_disc->GetFirstTrackKind(), *m_selectedMatch, m_server.host, m_server.port);
    }
    // On false EndCancelled has already deleted both commands and set Done.
    if (!RunCommand(*m_readCommand)) {
        return;
    }
    if (const CFreeDBDiscRecord* const record = m_readCommand->GetRecord()) {
        // Copies the record, since the command that owns it may be deleted by a later Cancel. The
        // cover path starts empty, so that only DownloadCover fills it.
        m_result = std::make_unique<CFreeDBDiscRecord>(*record);
        // The state stays Read and the selected match is kept, so the next Step repeats the read.
        // With one row, 1 < 1 is false and the first failure is final.
        m_result->coverImagePath.clear();
    } else if (m_readAttempts < ServerRowCount()) {
        MakeErrorReport(*m_readCommand);
        m_readCommand.reset();
        return;
    } else {
        m_failed = true;
        MakeErrorReport(*m_readCommand);
    }
    m_selectedMatch = nullptr;
    m_state = m_coverSearch && m_result ? LookupState::SearchCover : LookupState::Done;
}

void CFreeDBInfoRetriever::SearchCover() {
    m_host.SetWaitText(Localized(u"CFreeDBInfoRetriever.State.SearchCover",
                                 u"Searching for CD covers.\nPlease wait..."));
    // Done is set in advance, so every early return and every failure ends the lookup without a
    // cover. Only a usable first hit changes it to DownloadCover.
    m_state = LookupState::Done;
    const vanto::P<portal::CPortalManager>& portals = portal::getPortalManager();
    portals->setProductCode(vantoText(m_host.ProductCode()));
    CSessionReport& report = m_host.Report();
    report.AddNamedLog(u"Discogs-Search", u"artist: '" + m_result->albumArtist + u"'");
    report.AddNamedLog(u"Discogs-Search", u"release-title: '" + m_result->albumTitle + u"'");
    vanto::P<portal::discogs::ISearchResult> result;
    // The work captures locals by reference, which holds because RunRequest returns only when the
    // work has ended. An exception thrown inside comes back through it and is turned into a report
    // entry by RunCoverWork.
    const bool searched = RunCoverWork([&] {
        m_coverPortal = portals->createPortalByName(u"discogs");
        auto* const discogs = vanto::interfaceCast<portal::discogs::IDiscogs>(m_coverPortal);
        if (discogs == nullptr) {
            throw vanto::CException(u"The portal 'discogs' offers no music-database search.",
                                    vanto::String(vanto::null));
        }
        const vanto::P<portal::discogs::ISearch> search = discogs->createSearch();
        search->setQuery(vantoText(m_result->albumArtist));
        search->setTitle(vantoText(m_result->albumTitle));
        result = discogs->search(*search);
    });
    if (!searched || !result || result->getCount() < 1) {
        return;
    }
    m_foundCover = result->getItem(0);
    if (m_foundCover) {
        m_state = LookupState::DownloadCover;
    }
}

void CFreeDBInfoRetriever::DownloadCover() {
    m_host.SetWaitText(Localized(u"CFreeDBInfoRetriever.State.DownloadCover",
                                 u"Downloading cover.\nPlease wait..."));
    // As in the search, Done comes first: a missing address or a failed download just leaves the
    // cover path empty.
    m_state = LookupState::Done;
    const vanto::P<vanto::IURI> address = m_foundCover->getImageUri();
    if (!address || address->toString().isEmpty() || !m_result) {
        return;
    }
    vanto::P<vanto::IURI> file;
    if (RunCoverWork([&] { file = newCoverArtManager()->getCoverArt(*address); }) && file) {
        m_result->coverImagePath = utf16(vanto::nativePathOfURI(*file, false));
    }
}

// Unlike RunCommand, a cancelled wait does not call EndCancelled here, so the record already read
// stays a success. The caller must have set Done beforehand, as this method leaves the state
// alone.
bool CFreeDBInfoRetriever::RunCoverWork(const std::function<void()>& work) {
    try {
        m_host.RunRequest(work);
    } catch (const vanto::CException& error) {
        m_host.Report().AddVantoException(error);
        return false;
    } catch (const std::exception& error) {
        m_host.Report().AddError(std::string("Cover search failed: ") + error.what());
        return false;
    }
    return !m_host.IsCancelled();
}

bool CFreeDBInfoRetriever::RunCommand(CFreeDBCommand& command) {
    m_host.RunRequest([&command] { command.Run(); });
    if (m_host.IsCancelled()) {
        EndCancelled();
        return false;
    }
    return true;
}

void CFreeDBInfoRetriever::EndCancelled() {
    DeleteCommands();
    m_messageText =
        Localized(u"CFreeDBInfoRetriever.Aborted", u"The user has aborted the process.");
    m_failed = true;
    m_aborted = true;
    m_state = LookupState::Done;
}

// Each kind of code goes into its own XML namespace, declared on the process element only when
// such a code occurs. An empty id and a code of 0 mean there is none, so the error element can
// stay without children.
void CFreeDBInfoRetriever::MakeErrorReport(const CFreeDBCommand& command) {
    TiXmlElement error("error");
    if (!command.GetErrorId().empty()) {
        m_reportElement.SetAttribute("xmlns:freedbcmd", CommandErrorNamespace());
        TiXmlElement code("freedbcmd:code");
        code.SetAttribute("code", utf8(command.GetErrorId()));
        error.InsertEndChild(code);
    }
    if (command.GetErrorCode() != 0) {
        m_reportElement.SetAttribute("xmlns:freedb", ServerErrorNamespace());
        TiXmlElement code("freedb:code");
        code.SetAttribute("code", std::to_string(command.GetErrorCode()));
        error.InsertEndChild(code);
    }
    m_messageText = command.GetErrorText();
    // TinyXML inserts a copy of the element, so the codes have to be in the error element before
    // this call.
    m_reportElement.InsertEndChild(error);
}

void CFreeDBInfoRetriever::DeleteCommands() {
    // The match belongs to the query command deleted next; the pointer must not outlast it.
    m_selectedMatch = nullptr;
    m_queryCommand.reset();
    m_readCommand.reset();
}

std::u16string CFreeDBInfoRetriever::Localized(const char16_t* key, const char16_t* english) const {
    return m_host.Localized(key, english);
}
