/*
 * Runs a CPicasa portal against a local HTTPS service that plays both the accounts host and the
 * data API. The fixture starts that service, writes the host settings and makes a scratch folder
 * before a test builds its portal. Tests then log in, list albums, open photos or post new ones,
 * and judge the result from two sides: the objects the portal returns, and the service's own
 * record of what arrived, read through last() and count(). File contents are compared by SHA-256
 * digest against a copy that did not pass through the portal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "portal/PortalSettings.h"
#include "portal/picasa/PicasaFileSystem.h"
#include "portal/picasa/PicasaPortal.h"
#include "portal/tests/support/FileDigest.h"
#include "portal/tests/support/OAuth2Service.h"
#include "portal/tests/support/PortalTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/DateTime.h"

namespace {

using portal::picasa::CPicasa;
using portal_test::errorOf;

vanto::CURI picasaUriOf(const char* text) {
    return vanto::CURI(vanto::String::fromUTF8Bytes(text));
}

std::vector<std::string> namesOf(vanto::IFileObjectCursor& cursor) {
    std::vector<std::string> names;
    while (cursor.next()) {
        names.push_back(cursor.getName().toStdString());
    }
    return names;
}

class Picasa : public testing::Test {
protected:
    void SetUp() override {
        // This portal is built before the host settings of this test are written, so it serves for
        // its id alone; the service gets that id as text.
        m_service = std::make_unique<portal_test::COAuth2Service>(
            TW_PICASA_TEST_SERVER, vanto::newObject<CPicasa>()->getId()->toString());
        const vanto::String host = vanto::String::fromUTF8Bytes(m_service->hostAndPort());
        // Login and data requests go to one server, so a single service can count both and check
        // the token it handed out. The web host is a different name, which the canHandle checks
        // rely on.
        portal::writePortalSetting(portal::kSettingGoogleAccountsHost, host);
        portal::writePortalSetting(portal::picasa::kSettingServiceHost, host);
        portal::writePortalSetting(portal::picasa::kSettingWebHost, u"albums.example");
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the name, so TearDown has to empty it for the next one.
        m_folder =
            std::filesystem::temp_directory_path() / ("tw-picasa-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_folder);
        m_service.reset();
    }
    // Returns a portal that is set up but not logged in. The redirect address lies on the service
    // itself, so a test can count whether the page was ever fetched.
    vanto::P<CPicasa> portal() {
        const auto picasa = vanto::newObject<CPicasa>();
        picasa->setParam(portal::kParamClientId, u"cid");
        picasa->setParam(portal::kParamClientSecret, u"");
        picasa->setParam(portal::kParamRedirectUri,
                         vanto::String::fromUTF8Bytes(m_service->url("/callback")));
        return picasa;
    }
    // A failed login is recorded but does not stop here: the portal is still returned, and later
    // checks of the same test may fail as a consequence.
    vanto::P<CPicasa> loggedIn() {
        const auto picasa = portal();
        EXPECT_TRUE(picasa->login(nullptr));
        return picasa;
    }
    // The record is searched as plain text, not parsed, so expected strings must match its JSON
    // quoting and spacing exactly.
    std::string last() const { return m_service->page("/last"); }
    // The stream's bytes in a file of the test folder.
    std::string saved(vanto::IInStream& stream, const std::string& name) const {
        const std::string path = (m_folder / name).string();
        std::ofstream out(path, std::ios::binary);
        char buffer[8192];
        // Reads at most 8192 bytes a round. A read that yields nothing ends the loop too,
        // otherwise a stream that never reports its end would hang the test.
        while (!stream.isEndOfStream()) {
            const std::int32_t got = stream.read(buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            out.write(buffer, got);
        }
        // The file is closed as the function returns, so a caller can take its digest at once.
        return path;
    }
    std::string downloaded(const std::string& path, const std::string& name) const {
        const std::string file = (m_folder / name).string();
        // Fetches the reference copy with the curl program, trusting the service's own CA file.
        // The arguments stand in single quotes, so neither name nor path may contain one.
        portal_test::curlOutput("-o '" + file + "' --cacert '" + m_service->certificates.caFile +
                                "' '" + m_service->url(path) + "'");
        return file;
    }

    // Made anew for each test, which is what lets the tests expect exact request counts such as 0
    // or 1.
    std::unique_ptr<portal_test::COAuth2Service> m_service;
    std::filesystem::path m_folder;
};

TEST_F(Picasa, AlbumsComeFromTheFeedWithTheEscapedToken) {
    const auto picasa = loggedIn();
    EXPECT_EQ(m_service->browsers->browser->size, (std::pair<int, int>{920, 665}));
    // The login must read its answer from the redirect address itself; the page behind it is not
    // loaded.
    EXPECT_EQ(m_service->count("GET /callback"), 0);
    const vanto::P<vanto::IArray> albums = picasa->getAlbums();
    ASSERT_EQ(albums->getCount(), 4);
    const auto* first = vanto::interfaceCast<portal::picasa::IAlbum>(albums->get(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId().toStdString(), "123");
    EXPECT_EQ(first->getName().toStdString(), "Harbour");
    // 1325376000 is 2012-01-01 00:00 UTC in seconds. The expected value goes through CDateTime
    // because the album reports microseconds on that class's scale.
    EXPECT_EQ(first->getCreatedTime(), vanto::CDateTime::fromUnixTime(1325376000).toMicroseconds());
    const auto* odd = vanto::interfaceCast<portal::IAlbum>(albums->get(1));
    EXPECT_EQ(odd->getId().toStdString(), "a b&c");
    // The feed's milliseconds are cut to whole seconds: 999 / 1000 is 0, where rounding would give
    // second 1.
    EXPECT_EQ(odd->getCreatedTime(), vanto::CDateTime::fromUnixTime(0).toMicroseconds())
        << "999 ms is 1970-01-01 00:00";
    const std::string noted = last();
    // The token holds a slash, a plus, a space, an ampersand and an equals sign. Sent raw, the
    // ampersand would end the parameter early and the plus could be read as a space. The token
    // comes first and "alt=json" last.
    EXPECT_NE(
        noted.find("\"albums query\": \"oauth_token=tok%2F%2B%20en%26%3D&kind=album&alt=json\""),
        std::string::npos)
        << noted;
}

TEST_F(Picasa, OnlyARefusedLoginClearsTheTokens) {
    const auto picasa = loggedIn();
    const vanto::P<vanto::IFileSystem> files = picasa->createFileSystem();
    // The album id selects the service's answer: "down" gives 500, "revoked" gives 401. The 500
    // has to come first, because the 401 clears the token whose survival is checked here. The
    // message carries the path below the feed, not the full URL with the token.
    const std::string down =
        errorOf([&] { files->createFolderContentsCursor(picasaUriOf("picasa:/album/down/")); });
    EXPECT_EQ(down,
              "102 portal.picasa.exception: Request perform failed: albumid/down Statuscode: "
              "500 Result: failed 500");
    EXPECT_TRUE(m_service->hasStoredToken()) << "a failed request keeps the token";
    const std::string refused =
        errorOf([&] { files->createFolderContentsCursor(picasaUriOf("picasa:/album/revoked/")); });
    EXPECT_NE(refused.find(" Statuscode: 401"), std::string::npos) << refused;
    EXPECT_FALSE(m_service->hasStoredToken()) << "a refused login clears it";
}

TEST_F(Picasa, UrisNameAlbumsAndPhotosByTheirPaths) {
    // Only the position of a path segment counts. In "/album/123/x/456/a.jpg" the second segment
    // is the album and the fourth the photo, while the third may be any word and the file name is
    // ignored. Invalid rows expect both ids empty.
    struct Case {
        const char* uri;
        bool valid;
        const char* album;
        const char* photo;
    } const cases[] = {
        {"picasa:/album/123", true, "123", ""},
        {"picasa:/album/123/", true, "123", ""},
        {"picasa:/albums/123/", false, "", ""},
        {"picasa:/album/", false, "", ""},
        {"picasa:/album/123/photo/456/a.jpg", true, "123", "456"},
        {"picasa:/album/123/x/456/a.jpg", true, "123", "456"},
    };
    for (const Case& c : cases) {
        const portal::picasa::PicasaIds ids = portal::picasa::parsePicasaUri(picasaUriOf(c.uri));
        EXPECT_EQ(ids.valid, c.valid) << c.uri;
        EXPECT_EQ(ids.albumId.toStdString(), c.album) << c.uri;
        EXPECT_EQ(ids.photoId.toStdString(), c.photo) << c.uri;
    }
    portal::picasa::CPortalProvider provider;
    // Scheme and host match without regard to case. "albums.example.net" must fail, so the host is
    // compared whole and not as a prefix.
    EXPECT_TRUE(provider.canHandle(picasaUriOf("HTTPS://Albums.Example/x")));
    EXPECT_TRUE(provider.canHandle(picasaUriOf("http://www.albums.example/x")));
    EXPECT_FALSE(provider.canHandle(picasaUriOf("https://albums.example.net/x")));
    EXPECT_FALSE(provider.canHandle(picasaUriOf("ftp://albums.example/x")));
}

TEST_F(Picasa, TheFileSystemListsAlbumsPhotosAndTheirContents) {
    const auto picasa = portal();
    const vanto::P<vanto::IFileSystem> files = picasa->createFileSystem();
    auto* const remote = vanto::interfaceCast<vanto::IRemoteFileSystem>(files);
    // Starts from a portal without a login, so connecting has to obtain the token that the
    // listings below need; 0 means success.
    ASSERT_EQ(remote->connect(nullptr), 0);
    EXPECT_TRUE(remote->isConnected());

    // Two root listings at once keep their own places; the albums are asked for once.
    const auto root = portal::picasa::picasaRootUri();
    const vanto::P<vanto::IFileObjectCursor> one = files->createFolderContentsCursor(*root);
    const vanto::P<vanto::IFileObjectCursor> two = files->createFolderContentsCursor(*root);
    // The first cursor moves twice and stands on the second album, the other moves once and stands
    // on the first. With a shared position the other would already be on the third.
    ASSERT_TRUE(one->next());
    ASSERT_TRUE(one->next());
    ASSERT_TRUE(two->next());
    EXPECT_EQ(one->getName().toStdString(), "Odd & ends");
    EXPECT_EQ(two->getName().toStdString(), "Harbour");
    EXPECT_TRUE(two->isFolder());
    EXPECT_FALSE(two->mightContainFolders());
    EXPECT_EQ(two->getAttributes(), 0u);
    EXPECT_EQ(m_service->count("GET /data/feed/api/user/default/"), 1);

    // The cursor still stands on "Harbour", album 123, so these are that album's photos.
    const vanto::P<vanto::IFileObjectCursor> photos = two->createSubFolderCursor();
    ASSERT_NE(photos, nullptr) << "an album's sub-folder cursor lists its photos";
    EXPECT_EQ(namesOf(*photos), (std::vector<std::string>{"pier.jpg", "clip.mp4", "first empty"}));

    const vanto::P<vanto::IFileObject> pier =
        files->createFileObject(picasaUriOf("picasa:/album/123/photo/456/pier.jpg"));
    ASSERT_NE(pier, nullptr);
    EXPECT_EQ(pier->getSize(), 3000);
    auto* const preview = vanto::interfaceCast<vanto::IFilePreviewObject>(pier);
    // The argument is a wanted size, not a promise: asking for 120 yields a thumbnail of 144 by
    // 96.
    const vanto::P<vanto::IThumbnail> thumbnail = preview->getThumbnail(120);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->getSize(), (vanto::CSize{144, 96}));

    const vanto::P<vanto::IStreamFactory> streams = files->createStreamFactory(*root);
    // Pairs a photo URI with the service path whose bytes must come out: for 456 the content
    // ending in 0, for 789 and 790 the one ending in 1. The second URI says "clip" where the
    // listing says "clip.mp4", since photos are found by their ids.
    const struct {
        const char* uri;
        const char* content;
    } contents[] = {{"picasa:/album/123/photo/456/pier.jpg", "/content/456-0"},
                    {"picasa:/album/123/photo/789/clip", "/content/789-1"},
                    {"picasa:/album/123/photo/790/first%20empty", "/content/790-1"}};
    for (const auto& c : contents) {
        const vanto::P<vanto::IInStream> stream = streams->tryCreateInStream(picasaUriOf(c.uri), 0);
        ASSERT_NE(stream, nullptr) << c.uri;
        EXPECT_EQ(portal_test::sha256sumOf(saved(*stream, "got")),
                  portal_test::sha256sumOf(downloaded(c.content, "want")))
            << c.uri;
    }
    // The count is taken after the three downloads, so any further photo request for the album URI
    // would show as a difference.
    const int asked = m_service->count("GET /data/feed/api/user/default/albumid/123/photoid/");
    EXPECT_EQ(streams->tryCreateInStream(picasaUriOf("picasa:/album/123/"), 0), nullptr);
    EXPECT_EQ(m_service->count("GET /data/feed/api/user/default/albumid/123/photoid/"), asked)
        << "an album URI asks nothing";
    // A URI of another scheme is an exception from createInStream, whereas the try variant above
    // answers null for a URI that names no photo.
    EXPECT_THROW(streams->createInStream(picasaUriOf("file:///tmp/x"), 0), vanto::CException);
}

TEST_F(Picasa, CreateAlbumPostsAtomThatXmllintAccepts) {
    const auto picasa = loggedIn();
    const vanto::P<portal::IAlbum> album = picasa->createAlbum(u"Boats & <gulls>", u"Summer");
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->getId().toStdString(), "555");
    // The name comes from the service's answer, not from the title that was sent.
    EXPECT_EQ(album->getName().toStdString(), "made");
    EXPECT_EQ(album->getCreatedTime(), vanto::CDateTime::fromUnixTime(1325376000).toMicroseconds());
    const std::string noted = last();
    const auto at = noted.find("\"album body\": \"");
    ASSERT_NE(at, std::string::npos) << noted;
    // 15 is the length of the key text including the value's opening quote. The value is cut at
    // the next quote, so the recorded body must not contain one.
    std::string body = noted.substr(at + 15, noted.find("\"", at + 15) - at - 15);
    EXPECT_NE(body.find("Boats &amp; &lt;gulls&gt;"), std::string::npos) << body;
    // The temporary stream closes at the end of this statement, so xmllint finds the complete
    // file.
    std::ofstream(m_folder / "album.xml") << body;
    EXPECT_EQ(tw_test::runProgram({"xmllint", "--noout", (m_folder / "album.xml").string()}), 0)
        << body;
}

TEST_F(Picasa, APhotoHoldingTheOldBoundaryComesBackByteForByte) {
    // Declared before the portal so that it is destroyed after it; addListener does not keep a
    // listener alive.
    const auto listener = vanto::newObject<portal_test::CRecordingListener>();
    const auto picasa = loggedIn();
    picasa->addListener(listener.get());
    const std::filesystem::path file = m_folder / "boundary.png";
    {
        std::ofstream out(file, std::ios::binary);
        // Fills the photo with 2000 lookalike part headers, each followed by a byte running from 0
        // to 250. A body split at this text would give a wrong digest or more than two parts.
        for (int i = 0; i < 2000; ++i) {
            out << "\n--fea7c863\nContent-Type: image/jpeg\n\n" << static_cast<char>(i % 251);
        }
        out << "\n--fea7c863--\n";
    }
    const vanto::P<portal::IPhoto> photo = picasa->uploadPhotoFile(
        vanto::CURI(vanto::String::fromUTF8Bytes("file://" + file.string())), u"", u"Sea & sky",
        u"123");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getId().toStdString(), "901");
    // With an empty title the Atom entry falls back to the file name, as checked below, but the
    // returned photo keeps the empty title.
    EXPECT_TRUE(photo->getName().isEmpty()) << "no title given";
    EXPECT_EQ(photo->getCreatedTime(), vanto::CDateTime::fromUnixTime(1325376000).toMicroseconds());
    const std::string noted = last();
    EXPECT_NE(noted.find("\"sha256\": \"" + portal_test::sha256sumOf(file.string()) + "\""),
              std::string::npos)
        << noted;
    // The two parts are the Atom entry and the photo. The photo goes out as image/jpeg even though
    // the file is named .png.
    EXPECT_NE(noted.find("\"parts\": 2"), std::string::npos) << noted;
    EXPECT_NE(noted.find("\"image type\": \"image/jpeg\""), std::string::npos);
    EXPECT_NE(noted.find("<title>boundary.png</title>"), std::string::npos) << noted;
    EXPECT_NE(noted.find("<summary>Sea &amp; sky</summary>"), std::string::npos) << noted;
    const auto at = noted.find("\"boundary\": \"");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the key text including the opening quote; the 32 hexadecimal digits
    // follow, and the character after them must be the closing quote.
    const std::string boundary = noted.substr(at + 13, 32);
    EXPECT_EQ(boundary.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << boundary;
    EXPECT_EQ(noted[at + 13 + 32], '"') << "32 digits";
    // The record is JSON, so a line feed appears in it as a backslash and an "n", hence the
    // doubled backslashes.
    EXPECT_NE(noted.find("\\n--" + boundary + "--\\n\""), std::string::npos)
        << "the body ends with the close delimiter and a line feed";

    EXPECT_GT(listener->uploadCalls, 0);
    EXPECT_EQ(listener->uploadName.toStdString(), "boundary.png");
    // A second upload draws a new boundary.
    picasa->uploadPhotoFile(vanto::CURI(vanto::String::fromUTF8Bytes("file://" + file.string())),
                            u"t", u"", u"123");
    EXPECT_EQ(last().find(boundary), std::string::npos);
}

}  // namespace
