#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "portal/PortalSettings.h"
#include "portal/dailymotion/DailymotionPortal.h"
#include "portal/tests/support/FileDigest.h"
#include "portal/tests/support/OAuth2Service.h"
#include "portal/tests/support/PortalTestSupport.h"
#include "vanto/core/URI.h"

namespace {

using portal::dailymotion::CDailymotion;
using portal_test::errorOf;

class Dailymotion : public testing::Test {
protected:
    void SetUp() override {
        m_service = std::make_unique<portal_test::COAuth2Service>(
            TW_DAILYMOTION_TEST_SERVER, vanto::newObject<CDailymotion>()->getId()->toString());
        const vanto::String host = vanto::String::fromUTF8Bytes(m_service->hostAndPort());
        portal::writePortalSetting(portal::dailymotion::kSettingWebHost, host);
        portal::writePortalSetting(portal::dailymotion::kSettingApiHost, host);
        portal::writePortalSetting(portal::dailymotion::kSettingRedirectUri,
                                   vanto::String::fromUTF8Bytes(m_service->url("/success.php")));
        m_file = std::filesystem::temp_directory_path() /
                 ("tw-dailymotion-" + std::to_string(getpid()) + ".mp4");
        portal_test::writeTestFile(m_file, 6u << 20);
    }
    void TearDown() override {
        std::filesystem::remove(m_file);
        m_service.reset();
    }
    vanto::P<CDailymotion> portal(const char16_t* clientId = u"cid") {
        const auto dailymotion = vanto::newObject<CDailymotion>();
        dailymotion->setParam(portal::kParamClientId, clientId);
        dailymotion->setParam(portal::kParamClientSecret, u"");
        return dailymotion;
    }
    vanto::P<CDailymotion> loggedIn() {
        const auto dailymotion = portal();
        EXPECT_TRUE(dailymotion->login(nullptr));
        return dailymotion;
    }
    vanto::CURI fileUri() const {
        return vanto::CURI(vanto::String::fromUTF8Bytes("file://" + m_file.string()));
    }
    std::string last() const { return m_service->page("/last"); }

    std::unique_ptr<portal_test::COAuth2Service> m_service;
    std::filesystem::path m_file;
};

TEST_F(Dailymotion, LoginUploadAndPublishCarryTheTokenAndLogoutClearsIt) {
    // Listeners are not held: each outlives the portal it is added to.
    const auto listener = vanto::newObject<portal_test::CRecordingListener>();
    const auto dailymotion = loggedIn();
    EXPECT_EQ(m_service->browsers->browser->size, (std::pair<int, int>{1025, 630}));
    EXPECT_EQ(m_service->count("/success.php"), 0) << "the login stops at the redirect address";
    EXPECT_TRUE(m_service->hasStoredToken());

    dailymotion->addListener(listener.get());
    dailymotion->upload(fileUri(), u"Harbour & pier day", u"Boats, gulls & rain");
    const std::string noted = last();
    EXPECT_NE(noted.find("\"name\": \"Harbour%20%26%20pier%20day\""), std::string::npos)
        << "the file part is named by the escaped title: " << noted;
    EXPECT_NE(noted.find("\"sha256\": \"" + portal_test::sha256sumOf(m_file.string()) + "\""),
              std::string::npos)
        << noted;
    EXPECT_NE(noted.find("\"form\": [[\"url\", \"https://cdn.localhost/v/x7k\"], [\"channel\", "
                         "\"shortfilms\"], [\"title\", \"Harbour & pier day\"], "
                         "[\"description\", \"Boats, gulls & rain\"], [\"published\", \"1\"]]"),
              std::string::npos)
        << noted;
    EXPECT_GT(listener->uploadCalls, 0);
    EXPECT_GE(listener->uploaded, static_cast<std::int64_t>(std::filesystem::file_size(m_file)));
    EXPECT_TRUE(listener->uploadName.isNull());

    dailymotion->logout();
    EXPECT_FALSE(m_service->hasStoredToken()) << "logout leaves no token in the store";
    EXPECT_TRUE(loggedIn() != nullptr);
    EXPECT_EQ(m_service->count("/oauth/authorize"), 2) << "the next login asks again";
}

TEST_F(Dailymotion, AnEmptyTitleAndDescriptionSendOnlyUrlChannelAndPublished) {
    loggedIn()->upload(fileUri(), u"", u"");
    const std::string noted = last();
    EXPECT_NE(noted.find("\"form\": [[\"url\", \"https://cdn.localhost/v/x7k\"], [\"channel\", "
                         "\"shortfilms\"], [\"published\", \"1\"]]"),
              std::string::npos)
        << noted;
}

TEST_F(Dailymotion, FailuresNameTheLastStatusAndTheCause) {
    const auto stop = vanto::newObject<portal_test::CRecordingListener>(false);
    const auto dailymotion = loggedIn();
    dailymotion->addListener(stop.get());
    const std::string aborted = errorOf([&] { dailymotion->upload(fileUri(), u"t", u""); });
    EXPECT_EQ(aborted.rfind("200 portal.dailymotion.exception: Failed to get upload url: '", 0), 0u)
        << aborted;
    EXPECT_EQ(stop->calls, 1);
    EXPECT_EQ(m_service->count("/me/videos"), 0) << "nothing is published";
    dailymotion->removeAllListeners();

    m_service->page("/mode/no_upload_url");
    EXPECT_EQ(errorOf([&] { dailymotion->upload(fileUri(), u"t", u""); }),
              "200 portal.dailymotion.exception: Failed to get upload url: 'Failed to get upload "
              "url'");

    // A missing file fails before any transfer.
    const std::string missing = errorOf([&] {
        dailymotion->upload(vanto::CURI(vanto::String(u"file:///nowhere/none.mp4")), u"", u"");
    });
    EXPECT_NE(missing.find("Failed to get upload url: '"), std::string::npos) << missing;
}

TEST_F(Dailymotion, LoginChecksItsParametersAndHostsAndRewrapsOAuthErrors) {
    const auto noSecret = vanto::newObject<CDailymotion>();
    noSecret->setParam(portal::kParamClientId, u"cid");
    EXPECT_EQ(errorOf([&] { noSecret->login(nullptr); }),
              "101 portal.dailymotion.exception: Invalid client id or secret");
    EXPECT_EQ(errorOf([&] {
                  portal(u"denied")->login(nullptr);
              }).rfind("103 portal.dailymotion.exception->oauth2.exception.access_denied: ", 0),
              0u);
    portal::writePortalSetting(portal::dailymotion::kSettingApiHost, u"");
    EXPECT_EQ(errorOf([&] { portal()->login(nullptr); }),
              "102 portal.dailymotion.exception: No Dailymotion host is set.");
    EXPECT_EQ(m_service->count("/oauth/authorize"), 1) << "nothing is sent without a host";

    portal::dailymotion::CPortalProvider provider;
    EXPECT_TRUE(provider.canHandle(vanto::CURI(vanto::String::fromUTF8Bytes(
        "HTTPS://LocalHost:" + std::to_string(m_service->server->port()) + "/video/x"))));
    EXPECT_FALSE(provider.canHandle(vanto::CURI(vanto::String(u"ftp://localhost/x"))));
}

}  // namespace
