/*
 * Drives the Dropbox portal and its file system against a local test server and a scripted
 * browser, so that login, signing, error texts and listings run without a real account. The
 * fixture puts a small folder on disk, points the three host settings at the server and builds
 * portals that are ready to log in. The tests then compare the portal's answers with the files on
 * disk and with the service's request counts. The stored token outlives a single portal object, so
 * a second portal shows whether the token was kept: the browser stays closed if it was. The size
 * parser is tested without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "curlpp/TransferSettings.h"
#include "curlpp/tests/support/Sha256.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "oauth/tests/support/ScriptedBrowser.h"
#include "portal/PortalException.h"
#include "portal/PortalSettings.h"
#include "portal/dropbox/DropBoxFileSystem.h"
#include "portal/dropbox/DropBoxPortal.h"
#include "portal/tests/support/OAuthService.h"
#include "vanto/core/Cast.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/VariantContainers.h"

namespace {

using portal::dropbox::CDropBox;

// Sets up the folder, the service and the host settings anew for each test, so a test may
// overwrite a setting or add files without touching the next one.
class DropBoxPortal : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the path, which is why TearDown removes the folder.
        m_files = std::filesystem::absolute(std::filesystem::temp_directory_path()) /
                  ("tw-dropbox-" + std::to_string(::getpid()));
        // Creates the parent folder as well, so notes.txt can be written next to Photos.
        std::filesystem::create_directories(m_files / "Photos");
        // The space, brackets and comma in this name are deliberate: the signing test requests
        // this item to check the escaping.
        std::ofstream(m_files / "Photos" / "beach (1),large.jpg", std::ios::binary) << "jpeg bytes";
        // Exactly ten bytes, the length that the streaming check reads back.
        std::ofstream(m_files / "notes.txt") << "some notes";
        ::setenv("TW_DROPBOX_FOLDER", m_files.c_str(), 1);
        // Built after the files and the environment variable are in place, so anything the service
        // starts inherits the variable and finds the folder filled. The id comes from a fresh
        // CDropBox, so it cannot drift from the portal's own.
        m_service = std::make_unique<portal_test::COAuthService>(
            TW_DROPBOX_TEST_SERVER, std::vector<std::string>{},
            vanto::newObject<CDropBox>()->getId()->toString());
        // Borrowed from the service: the pointer is valid only until m_service is reset.
        m_server = m_service->server.get();
        m_browsers = m_service->browsers;
        const vanto::String host = vanto::String::fromUTF8Bytes(m_service->hostAndPort());
        // One server plays the web, API and content hosts, so requests to any of the three end up
        // in the same counts.
        for (const char16_t* name :
             {portal::dropbox::kSettingWebHost, portal::dropbox::kSettingApiHost,
              portal::dropbox::kSettingContentHost}) {
            portal::writePortalSetting(name, host);
        }
    }
    // The service goes first, so that the folder does not vanish while it may still be serving
    // from it. m_server dangles from here on.
    void TearDown() override {
        m_service.reset();
        std::filesystem::remove_all(m_files);
    }

    // Each call gives a new portal that is not logged in. Two portals of one test therefore share
    // only what is stored outside the object, such as the token. Passing false leaves out the
    // redirect address, which login() needs.
    vanto::P<CDropBox> portal(bool withCallback = true) {
        const auto dropbox = vanto::newObject<CDropBox>();
        dropbox->setParam(portal::kParamClientId, u"ckey");
        dropbox->setParam(portal::kParamClientSecret, u"csecret");
        if (withCallback) {
            dropbox->setParam(portal::kParamRedirectUri, vanto::String::fromUTF8Bytes(m_server->url(
                                                             "/callback", "localhost")));
        }
        return dropbox;
    }
    // Takes the path as plain text: the item with brackets and a comma is looked up by its
    // unescaped name.
    int count(const std::string& path) const { return m_service->count(path); }
    // Turns a thrown exception into one line of text, so a test can compare code, title and
    // message at once. An exception of neither caught type leaves this helper and fails the test.
    std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const portal::CPortalException& error) {
            // Portal exceptions are caught ahead of CException so that the numeric code leads the
            // text, as in "101 portal.dropbox.exception: Invalid client id or secret".
            return std::to_string(error.getCode()) + " " + error.getTitle().toStdString() + ": " +
                   error.getMessage().toStdString();
        } catch (const vanto::CException& error) {
            return error.getTitle().toStdString() + ": " + error.getMessage().toStdString();
        }
        return "no error";
    }

    std::filesystem::path m_files;
    // Owns the server behind m_server, so it has to live as long as a test sends requests.
    std::unique_ptr<portal_test::COAuthService> m_service;
    tw_test::TestHttpServer* m_server = nullptr;
    vanto::P<tw_test::CScriptedBrowserFactory> m_browsers;
};

// Follows one account from the first login through signed requests and a content stream to a
// second login that needs no browser.
TEST_F(DropBoxPortal, LogsInAndSignsItsRequests) {
    const auto dropbox = portal();
    ASSERT_TRUE(dropbox->login(nullptr));
    // The factory holds a browser only after a login has opened one, so this pointer serves as the
    // sign of an interactive login.
    ASSERT_NE(m_browsers->browser, nullptr);
    EXPECT_EQ(m_browsers->browser->size, (std::pair<int, int>{940, 525}));
    // The login stops at the callback address: the service never sees it.
    EXPECT_EQ(count("/callback"), 0);
    EXPECT_EQ(count("/1/oauth/access_token"), 1);

    const vanto::P<vanto::IVariant> account = dropbox->request(u"account/info", {}, false);
    // The cast yields a plain pointer into the object that account holds, so account has to stay
    // alive while info is used.
    auto* const info = vanto::interfaceCast<vanto::CVariantMap>(account);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getString(u"display_name", u"").toStdString(), "Test User");

    // Brackets and commas are escaped as the service signs them.
    const vanto::P<vanto::IVariant> photo = dropbox->request(
        vanto::String::fromUTF8Bytes("metadata/dropbox/Photos/beach (1),large.jpg"),
        {vanto::String(u"list=false")}, false);
    auto* const item = vanto::interfaceCast<vanto::CVariantMap>(photo);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getString(u"path", u"").toStdString(), "/Photos/beach (1),large.jpg");
    // Exactly one hit under the unescaped path shows that the escaped address was decoded back to
    // the real name.
    EXPECT_EQ(count("/1/metadata/dropbox/Photos/beach (1),large.jpg"), 1);

    // The content of an item streams from the content host.
    const vanto::P<vanto::IInStream> in =
        dropbox->createFileInStream(vanto::CURI(vanto::String(u"dropbox:///dropbox/notes.txt")));
    // The buffer is sized first, because readFully writes straight into it.
    std::string bytes(10, '\0');
    in->readFully(bytes.data(), 10);
    EXPECT_EQ(bytes, "some notes");

    // A second portal takes the stored token: no browser.
    m_browsers->browser = nullptr;
    // The pointer was cleared just before, so it would be set again if this login had to open a
    // browser.
    EXPECT_TRUE(portal()->login(nullptr));
    EXPECT_EQ(m_browsers->browser, nullptr);
}

// The order matters: the 500 and 404 come first and must leave the token in place, and the 401
// comes last because it clears the token for the logins that follow.
TEST_F(DropBoxPortal, AFailedRequestKeepsTheTokenARefusedOneClearsIt) {
    const auto dropbox = portal();
    ASSERT_TRUE(dropbox->login(nullptr));
    // The message carries the requested path, the status code and the service's own error text.
    EXPECT_EQ(errorOf([&] { dropbox->request(u"metadata/dropbox/broken", {}, false); }),
              "102 portal.dropbox.exception: Request perform failed: metadata/dropbox/broken "
              "Statuscode: 500 Error: The service is having a rest.");
    EXPECT_EQ(errorOf([&] { dropbox->request(u"metadata/dropbox/missing", {}, false); }),
              "102 portal.dropbox.exception: Request perform failed: metadata/dropbox/missing "
              "Statuscode: 404 Error: Path not found");
    // The error names the metadata path although a content stream was asked for: the portal looks
    // the item up before it opens the content.
    EXPECT_EQ(
        errorOf([&] {
            dropbox->createFileInStream(vanto::CURI(vanto::String(u"dropbox:///dropbox/missing")));
        }),
        "102 portal.dropbox.exception: Request perform failed: metadata/dropbox/missing "
        "Statuscode: 404 Error: Path not found");
    // Forgets the browser of the first login, so that the check below sees only what the new
    // portal does.
    m_browsers->browser = nullptr;
    EXPECT_TRUE(portal()->login(nullptr));
    EXPECT_EQ(m_browsers->browser, nullptr) << "a 500 or 404 kept the token";

    EXPECT_EQ(errorOf([&] { dropbox->request(u"metadata/dropbox/revoke", {}, false); }),
              "102 portal.dropbox.exception: Request perform failed: metadata/dropbox/revoke "
              "Statuscode: 401 Error: Invalid or expired token.");
    // No reset is needed here, as the check before the 401 has just found the pointer null.
    EXPECT_TRUE(portal()->login(nullptr));
    EXPECT_NE(m_browsers->browser, nullptr) << "the 401 cleared the token";
}

// Walks through the checks of login() by leaving out one thing at a time. Each case has its own
// code: 101 for the credentials, 100 for the callback, 103 for an error from the OAuth client, 102
// for the host.
TEST_F(DropBoxPortal, MissingSettingsAndParametersStopBeforeAnyRequest) {
    EXPECT_EQ(errorOf([&] {
                  // Built by hand, since portal() always sets a secret.
                  const auto dropbox = vanto::newObject<CDropBox>();
                  dropbox->setParam(portal::kParamRedirectUri, u"https://localhost/cb");
                  dropbox->setParam(portal::kParamClientId, u"ckey");
                  dropbox->login(nullptr);
              }),
              "101 portal.dropbox.exception: Invalid client id or secret");
    EXPECT_EQ(errorOf([&] { portal(false)->login(nullptr); }),
              "100 portal.dropbox.exception: Callback URL is missing");
    // A consumer the service does not know: the client's error, rewrapped.
    EXPECT_EQ(errorOf([&] {
                  // The only case here that reaches the service, because the settings are complete
                  // and just the secret is wrong.
                  const auto dropbox = portal();
                  dropbox->setParam(portal::kParamClientSecret, u"wrong");
                  // Only the first 36 characters are compared: 4 for "103 ", 24 for the title, 2
                  // for the arrow and 6 for "oauth.". The client's own wording after that is left
                  // open.
                  dropbox->login(nullptr);
              }).substr(0, 36),
              "103 portal.dropbox.exception->oauth.");
    // Comes last because it leaves the API host empty for the rest of the test.
    portal::writePortalSetting(portal::dropbox::kSettingApiHost, u"");
    EXPECT_EQ(errorOf([&] { portal()->login(nullptr); }),
              "102 portal.dropbox.exception: No Dropbox host is set.");
    // The single request is the one with the wrong secret; the other three logins stopped before
    // sending theirs.
    EXPECT_EQ(count("/1/oauth/request_token"), 1);
}

// Checks which addresses the provider claims and what a portal made by it reports, without sending
// a request.
TEST_F(DropBoxPortal, TheProviderServesTheWebHostOnly) {
    const auto provider = vanto::newObject<portal::dropbox::CPortalProvider>();
    // Replaces the hosts from SetUp with distinct names, since there the web and API hosts are the
    // same.
    portal::writePortalSetting(portal::dropbox::kSettingWebHost, u"www.files.example");
    portal::writePortalSetting(portal::dropbox::kSettingApiHost, u"api.files.example");
    struct Row {
        const char* uri;
        bool served;
    };
    // Scheme and host match in any letter case. The API host is refused although it belongs to the
    // service, and so is the web host under ftp.
    const Row rows[] = {{"https://www.files.example/home", true},
                        {"HTTP://WWW.Files.Example/", true},
                        {"https://api.files.example/1/", false},
                        {"ftp://www.files.example/", false}};
    for (const Row& row : rows) {
        EXPECT_EQ(provider->canHandle(vanto::CURI(vanto::String::fromUTF8Bytes(row.uri))),
                  row.served)
            << row.uri;
    }
    const vanto::P<portal::IPortal> dropbox = provider->createPortal();
    EXPECT_EQ(dropbox->getName().toStdString(), "DropBox");
    EXPECT_EQ(dropbox->getParam(portal::kParamConnectTextKey, u"").toStdString(),
              "portal.dropbox.filesystem.connect");
    // Each of the three marks becomes its percent code, while the letters stay as they are.
    EXPECT_EQ(portal::dropbox::escapeApiPunctuation(u"a(b),c").toStdString(), "a%28b%29%2Cc");
}

// Takes the digest from the system's sha256sum, so the expected value does not depend on the
// test's own Sha256 class. Returns an empty text when the tool prints nothing.
std::string sha256sumOf(const std::filesystem::path& file) {
    // Single quotes keep the shell from splitting or expanding the path; the path itself must not
    // contain one.
    const std::string command = "sha256sum '" + file.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    char line[128] = {};
    // fgets reads at most 127 characters here, which leaves room for the 64 hex digits at the
    // start of the line.
    const bool read = pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr;
    if (pipe != nullptr) {
        ::pclose(pipe);
    }
    return read ? std::string(line).substr(0, 64) : "";
}

// The size is narrowed to 32 bits for readFully, so it has to stay below 2 GB.
std::string readStream(const vanto::P<vanto::IInStream>& in, std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in->readFully(bytes.data(), static_cast<std::int32_t>(size));
    return bytes;
}

// Goes through the file system in the order a user would: connect, list, preview, read. The later
// checks rely on the listing before them, as it fills the item cache.
TEST_F(DropBoxPortal, TheFileSystemListsFoldersAndReadsFiles) {
    // A picture of 300 KB with a known time.
    std::string picture(300 * 1024, '\0');
    // Byte 1 is 7919 >> 3 = 989, cut to 221. Only the low 11 bits of the product count, so the
    // pattern repeats every 2048 bytes.
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<char>((i * 7919) >> 3);
    }
    // The temporary stream closes at the end of this statement. The file is thus complete before
    // touch sets its time; a later write would change that time again.
    std::ofstream(m_files / "Photos" / "harbour.jpg", std::ios::binary) << picture;
    const std::string stamp = "@1700000000";
    ASSERT_EQ(
        tw_test::runProgram({"touch", "-d", stamp, (m_files / "Photos" / "harbour.jpg").string()}),
        0);

    const auto dropbox = portal();
    const vanto::P<vanto::IFileSystem> files = dropbox->createFileSystem();
    auto* const remote = vanto::interfaceCast<vanto::IRemoteFileSystem>(files);
    ASSERT_NE(remote, nullptr);
    // Creating the file system does not log in; that is left to connect().
    EXPECT_FALSE(remote->isConnected());
    ASSERT_EQ(remote->connect(nullptr), vanto::IRemoteFileSystem::kConnected);
    EXPECT_TRUE(remote->isConnected());
    EXPECT_EQ(count("/1/account/info"), 1);

    const vanto::CURI root(vanto::String(u"dropbox:/dropbox/"));
    EXPECT_TRUE(files->isUriSupported(root));
    EXPECT_FALSE(files->isUriSupported(vanto::CURI(vanto::String(u"file:///dropbox/"))));
    const vanto::P<vanto::IFileObject> rootObject = files->createFileObject(root);
    EXPECT_EQ(rootObject->getName().toStdString(), "Root folder");
    EXPECT_TRUE(rootObject->isFolder());
    // "drop" is merely a prefix of the root's name, so the root has to match as a whole segment.
    EXPECT_EQ(files->createFileObject(vanto::CURI(vanto::String(u"dropbox:/drop"))), nullptr);
    EXPECT_EQ(files->createFolderContentsCursor(vanto::CURI(vanto::String(u"dropbox:/other/"))),
              nullptr);

    const vanto::P<vanto::IFileObjectCursor> top = files->createFolderContentsCursor(root);
    ASSERT_NE(top, nullptr);
    // Folders are marked with a slash in the collected text, and the vector comparison checks the
    // order of the entries as well.
    std::vector<std::string> names;
    while (top->next()) {
        names.push_back(top->getName().toStdString() + (top->isFolder() ? "/" : "") + " " +
                        top->getUri()->toString().toStdString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Photos/ dropbox:/dropbox/Photos/",
                                               "notes.txt dropbox:/dropbox/notes.txt"}));

    const vanto::P<vanto::IFileObjectCursor> photos =
        files->createFolderContentsCursor(vanto::CURI(vanto::String(u"dropbox:/dropbox/Photos/")));
    ASSERT_NE(photos, nullptr);
    // A new cursor stands before its first item, so next() comes ahead of any getter.
    ASSERT_TRUE(photos->next());
    EXPECT_EQ(photos->getName().toStdString(), "beach (1),large.jpg");
    ASSERT_TRUE(photos->next());
    EXPECT_EQ(photos->getName().toStdString(), "harbour.jpg");
    EXPECT_EQ(photos->getSize(), 300 * 1024);
    // The service's RFC 2822 time (Python's email.utils) in the framework's time.
    EXPECT_EQ(photos->getModifiedTimeMicros(),
              vanto::CDateTime::fromUnixTime(1700000000).toMicroseconds());
    EXPECT_EQ(photos->getAttributes(), 2u);
    EXPECT_FALSE(photos->next());

    // A listed item comes from the cache, without a request.
    const int metadataBefore = count("/1/metadata/dropbox/Photos/harbour.jpg");
    const vanto::CURI harbour(vanto::String(u"dropbox:/dropbox/Photos/harbour.jpg"));
    const vanto::P<vanto::IFileObject> listed = files->createFileObject(harbour);
    EXPECT_EQ(count("/1/metadata/dropbox/Photos/harbour.jpg"), metadataBefore);
    auto* const preview = vanto::interfaceCast<vanto::IFilePreviewObject>(listed);
    ASSERT_NE(preview, nullptr);

    // Thumbnails: the nearest size, fetched signed from the content host.
    struct Row {
        std::int32_t size;
        const char* name;
    };
    // The server answers with the name of the size it was asked for, which shows the choice made
    // for each row: 100 gives "m", 20 gives "small".
    for (const Row& row : {Row{100, "m"}, Row{600, "l"}, Row{20, "small"}, Row{2000, "xl"}}) {
        const vanto::P<vanto::IThumbnail> thumbnail = preview->getThumbnail(row.size);
        ASSERT_NE(thumbnail, nullptr);
        const vanto::P<vanto::IInStream> in =
            vanto::newObject<portal::CStreamFactoryBaseOAuth>()->createInStream(
                *thumbnail->getUri(), 0);
        // The number of bytes to read follows from this text, for example 11 for "thumbnail m".
        const std::string expected = std::string("thumbnail ") + row.name;
        EXPECT_EQ(readStream(in, static_cast<std::int64_t>(expected.size())), expected);
        EXPECT_EQ(thumbnail->getMimeType().toString().toStdString(), "image/jpeg");
    }
    // A text has no thumbnails.
    const vanto::P<vanto::IFileObject> notes =
        files->createFileObject(vanto::CURI(vanto::String(u"dropbox:/dropbox/notes.txt")));
    // The text file still offers the preview interface; it is the thumbnail that is null.
    EXPECT_EQ(vanto::interfaceCast<vanto::IFilePreviewObject>(notes)->getThumbnail(64), nullptr);

    // Contents through the file system's stream factory.
    const vanto::P<vanto::IStreamFactory> streams = files->createStreamFactory(harbour);
    const vanto::P<vanto::IInStream> content = streams->createInStream(harbour, 0);
    tw_test::Sha256 digest;
    // 300 * 1024 is the size written above, so the digest covers the whole picture.
    const std::string bytes = readStream(content, 300 * 1024);
    digest.update(bytes.data(), bytes.size());
    EXPECT_EQ(digest.hex(), sha256sumOf(m_files / "Photos" / "harbour.jpg"));
    // The file system is read-only: changes are turned down with false and not with an exception.
    EXPECT_FALSE(files->deleteFile(harbour, false));
    EXPECT_FALSE(files->createFolder(vanto::CURI(vanto::String(u"dropbox:/dropbox/New/")), false));
}

// A login that the user breaks off is an ordinary result of connect(), not an error.
TEST_F(DropBoxPortal, ACancelledLoginLeavesTheFileSystemUnconnected) {
    // Has to be set before connect(), which opens the browser.
    m_browsers->closeByUser = true;
    const vanto::P<vanto::IFileSystem> files = portal()->createFileSystem();
    auto* const remote = vanto::interfaceCast<vanto::IRemoteFileSystem>(files);
    EXPECT_EQ(remote->connect(nullptr), vanto::IRemoteFileSystem::kLoginNotCompleted);
    EXPECT_FALSE(remote->isConnected());
}

// Needs no server or files, hence a plain TEST without the fixture.
TEST(DropBoxSize, ReadsTheServicesSizeTexts) {
    struct Row {
        const char* text;
        std::int64_t bytes;
    };
    // Units are powers of 1024: 2.5 KB is 2.5 * 1024 = 2560. A number without a unit counts as
    // bytes, a leading space is skipped, and 3 GB shows that the result goes beyond 32 bits.
    const Row rows[] = {{"0 bytes", 0},        {"2.5 KB", 2560},  {"1 TB", 1099511627776},
                        {"123", 123},          {" 17 bytes", 17}, {"1.5 MB", 1572864},
                        {"3 GB", 3221225472LL}};
    for (const Row& row : rows) {
        EXPECT_EQ(portal::dropbox::parseDropBoxSize(vanto::String::fromUTF8Bytes(row.text)),
                  row.bytes)
            << row.text;
    }
    // A text without a number throws; it is not read as zero.
    EXPECT_THROW(portal::dropbox::parseDropBoxSize(u"many"), vanto::CException);
}

}  // namespace
