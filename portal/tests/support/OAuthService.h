#pragma once
// An OAuth 1.0a service of the portal tests: its script over HTTPS with a test CA (the
// certificate names localhost and any further names given), the CA trusted by the suite's
// transfers while the object lives, logins through a scripted browser that follows the
// service's redirect with curl, and the token store of the portal type emptied first.

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "curlpp/TransferSettings.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "oauth/OAuth.h"
#include "oauth/tests/support/ScriptedBrowser.h"
#include "portal/tests/support/CurlTool.h"
#include "vanto/core/URI.h"

namespace portal_test {

class COAuthService {
public:
    COAuthService(const char* script, const std::vector<std::string>& extraNames,
                  const vanto::String& tokenStore) {
        if (!extraNames.empty()) {
            const std::string dir = certificates.folder.string() + "/";
            std::string names = "subjectAltName=DNS:localhost";
            for (const std::string& name : extraNames) {
                names += ",DNS:" + name;
            }
            std::ofstream(dir + "names.cnf") << names << "\n";
            if (tw_test::runProgram({"openssl", "x509", "-req", "-in", dir + "server.csr", "-CA",
                                     certificates.caFile, "-CAkey", dir + "ca.key",
                                     "-CAcreateserial", "-out", certificates.certFile, "-days", "2",
                                     "-extfile", dir + "names.cnf"}) != 0) {
                throw std::runtime_error("openssl could not name the hosts");
            }
        }
        server = std::make_unique<tw_test::TestHttpServer>(certificates.certFile,
                                                           certificates.keyFile, script);
        server->setHttps(true);
        m_trust = std::make_unique<CTrustedCa>(certificates.caFile);
        browsers = vanto::newObject<tw_test::CScriptedBrowserFactory>();
        const std::string ca = certificates.caFile;
        browsers->loader = [ca](const std::string& url) { return redirectOf(ca, url); };
        siec2::setLoginBrowserFactory(browsers);
        const vanto::CURI any(vanto::String(u"https://localhost/"));
        vanto::newObject<oauth::COAuth>(any, any, any, any, &any, vanto::String(u"ckey"),
                                        vanto::String(u"csecret"), tokenStore, nullptr)
            ->logout();
    }
    ~COAuthService() { siec2::setLoginBrowserFactory(nullptr); }
    COAuthService(const COAuthService&) = delete;
    COAuthService& operator=(const COAuthService&) = delete;

    std::string hostAndPort() const { return "localhost:" + std::to_string(server->port()); }
    std::string url(const std::string& path) const { return server->url(path, "localhost"); }
    // How often the service's "/counts" says the key was asked for.
    int count(const std::string& key) const {
        return requestCount(certificates.caFile, url("/counts"), key);
    }

    tw_test::TestCertificates certificates;
    std::unique_ptr<tw_test::TestHttpServer> server;
    vanto::P<tw_test::CScriptedBrowserFactory> browsers;

private:
    std::unique_ptr<CTrustedCa> m_trust;
};

}  // namespace portal_test
