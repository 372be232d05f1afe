// The CD-database lookup of the select-tracks page against a local server: request bodies,
// the replies 200, 202, 210 and 211, the match choice, server errors, garbage, a stalled
// server, Cancel, no server set and the run report's entries.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "curlpp/TransferSettings.h"
#include "kelvad/rip/FreeDBInfoRetriever.h"
#include "kelvad/rip/tests/support/CddbTestServer.h"
#include "kelvad/rip/tests/support/CoverTestServer.h"
#include "kelvad/support/ReportNamespaces.h"
#include "kelvad/support/SessionReport.h"
#include "portal/DiscogsValues.h"
#include "portal/PortalBase.h"
#include "portal/PortalManager.h"
#include "vanto/core/Exception.h"
#include "vorx/AudioDisc.h"

namespace {

using riptest::CCddbTestServer;
using State = CFreeDBInfoRetriever::LookupState;

// Cuts each UTF-16 unit to a char, which is right only for ASCII, so use it on such texts alone.
std::string narrow(const std::u16string& text) {
    return {text.begin(), text.end()};
}

// A track of the table of contents, in frames.
struct STocTrack {
    std::int32_t number;
    std::int64_t start;
    std::int64_t length;
    // The offset sent for the first track is its start plus this value; for the later tracks it is
    // the start plus 150, whatever stands here.
    std::int64_t pregap;
};

// Answers from a copied table entry, so it does not depend on the disc object after its creation.
// It has no titles and no audio: the lookup has to manage with the positions alone.
class CTocTrack final
    : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDiscTrack, vorx::kIdAudioDiscTrack> {
public:
    explicit CTocTrack(const STocTrack& toc) : m_toc(toc) {}
    int32_t GetNumber() override { return m_toc.number; }
    int64_t GetStart() override { return m_toc.start; }
    int64_t GetLength() override { return m_toc.length; }
    int64_t GetPregap() override { return m_toc.pregap; }
    // A second has 75 frames: 18450 frames are 246 seconds, so 4 minutes, 6 seconds and 0 frames.
    void GetLengthMsf(int32_t* minutes, int32_t* seconds, int32_t* frames) override {
        *minutes = static_cast<int32_t>(m_toc.length / 75 / 60);
        *seconds = static_cast<int32_t>(m_toc.length / 75 % 60);
        *frames = static_cast<int32_t>(m_toc.length % 75);
    }
    bool IsListedForRipping() override { return true; }
    vorx::IReadStream* CreateReadingStream() override { return nullptr; }
    uint64_t GetByteSize() override { return static_cast<uint64_t>(m_toc.length) * 2352; }
    vorx::IString* GetTitle() override { return nullptr; }
    vorx::IString* GetPerformer() override { return nullptr; }

private:
    STocTrack m_toc;
};

// A disc made from a list of table entries. Each request for a track creates a new track object
// from the matching entry, and the caller takes over its reference, as make does for the disc.
class CTocDisc final
    : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDisc, vorx::kIdAudioDisc> {
public:
    explicit CTocDisc(std::vector<STocTrack> tracks) : m_tracks(std::move(tracks)) {}
    static vorx::Ref<vorx::IAudioDisc> make(std::vector<STocTrack> tracks) {
        return vorx::Ref<vorx::IAudioDisc>::adopt(new CTocDisc(std::move(tracks)));
    }
    int32_t GetTrackCount() override { return static_cast<int32_t>(m_tracks.size()); }
    // Searches by the number on the disc, not by the position: with a hidden track 0 in front,
    // number 1 is at index 1, without one it is at index 0. An unknown number gives null.
    vorx::IAudioDiscTrack* GetTrack(int32_t number) override {
        for (const STocTrack& track : m_tracks) {
            if (track.number == number) {
                return new CTocTrack(track);
            }
        }
        return nullptr;
    }
    vorx::IAudioDiscTrack* GetTrackAt(int32_t index) override {
        if (index < 0 || index >= GetTrackCount()) {
            return nullptr;
        }
        return new CTocTrack(m_tracks[static_cast<std::size_t>(index)]);
    }
    // 1 when the list starts with track 0, else 0. The empty check comes first because front() on
    // an empty vector is undefined.
    int32_t GetFirstTrackKind() override {
        return !m_tracks.empty() && m_tracks.front().number == 0 ? 1 : 0;
    }
    vorx::IReadSpeedControl* GetReadSpeedControl() override { return nullptr; }
    vorx::IString* GetTitle() override { return nullptr; }
    vorx::IString* GetPerformer() override { return nullptr; }

private:
    std::vector<STocTrack> m_tracks;
};

// The two-track disc of the protocol's example: starts 0 and 18450, pregap 150, the last
// track 45000 frames long.
vorx::Ref<vorx::IAudioDisc> exampleDisc() {
    // The expected query follows from these numbers. The offsets are 0 + 150 = 150 and 18450 + 150
    // = 18600, and the end is 18600 + 45000 = 63600 frames, or 848 seconds. The id 10034e02 is
    // made of the digit sums of the start seconds 2 and 248 (2 + 14 = 16, hex 10), the playing
    // time 848 - 2 = 846 (hex 034e) and the 2 tracks.
    return CTocDisc::make({{1, 0, 18450, 150}, {2, 18450, 45000, 0}});
}

// A lookup host in memory: English texts, the product's names, a run report, the server of
// the test, requests on a worker thread (as the wait window runs them) and a scripted match
// dialog.
class CTestLookupHost : public IFreeDBLookupHost {
public:
    CTestLookupHost() { report.Init(); }

    CSessionReport report;
    SFreeDBServer server;
    std::atomic<bool> cancelled{false};
    // Called on the GUI thread every 10 ms while a request runs.
    std::function<void()> whileWaiting;
    // The dialog: the answer for the matches shown; counts its calls.
    std::function<const CFreeDBMatch*(const std::vector<const CFreeDBMatch*>&)> choose;
    int dialogs = 0;
    std::vector<std::u16string> shownTitles;
    bool lastInexact = false;
    std::vector<std::u16string> waitTexts;

    // Drops the first argument and returns the English text, so the expected messages don't depend
    // on a language.
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
    std::u16string LongName() override { return u"Quilmont Tarnwell Suite 2017"; }
    std::u16string VersionText() override { return u"18.0.0"; }
    CSessionReport& Report() override { return report; }
    bool IsCancelled() override { return cancelled; }
    SFreeDBServer Server() override { return server; }
    // Runs the work on a second thread and looks every 10 ms whether it is done, calling
    // whileWaiting in between. It returns only when the work has ended, even after a cancel. Work
    // that ends within the first 10 ms may get no call of whileWaiting at all, so a test can't
    // count on one.
    void RunRequest(const std::function<void()>& work) override {
        std::future<void> done = std::async(std::launch::async, work);
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            if (whileWaiting) {
                whileWaiting();
            }
        }
        done.get();
    }
    void SetWaitText(const std::u16string& text) override { waitTexts.push_back(text); }
    // Records what the dialog would show and returns one of the given pointers, or null for
    // Cancel. The titles are copied, as the matches belong to the lookup. Without a script in
    // choose the answer is Cancel.
    const CFreeDBMatch* ChooseMatch(const std::vector<const CFreeDBMatch*>& matches, bool inexact,
                                    const std::u16string&) override {
        ++dialogs;
        lastInexact = inexact;
        shownTitles.clear();
        for (const CFreeDBMatch* match : matches) {
            shownTitles.push_back(match->title);
        }
        return choose ? choose(matches) : nullptr;
    }
};

// Quotes a text for the server's scenario. Only CR, LF, the quote and the backslash are escaped;
// other control characters would go out raw, which JSON does not allow, so a reply that needs them
// is written as JSON by hand, as in the row "not HTTP at all".
std::string json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// One reply of the server as a JSON object: HTTP status, body and the delay asked for, which is 0
// unless a test wants the server to hang.
std::string answer(int status, const std::string& body, int stall = 0) {
    return "{\"status\": " + std::to_string(status) + ", \"body\": " + json(body) +
           ", \"stall\": " + std::to_string(stall) + "}";
}

// Both arguments are finished JSON objects, such as answer returns, and go in without quotes; the
// first is the reply to the query, the second the reply to the read.
std::string scenario(const std::string& query, const std::string& read) {
    return "{\"query\": " + query + ", \"read\": " + read + "}";
}

// The reply to a read as the protocol sends it: a status line, then fields up to a line with a
// single dot. TTITLE counts from 0, so TTITLE1 is track 2, and its "Guest / " gives that track an
// artist of its own.
const std::string kRecord =
    "210 rock 10034e02\r\n"
    "# a comment\r\n"
    "DTITLE=Some Artist / Some Album\r\n"
    "DYEAR=1999\r\n"
    "DGENRE=Rock\r\n"
    "TTITLE0=First Song\r\n"
    "TTITLE1=Guest / Second Song\r\n"
    ".\r\n";

// The tail of a request body, with the test host's name and version. The spaces of "Quilmont
// Tarnwell Suite 2017" are gone because blanks separate the parts of the hello.
const std::string kHello = "hello=anon+anon+QuilmontTarnwellSuite2017+18.0.0&proto=6";

// Runs a lookup of the disc against the server to Done (at most a few Steps).
struct SLookupRun {
    std::unique_ptr<CFreeDBInfoRetriever> lookup;
    int completions = 0;
};

// Steps the lookup by hand, without the cover search (the last argument is false). The limit of
// five keeps a lookup that gets stuck from hanging the test; a caller sees that case by IsDone.
SLookupRun runLookup(CTestLookupHost& host, vorx::IAudioDisc* disc) {
    SLookupRun run;
    run.lookup = std::make_unique<CFreeDBInfoRetriever>(
        disc, [&run](CFreeDBInfoRetriever&) { ++run.completions; }, host, false);
    for (int step = 0; step < 5 && !run.lookup->IsDone(); ++step) {
        run.lookup->Step();
    }
    return run;
}

// The attribute "code" of the error children of the lookup's process in the report.
std::vector<std::string> reportedCodes(CSessionReport& report, const char* element) {
    // TinyXML compares element names as plain text, prefix included, so the caller passes
    // "freedbcmd:code" for errors found on this side and "freedb:code" for those the server sent.
    std::vector<std::string> codes;
    const TiXmlElement* const log = report.GetRootElement()->FirstChildElement("log");
    for (const TiXmlElement* process = log ? log->FirstChildElement("app-process") : nullptr;
         process != nullptr; process = process->NextSiblingElement("app-process")) {
        if (std::string(process->Attribute("type")) != "audiocd-db-query") {
            continue;
        }
        // A check on the side: the process entry must have been closed in the report, also when
        // the lookup failed.
        EXPECT_NE(process->Attribute("end-time"), nullptr);
        for (const TiXmlElement* error = process->FirstChildElement("error"); error != nullptr;
             error = error->NextSiblingElement("error")) {
            for (const TiXmlElement* code = error->FirstChildElement(element); code != nullptr;
                 code = code->NextSiblingElement(element)) {
                codes.emplace_back(code->Attribute("code"));
            }
        }
    }
    return codes;
}

class FreeDBLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.server.host = u"127.0.0.1";
        host.server.port = server.Port();
    }
    void TearDown() override { curlpp::setTransferSettings(saved); }

    CCddbTestServer server;
    CTestLookupHost host;
    // The transfer settings apply beyond one test, so a test that shortens the time-out would
    // change the later ones too. This copy is taken before the test body runs, and TearDown puts
    // it back.
    const curlpp::TransferSettings saved = curlpp::getTransferSettings();
};

TEST_F(FreeDBLookupTest, SendsTheQueryAndTheReadAndKeepsTheRecord) {
    server.SetScenario(scenario(answer(200, "200 rock 10034e02 Some Artist / Some Album\r\n"),
                                answer(200, kRecord)));
    const auto disc = exampleDisc();
    SLookupRun run = runLookup(host, disc.get());

    ASSERT_TRUE(run.lookup->IsDone());
    EXPECT_FALSE(run.lookup->IsFailed());
    EXPECT_EQ(run.completions, 1);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The protocol's example body, to the byte; the server's category goes back as it came.
    EXPECT_NE(
        requests[0].find("\"body\": \"cmd=cddb+query+10034e02+2+150+18600+848&" + kHello + "\""),
        std::string::npos)
        << requests[0];
    EXPECT_NE(requests[0].find("\"path\": \"/~cddb/cddb.cgi\""), std::string::npos);
    EXPECT_NE(requests[0].find("\"type\": \"application/x-www-form-urlencoded\""),
              std::string::npos);
    EXPECT_NE(requests[1].find("\"body\": \"cmd=cddb+read+rock+10034e02&" + kHello + "\""),
              std::string::npos)
        << requests[1];

    const CFreeDBDiscRecord* const record = run.lookup->GetResult();
    ASSERT_NE(record, nullptr);
    // DTITLE is split at " / ": the artist stands before it, the album after it.
    EXPECT_EQ(narrow(record->albumTitle), "Some Album");
    EXPECT_EQ(narrow(record->albumArtist), "Some Artist");
    ASSERT_EQ(record->tracks.size(), 2u);
    EXPECT_EQ(narrow(record->tracks[1].title), "Second Song");
    EXPECT_EQ(narrow(record->tracks[1].artist), "Guest");
    EXPECT_EQ(narrow(record->tracks[1].year), "1999");
    EXPECT_TRUE(reportedCodes(host.report, "freedbcmd:code").empty());
    EXPECT_NE(host.report.ToString().find("cddb+query+10034e02"), std::string::npos);

    // A Step at Done changes nothing but calls the completion again.
    run.lookup->Step();
    EXPECT_EQ(run.completions, 2);
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(FreeDBLookupTest, DiscIdentitiesAgreeWithLibdiscid) {
    // Python does nothing here but the import; a non-zero exit means that the library can't be
    // used, and the test is skipped, not failed.
    if (std::system("/usr/bin/python3 -c 'import libdiscid' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-libdiscid is not installed: scripts/debian-packages.txt lists it";
    }
    // Three discs of the engine: offsets = start + 150 (the first: its pregap).
    const std::vector<std::vector<STocTrack>> discs = {
        {{1, 0, 18450, 150}, {2, 18450, 45000, 0}},
        {{1, 0, 20000, 150}, {2, 20000, 15000, 0}, {3, 35000, 99999, 0}},
        {{1, 33, 1000, 182}, {2, 1033, 1, 0}, {3, 1034, 222222, 0}},
    };
    server.SetScenario(scenario(answer(200, "202 No match found\r\n"), answer(500, "")));
    for (const auto& tracks : discs) {
        std::string offsets;
        std::int64_t last = 0;
        // For the third disc the offsets become 33 + 182 = 215, 1033 + 150 = 1183 and 1034 + 150 =
        // 1184. After the loop, last is the offset of the last track, so adding its length gives
        // the end of the disc: 1184 + 222222 = 223406.
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            last = tracks[i].start + (i == 0 ? tracks[i].pregap : 150);
            offsets += (offsets.empty() ? "" : ",") + std::to_string(last);
        }
        const std::string script =
            "import libdiscid; print(libdiscid.put(1, " + std::to_string(tracks.size()) + ", " +
            std::to_string(last + tracks.back().length) + ", [" + offsets + "]).freedb_id)";
        FILE* pipe = popen(("/usr/bin/python3 -c \"" + script + "\"").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 64> buffer{};
        // The id has 8 hex digits; cutting there drops the line end that print adds. With no
        // output the string is empty, and the search for it in the request below fails.
        const std::string expected =
            fgets(buffer.data(), buffer.size(), pipe) ? std::string(buffer.data(), 8) : "";
        pclose(pipe);

        const std::size_t before = server.Requests().size();
        const auto disc = CTocDisc::make(tracks);
        runLookup(host, disc.get());
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_NE(requests.back().find("cmd=cddb+query+" + expected + "+"), std::string::npos)
            << requests.back() << " libdiscid: " << expected;
    }
}

// One row per reply of the server: what the lookup ends with.
struct SReplyCase {
    const char* name;
    std::string query;
    std::string read;
    // The dialog's answer: -1 Cancel, else the row confirmed.
    int choice;
    // Aborted rows are failed rows too, while an answer without a match is neither: it ends
    // normally, just with no record.
    bool failed;
    bool aborted;
    const char* message;  // a part of the message text ("" when any)
    const char* album;    // the record's album title, null without a record
    // 1 when the lookup ends at the query, 2 when the read was sent as well.
    int requests;
    int dialogs;
    const char* commandCode;  // freedbcmd:code in the report, null without
    const char* serverCode;   // freedb:code in the report, null without
};

TEST_F(FreeDBLookupTest, RepliesEndTheLookupAsTheyShould) {
    // The second title only extends the first, so the matches count as similar and the lookup
    // takes one without asking.
    const std::string twoSimilar =
        "210 Found exact matches, list follows (until terminating `.')\r\n"
        "rock 10034e02 Artist / Blue Harbour\r\n"
        "misc 10034e02 Artist / Blue Harbour Live\r\n.\r\n";
    // Artist and album differ, so the user has to choose.
    const std::string twoOthers =
        "210 Found exact matches, list follows (until terminating `.')\r\n"
        "rock 10034e02 Artist / Blue Harbour\r\n"
        "jazz 10034e02 Someone / Other Record\r\n.\r\n";
    // A single match, but an inexact one: the dialog is shown all the same.
    const std::string oneClose =
        "211 Found inexact matches, list follows (until terminating `.')\r\n"
        "blues 10034e03 Near / Miss\r\n.\r\n";
    const std::string readOk = answer(200, kRecord);
    // Rows that expect no dialog have the choice -1, so one that opened by mistake would abort the
    // lookup and fail the row. Errors fall into three kinds: no HTTP reply at all gives
    // transfer-failed, an HTTP error or a text that does not fit the command gives invalid-reply,
    // and an error code the command knows is passed on as the server's own. 403 is not among those
    // of the query, while 401 is among those of the read.
    const SReplyCase cases[] = {
        {"200 exact", answer(200, "200 rock 10034e02 A / B\r\n"), readOk, -1, false, false, "",
         "Some Album", 2, 0, nullptr, nullptr},
        {"202 no match", answer(200, "202 No match found\r\n"), readOk, -1, false, false, "",
         nullptr, 1, 0, nullptr, nullptr},
        {"210 similar, no dialog", answer(200, twoSimilar), readOk, -1, false, false, "",
         "Some Album", 2, 0, nullptr, nullptr},
        {"210 dissimilar, OK on row 1", answer(200, twoOthers), readOk, 1, false, false, "",
         "Some Album", 2, 1, nullptr, nullptr},
        {"210 dissimilar, Cancel", answer(200, twoOthers), readOk, -1, true, true,
         "The user has aborted the process.", nullptr, 1, 1, nullptr, nullptr},
        {"211 inexact, OK", answer(200, oneClose), readOk, 0, false, false, "", "Some Album", 2, 1,
         nullptr, nullptr},
        {"211 inexact, Cancel", answer(200, oneClose), readOk, -1, true, true,
         "The user has aborted the process.", nullptr, 1, 1, nullptr, nullptr},
        {"HTTP 500", answer(500, "oops"), readOk, -1, true, false,
         "The server returned an invalid reply.", nullptr, 1, 0, "invalid-reply", nullptr},
        {"HTTP 404", answer(404, ""), readOk, -1, true, false,
         "The server returned an invalid reply.", nullptr, 1, 0, "invalid-reply", nullptr},
        {"server error 203", answer(200, "203 Database entry is corrupt\r\n"), readOk, -1, true,
         false, "The server returned an error message (code 203).", nullptr, 1, 0, nullptr, "203"},
        {"403 is invalid for a query", answer(200, "403 Database entry is corrupt\r\n"), readOk, -1,
         true, false, "The server returned an invalid reply.", nullptr, 1, 0, "invalid-reply",
         nullptr},
        {"garbage text", answer(200, "<html>Welcome</html>"), readOk, -1, true, false,
         "The server returned an invalid reply.", nullptr, 1, 0, "invalid-reply", nullptr},
        {"bad match list", answer(200, "210 list\r\nrock zz Not / Hex\r\n.\r\n"), readOk, -1, true,
         false, "The server returned an invalid reply.", nullptr, 1, 0, "invalid-reply", nullptr},
        {"not HTTP at all", R"({"raw": "\u0000\u0001garbage\r\n\r\n"})", readOk, -1, true, false,
         "could not be reached", nullptr, 1, 0, "transfer-failed", nullptr},
        {"read server error 401", answer(200, "200 rock 10034e02 A / B\r\n"),
         answer(200, "401 rock 10034e02 No such CD entry in database\r\n"), -1, true, false,
         "The server returned an error message (code 401).", nullptr, 2, 0, nullptr, "401"},
        {"read HTTP 500", answer(200, "200 rock 10034e02 A / B\r\n"), answer(500, ""), -1, true,
         false, "The server returned an invalid reply.", nullptr, 2, 0, "invalid-reply", nullptr},
    };
    for (const SReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetScenario(scenario(c.query, c.read));
        const std::size_t before = server.Requests().size();
        // A new host for each row starts with an empty report and a dialog count of 0; the server
        // is shared, so its requests are counted as a difference.
        CTestLookupHost lookupHost;
        lookupHost.server = host.server;
        lookupHost.choose = [&c](const std::vector<const CFreeDBMatch*>& matches) {
            return c.choice < 0 ? nullptr : matches.at(static_cast<std::size_t>(c.choice));
        };
        const auto disc = exampleDisc();
        SLookupRun run = runLookup(lookupHost, disc.get());

        ASSERT_TRUE(run.lookup->IsDone());
        EXPECT_EQ(run.completions, 1);
        EXPECT_EQ(run.lookup->IsFailed(), c.failed);
        EXPECT_EQ(run.lookup->IsAborted(), c.aborted);
        // A search for an empty text succeeds at position 0, so rows with "" accept any message.
        EXPECT_NE(narrow(run.lookup->GetMessageText()).find(c.message), std::string::npos)
            << narrow(run.lookup->GetMessageText());
        if (c.album != nullptr) {
            ASSERT_NE(run.lookup->GetResult(), nullptr);
            EXPECT_EQ(narrow(run.lookup->GetResult()->albumTitle), c.album);
        } else {
            EXPECT_EQ(run.lookup->GetResult(), nullptr);
        }
        EXPECT_EQ(server.Requests().size() - before, static_cast<std::size_t>(c.requests));
        EXPECT_EQ(lookupHost.dialogs, c.dialogs);
        const auto commandCodes = reportedCodes(lookupHost.report, "freedbcmd:code");
        const auto serverCodes = reportedCodes(lookupHost.report, "freedb:code");
        EXPECT_EQ(commandCodes, c.commandCode ? std::vector<std::string>{c.commandCode}
                                              : std::vector<std::string>{});
        EXPECT_EQ(serverCodes, c.serverCode ? std::vector<std::string>{c.serverCode}
                                            : std::vector<std::string>{});
        const std::string report = lookupHost.report.ToString();
        if (c.commandCode != nullptr) {
            EXPECT_NE(report.find(CFreeDBInfoRetriever::CommandErrorNamespace()),
                      std::string::npos);
        }
        if (c.serverCode != nullptr) {
            EXPECT_NE(report.find(CFreeDBInfoRetriever::ServerErrorNamespace()), std::string::npos);
        }
    }
}

TEST_F(FreeDBLookupTest, TheDialogListsTheMatchesAndTheChoiceIsRead) {
    server.SetScenario(
        scenario(answer(200,
                        "211 close\r\nrock 10034e02 Artist / One\r\njazz 10034e03 Artist / Two\r\n"
                        "folk 10034e04 Other / Three\r\n.\r\n"),
                 answer(200, kRecord)));
    // Confirms the third row, so the read must carry that row's category and id, folk and
    // 10034e04, and not those of the first.
    host.choose = [](const std::vector<const CFreeDBMatch*>& matches) { return matches.at(2); };
    const auto disc = exampleDisc();
    SLookupRun run = runLookup(host, disc.get());
    EXPECT_TRUE(host.lastInexact);
    EXPECT_EQ(host.shownTitles,
              (std::vector<std::u16string>{u"Artist / One", u"Artist / Two", u"Other / Three"}));
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].find("cmd=cddb+read+folk+10034e04&"), std::string::npos) << requests[1];
}

TEST_F(FreeDBLookupTest, AHiddenTrackIsNotSentAndLeadsTheRecord) {
    // Track 0 (audio before track 1) and twelve tracks.
    std::vector<STocTrack> tracks{{0, 0, 300, 0}};
    // Track n starts at 300 + (n - 1) * 10000, behind the 300 frames of track 0. The offsets sent
    // are 300 + 150 = 450 for track 1 and 10300 + 150 = 10450 for track 2, and the count sent is
    // 12, not 13.
    for (std::int32_t number = 1; number <= 12; ++number) {
        tracks.push_back({number, 300 + (number - 1) * 10000, 10000, number == 1 ? 150 : 0});
    }
    server.SetScenario(scenario(answer(200, "200 rock 0a0b0c0c A / B\r\n"), answer(200, kRecord)));
    const auto disc = CTocDisc::make(tracks);
    SLookupRun run = runLookup(host, disc.get());
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find("+12+450+10450+"), std::string::npos) << requests[0];
    ASSERT_NE(run.lookup->GetResult(), nullptr);
    // The length follows the record, not the disc: two titles from the server plus the hidden
    // track put in front.
    ASSERT_EQ(run.lookup->GetResult()->tracks.size(), 3u);
    EXPECT_EQ(narrow(run.lookup->GetResult()->tracks[0].title), "Hidden Track");
    EXPECT_EQ(narrow(run.lookup->GetResult()->tracks[1].title), "First Song");
}

TEST_F(FreeDBLookupTest, WithoutAServerNothingIsSentAndTheTitlesStay) {
    // An unset server is a normal end, not an error: the lookup is done without a result, calls
    // its completion once and leaves a note in the report.
    host.server = {};
    const auto disc = exampleDisc();
    SLookupRun run = runLookup(host, disc.get());
    EXPECT_TRUE(run.lookup->IsDone());
    EXPECT_FALSE(run.lookup->IsFailed());
    EXPECT_EQ(run.lookup->GetResult(), nullptr);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(run.completions, 1);
    EXPECT_NE(host.report.ToString().find("No CD-database server is set."), std::string::npos);
}

TEST_F(FreeDBLookupTest, WithoutADiscTheLookupFails) {
    // Fails before a request is made, and the empty message leaves nothing to show to the user.
    SLookupRun run = runLookup(host, nullptr);
    EXPECT_TRUE(run.lookup->IsDone());
    EXPECT_TRUE(run.lookup->IsFailed());
    EXPECT_TRUE(run.lookup->GetMessageText().empty());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FreeDBLookupTest, AStalledServerEndsWithTheTimeOutWhileTheCallerRuns) {
    curlpp::TransferSettings quick = saved;
    quick.stallTimeoutMs = 1000;
    curlpp::setTransferSettings(quick);
    // The reply is held back longer than the limit of 1000 ms, so the lookup is meant to end by
    // the time-out and not by the 202.
    server.SetScenario(scenario(answer(200, "202 none\r\n", 20), answer(500, "")));
    int ticks = 0;
    host.whileWaiting = [&ticks] { ++ticks; };
    const auto started = std::chrono::steady_clock::now();
    const auto disc = exampleDisc();
    SLookupRun run = runLookup(host, disc.get());
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(run.lookup->IsFailed());
    EXPECT_FALSE(run.lookup->IsAborted());
    const std::string message = narrow(run.lookup->GetMessageText());
    EXPECT_NE(message.find("could not be reached"), std::string::npos) << message;
    EXPECT_NE(message.find("imeout"), std::string::npos) << message;
    EXPECT_LT(took, std::chrono::seconds(10));
    // The calling thread went on while the request waited.
    EXPECT_GT(ticks, 20);
    EXPECT_EQ(reportedCodes(host.report, "freedbcmd:code"),
              std::vector<std::string>{"transfer-failed"});
}

TEST_F(FreeDBLookupTest, CancelDuringARequestAbortsIt) {
    server.SetScenario(scenario(answer(200, "202 none\r\n", 20), answer(500, "")));
    const auto started = std::chrono::steady_clock::now();
    // Lets the request run for 300 ms and then cancels, so the transfer is under way when the flag
    // changes. The limit of 5 seconds below shows that the lookup did not wait for the held-back
    // reply.
    host.whileWaiting = [this, started] {
        if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(300)) {
            host.cancelled = true;
        }
    };
    const auto disc = exampleDisc();
    SLookupRun run = runLookup(host, disc.get());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(run.lookup->IsDone());
    EXPECT_TRUE(run.lookup->IsFailed());
    EXPECT_TRUE(run.lookup->IsAborted());
    EXPECT_EQ(narrow(run.lookup->GetMessageText()), "The user has aborted the process.");
}

// Cancel from the dialog's message loop (the page's timer) must not free the matches the open
// dialog shows; the lookup ends aborted when the Step returns, without reading.
TEST_F(FreeDBLookupTest, CancelWhileTheDialogIsOpenKeepsItsMatchesUntilTheStepEnds) {
    // 80 characters are too long for a string's inner buffer, so the titles lie on the heap, where
    // freed memory could be filled by the blocks made below. The two titles differ, so that the
    // dialog is needed at all.
    const std::string longTitle(80, 'x');
    const std::string otherTitle(80, 'y');
    server.SetScenario(
        scenario(answer(200, "210 list\r\nrock 10034e02 A / " + longTitle +
                                 "\r\njazz 10034e02 Other / " + otherTitle + "\r\n.\r\n"),
                 answer(200, kRecord)));
    CFreeDBInfoRetriever* current = nullptr;
    std::u16string seenAfterCancel;
    host.choose = [&](const std::vector<const CFreeDBMatch*>& matches) {
        current->Cancel();
        // Blocks of the same sizes, so that freed matches would be overwritten at once.
        std::vector<std::u16string> noise(64, std::u16string(longTitle.size() + 10, u'#'));
        std::vector<std::vector<CFreeDBMatch>> lists(16, std::vector<CFreeDBMatch>(2));
        seenAfterCancel = matches.at(1)->title;
        current->Step();  // the page's timer: returns at once
        // Confirms a row after Cancel: the cancel has to win, so no result and no second request
        // are expected.
        return matches.at(1);
    };
    const auto disc = exampleDisc();
    int completions = 0;
    CFreeDBInfoRetriever lookup(
        disc.get(), [&completions](CFreeDBInfoRetriever&) { ++completions; }, host, false);
    current = &lookup;
    // One Step runs the query, the dialog with the nested Step and the aborted end; the completion
    // still comes only once.
    lookup.Step();
    EXPECT_EQ(host.dialogs, 1);
    EXPECT_EQ(narrow(seenAfterCancel), "Other / " + otherTitle);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(lookup.IsDone());
    EXPECT_TRUE(lookup.IsAborted());
    EXPECT_TRUE(lookup.IsFailed());
    EXPECT_EQ(lookup.GetResult(), nullptr);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(FreeDBLookupTest, TheRunReportStaysWellFormed) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    // An error reply, so that the report holds an error entry with its prefixed names when it is
    // checked.
    server.SetScenario(scenario(answer(200, "203 corrupt\r\n"), answer(500, "")));
    const auto disc = exampleDisc();
    runLookup(host, disc.get());
    const std::string file = testing::TempDir() + "cddb-report.xml";
    {
        // Closed before xmllint starts, or text still in the buffer would be missing from the
        // file.
        FILE* out = fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        const std::string text = host.report.ToString();
        fwrite(text.data(), 1, text.size(), out);
        fclose(out);
    }
    EXPECT_EQ(std::system(("xmllint --noout " + file).c_str()), 0);
    std::remove(file.c_str());
}

}  // namespace

namespace {

// The music database of the cover steps: answers its hits, or fails.
class CTestDiscogs : public portal::CPortalBase, public portal::discogs::IDiscogs {
public:
    CTestDiscogs(std::vector<vanto::P<portal::discogs::ISearchResultItem>> hits, bool fail)
        : m_hits(std::move(hits)), m_fail(fail) {}
    vanto::String getName() const override { return u"discogs"; }
    vanto::P<vanto::IURI> getUri() const override { return vanto::newObject<vanto::CURI>(); }
    vanto::P<vanto::IGUID> getId() const override { return nullptr; }
    vanto::P<portal::discogs::ISearch> createSearch() override {
        return vanto::newObject<portal::discogs::CSearch>();
    }
    vanto::P<portal::discogs::ISearchResult> search(portal::discogs::ISearch& search) override {
        searches.push_back(search.getQuery().toStdString() + " | " +
                           search.getTitle().toStdString());
        if (m_fail) {
            throw vanto::CException(u"The music database is down.", vanto::String(vanto::null));
        }
        const auto result = vanto::newObject<portal::discogs::CSearchResult>();
        for (const auto& hit : m_hits) {
            result->addItem(hit);
        }
        return result;
    }
    // Static, because the portal objects are created by the provider and the test holds none to
    // ask; the fixture's SetUp empties it.
    static inline std::vector<std::string> searches;

private:
    std::vector<vanto::P<portal::discogs::ISearchResultItem>> m_hits;
    bool m_fail;
};

// Offers the test database under the name "discogs". It claims no address, so it has to be found
// by that name. Each portal it creates gets its own copy of the hit list.
class CTestProvider : public vanto::CObject, public portal::IPortalProvider {
public:
    CTestProvider(std::vector<vanto::P<portal::discogs::ISearchResultItem>> hits, bool fail)
        : m_hits(std::move(hits)), m_fail(fail) {}
    vanto::String getName() const override { return u"discogs"; }
    bool canHandle(const vanto::IURI&) const override { return false; }
    vanto::P<portal::IPortal> createPortal() override {
        return vanto::newObject<CTestDiscogs>(m_hits, m_fail);
    }

private:
    std::vector<vanto::P<portal::discogs::ISearchResultItem>> m_hits;
    bool m_fail;
};

class FreeDBCoverTest : public FreeDBLookupTest {
protected:
    // Points the cache to a folder named after this process below the temporary one, so the user's
    // own cached covers are neither read nor deleted and two runs side by side don't meet. This
    // has to happen before a lookup starts.
    void SetUp() override {
        FreeDBLookupTest::SetUp();
        const char* saved = std::getenv("XDG_CACHE_HOME");
        m_savedCache = saved ? std::optional<std::string>(saved) : std::nullopt;
        m_cacheHome = std::filesystem::temp_directory_path() /
                      ("tw-cddb-cover-" + std::to_string(::getpid()));
        ::setenv("XDG_CACHE_HOME", m_cacheHome.c_str(), 1);
        server.SetScenario(scenario(answer(200, "200 rock 10034e02 Some Artist / Some Album\r\n"),
                                    answer(200, kRecord)));
        CTestDiscogs::searches.clear();
        // The explicit length is 4 escaped bytes + 12 characters = 16; the bytes above 127 show
        // whether the picture arrives unchanged.
        pictures.put("a/front.jpg", std::string("\xFF\xD8\xFF\xE0 cover bytes", 16));
    }
    // The provider goes first, and the environment is set back before the folder is removed. A
    // folder that was never created is no error, as the error code is ignored.
    void TearDown() override {
        unprovide();
        if (m_savedCache) {
            ::setenv("XDG_CACHE_HOME", m_savedCache->c_str(), 1);
        } else {
            ::unsetenv("XDG_CACHE_HOME");
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_cacheHome, ignored);
        FreeDBLookupTest::TearDown();
    }
    // Does nothing without a provider, so TearDown can call it after a test that already did. The
    // portal manager outlives the test, and a provider left in it could answer the next one.
    void unprovide() {
        if (m_provider) {
            portal::getPortalManager()->unregisterProvider(m_provider.get());
            m_provider = nullptr;
        }
    }
    void provide(std::vector<vanto::P<portal::discogs::ISearchResultItem>> hits,
                 bool fail = false) {
        m_provider = vanto::newObject<CTestProvider>(std::move(hits), fail);
        portal::getPortalManager()->registerProvider(m_provider);
    }
    vanto::P<portal::discogs::ISearchResultItem> hit(const std::string& imageUrl) const {
        return vanto::newObject<portal::discogs::CSearchResultItem>(
            u"Some Album", u"Some Artist", u"", vanto::String::fromUTF8Bytes(imageUrl), u"release");
    }

    cover_test::CCoverServer pictures;
    std::filesystem::path m_cacheHome;

private:
    vanto::P<CTestProvider> m_provider;
    std::optional<std::string> m_savedCache;
};

TEST_F(FreeDBCoverTest, TheFirstHitsCoverBecomesTheRecordsCover) {
    provide({hit(pictures.url("/a/front.jpg")), hit(pictures.url("/b/other.jpg"))});
    const auto disc = exampleDisc();
    CFreeDBInfoRetriever lookup(disc.get(), {}, host, true);
    lookup.Step();
    // The search runs in the Step that read the record, the download on the next one.
    EXPECT_EQ(lookup.GetState(), State::DownloadCover);
    EXPECT_EQ(CTestDiscogs::searches, std::vector<std::string>{"Some Artist | Some Album"});
    lookup.Step();
    ASSERT_TRUE(lookup.IsDone());
    EXPECT_FALSE(lookup.IsFailed());
    ASSERT_NE(lookup.GetResult(), nullptr);
    const std::string path = narrow(lookup.GetResult()->coverImagePath);
    ASSERT_FALSE(path.empty());
    // A search with rfind from position 0 can only match at the start, so this tests that the path
    // begins with the cache folder.
    EXPECT_EQ(path.rfind(m_cacheHome.string(), 0), 0u) << path;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, std::string("\xFF\xD8\xFF\xE0 cover bytes", 16));
    EXPECT_EQ(pictures.hits("/b/other.jpg"), 0);
    const std::string report = host.report.ToString();
    // The XML printer escapes apostrophes, so the expected texts hold the escaped form.
    EXPECT_NE(report.find("artist: &apos;Some Artist&apos;"), std::string::npos) << report;
    EXPECT_NE(report.find("release-title: &apos;Some Album&apos;"), std::string::npos);
    EXPECT_EQ(host.waitTexts,
              (std::vector<std::u16string>{u"Searching for CD covers.\nPlease wait...",
                                           u"Downloading cover.\nPlease wait..."}));
}

TEST_F(FreeDBCoverTest, CoverFailuresLeaveTheRecordWithoutACover) {
    struct SCase {
        const char* name;
        bool provider;
        bool fail;
        bool hits;
        std::string image;
        const char* reported;  // in the run report, null for nothing
    };
    // A cover is an extra: in all five rows the lookup must end well, with the record and an empty
    // cover path. A failing database and a missing portal must also be noted in the report; for
    // the other rows the report is not checked.
    const SCase cases[] = {
        {"no hit", true, false, false, "", nullptr},
        {"the database fails", true, true, false, "", "The music database is down."},
        {"no portal of the name", false, false, false, "", "Error creating portal"},
        {"the picture is missing", true, false, true, "/missing.jpg", nullptr},
        {"the hit has no picture", true, false, true, "", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLookupHost caseHost;
        caseHost.server = host.server;
        if (c.provider) {
            // For a hit without a picture the address stays empty; passing the empty path through
            // the server would give the address of the server itself.
            provide(c.hits ? std::vector{hit(c.image.empty() ? "" : pictures.url(c.image))}
                           : std::vector<vanto::P<portal::discogs::ISearchResultItem>>{},
                    c.fail);
        }
        const auto disc = exampleDisc();
        CFreeDBInfoRetriever lookup(disc.get(), {}, caseHost, true);
        for (int step = 0; step < 3 && !lookup.IsDone(); ++step) {
            lookup.Step();
        }
        EXPECT_TRUE(lookup.IsDone());
        EXPECT_FALSE(lookup.IsFailed());
        ASSERT_NE(lookup.GetResult(), nullptr);
        EXPECT_EQ(narrow(lookup.GetResult()->albumTitle), "Some Album");
        EXPECT_TRUE(lookup.GetResult()->coverImagePath.empty());
        if (c.reported != nullptr) {
            EXPECT_NE(caseHost.report.ToString().find(c.reported), std::string::npos);
        }
        // Removed inside the loop, as the row without a portal needs a manager that does not know
        // the provider of the rows before it.
        unprovide();
    }
}

TEST_F(FreeDBCoverTest, CancelDuringTheSearchKeepsTheRecord) {
    provide({hit(pictures.url("/a/front.jpg"))});
    const auto disc = exampleDisc();
    CFreeDBInfoRetriever lookup(disc.get(), {}, host, true);
    // Cancels at the first look after the search was noted. The search may be over before that
    // look, so this may not run; then the code below cancels before the Step that would download.
    host.whileWaiting = [this] {
        if (!CTestDiscogs::searches.empty()) {
            host.cancelled = true;
        }
    };
    // The search answers at once: Cancel is seen once it has returned.
    host.cancelled = false;
    lookup.Step();
    if (!lookup.IsDone()) {
        host.cancelled = true;
        lookup.Step();
    }
    // Both ways lead to the same end: cancelling during the cover steps does not make the lookup
    // fail, and the record read before stays.
    EXPECT_TRUE(lookup.IsDone());
    EXPECT_FALSE(lookup.IsFailed());
    ASSERT_NE(lookup.GetResult(), nullptr);
    EXPECT_TRUE(lookup.GetResult()->coverImagePath.empty());
}

}  // namespace

namespace {

// Port 443 speaks https (whose certificate the HTTP client always verifies), every other
// port http; a server's category cannot add fields to the read's body.
TEST(FreeDBCommand, AddressesAndBodiesOfTheRequests) {
    CTestLookupHost host;
    // The category contains an ampersand, an equals sign and a blank, which must not end its field
    // in the request body.
    const CFreeDBMatch match{u"rock&proto=9 x", 0x10034e02, u"A / B"};
    const struct {
        std::u16string host;
        std::int32_t port;
        const char* url;
    } cases[] = {
        {u"cddb.example.org", 443, "https://cddb.example.org:443/~cddb/cddb.cgi"},
        {u"cddb.example.org", 80, "http://cddb.example.org:80/~cddb/cddb.cgi"},
        {u"127.0.0.1", 8880, "http://127.0.0.1:8880/~cddb/cddb.cgi"},
    };
    for (const auto& c : cases) {
        const CFreeDBReadCommand command(host, 0, match, c.host, c.port);
        EXPECT_EQ(command.RequestUrl(), c.url);
    }
    const CFreeDBReadCommand command(host, 0, match, u"cddb.example.org", 443);
    // Blanks between the words of the command become plus signs, while inside the category the
    // blank becomes %20, the ampersand %26 and the equals sign %3D, so the server sees one word.
    EXPECT_EQ(command.RequestBody("cmd", freedbReadCommand(match)),
              "cmd=cddb+read+rock%26proto%3D9%20x+10034e02&" + kHello);
    // No host set: the port is the default one and nothing is sent.
    const CFreeDBReadCommand unset(host, 0, match, u"", 8080);
    EXPECT_EQ(unset.GetServerPort(), 443);
}

}  // namespace
