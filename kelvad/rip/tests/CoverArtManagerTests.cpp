/*
 * Checks the names covers are cached under and the manager that downloads and keeps them. The
 * fixture gives each test its own temporary folder, a local cover server and a run report. A test
 * puts pictures on the server, asks the manager for an address and then looks at the returned
 * file, the folder's entries and the server's hit count. The hit count is what tells a cached
 * answer from a second download.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "kelvad/rip/CoverArtManager.h"
#include "kelvad/rip/tests/support/CoverTestServer.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "vanto/core/URI.h"

namespace {

namespace fs = std::filesystem;

vanto::CURI uri(const std::string& text) {
    return vanto::CURI(vanto::String::fromUTF8Bytes(text));
}

// Binary mode keeps the bytes as they are; a file that can't be opened reads as an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A null file becomes an empty path, so two nulls compare equal; a test checks one side for null
// before it compares two paths.
std::string pathOf(const vanto::P<vanto::IURI>& file) {
    return file ? vanto::nativePathOfURI(*file, false).toStdString() : std::string();
}

// Every entry of the folder and below, as paths relative to it.
std::set<std::string> entriesOf(const fs::path& folder) {
    // The error code keeps a missing folder from throwing: it gives an empty set, just like an
    // empty folder.
    std::set<std::string> entries;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        entries.insert(fs::relative(entry.path(), folder).string());
    }
    return entries;
}

std::string reportText(CSessionReport& report) {
    TiXmlPrinter printer;
    report.Accept(&printer);
    return printer.CStr();
}

// A cover server, the application's run report and a manager over a cache folder of its own.
class CoverArtManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The empty part appended to the cache path gives it a trailing separator. The folder
        // itself is not created here.
        app.report.Init();
        cache = scratch.path() / "cache" / "coverart";
        manager = vanto::newObject<CCoverArtManager>(cache / "");
    }

    support_test::FakeApp app;
    support_test::TemporaryFolder scratch;
    cover_test::CCoverServer server;
    fs::path cache;
    vanto::P<CCoverArtManager> manager;
};

TEST(CoverArtFileName, IsAHashOfTheWholeAddressWithAPlainExtensionKept) {
    struct Case {
        const char* url;
        const char* extension;
    };
    // The first two differ only in their folder and must get different names. An extension is
    // expected in lower case and without the query; one with other characters or too many letters
    // is dropped, as the rows j%20g and toolongext show.
    const Case cases[] = {
        {"http://covers.example/a/cover.jpg", ".jpg"},
        {"http://covers.example/b/cover.jpg", ".jpg"},
        {"http://covers.example/a/Cover.JPEG?size=600", ".jpeg"},
        {"http://covers.example/a/image", ""},
        {"http://covers.example/a/..%2F..%2F.bashrc", ""},
        {"http://covers.example/x/..%2F..%2Fevil.png", ".png"},
        {"http://covers.example/a/cover.j%20g", ""},
        {"http://covers.example/a/cover.toolongext", ""},
        {"http://covers.example/", ""},
    };
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string name = coverArtFileName(uri(c.url));
        // A hash of 32 hex digits plus the extension, so 37 characters for .jpeg. This is an
        // assertion because substr(32) throws on a shorter name.
        ASSERT_EQ(name.size(), 32 + std::string(c.extension).size());
        EXPECT_EQ(name.substr(0, 32).find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(name.substr(32), c.extension);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), std::size(cases));
    EXPECT_EQ(coverArtFileName(uri(cases[0].url)), coverArtFileName(uri(cases[0].url)));
}

TEST(CoverArtFileName, TheCacheFolderLiesInTheUsersCache) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> kept =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_CACHE_HOME", "/home/u/.cache-x", 1);
    EXPECT_EQ(coverArtCacheFolder(), fs::path("/home/u/.cache-x/tarnwell/coverart/"));
    if (kept) {
        ::setenv("XDG_CACHE_HOME", kept->c_str(), 1);
    } else {
        ::unsetenv("XDG_CACHE_HOME");
    }
}

TEST_F(CoverArtManagerTest, DownloadsOnceAndServesTheSameAddressFromTheCache) {
    server.put("a/cover.jpg", "front cover A");
    const vanto::CURI address = uri(server.url("/a/cover.jpg"));
    EXPECT_EQ(manager->findCachedCover(address), nullptr);

    const auto first = manager->getCoverArt(address);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(readAll(pathOf(first)), "front cover A");
    EXPECT_EQ(fs::path(pathOf(first)).parent_path(), cache);

    // A new manager over the same folder must find the file, so the cache has to live on disk and
    // not in the object.
    const auto second = vanto::newObject<CCoverArtManager>(cache / "")->getCoverArt(address);
    EXPECT_EQ(pathOf(second), pathOf(first));
    EXPECT_EQ(pathOf(manager->findCachedCover(address)), pathOf(first));
    // One hit for two requests and two lookups: findCachedCover did not download either.
    EXPECT_EQ(server.hits("/a/cover.jpg"), 1);
}

TEST_F(CoverArtManagerTest, TwoAddressesWithOneFileNameGiveTwoFiles) {
    server.put("a/cover.jpg", "front cover A");
    server.put("b/cover.jpg", "front cover B");
    const auto a = manager->getCoverArt(uri(server.url("/a/cover.jpg")));
    const auto b = manager->getCoverArt(uri(server.url("/b/cover.jpg")));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(pathOf(a), pathOf(b));
    EXPECT_EQ(readAll(pathOf(a)), "front cover A");
    EXPECT_EQ(readAll(pathOf(b)), "front cover B");
    EXPECT_EQ(server.hits("/b/cover.jpg"), 1);
    EXPECT_EQ(entriesOf(cache).size(), 2u);
}

TEST_F(CoverArtManagerTest, AnAddressThatClimbsOutStaysInTheCacheFolder) {
    server.put("evil.png", "picture");
    const auto file = manager->getCoverArt(uri(server.url("/x/..%2Fevil.png")));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fs::path(pathOf(file)).parent_path(), cache);
    // The listing starts one level above the cover folder, so a file that climbed out by one step
    // would show up here.
    EXPECT_EQ(entriesOf(scratch.path() / "cache"),
              std::set<std::string>(
                  {"coverart", "coverart/" + fs::path(pathOf(file)).filename().string()}));
}

TEST_F(CoverArtManagerTest, FailedTransfersLeaveNoFileAndAreReported) {
    server.put("cover.jpg", std::string(200000, 'c'));
    struct Case {
        const char* path;
        const char* reported;
    };
    // The second text is libcurl's own message for a transfer that ends before the announced size.
    const Case cases[] = {
        {"/missing/cover.jpg", "404 - no cover here"},
        {"/cut/cover.jpg", "Transferred a partial file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const vanto::CURI address = uri(server.url(c.path));
        EXPECT_EQ(manager->getCoverArt(address), nullptr);
        EXPECT_EQ(manager->findCachedCover(address), nullptr);
        EXPECT_EQ(entriesOf(cache), std::set<std::string>());
        EXPECT_NE(reportText(app.report).find(c.reported), std::string::npos)
            << reportText(app.report);
        // Asked again, the address is fetched again: nothing broken was kept.
        EXPECT_EQ(manager->getCoverArt(address), nullptr);
        EXPECT_EQ(server.hits(c.path), 2);
    }
}

TEST_F(CoverArtManagerTest, ClearCacheDeletesOnlyTheCoverArtFolder) {
    server.put("a/cover.jpg", "front cover A");
    ASSERT_NE(manager->getCoverArt(uri(server.url("/a/cover.jpg"))), nullptr);
    std::ofstream(scratch.path() / "cache" / "keep.txt") << "kept";

    // None of these three paths ends in the name coverart, and clearCache must leave them alone;
    // otherwise keep.txt, or even the whole scratch folder, would go with the covers.
    vanto::newObject<CCoverArtManager>(scratch.path() / "cache" / "")->clearCache();
    vanto::newObject<CCoverArtManager>(fs::path())->clearCache();
    vanto::newObject<CCoverArtManager>(cache / "..")->clearCache();
    EXPECT_TRUE(fs::exists(cache));

    manager->clearCache();
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(fs::exists(scratch.path() / "cache" / "keep.txt"));
    // Clearing a folder that is already gone must not fail.
    manager->clearCache();
}

}  // namespace
