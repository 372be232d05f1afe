#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "portal/PortalSettings.h"
#include "portal/facebook/FacebookFileSystem.h"
#include "portal/facebook/FacebookPortal.h"
#include "portal/tests/support/FileDigest.h"
#include "portal/tests/support/OAuth2Service.h"
#include "portal/tests/support/PortalTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/VariantCreation.h"

namespace {

using portal::facebook::CFacebook;
using portal_test::errorOf;

vanto::CURI facebookUriOf(const char* text) {
    return vanto::CURI(vanto::String::fromUTF8Bytes(text));
}

class Facebook : public testing::Test {
protected:
    void SetUp() override {
        m_service = std::make_unique<portal_test::COAuth2Service>(
            TW_FACEBOOK_TEST_SERVER, vanto::newObject<CFacebook>()->getId()->toString());
        const vanto::String host = vanto::String::fromUTF8Bytes(m_service->hostAndPort());
        portal::writePortalSetting(portal::facebook::kSettingWebHost, host);
        portal::writePortalSetting(portal::facebook::kSettingGraphHost, host);
        m_folder =
            std::filesystem::temp_directory_path() / ("tw-facebook-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_folder);
        m_service.reset();
    }
    vanto::P<CFacebook> loggedIn() {
        const auto facebook = vanto::newObject<CFacebook>();
        facebook->setParam(portal::kParamClientId, u"cid");
        facebook->setParam(portal::kParamClientSecret, u"");
        EXPECT_TRUE(facebook->login(nullptr));
        return facebook;
    }
    std::string last() const { return m_service->page("/last"); }
    std::string saved(vanto::IInStream& stream) const {
        const std::string path = (m_folder / "got").string();
        std::ofstream out(path, std::ios::binary);
        char buffer[8192];
        while (!stream.isEndOfStream()) {
            const std::int32_t got = stream.read(buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            out.write(buffer, got);
        }
        return path;
    }
    std::string downloaded(const std::string& path) const {
        const std::string file = (m_folder / "want").string();
        portal_test::curlOutput("-o '" + file + "' --cacert '" + m_service->certificates.caFile +
                                "' '" + m_service->url(path) + "'");
        return file;
    }

    std::unique_ptr<portal_test::COAuth2Service> m_service;
    std::filesystem::path m_folder;
};

TEST_F(Facebook, AFeedIsReadPageByPageUntilItEnds) {
    const auto facebook = loggedIn();
    EXPECT_EQ(m_service->browsers->browser->size, (std::pair<int, int>{1025, 630}));
    EXPECT_EQ(m_service->count("GET /connect/login_success.html"), 0);
    const vanto::P<portal::facebook::IGetPostsResult> posts =
        facebook->getPosts(vanto::String(vanto::null));
    std::vector<std::string> ids;
    for (int page = 0; page < 5; ++page) {
        for (std::int32_t i = 0; i < posts->getCount(); ++i) {
            ids.push_back(posts->getPost(i)->getId().toStdString());
        }
        posts->fetchNext();
    }
    EXPECT_EQ(
        ids, (std::vector<std::string>{"me-1-0", "me-1-1", "me-2-0", "me-2-1", "me-3-0", "me-3-1"}))
        << "three pages, then no more: the first page is not read again";
    EXPECT_EQ(m_service->count("GET /me/feed"), 3);

    // A next link to another host is not followed.
    const auto other = facebook->getPosts(u"other");
    EXPECT_EQ(other->getCount(), 2);
    other->fetchNext();
    EXPECT_EQ(other->getCount(), 0);
    EXPECT_EQ(m_service->count("GET /other/feed"), 1);
}

TEST_F(Facebook, ImagesAreChosenByAreaInSixtyFourBits) {
    const vanto::P<vanto::IVariant> parsed = vanto::CJsonParser().parse(
        u"{\"id\":\"p\",\"images\":[{\"width\":200,\"height\":100,\"source\":\"s.jpg\"},"
        u"{\"width\":40000,\"height\":60000,\"source\":\"https://x/pic.jpg?dl=1\"},"
        u"{\"width\":300,\"height\":100,\"source\":\"t.jpg\"}]}");
    const vanto::P<vanto::CVariantMap> object(vanto::interfaceCast<vanto::CVariantMap>(parsed));
    const auto photo = vanto::newObject<portal::facebook::CPhoto>(object);
    EXPECT_EQ(photo->getImageSource(40000LL * 60000LL).source.toStdString(),
              "https://x/pic.jpg?dl=1");
    EXPECT_EQ(photo->getImageSource(25000).source.toStdString(), "s.jpg") << "the first of equals";
    EXPECT_EQ(photo->getLargestImageSource().toStdString(), "https://x/pic.jpg?dl=1");
    EXPECT_EQ(photo->getImageExtension().toStdString(), ".jpg?dl=1");
    EXPECT_EQ(photo->getModifiedTime(), -1);
}

TEST_F(Facebook, GraphTimesAreTheInstantsPythonReads) {
    const auto facebook = loggedIn();
    const vanto::P<vanto::IVariant> parsed =
        vanto::CJsonParser().parse(vanto::String::fromUTF8Bytes(m_service->page("/times")));
    const auto* const times = vanto::interfaceCast<vanto::CVariantMap>(parsed);
    ASSERT_NE(times, nullptr);
    const vanto::P<vanto::IArray> photos = facebook->getPhotoList(u"a1");
    ASSERT_EQ(photos->getCount(), 4);
    for (std::int32_t i = 0; i < photos->getCount(); ++i) {
        const auto* photo = vanto::interfaceCast<portal::facebook::CPhoto>(photos->get(i));
        const vanto::String text = photo->getCreatedTimeText();
        const auto seconds = static_cast<std::int64_t>(times->getDouble(text, -1));
        EXPECT_EQ(photo->getCreatedTime(), vanto::CDateTime::fromUnixTime(seconds).toMicroseconds())
            << text.toStdString();
    }
}

TEST_F(Facebook, UploadsGoToTheAlbumNamedAsTheApplication) {
    const auto facebook = loggedIn();
    const std::filesystem::path file = m_folder / "photo.png";
    portal_test::writeTestFile(file, 300000);
    const vanto::CURI uri(vanto::String::fromUTF8Bytes("file://" + file.string()));
    const auto listener = vanto::newObject<portal_test::CRecordingListener>();
    facebook->addListener(listener.get());
    const vanto::P<portal::IPhoto> photo =
        facebook->uploadPhotoFile(uri, u"Sea & sky", vanto::String(vanto::null));
    facebook->removeListener(listener.get());
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getName().toStdString(), "uploaded") << "read back by id";
    std::string noted = last();
    EXPECT_NE(noted.find("\"album\": \"a1\""), std::string::npos)
        << "the whole name, not \"My App Photos\": " << noted;
    EXPECT_NE(noted.find("\"message\": \"Sea & sky\""), std::string::npos);
    EXPECT_NE(noted.find("\"type\": \"application/octet-stream\""), std::string::npos);
    EXPECT_NE(noted.find("\"sha256\": \"" + portal_test::sha256sumOf(file.string()) + "\""),
              std::string::npos)
        << noted;
    EXPECT_EQ(listener->uploadName.toStdString(), "photo.png");

    m_service->page("/mode/no_app_album");
    facebook->uploadPhotoFile(uri, u"", vanto::String(vanto::null));
    noted = last();
    EXPECT_NE(noted.find("\"album\": \"my app\""), std::string::npos) << noted;
    EXPECT_NE(noted.find("\"album\": \"new1\""), std::string::npos) << noted;
    const vanto::P<portal::IAlbum> album =
        facebook->createAlbum(u"Trip", vanto::String(vanto::null));
    EXPECT_EQ(album->getName().toStdString(), "Trip");
}

TEST_F(Facebook, TheFileSystemShowsFiveKindsOfObjects) {
    const auto facebook = loggedIn();
    const vanto::P<vanto::IFileSystem> files = facebook->createFileSystem();
    std::vector<std::string> roots;
    for (const auto all = files->getRootUris(); all->hasMore();) {
        roots.push_back(
            vanto::interfaceCast<vanto::IURI>(all->nextConst().get())->toString().toStdString());
    }
    EXPECT_EQ(roots, (std::vector<std::string>{"facebook:photos/", "facebook:videos/"}));

    struct Case {
        const char* uri;
        bool folder;
        const char* name;
        const char* back;
    } const cases[] = {
        {"facebook:photos/", true, "Photos", "facebook:photos/"},
        {"facebook:photos/w1/", true, "Pictures (Wall)", "facebook:photos/w1/"},
        {"facebook:photos/a1/p1.jpg", false, "p1.jpg", "facebook:photos/a1/p1.jpg"},
        {"facebook:videos/", true, "Videos", "facebook:videos/"},
        {"facebook:videos/v1.mp4", false, "v1.mp4", "facebook:videos/v1.mp4"},
    };
    for (const Case& c : cases) {
        const vanto::P<vanto::IFileObject> object = files->createFileObject(facebookUriOf(c.uri));
        ASSERT_NE(object, nullptr) << c.uri;
        EXPECT_EQ(object->isFolder(), c.folder) << c.uri;
        EXPECT_EQ(object->getName().toStdString(), c.name) << c.uri;
        EXPECT_EQ(object->getUri()->toString().toStdString(), c.back) << c.uri;
        EXPECT_EQ(object->getAttributes(), 2u) << c.uri;
    }
    EXPECT_EQ(files->createFileObject(facebookUriOf("facebook:photos/nope/")), nullptr);

    const auto listed = [&](const char* uri) {
        std::vector<std::string> names;
        const auto cursor = files->createFolderContentsCursor(facebookUriOf(uri));
        while (cursor && cursor->next()) {
            names.push_back(cursor->getName().toStdString());
        }
        return names;
    };
    EXPECT_EQ(listed("facebook:photos/"),
              (std::vector<std::string>{"My App Photos", "Pictures (Wall)", "MY APP"}));
    listed("facebook:photos/");
    EXPECT_EQ(m_service->count("GET /me/albums"), 1) << "the albums are asked for once";
    EXPECT_EQ(listed("facebook:photos/a1/").size(), 4u);
    EXPECT_EQ(listed("facebook:videos/"), (std::vector<std::string>{"v1.mp4"}));

    const vanto::P<vanto::IFileObject> photo =
        files->createFileObject(facebookUriOf("facebook:photos/a1/p1.jpg"));
    const vanto::P<vanto::IThumbnail> thumbnail =
        vanto::interfaceCast<vanto::IFilePreviewObject>(photo)->getThumbnail(140);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->getSize(), (vanto::CSize{200, 100}));

    const vanto::P<vanto::IStreamFactory> streams =
        files->createStreamFactory(facebookUriOf("facebook:videos/"));
    const vanto::P<vanto::IInStream> video =
        streams->createInStream(facebookUriOf("facebook:videos/v1.mp4"), 0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(portal_test::sha256sumOf(saved(*video)),
              portal_test::sha256sumOf(downloaded("/content/v1.mp4")));
    EXPECT_THROW(streams->createInStream(facebookUriOf("facebook:photos/"), 0), vanto::CException);
}

TEST_F(Facebook, AGraphErrorLogsOutAndNamesItsType) {
    const auto facebook = loggedIn();
    EXPECT_EQ(errorOf([&] { facebook->getObject(u"bad"); }),
              "4 portal.facebook.exception->oauthexception: m");
    EXPECT_FALSE(m_service->hasStoredToken());
    portal::facebook::CPortalProvider provider;
    EXPECT_TRUE(provider.canHandle(vanto::CURI(vanto::String::fromUTF8Bytes(
        "HTTPS://LOCALHOST:" + std::to_string(m_service->server->port()) + "/x"))));
    EXPECT_FALSE(provider.canHandle(facebookUriOf("ftp://localhost/x")));
}

}  // namespace
