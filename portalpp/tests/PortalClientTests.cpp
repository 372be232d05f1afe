/*
 * Checks the library's entry point table and then drives the client adapters against a local
 * Flickr test service. The fixture swaps in a fresh portal manager with one provider, points the
 * success host at the test server and records log lines. The tests walk from the client manager to
 * a portal, its file system, listings, a photo and its stream, and compare the number of live
 * handles before and after. The client manager is shared by the whole process, so each test that
 * connects must unregister what connecting registered.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "portal/PortalManager.h"
#include "portal/flickr/FlickrPortal.h"
#include "portal/flickr/tests/support/FlickrTestService.h"
#include "portal/library/PortalLibrary.h"
#include "portalpp/DLLHandler.h"
#include "portalpp/PortalClient.h"
#include "portalpp/PortalppException.h"
#include "vanto/core/Cast.h"
#include "vanto/data/Log.h"

namespace {

TEST(PortalLibraryBinding, EveryEntryPointIsBoundAndATableLackingOneIsRefused) {
    std::size_t count = 0;
    const SPortalEntryPoint* table = PORTAL_GetEntryPoints(&count);
    // Has to be fatal, because the indices 0, 40 and count - 1 below rely on it. Adding an entry
    // point means raising 81 here and in the name check.
    ASSERT_EQ(count, 81u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_NE(table[i].address, nullptr) << table[i].name;
        names.insert(table[i].name);
    }
    // The set drops duplicates, so 81 names also prove that none is listed twice.
    EXPECT_EQ(names.size(), 81u);
    EXPECT_NO_THROW(vanto::newObject<portalpp::CDLLHandler>(table, count));
    // Without any one of the entry points the client refuses to start.
    for (const std::size_t missing : {std::size_t{0}, std::size_t{40}, count - 1}) {
        // Works on a copy, as the library's table is const; erasing one element leaves 80 for the
        // first, a middle and the last position in turn.
        std::vector<SPortalEntryPoint> lacking(table, table + count);
        lacking.erase(lacking.begin() + static_cast<std::ptrdiff_t>(missing));
        try {
            vanto::newObject<portalpp::CDLLHandler>(lacking.data(), lacking.size());
            // Reached only if the constructor did not throw. The failure is recorded without an
            // exception, so the loop still tries the other positions.
            ADD_FAILURE() << "bound without " << table[missing].name;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "could not link portal.dll");
        }
    }
}

// Keeps what the log manager is told under one component.
class CLogRecord : public vanto::CObject, public vanto::ILog {
public:
    void setFormat(const vanto::String&, const vanto::String&) override {}
    void setLogLevel(std::int32_t) override {}
    // Stays at the debug level whatever setLogLevel() is given.
    std::int32_t getLogLevel() override { return vanto::kLogDebug; }
    void log(std::int32_t, const vanto::String& component, const vanto::String& message,
             std::int64_t) override {
        // Joins both parts, as in "portalpp: Photoset not found", so a test can tell which
        // component spoke.
        lines.push_back(component.toStdString() + ": " + message.toStdString());
    }
    std::vector<std::string> lines;
};

class PortalClient : public portal_test::CFlickrFixture {
protected:
    // The base goes first because the settings below need the running server's port.
    void SetUp() override {
        CFlickrFixture::SetUp();
        // The accessor returns a reference to the shared pointer itself, so assigning to it
        // replaces the manager for the whole process; the old one is kept for TearDown().
        m_savedManager = portal::getPortalManager();
        portal::getPortalManager() = vanto::newObject<portal::CPortalManager>();
        portal::getPortalManager()->registerProvider(
            vanto::newObject<portal::flickr::CPortalProvider>());
        portal::writePortalSetting(
            portalpp::kSettingSuccessHost,
            vanto::String::fromUTF8Bytes("localhost:" + std::to_string(m_server->port())));
        // One record serves both components, which keeps their lines in the order they were
        // logged.
        for (const char* component : {"portalpp", "portal"}) {
            vanto::getLogManager()->addLog(vanto::String::fromUTF8Bytes(component), m_log);
        }
    }
    // Undoes SetUp() from the end: the log is detached and the old manager put back before the
    // base takes its own parts down.
    void TearDown() override {
        for (const char* component : {"portalpp", "portal"}) {
            vanto::getLogManager()->removeLog(vanto::String::fromUTF8Bytes(component), m_log);
        }
        portal::getPortalManager() = m_savedManager;
        CFlickrFixture::TearDown();
    }
    // May return null, so the tests assert on the result before using it. The client id and secret
    // are set here, ahead of any connect.
    vanto::P<portalpp::IPortal> clientPortal() {
        const vanto::P<portalpp::IPortal> made =
            vanto::globalObject<portalpp::CPortalManager>()->createPortalByUri(
                vanto::CURI(vanto::String::fromUTF8Bytes(m_server->url("/photos/", "localhost"))));
        if (made) {
            made->setParam(portal::kParamClientId, u"ckey");
            made->setParam(portal::kParamClientSecret, u"csecret");
        }
        return made;
    }

    // Google Test builds a new fixture for each test, so lines.front() is the first line of the
    // current test.
    vanto::P<CLogRecord> m_log = vanto::newObject<CLogRecord>();
    vanto::P<portal::CPortalManager> m_savedManager;
};

TEST_F(PortalClient, BrowsesTheServiceThroughTheLibraryAndReleasesEveryHandle) {
    // Baseline for the last check, where the count must be back at this value.
    const std::int32_t handlesBefore = PORTAL_LiveHandleCount();
    auto& client = *vanto::globalObject<portalpp::CPortalManager>();
    EXPECT_EQ(client.getPortalCount(), 1);
    // A URI that no provider takes gives null, not an exception.
    EXPECT_EQ(client.createPortalByUri(vanto::CURI(vanto::String(u"https://other.example/"))),
              nullptr);
    {
        // Lives in an inner block with the other wrappers, so that their destructors have run
        // before the handles are counted again.
        const vanto::P<portalpp::IPortal> flickr = clientPortal();
        ASSERT_NE(flickr, nullptr);
        EXPECT_EQ(flickr->getName().toStdString(), "Flickr");
        EXPECT_EQ(flickr->getParam(102, u"").toStdString(),
                  "http://localhost:" + std::to_string(m_server->port()) + "/success.php");
        const vanto::P<vanto::IFileSystem> files = flickr->createFileSystem();
        auto* const remote = vanto::interfaceCast<portalpp::IPortalFileSystem>(files);
        ASSERT_NE(remote, nullptr);
        EXPECT_FALSE(remote->isConnected());
        ASSERT_EQ(remote->connect(nullptr), vanto::IRemoteFileSystem::kConnected);
        EXPECT_TRUE(remote->isConnected());
        EXPECT_EQ(m_log->lines.front(), "portal: portal.flickr.filesystem.connect");

        // A second file system of the same portal takes the one registration over.
        const vanto::P<vanto::IFileSystem> again = flickr->createFileSystem();
        // Connects a second file system while the first is still in use; both counts must remain
        // 1.
        vanto::interfaceCast<vanto::IRemoteFileSystem>(again)->connect(nullptr);
        EXPECT_EQ(client.registeredFileSystems(), 1);
        EXPECT_EQ(client.registeredStreamFactories(), 1);

        const vanto::P<vanto::IConstEnum> roots = files->getRootUris();
        ASSERT_TRUE(roots->hasMore());
        const auto* root = vanto::interfaceCast<const vanto::IURI>(roots->nextConst().get());
        ASSERT_NE(root, nullptr);
        // The filter has no effect: all six albums come back although a name such as "Harbour
        // Days" does not match *.jpg.
        const vanto::P<vanto::IFileObjectCursor> albums =
            files->createFolderContentsCursor(*root, u"*.jpg");
        std::vector<std::string> names;
        while (albums->next()) {
            names.push_back(albums->getName().toStdString());
        }
        EXPECT_EQ(names.size(), 6u);
        EXPECT_EQ(names.front(), "Harbour Days");

        // The path says only "x" for the set, yet the photo is found: the two ids in the query
        // decide.
        const vanto::CURI harbour(
            vanto::String(u"flickr:/photosets/x/?photosetid=72157&photoid=9001"));
        const vanto::P<vanto::IFileObject> photo = files->createFileObject(harbour);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->getName().toStdString(), "Pier at dusk.jpg");
        EXPECT_TRUE(photo->isFile());
        const vanto::P<vanto::IThumbnail> thumbnail =
            vanto::interfaceCast<vanto::IFilePreviewObject>(photo)->getThumbnail(100);
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->getSize(), (vanto::CSize{100, 67}));
        EXPECT_EQ(thumbnail->getMimeType().toString().toStdString(), "image/jpeg");

        // The photo opens through the registered stream factory.
        const vanto::P<vanto::IInStream> in =
            vanto::getStreamManager()->tryCreateInStream(*photo->getUri(), vanto::kShareRead);
        ASSERT_NE(in, nullptr);
        // 27 is the length of the expected text. The string gets its full size first because
        // readFully() writes straight into its storage.
        std::string bytes(27, '\0');
        in->readFully(bytes.data(), 27);
        EXPECT_EQ(bytes, "photo /7/9001_s9001_b_d.jpg");

        // A library error arrives as the client's error, logged under "portalpp".
        try {
            // Making the cursor and taking its first step share the try block, so the error is
            // caught whichever of the two raises it.
            files
                ->createFolderContentsCursor(
                    vanto::CURI(vanto::String(u"flickr:/photosets/x/?photosetid=fail1")))
                ->next();
            ADD_FAILURE() << "no error";
        } catch (const portalpp::CPortalException& error) {
            EXPECT_EQ(error.getMessage().toStdString(), "Photoset not found");
            EXPECT_EQ(error.getTitle().toStdString(), "portal.flickr.exception");
            // An error code, unrelated to the portal parameter that is also numbered 102.
            EXPECT_EQ(error.getCode(), 102);
        }
        EXPECT_EQ(m_log->lines.back(), "portalpp: Photoset not found");
        EXPECT_FALSE(files->deleteFile(harbour, false));
        // Shows that handles really are held at this point, which gives the final comparison its
        // meaning.
        EXPECT_GT(PORTAL_LiveHandleCount(), handlesBefore);
        // The process-wide manager still refers to the factory and the file system. Without these
        // two calls they would outlive the block, and the final count would be too high.
        client.unregisterStreamFactory(*flickr);
        client.unregisterFileSystem(*flickr);
    }
    EXPECT_EQ(PORTAL_LiveHandleCount(), handlesBefore);
}

TEST_F(PortalClient, AConnectWithoutAFeatureTextIsLoggedAndGoesOn) {
    const vanto::P<portalpp::IPortal> flickr = clientPortal();
    ASSERT_NE(flickr, nullptr);
    // A null string, set before connect(), which reads the feature text.
    flickr->setParam(10000, vanto::String(vanto::null));
    // Makes the login end without success, hence kLoginNotCompleted below.
    m_browsers->closeByUser = true;
    const vanto::P<vanto::IFileSystem> files = flickr->createFileSystem();
    EXPECT_EQ(vanto::interfaceCast<vanto::IRemoteFileSystem>(files)->connect(nullptr),
              vanto::IRemoteFileSystem::kLoginNotCompleted);
    // The missing text costs only this log line, and connect() still goes on to the login.
    EXPECT_EQ(m_log->lines.front(), "portal: Could not log feature for portal (" +
                                        flickr->getUri()->toString().toStdString() + ")");
    auto& client = *vanto::globalObject<portalpp::CPortalManager>();
    // Done even after the failed login, so that no entry can remain for a later test.
    client.unregisterStreamFactory(*flickr);
    client.unregisterFileSystem(*flickr);
}

}  // namespace
