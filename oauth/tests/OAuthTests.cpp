#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "oauth/OAuth.h"
#include "oauth/OAuthException.h"
#include "oauth/OAuthSupport.h"
#include "oauth/tests/support/ScriptedBrowser.h"
#include "vanto/core/TimeManager.h"
#include "vanto/core/URI.h"
#include "vanto/win32/Registry.h"

using namespace oauth;
using vanto::newObject;
using vanto::P;
using vanto::String;

namespace {

// Every test of this program keeps its settings in a fresh folder.
class ConfigFolder : public ::testing::Environment {
public:
    void SetUp() override {
        m_folder =
            std::filesystem::temp_directory_path() / ("tw-oauth-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

private:
    std::filesystem::path m_folder;
};

const auto* const kConfigFolder = ::testing::AddGlobalTestEnvironment(new ConfigFolder);

std::string get(const std::string& url) {
    const P<curlpp::http::IHTTPResponse> response = curlpp::http::newHTTPClient()->executeNew(
        curlpp::http::newHTTPGetRequest(vanto::CURI(String::fromUTF8Bytes(url))).get());
    return response->getBodyText().toStdString();
}

class OAuthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new tw_test::TestHttpServer(); }
    static void TearDownTestSuite() { delete s_service; }
    void SetUp() override { siec2::setLoginBrowserFactory(m_factory); }
    void TearDown() override { siec2::setLoginBrowserFactory(nullptr); }

    static std::string url(const std::string& path) { return s_service->url(path); }
    static vanto::CURI uri(const std::string& path) {
        return vanto::CURI(String::fromUTF8Bytes(url(path)));
    }
    P<COAuth> client(const std::string& store, const char* requestPath = "/request_token",
                     const char* secret = "csecret") {
        const vanto::CURI callback = uri("/callback?from=app");
        return newObject<COAuth>(uri("/"), uri(requestPath), uri("/authorize"),
                                 uri("/access_token?x_mode=full"), &callback, String("ckey"),
                                 String(secret), String::fromUTF8Bytes(store), nullptr);
    }
    // How often the service was asked for the path.
    static int count(const std::string& path) {
        const std::string counts = get(url("/counts"));
        const auto at = counts.find("\"" + path + "\": ");
        return at == std::string::npos ? 0 : std::atoi(counts.c_str() + at + path.size() + 4);
    }
    static std::pair<std::string, std::string> loginError(COAuth& oauth) {
        try {
            oauth.login();
        } catch (const COAuthException& error) {
            return {error.getMessage().toStdString(), error.getTitle().toStdString()};
        }
        return {"", ""};
    }

    static inline tw_test::TestHttpServer* s_service = nullptr;
    P<tw_test::CScriptedBrowserFactory> m_factory = newObject<tw_test::CScriptedBrowserFactory>();
};

TEST_F(OAuthTest, ThreeLeggedLoginSignedRequestsAndTheStoredToken) {
    const int before = count("/access_token");
    const P<COAuth> oauth = client("full");
    ASSERT_TRUE(oauth->login());
    EXPECT_EQ(oauth->getAccessToken().toStdString(), "atok");
    EXPECT_EQ(oauth->getAccessTokenSecret().toStdString(), "asec");
    EXPECT_EQ(count("/access_token"), before + 1);
    // The browser was sent to the signed authorisation page with the escaped callback.
    const std::string& page = m_factory->browser->navigated.at(0);
    EXPECT_NE(page.find("oauth_signature="), std::string::npos);
    EXPECT_NE(page.find("oauth_callback=http%3A%2F%2F127.0.0.1"), std::string::npos) << page;

    // The service checks the signature of a request signed with the access token; the port
    // of the address is part of what is signed.
    const String signedURL = oauth->signURI(uri("/resource?q=a%20b&empty="), String("get"));
    EXPECT_EQ(get(signedURL.toStdString()), "resource for atok");

    // A second client of the store within a day needs no request at all.
    const int requests = count("/request_token");
    const P<COAuth> again = client("full");
    EXPECT_TRUE(again->login());
    EXPECT_EQ(again->getAccessToken().toStdString(), "atok");
    EXPECT_EQ(count("/request_token"), requests);

    // The settings hold no token in the clear.
    std::string bytes;
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream file(vanto::win32::userRegistryFile() + suffix, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(file), {});
    }
    EXPECT_NE(bytes.find("accsec"), std::string::npos);
    EXPECT_EQ(bytes.find("asec"), std::string::npos);

    // A token stored more than a day ago is not used.
    openTokenStore(COAuth::kStoreGUID, "full")
        ->setInt64("created",
                   vanto::getTimeManager()->getCurrentTimeMs() - COAuth::kTokenLifetimeMs - 1000);
    EXPECT_TRUE(client("full")->getAccessToken().isNull());

    again->logout();
    EXPECT_TRUE(again->getAccessToken().isNull());
}

TEST_F(OAuthTest, ProblemsOfTheServiceBecomeTheirTexts) {
    EXPECT_EQ(loginError(*client("problem", "/expired_token")),
              std::make_pair(std::string("The oauth_token has expired."),
                             std::string("oauth.exception.Token_Expired")));
    EXPECT_EQ(
        loginError(*client("problem", "/json_error")),
        std::make_pair(std::string("The service is closed."), std::string("oauth.exception")));
    EXPECT_EQ(loginError(*client("problem", "/request_token", "wrong")),
              std::make_pair(std::string("The oauth_signature is invalid."),
                             std::string("oauth.exception.signature_invalid")));
    EXPECT_EQ(loginError(*client("problem", "/nothing-here")).second, "oauth.exception");

    struct Case {
        const char* reply;
        const char* message;
    };
    const Case cases[] = {
        {"oauth_problem=nonce_used",
         "The oauth_nonce value was used in a previous request, and consequently can't be used "
         "now."},
        {"a=1&oauth_problem=USER_REFUSED",
         "The User is temporarily unacceptable to the Service Provider."},
        {"oauth_problem=something_else", "Unknown problem"},
        {"{\"error\": \"closed\"}", "closed"},
        {"{\"error\": \"\"}", ""},
        {"{broken json", ""},
        {"oauth_token=t", ""},
    };
    for (const Case& c : cases) {
        std::string message;
        try {
            checkProblem(c.reply);
        } catch (const COAuthException& error) {
            message = error.getMessage().toStdString();
        }
        EXPECT_EQ(message, c.message) << c.reply;
    }
}

TEST_F(OAuthTest, ClosingTheLoginWindowLeavesNoToken) {
    m_factory->closeByUser = true;
    const P<COAuth> oauth = client("closed");
    EXPECT_FALSE(oauth->login());
    EXPECT_TRUE(oauth->isCancelled());
    EXPECT_TRUE(oauth->getAccessToken().isNull());
    EXPECT_TRUE(client("closed")->getAccessToken().isNull());
}

}  // namespace
