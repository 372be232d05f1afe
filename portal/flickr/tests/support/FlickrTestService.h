#pragma once
// The photo service of the Flickr tests (flickr_test_server.py) as an OAuth service whose
// certificate also names the photo host farm3.localhost, and the three host settings.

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
#include "portal/tests/support/OAuthService.h"

namespace portal_test {

class CFlickrFixture : public testing::Test {
protected:
    void SetUp() override {
        // The photo host farm3.localhost is named by the server's certificate too.
        m_service = std::make_unique<COAuthService>(
            TW_FLICKR_TEST_SERVER, std::vector<std::string>{"farm3.localhost"},
            vanto::newObject<portal::flickr::CPortal>()->getId()->toString());
        m_server = m_service->server.get();
        m_browsers = m_service->browsers;
        const vanto::String host = vanto::String::fromUTF8Bytes(m_service->hostAndPort());
        portal::writePortalSetting(portal::flickr::kSettingWebHost, host);
        portal::writePortalSetting(portal::flickr::kSettingApiHost, host);
        portal::writePortalSetting(portal::flickr::kSettingPhotoHost, host);
    }
    void TearDown() override { m_service.reset(); }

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
    int count(const std::string& key) const { return m_service->count(key); }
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

    std::unique_ptr<COAuthService> m_service;
    tw_test::TestHttpServer* m_server = nullptr;
    vanto::P<tw_test::CScriptedBrowserFactory> m_browsers;
};

}  // namespace portal_test
