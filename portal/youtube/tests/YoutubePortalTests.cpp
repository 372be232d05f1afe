#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "portal/PortalSettings.h"
#include "portal/tests/support/FileDigest.h"
#include "portal/tests/support/OAuth2Service.h"
#include "portal/tests/support/PortalTestSupport.h"
#include "portal/youtube/YoutubePortal.h"
#include "vanto/core/URI.h"

namespace {

using portal::youtube::CYoutube;
using portal_test::errorOf;

class Youtube : public testing::Test {
protected:
    void SetUp() override {
        m_service = std::make_unique<portal_test::COAuth2Service>(
            TW_YOUTUBE_TEST_SERVER, vanto::newObject<CYoutube>()->getId()->toString());
        const vanto::String host = vanto::String::fromUTF8Bytes(m_service->hostAndPort());
        portal::writePortalSetting(portal::kSettingGoogleAccountsHost, host);
        portal::writePortalSetting(portal::youtube::kSettingApiHost, host);
        portal::writePortalSetting(portal::youtube::kSettingWebHost, host);
        portal::writePortalSetting(portal::youtube::kSettingRedirectUri,
                                   vanto::String::fromUTF8Bytes(m_service->url("/success.php")));
        m_file = std::filesystem::temp_directory_path() /
                 ("tw-youtube-" + std::to_string(getpid()) + ".mp4");
        portal_test::writeTestFile(m_file, 5u << 20);
    }
    void TearDown() override {
        std::filesystem::remove(m_file);
        m_service.reset();
    }
    vanto::P<CYoutube> loggedIn() {
        const auto youtube = vanto::newObject<CYoutube>();
        youtube->setParam(portal::kParamClientId, u"cid");
        youtube->setParam(portal::kParamClientSecret, u"");
        EXPECT_TRUE(youtube->login(nullptr));
        return youtube;
    }
    vanto::P<portal::youtube::IVideo> upload(CYoutube& youtube,
                                             const std::vector<vanto::String>& tags = {}) {
        return youtube.uploadVideo(
            vanto::CURI(vanto::String::fromUTF8Bytes("file://" + m_file.string())),
            u"Harbour \"day\"", u"Boats & gulls", tags);
    }
    std::string last() const { return m_service->page("/last"); }

    std::unique_ptr<portal_test::COAuth2Service> m_service;
    std::filesystem::path m_file;
};

TEST_F(Youtube, TheAnnouncementThenThePutOfTheFileGiveTheWatchPage) {
    const auto listener = vanto::newObject<portal_test::CRecordingListener>();
    const auto youtube = loggedIn();
    EXPECT_EQ(m_service->browsers->browser->size, (std::pair<int, int>{1025, 630}));
    EXPECT_EQ(m_service->count("GET /success.php"), 0);
    youtube->addListener(listener.get());
    const auto video = upload(*youtube, {u"sea", u"boats"});
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getUri()->toString().toStdString(),
              "http://" + m_service->hostAndPort() + "/watch?v=vid%2012");

    const std::string noted = last();
    for (const std::string member :
         {R"("title": "Harbour \"day\"")", R"("description": "Boats & gulls")",
          R"("tags": ["sea", "boats"])", R"("status": {"privacyStatus": "public"})"}) {
        EXPECT_NE(noted.find(member), std::string::npos) << member << " in " << noted;
    }
    EXPECT_NE(noted.find("\"query\": \"uploadType=resumable&part=snippet,status\""),
              std::string::npos);
    EXPECT_NE(noted.find("\"length\": \"" + std::to_string(5u << 20) + "\""), std::string::npos);
    EXPECT_NE(noted.find("\"upload_type\": \"application/octet-stream\""), std::string::npos);
    EXPECT_NE(noted.find("\"sha256\": \"" + portal_test::sha256sumOf(m_file.string()) + "\""),
              std::string::npos)
        << "the PUT's body is the file: " << noted;
    EXPECT_GE(listener->uploaded, static_cast<std::int64_t>(5u << 20));

    youtube->logout();
    EXPECT_FALSE(m_service->hasStoredToken());
}

TEST_F(Youtube, NoTagsSendAnEmptyListAndNoIdGivesNoVideo) {
    m_service->page("/mode/no_id");
    EXPECT_EQ(upload(*loggedIn()), nullptr);
    EXPECT_NE(last().find("\"tags\": []"), std::string::npos) << last();
}

TEST_F(Youtube, AnUploadAddressOffTheUploadHostOrOverHttpIsRefused) {
    for (const char* mode : {"/mode/other_host", "/mode/plain_http"}) {
        m_service->page(mode);
        const std::string error = errorOf([&] { upload(*loggedIn()); });
        EXPECT_EQ(error.rfind("102 portal.youtube.exception: could not upload video: the upload "
                              "address '",
                              0),
                  0u)
            << error;
        EXPECT_NE(error.find("upload_id=u1' is not on the upload host"), std::string::npos);
        EXPECT_EQ(m_service->count("PUT /upload/youtube/v3/videos"), 0) << "nothing is sent there";
    }
}

TEST_F(Youtube, RefusedRequestsCarryTheirStatusAndLeaveTheTokens) {
    const auto stop = vanto::newObject<portal_test::CRecordingListener>(false);
    const auto youtube = loggedIn();
    m_service->page("/mode/put500");
    EXPECT_EQ(errorOf([&] { upload(*youtube); }),
              "500 portal.youtube.exception: could not upload video: responsebroken");
    // The portal left its client: a listener added now hears nothing of an announcement.
    youtube->addListener(stop.get());
    m_service->page("/mode/refuse");
    EXPECT_EQ(errorOf([&] { upload(*youtube); }),
              "401 portal.youtube.exception: could not initialize video upload: responsedenied "
              "here");
    EXPECT_EQ(stop->calls, 0);
    EXPECT_TRUE(m_service->hasStoredToken());

    const auto missing = errorOf([&] {
        youtube->uploadVideo(vanto::CURI(vanto::String(u"file:///nowhere/none.mp4")), u"", u"", {});
    });
    EXPECT_NE(missing.find("none.mp4"), std::string::npos) << missing;
}

TEST_F(Youtube, AListenersFalseAbortsThePut) {
    const auto stop = vanto::newObject<portal_test::CRecordingListener>(false);
    const auto youtube = loggedIn();
    youtube->addListener(stop.get());
    EXPECT_NE(errorOf([&] { upload(*youtube); }), "no error");
    EXPECT_EQ(stop->calls, 1);
}

TEST_F(Youtube, TheProviderServesTheWwwHostOnly) {
    portal::writePortalSetting(portal::youtube::kSettingWebHost, u"www.tube.example");
    portal::youtube::CPortalProvider provider;
    EXPECT_TRUE(provider.canHandle(vanto::CURI(vanto::String(u"HTTPS://WWW.Tube.Example/x"))));
    EXPECT_FALSE(provider.canHandle(vanto::CURI(vanto::String(u"https://tube.example/x"))));
    const auto youtube = vanto::newObject<CYoutube>();
    youtube->setParam(portal::kParamClientSecret, u"s");
    EXPECT_EQ(errorOf([&] { youtube->login(nullptr); }),
              "101 portal.youtube.exception: Invalid client id or secret");
}

}  // namespace
