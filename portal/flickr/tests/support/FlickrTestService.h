#pragma once
// The photo service of the Flickr tests (flickr_test_server.py) over HTTPS with a test CA whose
// certificate also names the photo host farm3.localhost, the three host settings, a login
// browser that follows the service's redirect with curl, and no token of an earlier test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "curlpp/TransferSettings.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "oauth/tests/support/ScriptedBrowser.h"
#include "portal/PortalException.h"
#include "portal/PortalSettings.h"
#include "portal/flickr/FlickrPortal.h"
#include "portal/tests/support/CurlTool.h"

namespace portal_test {

class CFlickrFixture : public testing::Test {
protected:
    void SetUp() override {
        // The photo host farm3.localhost joins the server's certificate.
        const std::string dir = m_certificates.folder.string() + "/";
        std::ofstream(dir + "farm.cnf") << "subjectAltName=DNS:localhost,DNS:farm3.localhost\n";
        ASSERT_EQ(tw_test::runProgram({"openssl", "x509", "-req", "-in", dir + "server.csr", "-CA",
                                       m_certificates.caFile, "-CAkey", dir + "ca.key",
                                       "-CAcreateserial", "-out", m_certificates.certFile, "-days",
                                       "2", "-extfile", dir + "farm.cnf"}),
                  0);
        m_server = std::make_unique<tw_test::TestHttpServer>(
            m_certificates.certFile, m_certificates.keyFile, TW_FLICKR_TEST_SERVER);
        m_server->setHttps(true);
        curlpp::TransferSettings settings = curlpp::getTransferSettings();
        m_savedCa = settings.caFile;
        settings.caFile = m_certificates.caFile;
        curlpp::setTransferSettings(settings);
        const vanto::String host =
            vanto::String::fromUTF8Bytes("localhost:" + std::to_string(m_server->port()));
        portal::writePortalSetting(portal::flickr::kSettingWebHost, host);
        portal::writePortalSetting(portal::flickr::kSettingApiHost, host);
        portal::writePortalSetting(portal::flickr::kSettingPhotoHost, host);
        m_browsers = vanto::newObject<tw_test::CScriptedBrowserFactory>();
        const std::string ca = m_certificates.caFile;
        m_browsers->loader = [ca](const std::string& url) {
            return portal_test::redirectOf(ca, url);
        };
        siec2::setLoginBrowserFactory(m_browsers);
        // No token of an earlier test of this process.
        const vanto::CURI any(vanto::String(u"https://localhost/"));
        vanto::newObject<oauth::COAuth>(
            any, any, any, any, &any, vanto::String(u"ckey"), vanto::String(u"csecret"),
            vanto::newObject<portal::flickr::CPortal>()->getId()->toString(), nullptr)
            ->logout();
    }
    void TearDown() override {
        siec2::setLoginBrowserFactory(nullptr);
        curlpp::TransferSettings settings = curlpp::getTransferSettings();
        settings.caFile = m_savedCa;
        curlpp::setTransferSettings(settings);
    }

    vanto::P<portal::flickr::CPortal> portal() {
        const auto flickr = vanto::newObject<portal::flickr::CPortal>();
        flickr->setParam(portal::kParamClientId, u"ckey");
        flickr->setParam(portal::kParamClientSecret, u"csecret");
        flickr->setParam(portal::kParamRedirectUri,
                         vanto::String::fromUTF8Bytes(m_server->url("/callback", "localhost")));
        return flickr;
    }
    vanto::P<portal::flickr::CPortal> loggedIn() {
        const auto flickr = portal();
        EXPECT_TRUE(flickr->login(nullptr));
        return flickr;
    }
    // Whether a new portal's login needed the browser (the stored token was gone).
    bool loginShowsBrowser() {
        m_browsers->browser = nullptr;
        EXPECT_TRUE(portal()->login(nullptr));
        return m_browsers->browser != nullptr;
    }
    int count(const std::string& key) const {
        return portal_test::requestCount(m_certificates.caFile,
                                         m_server->url("/counts", "localhost"), key);
    }
    static std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const portal::CPortalException& error) {
            return std::to_string(error.getCode()) + " " + error.getTitle().toStdString() + ": " +
                   error.getMessage().toStdString();
        } catch (const vanto::CException& error) {
            return error.getMessage().toStdString();
        }
        return "no error";
    }

    tw_test::TestCertificates m_certificates;
    std::unique_ptr<tw_test::TestHttpServer> m_server;
    vanto::P<tw_test::CScriptedBrowserFactory> m_browsers;
    std::string m_savedCa;
};

}  // namespace portal_test
