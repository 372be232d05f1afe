#pragma once
// An OAuth 2 service of the portal tests: its script over HTTPS with the test CA (trusted by
// the suite's transfers while the object lives), logins through a scripted browser that
// follows the authorisation page's redirect with curl, and the portal's token store emptied
// first. The scripts share oauth2_support.py: client id "cid", the token that needs escaping.

#include <memory>
#include <string>

#include "curlpp/tests/support/TestHttpServer.h"
#include "oauth/tests/support/ScriptedBrowser.h"
#include "oauth2/OAuth2.h"
#include "portal/tests/support/CurlTool.h"
#include "vanto/core/URI.h"

namespace portal_test {

inline constexpr const char* kOAuth2ClientId = "cid";
inline constexpr const char* kOAuth2Token = "tok/+ en&=";

class COAuth2Service {
public:
    COAuth2Service(const char* script, const vanto::String& tokenStore) : m_tokenStore(tokenStore) {
        server = std::make_unique<tw_test::TestHttpServer>(certificates.certFile,
                                                           certificates.keyFile, script);
        server->setHttps(true);
        m_trust = std::make_unique<CTrustedCa>(certificates.caFile);
        browsers = vanto::newObject<tw_test::CScriptedBrowserFactory>();
        const std::string ca = certificates.caFile;
        browsers->loader = [ca](const std::string& url) { return redirectOf(ca, url); };
        siec2::setLoginBrowserFactory(browsers);
        clearTokens();
    }
    ~COAuth2Service() {
        clearTokens();
        siec2::setLoginBrowserFactory(nullptr);
    }
    COAuth2Service(const COAuth2Service&) = delete;
    COAuth2Service& operator=(const COAuth2Service&) = delete;

    // Whether the portal type's store holds a token (a client made over it has one).
    bool hasStoredToken() const { return !client()->getAccessToken().isNull(); }
    void clearTokens() const { client()->logout(); }

    std::string hostAndPort() const { return "localhost:" + std::to_string(server->port()); }
    std::string url(const std::string& path) const { return server->url(path, "localhost"); }
    int count(const std::string& key) const {
        return requestCount(certificates.caFile, url("/counts"), key);
    }
    std::string page(const std::string& path) const {
        return pageText(certificates.caFile, url(path));
    }

    tw_test::TestCertificates certificates;
    std::unique_ptr<tw_test::TestHttpServer> server;
    vanto::P<tw_test::CScriptedBrowserFactory> browsers;

private:
    vanto::P<oauth2::COAuth2> client() const {
        const vanto::CURI any(vanto::String(u"https://localhost/"));
        return vanto::newObject<oauth2::COAuth2>(any, any, any, vanto::String(u"cid"),
                                                 vanto::String(u""), vanto::String(u""),
                                                 m_tokenStore, nullptr);
    }

    vanto::String m_tokenStore;
    std::unique_ptr<CTrustedCa> m_trust;
};

}  // namespace portal_test
