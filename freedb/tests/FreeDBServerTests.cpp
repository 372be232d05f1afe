// The cover editor's CD-database client against a local CD-database server and an HTTP proxy
// (cddb_server.py on 127.0.0.1): whole lookups step by step, the reply codes, broken and
// oversized replies, a stalled server, UTF-8 titles, and the way through the proxy.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "curlpp/tests/support/TestHttpServer.h"
#include "freedb/FreeDBInfoRetriever.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/net/SocketSettings.h"

using namespace freedb;
using vanto::P;
using vanto::String;

namespace {

std::string text(const String& value) {
    return value.toStdString();
}

std::string jsonText(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// One reply of the server.
struct SReply {
    std::string body;
    int status = 200;
    std::string reason = "OK";
    std::string repeat;
    int repeatCount = 0;
    bool stall = false;

    std::string json() const {
        std::string out = "{\"status\": " + std::to_string(status) +
                          ", \"reason\": " + jsonText(reason) + ", \"body\": " + jsonText(body);
        if (repeatCount > 0) {
            out += ", \"repeat\": [" + jsonText(repeat) + ", " + std::to_string(repeatCount) + "]";
        }
        return out + (stall ? ", \"stall\": true}" : "}");
    }
};

const char* const kRecord =
    "210 rock 10034e02 CD database entry follows\r\n"
    "# xmcd\r\n"
    "DISCID=10034e02\r\n"
    "DTITLE=Some Artist / Some Album\r\n"
    "DYEAR=1999\r\n"
    "DGENRE=Rock\r\n"
    "TTITLE0=First Song\r\n"
    "TTITLE1=Guest / Second So\r\n"
    "TTITLE1=ng\r\n"
    ".\r\n";

// The host's handler: keeps the contexts of the errors reported.
class CRecordingHandler : public vanto::CObject, public IFreeDBHandler {
public:
    void reportError(const vanto::CException& error, const String& context) override {
        reports.push_back(text(context) + ": " + text(error.getMessage()));
    }
    std::vector<std::string> reports;
};

class FreeDBServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder =
            std::filesystem::temp_directory_path() / ("tw-freedb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(s_folder);
        ::setenv("TW_CDDB_SCENARIO_DIR", s_folder.c_str(), 1);
        s_server = std::make_unique<tw_test::TestHttpServer>();
    }
    static void TearDownTestSuite() {
        s_server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(s_folder, ignored);
    }

    void SetUp() override {
        std::filesystem::remove(s_folder / "requests.jsonl");
        m_disc->addTrack(0, 150, 18450);
        m_disc->addTrack(18450, 0, 45000);
        m_disc->computeIdentity();
    }
    void TearDown() override {
        vanto::net::SocketSettings::setIdleTimeoutMs(
            vanto::net::SocketSettings::kDefaultIdleTimeoutMs);
    }

    static void serve(const SReply& query, const SReply& read = {}) {
        std::ofstream(s_folder / "scenario.json")
            << "{\"query\": " << query.json() << ", \"read\": " << read.json() << "}";
    }

    // The requests the server and the proxy saw, one JSON line each.
    static std::vector<std::string> requests() {
        std::vector<std::string> lines;
        std::ifstream log(s_folder / "requests.jsonl");
        for (std::string line; std::getline(log, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    static std::vector<P<vanto::IURI>> servers() {
        return {vanto::newObject<vanto::CURI>(
            String::fromUTF8Bytes("http://127.0.0.1:" + std::to_string(s_server->port()) + "/"))};
    }

    // Steps the lookup to its end as a host would, its thread's messages handled between the
    // steps; no step may block.
    P<CFreeDBInfoRetriever> lookUp(const SFreeDBProxySettings& proxy = {},
                                   std::vector<P<vanto::IURI>> list = servers(),
                                   bool withHandler = true) {
        auto retriever = vanto::newObject<CFreeDBInfoRetriever>(
            *m_disc, String("QuilmontCover-Editor"), String("2.1.0"),
            withHandler ? m_handler.get() : nullptr, list, proxy);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const auto before = std::chrono::steady_clock::now();
            const bool done = retriever->step();
            m_longestStep = std::max(m_longestStep, std::chrono::steady_clock::now() - before);
            if (done) {
                return retriever;
            }
            while (vanto::getSystem()->processPendingMessage()) {
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the lookup did not end";
                retriever->reset();
                return retriever;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static std::string errorOf(const P<CFreeDBInfoRetriever>& retriever) {
        return retriever->hasFailed() ? text(retriever->getErrorText()) : "";
    }

    static inline std::filesystem::path s_folder;
    static inline std::unique_ptr<tw_test::TestHttpServer> s_server;
    P<CFreeDBDiscInfo> m_disc = vanto::newObject<CFreeDBDiscInfo>();
    P<CRecordingHandler> m_handler = vanto::newObject<CRecordingHandler>();
    std::chrono::steady_clock::duration m_longestStep{};
};

TEST_F(FreeDBServerTest, AnExactMatchIsReadIntoAlbumAndTrackTitles) {
    serve({"200 rock 10034e02 Some Artist / Some Album\r\n"}, {kRecord});
    const auto retriever = lookUp();
    ASSERT_TRUE(retriever->getResult()) << errorOf(retriever);
    const CAudioCDInfo& info = *retriever->getResult();
    EXPECT_EQ(text(info.title), "Some Album");
    EXPECT_EQ(text(info.artist), "Some Artist");
    EXPECT_EQ(text(info.year), "1999");
    EXPECT_EQ(text(info.genre), "Rock");
    ASSERT_EQ(info.tracks.size(), 2u);
    EXPECT_EQ(text(info.tracks[0]->title), "First Song");
    EXPECT_EQ(text(info.tracks[0]->artist), "");
    EXPECT_EQ(text(info.tracks[1]->title), "Second Song");
    EXPECT_EQ(text(info.tracks[1]->artist), "Guest");
    EXPECT_FALSE(retriever->hasFailed());

    const std::vector<std::string> seen = requests();
    ASSERT_EQ(seen.size(), 2u);
    const std::string host = "127.0.0.1:" + std::to_string(s_server->port());
    for (const std::string& request : seen) {
        EXPECT_NE(request.find("\"target\": \"/~cddb/cddb.cgi\""), std::string::npos) << request;
        EXPECT_NE(request.find("\"host\": \"" + host + "\""), std::string::npos) << request;
        EXPECT_NE(request.find("\"type\": \"application/x-www-form-urlencoded\""),
                  std::string::npos);
        EXPECT_NE(request.find("\"connection\": \"close\""), std::string::npos);
    }
    EXPECT_NE(seen[0].find("\"body\": \"cmd=cddb+query+10034e02+2+150+18600+846&hello=anon+anon+"
                           "QuilmontCover-Editor+2.1.0&proto=6\""),
              std::string::npos)
        << seen[0];
    EXPECT_NE(seen[1].find("\"body\": \"cmd=cddb+read+rock+10034e02&hello=anon+anon+"
                           "QuilmontCover-Editor+2.1.0&proto=6\""),
              std::string::npos)
        << seen[1];
    // Every phase returns at once; the waiting is the host's.
    EXPECT_LT(m_longestStep, std::chrono::milliseconds(200));
}

// What a query reply leads to: the match read (by its category) or none, or the error text.
TEST_F(FreeDBServerTest, QueryRepliesAsATable) {
    struct SCase {
        const char* name;
        SReply query;
        const char* readCategory;  // the category read, none when nothing is read
        const char* error;         // the failure text, empty when the lookup did not fail
    };
    const SCase cases[] = {
        {"202 no match", {"202 No match for disc ID 10034e02.\r\n"}, nullptr, ""},
        {"210 similar exact matches",
         {"210 Found exact matches, list follows\r\nrock 10034e02 Artist / Blue Harbour\r\n"
          "misc 10034e02 Artist / Blue Harbour Live\r\n.\r\n"},
         "rock",
         ""},
        {"210 dissimilar exact matches: the first without asking",
         {"210 Found exact matches\nfolk 10034e02 A / Blue\nrock 10034e02 B / Harbour\n.\n"},
         "folk",
         ""},
        {"211 inexact matches: the first",
         {"211 Found inexact matches\r\njazz 10034e02 A / Close\r\n.\r\n"},
         "jazz",
         ""},
        {"210 list with a bad identity",
         {"210 Found\r\nrock 10034e02 A / B\r\nrock xyz C / D\r\n.\r\n"},
         nullptr,
         "The server returned an invalid reply."},
        {"server error",
         {"250 Server busy\r\n"},
         nullptr,
         "The server returned an error message (code 250)."},
        {"403 is invalid for a query",
         {"403 Database entry is corrupt\r\n"},
         nullptr,
         "The server returned an invalid reply."},
        {"garbage",
         {"<html>Service moved</html>"},
         nullptr,
         "The resultcode could not be parsed: (Messgae <html>Service moved</html>)."},
        {"empty reply", {""}, nullptr, "The server returned an empty message"},
        {"HTTP error",
         {"gone", 404, "Not Found"},
         nullptr,
         "The freedb server has answered with an HTTP error response (404 Not Found)."},
        {"HTTP server error",
         {"", 503, "Service Unavailable"},
         nullptr,
         "The freedb server has answered with an HTTP error response (503 Service "
         "Unavailable)."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(s_folder / "requests.jsonl");
        serve(c.query, {kRecord});
        const auto retriever = lookUp();
        EXPECT_EQ(errorOf(retriever), c.error);
        EXPECT_EQ(static_cast<bool>(retriever->getResult()), c.readCategory != nullptr);
        const std::vector<std::string> seen = requests();
        ASSERT_EQ(seen.size(), c.readCategory ? 2u : 1u);
        if (c.readCategory) {
            EXPECT_NE(seen[1].find(std::string("cmd=cddb+read+") + c.readCategory + "+10034e02"),
                      std::string::npos)
                << seen[1];
        }
    }
}

// Without a host to answer for, a lookup that needs a choice ends without a result and
// without failing; nothing is read.
TEST_F(FreeDBServerTest, AChoiceWithoutAHandlerEndsWithoutResult) {
    serve({"211 Found inexact matches\r\njazz 10034e02 A / Close\r\n.\r\n"}, {kRecord});
    const auto retriever = lookUp({}, servers(), false);
    EXPECT_FALSE(retriever->getResult());
    EXPECT_FALSE(retriever->hasFailed());
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(FreeDBServerTest, ReadRepliesAsATable) {
    struct SCase {
        const char* name;
        SReply read;
        const char* error;
        bool reported;  // the error ended the command through an exception, told the handler
    };
    const SCase cases[] = {
        {"server error",
         {"401 Specified CDDB entry not found.\r\n"},
         "The server returned an error message (code 401).",
         false},
        {"garbage", {"no status here\r\n"}, "Error parsing integer.", true},
        {"HTTP error",
         {"", 500, "Internal Server Error"},
         "The freedb server has answered with an HTTP error response (500 Internal Server "
         "Error).",
         true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        serve({"200 rock 10034e02 Some Artist / Some Album\r\n"}, c.read);
        m_handler->reports.clear();
        const auto retriever = lookUp();
        EXPECT_FALSE(retriever->getResult());
        EXPECT_EQ(errorOf(retriever), c.error);
        EXPECT_EQ(m_handler->reports,
                  c.reported
                      ? std::vector<std::string>{std::string("CFreeDBCommand: work: ") + c.error}
                      : std::vector<std::string>{});
    }
}

TEST_F(FreeDBServerTest, TitlesAreDecodedAsUtf8) {
    serve({"200 rock 10034e02 Sigur R\xc3\xb3s / \xc3\x81g\xc3\xa6tis byrjun\r\n"},
          {"210 rock 10034e02\r\nDTITLE=Sigur R\xc3\xb3s / \xc3\x81g\xc3\xa6tis byrjun\r\n"
           "TTITLE0=Sv\xc3\xa9"
           "fn-g-englar \xf0\x9f\x8e\xb5\r\n.\r\n"});
    const auto retriever = lookUp();
    ASSERT_TRUE(retriever->getResult()) << errorOf(retriever);
    const CAudioCDInfo& info = *retriever->getResult();
    EXPECT_EQ(info.artist.toStdU16String(), u"Sigur R\u00f3s");
    EXPECT_EQ(info.title.toStdU16String(), u"\u00c1g\u00e6tis byrjun");
    ASSERT_EQ(info.tracks.size(), 1u);
    EXPECT_EQ(info.tracks[0]->title.toStdU16String(), u"Sv\u00e9fn-g-englar \U0001F3B5");
}

// A reply of exactly 1 MiB is read; one byte more ends the lookup with an error instead of a
// buffer that grows as long as the server sends.
TEST_F(FreeDBServerTest, TheReplyIsCappedAtOneMebibyte) {
    const std::string head = "210 Found exact matches\r\n";
    const std::string line = "rock 10034e02 Some Artist / Some Album\r\n";
    const std::string padded = "rock 10034e02 Padded / ";
    const auto lines = (CFreeDBCommand::kReplyLimit - head.size()) / line.size() - 1;
    // The list runs to the end of the text; its first line, with a longer title, fills the
    // reply up to the limit.
    const std::size_t pad =
        CFreeDBCommand::kReplyLimit - head.size() - lines * line.size() - padded.size() - 2;
    SReply exact{head + padded + std::string(pad, 'x') + "\r\n"};
    exact.repeat = line;
    exact.repeatCount = static_cast<int>(lines);
    ASSERT_EQ(exact.body.size() + lines * line.size(),
              static_cast<std::size_t>(CFreeDBCommand::kReplyLimit));
    serve(exact, {kRecord});
    auto retriever = lookUp();
    EXPECT_EQ(errorOf(retriever), "");
    EXPECT_TRUE(retriever->getResult());

    SReply over = exact;
    over.body.insert(head.size() + padded.size(), "x");
    serve(over, {kRecord});
    retriever = lookUp();
    EXPECT_EQ(errorOf(retriever), "The server's reply is larger than 1 MiB.");
    EXPECT_FALSE(retriever->getResult());
}

TEST_F(FreeDBServerTest, AStalledServerEndsInATimeOut) {
    vanto::net::SocketSettings::setIdleTimeoutMs(400);
    SReply stalled{"210 Found exact matches\r\nrock 10034e02 A / B\r\n"};
    stalled.stall = true;
    serve(stalled);
    const auto start = std::chrono::steady_clock::now();
    const auto retriever = lookUp();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(errorOf(retriever), "The internet music database server did not answer in time.");
    EXPECT_GE(took, std::chrono::milliseconds(400));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_LT(m_longestStep, std::chrono::milliseconds(200));
}

TEST_F(FreeDBServerTest, ANameThatDoesNotResolveAndAClosedPort) {
    serve({"202 No match\r\n"});
    auto retriever = lookUp({}, {vanto::newObject<vanto::CURI>(String("http://cddb.invalid/"))});
    EXPECT_EQ(errorOf(retriever), "The internet music database server could not be located.");

    // A second server is asked when the first cannot be reached.
    const int closedPort = s_server->port() == 1 ? 2 : 1;
    retriever = lookUp({}, {vanto::newObject<vanto::CURI>(String::fromUTF8Bytes(
                                "http://127.0.0.1:" + std::to_string(closedPort) + "/")),
                            servers()[0]});
    EXPECT_EQ(errorOf(retriever), "");
    EXPECT_EQ(retriever->getQueryAttempts(), 2);
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(FreeDBServerTest, CancelEndsACommandAtOnce) {
    SReply stalled{"210 Found\r\n"};
    stalled.stall = true;
    serve(stalled);
    CFreeDBQueryCommand command(*m_disc, String("n"), String("v"), nullptr, servers()[0].get(), {});
    for (int i = 0; i < 50 && command.getPhase() < CFreeDBCommand::kReceive; ++i) {
        command.work();
        while (vanto::getSystem()->processPendingMessage()) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(command.getPhase(), CFreeDBCommand::kReceive);
    command.cancel();
    EXPECT_TRUE(command.isDone());
    EXPECT_EQ(command.getResult(), -1);
    EXPECT_EQ(text(command.getErrorText()), "The operation has been aborted");
}

TEST_F(FreeDBServerTest, ThroughTheProxyAndPastIt) {
    serve({"200 rock 10034e02 Some Artist / Some Album\r\n"}, {kRecord});
    const std::string proxyHost = "127.0.0.1:" + std::to_string(s_server->rawPort());
    const std::string serverHost = "127.0.0.1:" + std::to_string(s_server->port());
    const SFreeDBProxySettings proxy{String("127.0.0.1"), s_server->rawPort(), {}};
    auto retriever = lookUp(proxy);
    ASSERT_TRUE(retriever->getResult()) << errorOf(retriever);
    EXPECT_EQ(text(retriever->getResult()->title), "Some Album");
    std::vector<std::string> seen = requests();
    ASSERT_EQ(seen.size(), 4u);
    // The proxy is asked for the absolute URL and passes the request on.
    EXPECT_NE(seen[0].find("\"role\": \"proxy\", \"target\": \"http://" + serverHost +
                           "/~cddb/cddb.cgi\", \"host\": \"" + proxyHost + "\""),
              std::string::npos)
        << seen[0];
    EXPECT_NE(seen[1].find("\"role\": \"server\""), std::string::npos);
    EXPECT_NE(seen[1].find("\"via\": \"1\""), std::string::npos) << seen[1];

    // A no_proxy entry for the server's host goes past the proxy.
    std::filesystem::remove(s_folder / "requests.jsonl");
    const SFreeDBProxySettings bypassed{
        String("127.0.0.1"), s_server->rawPort(), {String("localhost"), String("127.0.0.*")}};
    retriever = lookUp(bypassed);
    ASSERT_TRUE(retriever->getResult()) << errorOf(retriever);
    seen = requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const std::string& request : seen) {
        EXPECT_NE(request.find("\"role\": \"server\""), std::string::npos);
        EXPECT_NE(request.find("\"via\": null"), std::string::npos) << request;
    }
}

}  // namespace
