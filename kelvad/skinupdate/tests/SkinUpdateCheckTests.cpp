// The update check against a skin and theme server of the test's own (Python's http.server over
// HTTPS on 127.0.0.1 with a test CA, named in the theme server setting as "localhost:<port>"):
// what is posted, what each kind of answer stores, the notice flags, a missing server setting,
// a server that never answers, and a settings store that fails to keep a time stamp.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "curlpp/TransferSettings.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "kelvad/skinupdate/SkinDownloadUpdateChecker.h"
#include "kelvad/skinupdate/SkinUpdateCheck.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/VariantContainers.h"

namespace {

using support_test::FakeApp;
using vanto::String;
namespace fs = std::filesystem;

std::u16string u16(const std::string& text) {
    return String::fromUTF8Bytes(text).toStdU16String();
}

std::string utf8(const std::u16string& text) {
    return String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}

// One request the server saw.
struct SSeenRequest {
    // The JSON object of one log line; the tests read its members method, path, content_type,
    // order, fields and data.
    vanto::P<vanto::CVariantMap> record;
    std::string field(const char* name) const {
        return record->getMap(String("fields"))
            ->getString(String(name), String("<none>"))
            .toStdString();
    }
    // The record's own "data" object, whereas field("data") gives the posted text.
    vanto::P<vanto::CVariantMap> data() const { return record->getMap(String("data")); }
    std::string stampSent(const char* kind) const {
        const vanto::P<vanto::CVariantMap> stamps = data()->getMap(String("timestamps"));
        return stamps ? stamps->getString(String(kind), String("<none>")).toStdString()
                      : "<no timestamps>";
    }
};

// The fake application with a store that refuses to keep one setting.
class CFailingApp : public FakeApp {
public:
    // A refused write reports false and leaves the old value in place. Only string writes are
    // overridden, so the flags, which are integers, are still stored.
    bool WriteProfileString(const std::u16string& section, const std::u16string& entry,
                            const std::u16string& value) override {
        if (entry == refusedEntry) {
            return false;
        }
        return FakeApp::WriteProfileString(section, entry, value);
    }
    // Tests set this after writing the old stamp, as that write would be refused too.
    std::u16string refusedEntry;
};

// Gives each test its own folder, request log and server, while the certificates are shared by the
// suite. The transfer settings and the environment belong to the whole process, so SetUp and
// TearDown must reset them between tests.
class SkinUpdateCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_certificates = new tw_test::TestCertificates(); }
    static void TearDownTestSuite() {
        delete s_certificates;
        s_certificates = nullptr;
    }
    void SetUp() override {
        // Kept so that TearDown can put it back; the changed copy names the test CA, against which
        // the server's certificate is checked.
        saved = curlpp::getTransferSettings();
        curlpp::TransferSettings trusted = saved;
        trusted.caFile = s_certificates->caFile;
        curlpp::setTransferSettings(trusted);
        // A new log for each test, so counts start at zero. Servers restarted within one test
        // write to the same log and their requests add up.
        log = folder.path() / "requests.jsonl";
        setenv("TW_UPDATE_SERVER_LOG", log.c_str(), 1);
        // A stall or an answer left by an earlier test would otherwise reach this test's server.
        for (const char* name :
             {"TW_UPDATE_SERVER_STATUS", "TW_UPDATE_SERVER_BODY", "TW_UPDATE_SERVER_STALL"}) {
            unsetenv(name);
        }
    }
    void TearDown() override {
        // Ended here, while the folder that holds its log still exists.
        server.reset();
        curlpp::setTransferSettings(saved);
    }

    // Starts a server that gives every request this answer and names it in the settings.
    void Serve(int status, const std::string& body, FakeApp& settings) {
        // The order matters: the old server ends first, and the answer is put in the environment
        // before the new one starts, since a process receives its environment at its start.
        server.reset();
        setenv("TW_UPDATE_SERVER_STATUS", std::to_string(status).c_str(), 1);
        setenv("TW_UPDATE_SERVER_BODY", body.c_str(), 1);
        server = std::make_unique<tw_test::TestHttpServer>(
            s_certificates->certFile, s_certificates->keyFile, TW_UPDATE_TEST_SERVER);
        // The port is known only once the server exists. This overwrites the setting, so a test
        // that wants another value must write it after Serve.
        settings.WriteProfileString(u"Skin", u"ThemeServer",
                                    u16("localhost:" + std::to_string(server->port())));
    }
    // One whole check run by a checker of the application.
    static void Check(FakeApp& settings) {
        // A new checker for each call, because Start works once per checker. Without the wait, the
        // destructor's Stop could abort the transfer before the reply is stored.
        CSkinDownloadUpdateChecker checker(&settings);
        checker.Start();
        checker.WaitUntilDone();
    }
    // Reads the whole log anew on each call, one JSON object per line, so it can be polled while a
    // check runs. A log that does not exist yet gives an empty list.
    std::vector<SSeenRequest> Seen() const {
        std::vector<SSeenRequest> seen;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            vanto::CJsonParser parser;
            const vanto::P<vanto::IVariant> root = parser.parse(String::fromUTF8Bytes(line));
            seen.push_back(
                {vanto::P<vanto::CVariantMap>(vanto::interfaceCast<vanto::CVariantMap>(root))});
        }
        return seen;
    }

    static inline tw_test::TestCertificates* s_certificates = nullptr;
    vanto::testing::TemporaryFolder folder;
    fs::path log;
    curlpp::TransferSettings saved;
    std::unique_ptr<tw_test::TestHttpServer> server;
};

// With nothing stored, the four kinds must still be sent with empty stamps rather than left out.
TEST_F(SkinUpdateCheckTest, TheFirstCheckPostsTheProductAndFourEmptyStamps) {
    FakeApp app;
    Serve(200, "false", app);
    Check(app);
    const std::vector<SSeenRequest> seen = Seen();
    ASSERT_EQ(seen.size(), 1u);
    const SSeenRequest& request = seen[0];
    EXPECT_EQ(request.record->getString(String("method"), String()).toStdString(), "POST");
    EXPECT_EQ(request.record->getString(String("path"), String()).toStdString(), "/updatecheck");
    EXPECT_EQ(request.record->getString(String("content_type"), String()).toStdString(),
              "application/x-www-form-urlencoded");
    // The names of the form fields in the order they were posted, which the map of fields alone
    // would not show.
    const vanto::P<vanto::CVariantArray> order = request.record->getArray(String("order"));
    ASSERT_TRUE(order);
    ASSERT_EQ(order->getCount(), 2);
    EXPECT_EQ(order->getString(0, String()).toStdString(), "data");
    EXPECT_EQ(order->getString(1, String()).toStdString(), "version");
    EXPECT_EQ(request.field("version"), "2");
    EXPECT_EQ(request.field("data").find('\n'), std::string::npos) << "printed without indent";
    ASSERT_TRUE(request.data()) << request.field("data");
    // The "version" in here is the program's and lies inside the posted JSON; the form field of
    // the same name, checked above, is the fixed "2".
    const std::vector<std::pair<const char*, std::string>> product = {
        {"name", "Tarnwell Suite"},
        {"version", "18.0.1.7"},
        {"productcode", "Tarnwell Suite"},
        {"edition", "standard"},
        {"language", "de-DE"}};
    for (const auto& [key, value] : product) {
        EXPECT_EQ(request.data()->getString(String(key), String("<none>")).toStdString(), value)
            << key;
    }
    for (const char* kind : {"twskin", "authedtheme", "cedtheme", "medtheme"}) {
        EXPECT_EQ(request.stampSent(kind), "") << kind;
    }
    // Together with the loop above, this shows that no further kind is sent.
    EXPECT_EQ(request.data()->getMap(String("timestamps"))->getCount(), 4);
    // "false": nothing is new and nothing is stored.
    EXPECT_EQ(app.ints.size(), 0u);
}

// Each answer of the server and the settings it leaves. Before the check the cover editor's
// kind holds the stamp "C0" without a raised flag.
struct SReplyCase {
    // Shown by SCOPED_TRACE when an expectation of this case fails.
    const char* name;
    int status;
    std::string body;
    // Stamp and flag of "twskin" and "cedtheme" afterwards ("" and 0 when unchanged).
    std::string skinStamp;
    int skinFlag;
    std::string coverStamp;
    int coverFlag;
};

TEST_F(SkinUpdateCheckTest, EachReplyStoresTheNewStampsAndRaisesTheirFlags) {
    // In the third case 17 and true are no strings, so both count as the empty stamp: both flags
    // become 1 and the cover stamp goes from "C0" to "". In the second, "other" is not in the
    // table of kinds and is passed over. The last case carries a usable body, so only its status
    // 500 keeps T1 from being stored.
    const std::vector<SReplyCase> cases = {
        {"new skins, no new cover themes", 200, R"({"twskin":"T1","cedtheme":"false"})", "T1", 1,
         "C0", 0},
        {"new cover themes only", 200, R"({"cedtheme":"C1","other":"X"})", "", 0, "C1", 1},
        {"a stamp that is no string", 200, R"({"twskin":17,"cedtheme":true})", "", 1, "", 1},
        {"nothing new", 200, "false", "", 0, "C0", 0},
        {"empty body", 200, "", "", 0, "C0", 0},
        {"an array", 200, R"(["twskin","T1"])", "", 0, "C0", 0},
        {"not JSON", 200, "{twskin: T1", "", 0, "C0", 0},
        {"not modified", 304, "", "", 0, "C0", 0},
        {"server error", 500, R"({"twskin":"T1"})", "", 0, "C0", 0},
    };
    for (const SReplyCase& reply : cases) {
        SCOPED_TRACE(reply.name);
        // New settings for each case, so no stamp or flag carries over from the one before.
        FakeApp app;
        // With a stamp already there, a case that should store nothing can be told from one that
        // wrote an empty stamp.
        app.WriteProfileString(u"Theme", u"LastCheckTimestampCedtheme", u"C0");
        Serve(reply.status, reply.body, app);
        Check(app);
        EXPECT_EQ(utf8(app.GetProfileString(u"Skin", u"LastCheckTimestamp", u"")), reply.skinStamp);
        EXPECT_EQ(app.GetProfileInt(u"Skin", u"hasDownloadableSkinUpdate", 0), reply.skinFlag);
        EXPECT_EQ(utf8(app.GetProfileString(u"Theme", u"LastCheckTimestampCedtheme", u"")),
                  reply.coverStamp);
        EXPECT_EQ(app.GetProfileInt(u"Theme", u"hasThemeUpdateCedtheme", 0), reply.coverFlag);
        // The two kinds the server never names keep nothing.
        EXPECT_EQ(app.GetProfileInt(u"Theme", u"hasThemeUpdateAuthedtheme", 0), 0);
        EXPECT_EQ(app.GetProfileInt(u"Theme", u"hasThemeUpdateMedtheme", 0), 0);
    }
}

// Follows one notice through its life: T1 raises the flag, clearing lowers it and keeps the stamp,
// and the next check sends T1, hears "false" and leaves the flag down.
TEST_F(SkinUpdateCheckTest, ANoticeStaysUntilClearedAndTheStampIsSentNextTime) {
    FakeApp app;
    Serve(200, R"({"twskin":"T1"})", app);
    Check(app);
    // Never started: the flag methods read the settings, so it sees what the checker inside Check
    // stored.
    CSkinDownloadUpdateChecker checker(&app);
    EXPECT_TRUE(checker.HasSkinOrThemeUpdate(String("twskin")));
    EXPECT_FALSE(checker.HasSkinOrThemeUpdate(String("cedtheme")));
    EXPECT_FALSE(checker.HasSkinOrThemeUpdate(String("nokind")));
    // An unknown name must change nothing, so the flag of "twskin" is still up on the next line.
    checker.ClearSkinOrThemeUpdate(String("nokind"));
    EXPECT_TRUE(checker.HasSkinOrThemeUpdate(String("twskin")));
    checker.ClearSkinOrThemeUpdate(String("twskin"));
    EXPECT_FALSE(checker.HasSkinOrThemeUpdate(String("twskin")));
    EXPECT_EQ(utf8(app.GetProfileString(u"Skin", u"LastCheckTimestamp", u"")), "T1");

    Serve(200, "false", app);
    Check(app);
    const std::vector<SSeenRequest> seen = Seen();
    // The log holds the requests of both servers, so index 1 is the second check.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].stampSent("twskin"), "T1");
    EXPECT_EQ(seen[1].stampSent("cedtheme"), "");
    EXPECT_FALSE(checker.HasSkinOrThemeUpdate(String("twskin")));
}

// Both settings make collectSkinUpdateRequest return nothing, so Start launches no worker and
// WaitUntilDone returns at once.
TEST_F(SkinUpdateCheckTest, WithoutAValidServerSettingNothingIsAsked) {
    for (const std::u16string& setting : {std::u16string(), std::u16string(u"evil.example/x?y")}) {
        FakeApp app;
        Serve(200, R"({"twskin":"T1"})", app);
        // Replaces the address Serve has just written. The server is up and would answer with T1,
        // so an empty log means that no request was made.
        app.WriteProfileString(u"Skin", u"ThemeServer", setting);
        Check(app);
        EXPECT_TRUE(Seen().empty()) << utf8(setting);
        EXPECT_EQ(app.GetProfileInt(u"Skin", u"hasDownloadableSkinUpdate", 0), 0);
    }
}

TEST_F(SkinUpdateCheckTest, ClosingWhileTheServerIsSilentAbortsTheCheck) {
    FakeApp app;
    // Set before Serve, as the server gets its environment when it starts.
    setenv("TW_UPDATE_SERVER_STALL", "1", 1);
    Serve(200, R"({"twskin":"T1"})", app);
    auto checker = std::make_unique<CSkinDownloadUpdateChecker>(&app);
    checker->Start();
    // Waits up to 200 times 25 ms, about 5 seconds, for the request to be logged, so that the
    // abort below meets a transfer under way.
    for (int i = 0; i < 200 && Seen().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_EQ(Seen().size(), 1u) << "the request reached the server";
    const auto before = std::chrono::steady_clock::now();
    // The destructor calls Stop, which raises the flag and joins, so the measured time runs until
    // the worker has ended.
    checker.reset();
    const auto waited = std::chrono::steady_clock::now() - before;
    // The transfer is looked at about once a second; the server would stall for two minutes.
    EXPECT_LT(waited, std::chrono::milliseconds(2500));
    EXPECT_EQ(app.GetProfileInt(u"Skin", u"hasDownloadableSkinUpdate", 0), 0);
}

// Calls runSkinUpdateCheck on the test's own thread, because a checker always uses the default
// limit of 30 seconds.
TEST_F(SkinUpdateCheckTest, ACheckThatOutlivesItsTimeLimitEnds) {
    FakeApp app;
    setenv("TW_UPDATE_SERVER_STALL", "1", 1);
    Serve(200, R"({"twskin":"T1"})", app);
    const std::optional<SSkinUpdateRequest> request = collectSkinUpdateRequest(app);
    ASSERT_TRUE(request);
    // Never raised, so the deadline alone can end this transfer.
    const std::atomic<bool> stop{false};
    const auto before = std::chrono::steady_clock::now();
    runSkinUpdateCheck(*request, app, stop, std::chrono::milliseconds(300));
    // The limit of 300 ms is noticed only at the next progress report, about a second apart, so
    // the bound is wider than the limit yet far below the server's stall.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(app.GetProfileInt(u"Skin", u"hasDownloadableSkinUpdate", 0), 0);
}

// "twskin" comes first in the table: its flag is raised, the write of T1 is refused and storing
// ends there, before "cedtheme" and its C1 are reached.
TEST_F(SkinUpdateCheckTest, AStampThatCannotBeStoredKeepsItsNotice) {
    CFailingApp app;
    // Must come before refusedEntry is set, as it writes the very entry that is refused from then
    // on.
    app.WriteProfileString(u"Skin", u"LastCheckTimestamp", u"T0");
    app.refusedEntry = u"LastCheckTimestamp";
    Serve(200, R"({"twskin":"T1","cedtheme":"C1"})", app);
    Check(app);
    // The notice is due; the old stamp goes with the next check, which reports T1 again.
    EXPECT_EQ(app.GetProfileInt(u"Skin", u"hasDownloadableSkinUpdate", 0), 1);
    EXPECT_EQ(utf8(app.GetProfileString(u"Skin", u"LastCheckTimestamp", u"")), "T0");
    // The failed write ends the check: the kinds after it keep what they had.
    EXPECT_EQ(app.GetProfileInt(u"Theme", u"hasThemeUpdateCedtheme", 0), 0);
}

}  // namespace
