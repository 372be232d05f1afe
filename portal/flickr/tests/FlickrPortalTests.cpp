#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "curlpp/TransferSettings.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "oauth/tests/support/ScriptedBrowser.h"
#include "portal/PortalException.h"
#include "portal/PortalSettings.h"
#include "portal/flickr/FlickrCatalogue.h"
#include "portal/flickr/FlickrFileSystem.h"
#include "portal/flickr/FlickrPortal.h"
#include "portal/flickr/tests/support/FlickrTestService.h"
#include "portal/tests/support/CurlTool.h"
#include "vanto/core/Cast.h"
#include "vanto/data/DateTime.h"

namespace {

using portal::flickr::CPortal;

using FlickrPortal = portal_test::CFlickrFixture;

TEST_F(FlickrPortal, TheCatalogueListsPhotosetsAndTheirPhotos) {
    const auto flickr = loggedIn();
    EXPECT_EQ(m_browsers->browser->size, (std::pair<int, int>{640, 720}));
    EXPECT_EQ(count("/callback"), 0) << "the login stops at the callback address";
    const vanto::P<portal::flickr::CPhotosets> catalogue = flickr->getPhotosets();
    ASSERT_NE(catalogue, nullptr);
    std::vector<std::string> sets;
    for (const auto& photoset : catalogue->getPhotosets()) {
        sets.push_back(photoset->getId().toStdString() + "=" + photoset->getTitle().toStdString());
    }
    EXPECT_EQ(sets, (std::vector<std::string>{"72157=Harbour Days", "a&b=c d=", "cut=Broken Set",
                                              "fail98=Revoked", "fail1=Gone", "http500=Down"}));

    const auto harbour = catalogue->findPhotoset(u"72157");
    ASSERT_NE(harbour, nullptr);
    const portal::flickr::PhotoList& photos = catalogue->getPhotos(*harbour);
    ASSERT_EQ(photos.size(), 2u) << "the video is left out";
    EXPECT_EQ(photos[0]->getTitle().toStdString(), "Pier at dusk");
    ASSERT_EQ(photos[0]->getThumbnails().size(), 2u);
    EXPECT_EQ(photos[0]->getThumbnails()[0]->getSize(), (vanto::CSize{75, 75}));
    EXPECT_EQ(photos[0]->getThumbnails()[1]->getSize(), (vanto::CSize{100, 67}));
    EXPECT_EQ(photos[0]->getUploaded().toMicroseconds(),
              vanto::CDateTime::fromUnixTime(1700000000).toMicroseconds());
    EXPECT_EQ(photos[0]->getUpdated().toMicroseconds(),
              vanto::CDateTime::fromUnixTime(1700000500).toMicroseconds());
    // Without the square's width no square thumbnail; without an upload time 1970.
    EXPECT_EQ(photos[1]->getThumbnails().size(), 1u);
    EXPECT_EQ(photos[1]->getUploaded().toMicroseconds(),
              vanto::CDateTime::fromUnixTime(0).toMicroseconds());
    // Kept: a second look asks nothing.
    catalogue->getPhotos(*harbour);
    EXPECT_EQ(count("getPhotos 72157"), 1);
    EXPECT_EQ(catalogue->findPhoto(u"nope", u"9001"), nullptr);

    // An id with "&", "=" and a blank goes escaped into the signed request.
    const auto odd = catalogue->findPhotoset(vanto::String(u"a&b=c d"));
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(catalogue->getPhotos(*odd).size(), 1u);
    EXPECT_EQ(count("getPhotos a&b=c d"), 1);
}

TEST_F(FlickrPortal, FailedAnswersReportTheirErrorAndOnlyARefusedTokenEndsTheLogin) {
    const auto flickr = loggedIn();
    const auto catalogue = flickr->getPhotosets();
    const auto photosetOf = [&](const char16_t* id) { return catalogue->findPhotoset(id); };

    // A list cut by a bad value is not kept: the next look asks again.
    EXPECT_EQ(errorOf([&] { catalogue->getPhotos(*photosetOf(u"cut")); }),
              "Error parsing integer.");
    EXPECT_EQ(catalogue->getPhotos(*photosetOf(u"cut")).size(), 2u);
    EXPECT_EQ(count("getPhotos cut"), 2);

    EXPECT_EQ(errorOf([&] { catalogue->getPhotos(*photosetOf(u"fail1")); }),
              "102 portal.flickr.exception: Photoset not found");
    EXPECT_EQ(errorOf([&] { catalogue->getPhotos(*photosetOf(u"http500")); }),
              "102 portal.flickr.exception: the service is down");
    EXPECT_FALSE(loginShowsBrowser()) << "a failed request keeps the token";

    EXPECT_EQ(errorOf([&] { catalogue->getPhotos(*photosetOf(u"fail98")); }),
              "102 portal.flickr.exception: Invalid auth token");
    EXPECT_TRUE(loginShowsBrowser()) << "a refused token ends the login";
}

TEST_F(FlickrPortal, TheFileSystemShowsAlbumsAndPhotos) {
    const auto flickr = portal();
    const vanto::P<vanto::IFileSystem> files = flickr->createFileSystem();
    auto* const remote = vanto::interfaceCast<vanto::IRemoteFileSystem>(files);
    ASSERT_NE(remote, nullptr);
    ASSERT_EQ(remote->connect(nullptr), vanto::IRemoteFileSystem::kConnected);
    EXPECT_EQ(remote->connect(nullptr), vanto::IRemoteFileSystem::kFailed) << "connected already";

    const vanto::P<vanto::IConstEnum> roots = files->getRootUris();
    ASSERT_TRUE(roots->hasMore());
    const auto* root = vanto::interfaceCast<vanto::IURI>(roots->nextConst().get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPath().toStdString(), "/photosets/");
    EXPECT_FALSE(roots->hasMore());
    EXPECT_EQ(files->createFileObject(*root)->getName().toStdString(), "Albums");

    const vanto::P<vanto::IFileObjectCursor> albums = files->createFolderContentsCursor(*root);
    std::vector<std::string> names;
    vanto::P<vanto::IURI> oddFolder;
    while (albums->next()) {
        names.push_back(albums->getName().toStdString());
        if (albums->getName() == vanto::String(u"a&b=c d")) {
            oddFolder = albums->getUri();
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Harbour Days", "a&b=c d", "Broken Set", "Revoked",
                                               "Gone", "Down"}));
    ASSERT_NE(oddFolder, nullptr);
    // The folder's path is escaped; its contents are found through the query.
    EXPECT_NE(oddFolder->toString().toStdString().find("/photosets/a&b=c%20d/"), std::string::npos)
        << oddFolder->toString().toStdString();
    const vanto::P<vanto::IFileObjectCursor> odd = files->createFolderContentsCursor(*oddFolder);
    ASSERT_NE(odd, nullptr);
    ASSERT_TRUE(odd->next());
    EXPECT_EQ(odd->getName().toStdString(), "Odd id.jpg");

    const vanto::P<vanto::IFileObjectCursor> first = files->createFolderContentsCursor(
        *files
             ->createFileObject(
                 vanto::CURI(vanto::String(u"flickr:/photosets/x/?photosetid=72157")))
             ->getUri());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->next());
    EXPECT_EQ(first->getName().toStdString(), "Pier at dusk.jpg");
    EXPECT_TRUE(first->isFile());
    EXPECT_EQ(first->getSize(), -1) << "the photo lists carry no sizes";
    const vanto::P<vanto::IURI> pier = first->getUri();
    ASSERT_TRUE(first->next());
    EXPECT_EQ(first->getName().toStdString(), "9002.jpg");
    EXPECT_FALSE(first->next());

    const vanto::P<vanto::IFileObject> photo = files->createFileObject(*pier);
    auto* const preview = vanto::interfaceCast<vanto::IFilePreviewObject>(photo);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getThumbnail(100)->getSize(), (vanto::CSize{100, 67}));
    EXPECT_EQ(preview->getThumbnail(60)->getSize(), (vanto::CSize{75, 75}));
    EXPECT_EQ(photo->getCreatedTimeMicros() > 0, true);
    EXPECT_EQ(photo->getSize(), -1);

    // The photo's content, signed, from its farm's host.
    const vanto::P<vanto::IStreamFactory> streams = files->createStreamFactory(*pier);
    const vanto::P<vanto::IInStream> in = streams->tryCreateInStream(*pier, 0);
    ASSERT_NE(in, nullptr);
    const std::string expected = "photo /7/9001_s9001_b_d.jpg";
    std::string bytes(expected.size(), '\0');
    in->readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(errorOf([&] {
                  streams->tryCreateInStream(
                      vanto::CURI(vanto::String(u"flickr:/photosets/x/?photosetid=72157")), 0);
              }),
              "Missing Photoset ID and Photo ID for creating stream");
    EXPECT_EQ(files->createFileObject(vanto::CURI(vanto::String(u"flickr:/other/"))), nullptr);
    EXPECT_FALSE(files->deleteFile(*pier, false));
}

TEST_F(FlickrPortal, LoginChecksItsParametersAndTheCatalogueOutlivesThePortalSafely) {
    EXPECT_EQ(errorOf([] {
                  const auto flickr = vanto::newObject<CPortal>();
                  flickr->setParam(portal::kParamClientId, u"ckey");
                  flickr->login(nullptr);
              }),
              "101 portal.flickr.exception: Invalid client id or secret");
    EXPECT_EQ(errorOf([] {
                  const auto flickr = vanto::newObject<CPortal>();
                  flickr->setParam(portal::kParamClientId, u"");
                  flickr->setParam(portal::kParamClientSecret, u"");
                  flickr->login(nullptr);
              }),
              "100 portal.flickr.exception: Callback URL is missing");
    vanto::newObject<CPortal>()->logout();

    vanto::P<portal::flickr::CPhotosets> catalogue;
    {
        const auto flickr = loggedIn();
        catalogue = flickr->getPhotosets();
        catalogue->getPhotosets();
    }
    EXPECT_EQ(catalogue->getPhotosets().size(), 6u) << "what was loaded stays";
    EXPECT_EQ(errorOf([&] { catalogue->getPhotos(*catalogue->findPhotoset(u"72157")); }),
              "102 portal.flickr.exception: The Flickr portal of this catalogue is gone.");

    const auto provider = vanto::newObject<portal::flickr::CPortalProvider>();
    portal::writePortalSetting(portal::flickr::kSettingWebHost, u"www.photos.example");
    EXPECT_TRUE(provider->canHandle(vanto::CURI(vanto::String(u"HTTPS://WWW.photos.example/x"))));
    EXPECT_FALSE(provider->canHandle(vanto::CURI(vanto::String(u"ftp://www.photos.example/"))));
    EXPECT_FALSE(provider->canHandle(vanto::CURI(vanto::String(u"https://photos.example/"))));
    EXPECT_EQ(portal::flickr::unwrapFlickrAnswer(u"  jsonFlickrApi({\"a\":1}) ").toStdString(),
              "{\"a\":1}");
    EXPECT_EQ(portal::flickr::unwrapFlickrAnswer(u"{\"a\":1}").toStdString(), "{\"a\":1}");
}

}  // namespace
