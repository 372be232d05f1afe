#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "oauth2/OAuth2.h"
#include "oauth2/OAuthException.h"
#include "oauth2/TokenProtection.h"
#include "oauth2/WebBrowserHandler.h"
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

const auto* const kConfigFolder = ::testing::AddGlobalTestEnvironment(new ConfigFolder);

// The login service: answers the authorisation request with a redirect that the test chooses
// from the request's state and redirect address.
class FakeService {
public:
    using Answer =
        std::function<std::string(const std::string& state, const std::string& redirect)>;

    FakeService()
        : m_server([this](int client) {
              std::string request;
              char buffer[4096];
              while (request.find("\r\n\r\n") == std::string::npos) {
                  const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                  if (got <= 0) {
                      return;
                  }
                  request.append(buffer, static_cast<std::size_t>(got));
              }
              const std::string target = request.substr(4, request.find(' ', 4) - 4);
              requests.push_back(target);
              const vanto::CURI uri(String::fromUTF8Bytes(target));
              const std::string location =
                  answer(uri.getQueryParameter("state").toStdString(),
                         uri.getQueryParameter("redirect_uri").toStdString());
              tw_test::sendAll(client, "HTTP/1.1 302 Found\r\nLocation: " + location +
                                           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
          }) {}

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_server.port()) + path;
    }

    Answer answer;
    std::vector<std::string> requests;

private:
    tw_test::LoopbackServer m_server;
};

// A login window without a display: it loads a page over our own HTTP client and reports the
// address it is sent on to, as a browser would; or the user closes it.
class CScriptedBrowser : public vanto::CObject, public siec2::ILoginBrowser {
public:
    void setPosition(std::int32_t x, std::int32_t y) override { position = {x, y}; }
    void setSize(std::int32_t width, std::int32_t height) override { size = {width, height}; }
    void show() override { shown = true; }
    void navigate(const String& url) override { navigated.push_back(url.toStdString()); }
    void addWebBrowserListener(siec2::IWebBrowserListener* listener) override {
        m_browserListeners.add(listener, false);
    }
    void removeWebBrowserListener(siec2::IWebBrowserListener* listener) override {
        m_browserListeners.remove(listener);
    }
    void addFrameWindowListener(vanto::gui::IFrameWindowListener* listener) override {
        m_frameListeners.add(listener, false);
    }
    void removeFrameWindowListener(vanto::gui::IFrameWindowListener* listener) override {
        m_frameListeners.remove(listener);
    }

    // One step of the window's life: load the last address asked for, or close.
    void step() {
        if (closeByUser) {
            for (std::int32_t i = 0; i < m_frameListeners.getCount(); ++i) {
                if (auto listener = m_frameListeners.get(i)) {
                    listener->frameWindowClosed(nullptr);
                }
            }
            return;
        }
        const std::string location = load(navigated.back());
        // The service's own pages first, then the address the service sends the browser to.
        report("http://127.0.0.1/other-page");
        report(location);
    }

    std::pair<int, int> position, size;
    bool shown = false;
    bool closeByUser = false;
    std::vector<std::string> navigated;

private:
    void report(const std::string& url) {
        for (std::int32_t i = 0; i < m_browserListeners.getCount(); ++i) {
            if (auto listener = m_browserListeners.get(i)) {
                listener->navigationComplete(String::fromUTF8Bytes(url));
                listener->documentComplete(String::fromUTF8Bytes(url));
            }
        }
    }

    static std::string load(const std::string& url) {
        const vanto::CURI uri(String::fromUTF8Bytes(url));
        const vanto::net::CTCPAddress address(0x7f000001, uri.getPort());
        const P<vanto::net::IConnection> connection =
            vanto::net::getConnectionManager()->createConnection(&address, 0, true);
        const vanto::CURI path(uri.getEscapedPath() + String("?") + uri.getEscapedQuery());
        vanto::net::CHTTPRequest request("GET", &path, connection->getOutStream());
        request.setHeader("Host", "127.0.0.1");
        request.finish(true);
        vanto::net::CHTTPResponse response(connection->getInStream());
        response.readHeader(true);
        return response.getHeaders().getString("location", "").toStdString();
    }

    vanto::TFrailArray<siec2::IWebBrowserListener> m_browserListeners;
    vanto::TFrailArray<vanto::gui::IFrameWindowListener> m_frameListeners;
};

class CScriptedBrowserFactory : public vanto::CObject, public siec2::ILoginBrowserFactory {
public:
    P<siec2::ILoginBrowser> createLoginBrowser(vanto::gui::IWindow*) override {
        browser = newObject<CScriptedBrowser>();
        browser->closeByUser = closeByUser;
        return browser;
    }
    void runUntil(vanto::ISignal& done) override {
        for (int i = 0; i < 10 && !done.isSet(); ++i) {
            browser->step();
        }
        ASSERT_TRUE(done.isSet());
    }
    P<CScriptedBrowser> browser;
    bool closeByUser = false;
};

class OAuth2Test : public ::testing::Test {
protected:
    void SetUp() override {
        siec2::setLoginBrowserFactory(m_factory);
        m_service.answer = [](const std::string& state, const std::string& redirect) {
            return redirect +
                   "#access_token=tok%2Fen-1&token_type=bearer&expires_in=120&state=" + state;
        };
    }
    void TearDown() override { siec2::setLoginBrowserFactory(nullptr); }

    P<COAuth2> client(const std::string& store = "svc") {
        return newObject<COAuth2>(vanto::CURI("http://127.0.0.1/api"),
                                  vanto::CURI(String::fromUTF8Bytes(m_service.url("/authorize"))),
                                  vanto::CURI(String::fromUTF8Bytes(m_service.url("/done"))),
                                  String("client & co"), String("secret"), String("read write"),
                                  String::fromUTF8Bytes(store), nullptr);
    }
    // The message and title of the error login raises.
    std::pair<std::string, std::string> loginError(COAuth2& oauth, std::int32_t grant = 1) {
        try {
            oauth.login(grant);
        } catch (const COAuthException& error) {
            return {error.getMessage().toStdString(), error.getTitle().toStdString()};
        }
        return {"", ""};
    }

    FakeService m_service;
    P<CScriptedBrowserFactory> m_factory = newObject<CScriptedBrowserFactory>();
};

TEST_F(OAuth2Test, ImplicitGrantStoresTheTokenEncryptedAndLoadsItAgain) {
    const P<COAuth2> oauth = client();
    oauth->setLoginWindowSize(500, 300);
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
    EXPECT_NE(request.find("response_type=token&client_id=client%20%26%20co&redirect_uri="),
              std::string::npos)
        << request;
    EXPECT_NE(request.find("&scope=read%20write&state="), std::string::npos) << request;

    // A second client of the same store has the token without a login.
    const P<COAuth2> again = client();
    EXPECT_EQ(again->getAccessToken().toStdString(), "tok/en-1");
    EXPECT_TRUE(again->login(COAuth2::grantImplicit));
    EXPECT_EQ(m_service.requests.size(), 1u);

    // No token text is kept in the registry file; the key file is the user's alone.
    std::string bytes;
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream file(vanto::win32::userRegistryFile() + suffix, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(file), {});
    }
    EXPECT_NE(bytes.find("acctok"), std::string::npos);
    EXPECT_EQ(bytes.find("tok/en-1"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(stat(vanto::win32::dataProtectionKeyFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    again->logout();
    EXPECT_TRUE(again->getAccessToken().isNull());
    EXPECT_TRUE(client()->getAccessToken().isNull());
}

TEST_F(OAuth2Test, RepliesOfAnotherLoginAreRefused) {
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> states{
        {"another state", [](const std::string&) { return std::string("0123"); }},
        {"no state", [](const std::string&) { return std::string(); }},
    };
    for (const auto& [name, stateOf] : states) {
        SCOPED_TRACE(name);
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

TEST_F(OAuth2Test, ErrorRepliesAndMalformedTokens) {
    struct Case {
        const char* name;
        std::string reply;
        const char* message;
        const char* title;
    };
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

TEST_F(OAuth2Test, GrantsTheDefaultLifetimeAndAClosedWindow) {
    const P<COAuth2> oauth = client("grants");
    EXPECT_EQ(loginError(*oauth, 2).first,
              "Authorization grant not supported (Resource-Owner-Password-Credentials)");
    EXPECT_EQ(loginError(*oauth, 3).first,
              "Authorization grant not supported (Client-Credentials)");
    EXPECT_EQ(loginError(*oauth, 7).first, "Unknown authorization grant (7)");
    EXPECT_EQ(loginError(*oauth, 0).first, "Response type not implemented (code)");

    m_factory->closeByUser = true;
    EXPECT_FALSE(oauth->login(COAuth2::grantImplicit));
    EXPECT_TRUE(oauth->isCancelled());
    EXPECT_TRUE(oauth->getAccessToken().isNull());

    m_factory->closeByUser = false;
    m_service.answer = [](const std::string& state, const std::string& redirect) {
        return redirect + "#access_token=t&token_type=bearer&state=" + state;
    };
    const std::int64_t before = vanto::getTimeManager()->getCurrentTimeMs();
    ASSERT_TRUE(oauth->login(COAuth2::grantImplicit));
    EXPECT_GE(oauth->getExpires(), before + 3600000);
    EXPECT_LE(oauth->getExpires(), vanto::getTimeManager()->getCurrentTimeMs() + 3600000);
}

TEST(OAuth2HandlerTest, OnlyTheRedirectAddressEndsTheLogin) {
    const vanto::CURI redirect("http://localhost/cb");
    struct Case {
        const char* url;
        bool ends;
    };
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
    const String stored = protectToken("secret token");
    EXPECT_EQ(unprotectToken(stored)->toStdString(), "secret token");
    EXPECT_NE(stored.toStdString().find("secret"), 0u);
    // Two protections of one token differ (fresh nonce).
    EXPECT_NE(protectToken("secret token").toStdString(), stored.toStdString());
    std::string changed = stored.toStdString();
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(unprotectToken(String::fromUTF8Bytes(changed)));
    // A token stored without protection is not taken as plain text.
    EXPECT_FALSE(unprotectToken("c2VjcmV0IHRva2Vu"));
    EXPECT_FALSE(unprotectToken(""));
}

}  // namespace
