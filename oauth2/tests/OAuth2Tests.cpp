/*
 * Runs complete logins against a small HTTP server on the loopback address, with a scripted
 * browser in place of the window. The client under test asks the global factory for a browser, the
 * browser loads the authorisation URL from FakeService, and the redirect answered there is
 * reported back to the client. Each test steers the outcome by replacing the service's answer or
 * by letting the window be closed. The settings folder is shared by the whole program, so tests
 * use store names of their own to keep tokens apart. The last two tests check the redirect
 * comparison and the token encryption without a server.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "oauth/TokenProtection.h"
#include "oauth/WebBrowserHandler.h"
#include "oauth/tests/support/ScriptedBrowser.h"
#include "oauth2/OAuth2.h"
#include "oauth2/OAuthException.h"
#include "vanto/core/Cast.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/TimeManager.h"
#include "vanto/core/URI.h"
#include "vanto/net/Connection.h"
#include "vanto/net/HTTPRequest.h"
#include "vanto/net/HTTPResponse.h"
#include "vanto/net/win32/tests/LoopbackServer.h"
#include "vanto/win32/DataProtection.h"
#include "vanto/win32/Registry.h"

using namespace oauth2;
using vanto::newObject;
using vanto::P;
using vanto::String;

namespace {

// Every test of this program keeps its settings in a fresh folder.
class ConfigFolder : public ::testing::Environment {
public:
    // The process id keeps programs that run at the same time out of each other's folder.
    // XDG_CONFIG_HOME must be set before the first store is opened, or the user's real settings
    // would be used; the last argument 1 replaces a value already there.
    void SetUp() override {
        m_folder =
            std::filesystem::temp_directory_path() / ("tw-oauth2-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

private:
    std::filesystem::path m_folder;
};

// Registered while globals are initialised, thus before the tests start. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const auto* const kConfigFolder = ::testing::AddGlobalTestEnvironment(new ConfigFolder);

// The login service: answers the authorisation request with a redirect that the test chooses
// from the request's state and redirect address.
class FakeService {
public:
    using Answer =
        std::function<std::string(const std::string& state, const std::string& redirect)>;

    // The handler uses answer and requests through this. m_server is declared after them, so both
    // exist before the server can call the handler and are destroyed after the server.
    FakeService()
        : m_server([this](int client) {
              std::string request;
              char buffer[4096];
              // A request can arrive in pieces, so reading goes on until the blank line that ends
              // the headers. A closed connection (0) or an error (-1) drops the request without an
              // answer.
              while (request.find("\r\n\r\n") == std::string::npos) {
                  const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                  if (got <= 0) {
                      return;
                  }
                  request.append(buffer, static_cast<std::size_t>(got));
              }
              // Cuts the target out of the request line, which starts with the four characters
              // "GET ": in "GET /a HTTP/1.1" the next space is at 6, so two characters from index
              // 4 give "/a".
              const std::string target = request.substr(4, request.find(' ', 4) - 4);
              requests.push_back(target);
              const vanto::CURI uri(String::fromUTF8Bytes(target));
              const std::string location =
                  answer(uri.getQueryParameter("state").toStdString(),
                         uri.getQueryParameter("redirect_uri").toStdString());
              // The body is empty, since the browser's load reads nothing but the Location header.
              tw_test::sendAll(client, "HTTP/1.1 302 Found\r\nLocation: " + location +
                                           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
          }) {}

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_server.port()) + path;
    }

    // Called for each complete request, so it must be set before a login starts; SetUp gives it a
    // successful default.
    Answer answer;
    // Targets in order of arrival. Their number shows whether a login went to the service or was
    // served from the store.
    std::vector<std::string> requests;

private:
    tw_test::LoopbackServer m_server;
};

class OAuth2Test : public ::testing::Test {
protected:
    // The factory has to be in place before login, because the client fetches it anew for each
    // browser run. The default reply escapes the slash in the token, so a test can see that the
    // value is unescaped on the way in.
    void SetUp() override {
        siec2::setLoginBrowserFactory(m_factory);
        m_service.answer = [](const std::string& state, const std::string& redirect) {
            return redirect +
                   "#access_token=tok%2Fen-1&token_type=bearer&expires_in=120&state=" + state;
        };
    }
    // Takes the fixture's factory out of the global setting, so that it is not used after this
    // test.
    void TearDown() override { siec2::setLoginBrowserFactory(nullptr); }

    // Clients with the same store name see each other's token. The id and the scope contain spaces
    // and "&" on purpose, to exercise the escaping.
    P<COAuth2> client(const std::string& store = "svc") {
        return newObject<COAuth2>(vanto::CURI("http://127.0.0.1/api"),
                                  vanto::CURI(String::fromUTF8Bytes(m_service.url("/authorize"))),
                                  vanto::CURI(String::fromUTF8Bytes(m_service.url("/done"))),
                                  String("client & co"), String("secret"), String("read write"),
                                  String::fromUTF8Bytes(store), nullptr);
    }
    // The message and title of the error login raises.
    std::pair<std::string, std::string> loginError(COAuth2& oauth, std::int32_t grant = 1) {
        // Two empty texts mean that login raised nothing; a real error has at least a title.
        // Exceptions of other types pass through and fail the test.
        try {
            oauth.login(grant);
        } catch (const COAuthException& error) {
            return {error.getMessage().toStdString(), error.getTitle().toStdString()};
        }
        return {"", ""};
    }

    FakeService m_service;
    P<tw_test::CScriptedBrowserFactory> m_factory = newObject<tw_test::CScriptedBrowserFactory>();
};

// Follows one token through its whole life: requested, stored, loaded by a second client without a
// request, and removed by logout.
TEST_F(OAuth2Test, ImplicitGrantStoresTheTokenEncryptedAndLoadsItAgain) {
    const P<COAuth2> oauth = client();
    oauth->setLoginWindowSize(500, 300);
    // The moment of the reply is unknown, so the expiry is checked against a time before and one
    // after the login, each plus 120 seconds.
    const std::int64_t before = vanto::getTimeManager()->getCurrentTimeMs();
    ASSERT_TRUE(oauth->login(COAuth2::grantImplicit));
    EXPECT_EQ(oauth->getAccessToken().toStdString(), "tok/en-1");
    EXPECT_EQ(oauth->getTokenType().toStdString(), "bearer");
    EXPECT_GE(oauth->getExpires(), before + 120000);
    EXPECT_LE(oauth->getExpires(), vanto::getTimeManager()->getCurrentTimeMs() + 120000);
    EXPECT_EQ(m_factory->browser->size, std::make_pair(500, 300));
    EXPECT_TRUE(m_factory->browser->shown);

    // The request: escaped values and a fresh random state.
    ASSERT_EQ(m_service.requests.size(), 1u);
    const std::string& request = m_service.requests[0];
    // Spaces must be sent as %20 and "&" as %26; the order of the parameters is part of the check.
    EXPECT_NE(request.find("response_type=token&client_id=client%20%26%20co&redirect_uri="),
              std::string::npos)
        << request;
    EXPECT_NE(request.find("&scope=read%20write&state="), std::string::npos) << request;

    // A second client of the same store has the token without a login.
    const P<COAuth2> again = client();
    // The constructor alone has loaded the token; the request count stays 1 even after login.
    EXPECT_EQ(again->getAccessToken().toStdString(), "tok/en-1");
    EXPECT_TRUE(again->login(COAuth2::grantImplicit));
    EXPECT_EQ(m_service.requests.size(), 1u);

    // No token text is kept in the registry file; the key file is the user's alone.
    std::string bytes;
    // Fresh data may still be in the "-wal" file beside the registry file, so both are searched. A
    // file that does not exist adds nothing.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream file(vanto::win32::userRegistryFile() + suffix, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(file), {});
    }
    // Finding the key name proves that the right data was read; without it the next check would
    // also pass on empty text.
    EXPECT_NE(bytes.find("acctok"), std::string::npos);
    EXPECT_EQ(bytes.find("tok/en-1"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(stat(vanto::win32::dataProtectionKeyFile().c_str(), &status), 0);
    // The mask drops the file type bits; 0600 means read and write for the owner and nothing for
    // others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    again->logout();
    EXPECT_TRUE(again->getAccessToken().isNull());
    // A new client shows that the stored copy is gone too, not just the member of the one that
    // logged out.
    EXPECT_TRUE(client()->getAccessToken().isNull());
}

// Both replies carry a token and a type, so the state is the one thing that can make them fail.
TEST_F(OAuth2Test, RepliesOfAnotherLoginAreRefused) {
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> states{
        {"another state", [](const std::string&) { return std::string("0123"); }},
        {"no state", [](const std::string&) { return std::string(); }},
    };
    for (const auto& [name, stateOf] : states) {
        SCOPED_TRACE(name);
        // Holds a reference to this round's stateOf, so the login must happen within the same
        // round.
        m_service.answer = [&stateOf](const std::string& state, const std::string& redirect) {
            const std::string given = stateOf(state);
            return redirect + "#access_token=stolen&token_type=bearer" +
                   (given.empty() ? "" : "&state=" + given);
        };
        const P<COAuth2> oauth = client("refused");
        EXPECT_EQ(loginError(*oauth).first, "The login reply does not belong to this login.");
        EXPECT_TRUE(oauth->getAccessToken().isNull());
    }
}

// No case yields a token, so the shared store "errors" stays empty and each round really reaches
// the service.
TEST_F(OAuth2Test, ErrorRepliesAndMalformedTokens) {
    struct Case {
        const char* name;
        // Appended to the redirect address. STATE is replaced by the request's real state, so that
        // the reply passes the state check and fails at the later one meant.
        std::string reply;
        const char* message;
        const char* title;
    };
    // "Invalid_Scope" shows that the title keeps the service's spelling and that its own
    // description is used; "strange" is in no table and leaves the message empty.
    const Case cases[] = {
        {"denied", "?error=access_denied",
         "The resource owner or authorization server denied the request.",
         "oauth2.exception.access_denied"},
        {"described", "?error=Invalid_Scope&error_description=Nope%20here", "Nope here",
         "oauth2.exception.Invalid_Scope"},
        {"unknown code", "?error=strange", "", "oauth2.exception.strange"},
        {"no fragment", "", "Error parsing response", "oauth2.exception"},
        {"no token", "#token_type=bearer&state=STATE", "Missing access token in response",
         "oauth2.exception"},
        {"no type", "#access_token=t&state=STATE", "Missing access type in response",
         "oauth2.exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.answer = [&c](const std::string& state, const std::string& redirect) {
            std::string reply = c.reply;
            if (const auto at = reply.find("STATE"); at != std::string::npos) {
                reply.replace(at, 5, state);
            }
            return redirect + reply;
        };
        const P<COAuth2> oauth = client("errors");
        EXPECT_EQ(loginError(*oauth), std::make_pair(std::string(c.message), std::string(c.title)));
    }
}

// One client is used throughout: failed and cancelled logins must not keep a later one from
// working.
TEST_F(OAuth2Test, GrantsTheDefaultLifetimeAndAClosedWindow) {
    const P<COAuth2> oauth = client("grants");
    // Grants 2 and 3 are known by name but refused, while 7 already fails when its name is looked
    // up; none of the three opens a browser.
    EXPECT_EQ(loginError(*oauth, 2).first,
              "Authorization grant not supported (Resource-Owner-Password-Credentials)");
    EXPECT_EQ(loginError(*oauth, 3).first,
              "Authorization grant not supported (Client-Credentials)");
    EXPECT_EQ(loginError(*oauth, 7).first, "Unknown authorization grant (7)");
    EXPECT_EQ(loginError(*oauth, 0).first, "Response type not implemented (code)");

    // The factory copies this flag when it creates a browser, so it must be set before login.
    m_factory->closeByUser = true;
    EXPECT_FALSE(oauth->login(COAuth2::grantImplicit));
    EXPECT_TRUE(oauth->isCancelled());
    EXPECT_TRUE(oauth->getAccessToken().isNull());

    m_factory->closeByUser = false;
    // Without expires_in the client falls back to one hour, the 3,600,000 ms checked below.
    m_service.answer = [](const std::string& state, const std::string& redirect) {
        return redirect + "#access_token=t&token_type=bearer&state=" + state;
    };
    const std::int64_t before = vanto::getTimeManager()->getCurrentTimeMs();
    ASSERT_TRUE(oauth->login(COAuth2::grantImplicit));
    EXPECT_GE(oauth->getExpires(), before + 3600000);
    EXPECT_LE(oauth->getExpires(), vanto::getTimeManager()->getCurrentTimeMs() + 3600000);
}

// Calls the static comparison directly, so neither a browser nor a server is needed.
TEST(OAuth2HandlerTest, OnlyTheRedirectAddressEndsTheLogin) {
    const vanto::CURI redirect("http://localhost/cb");
    struct Case {
        const char* url;
        bool ends;
    };
    // Upper case, an explicit default port 80 and an added query or fragment still match. The
    // other addresses differ in host, path, scheme or port; comparing just the beginning of the
    // text would wrongly accept "localhost.evil.test" and "/cbx".
    const Case cases[] = {
        {"http://localhost/cb#access_token=x", true},
        {"HTTP://LOCALHOST:80/cb?x=1", true},
        {"http://localhost.evil.test/cb#access_token=x", false},
        {"http://localhost/cbx", false},
        {"https://localhost/cb", false},
        {"http://localhost:8080/cb", false},
        {"http://localhost/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CWebBrowserHandler::isRedirectTarget(redirect, c.url), c.ends) << c.url;
    }
}

TEST(TokenProtectionTest, StoredTokensDecryptOnlyUnchanged) {
    const String stored = oauth::protectToken("secret token");
    EXPECT_EQ(oauth::unprotectToken(stored)->toStdString(), "secret token");
    EXPECT_NE(stored.toStdString().find("secret"), 0u);
    // Two protections of one token differ (fresh nonce).
    EXPECT_NE(oauth::protectToken("secret token").toStdString(), stored.toStdString());
    // Swaps one character for another that is sure to differ: an "A" becomes "B", anything else
    // "A". The change must be detected, not decrypted to other text.
    std::string changed = stored.toStdString();
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(oauth::unprotectToken(String::fromUTF8Bytes(changed)));
    // A token stored without protection is not taken as plain text.
    EXPECT_FALSE(oauth::unprotectToken("c2VjcmV0IHRva2Vu"));
    EXPECT_FALSE(oauth::unprotectToken(""));
}

}  // namespace
