/*
 * Checks the interned URI nodes, the conversions between file URIs and POSIX paths, the exceptions
 * raised for filesystem errors and the text conversions. A URI is a chain of nodes from its last
 * segment up to one root, and equal texts share a node while it is held, so many checks compare
 * addresses instead of texts. That tree is shared by the tests of the process: counts are taken
 * relative to an earlier one, or below a prefix that one test alone uses. The path tests work on
 * real folders and links in a temporary directory.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <thread>
#include <vector>

#include "bckprj/Errors.h"
#include "bckprj/Paths.h"
#include "bckprj/TextConversions.h"
#include "bckprj/URI.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace bckprj {
namespace {

// The cast to a reference throws std::bad_cast if the object is no CURI. The result owns nothing,
// so the caller's pointer must outlive it.
const CURI& nodeOf(const vanto::P<IURI>& uri) {
    return dynamic_cast<const CURI&>(*uri);
}

TEST(UriInterning, CutsAfterDelimitersSharesEqualTextsAndDropsUnusedNodes) {
    const vanto::P<CURI> root = CURI::root();
    // Taken before the first URI is made, since nodes held elsewhere may already hang below the
    // root.
    const std::size_t before = root->childCount();
    {
        const vanto::P<IURI> first = createUri("qq:///C:/a/b");
        std::vector<std::string> segments;
        // Walks from the last segment upwards, hence the insertion at the front. The root has no
        // parent and ends the loop without adding its own segment.
        for (const CURI* node = &nodeOf(first); node->parent(); node = node->parent()) {
            segments.insert(segments.begin(), node->segment());
        }
        EXPECT_EQ(segments, (std::vector<std::string>{"qq:", "/", "/", "/", "C:", "/", "a/", "b"}));
        const vanto::P<IURI> second = createUri("qq:///C:/a/b");
        // Holds because first is still alive here; the second call finds its node instead of
        // making one.
        EXPECT_EQ(first.get(), second.get());
        EXPECT_EQ(first->toString(), "qq:///C:/a/b");
        // Eight nodes were made, but only "qq:" hangs directly below the root; the other seven are
        // nested under it.
        EXPECT_EQ(root->childCount(), before + 1);
    }
    // Both pointers are gone, so the whole chain must have been released, not just its last node.
    EXPECT_EQ(root->childCount(), before);
}

TEST(UriInterning, AppendingGivesTheNodeOfTheWholeText) {
    const vanto::P<IURI> folder = createUri("file:///data/");
    const vanto::P<IURI> partial = createUri("file:///data/fi");
    // The temporaries live until the end of the full expression, so both nodes are held while
    // their addresses are compared.
    EXPECT_EQ(appendToUri(*folder, "x@y#z").get(), createUri("file:///data/x@y#z").get());
    // "fi" is an unfinished segment: appending "le/" must give the one segment "file/", not a
    // child "le/" below "fi".
    EXPECT_EQ(appendToUri(*partial, "le/").get(), createUri("file:///data/file/").get());
    EXPECT_EQ(appendToUri(*createUri(""), "a/b").get(), createUri("a/b").get());
}

TEST(UriInterning, EmptyTextIsTheRootThatHoldsEverything) {
    const vanto::P<IURI> root = createUri("");
    EXPECT_EQ(root.get(), static_cast<IURI*>(CURI::root().get()));
    EXPECT_EQ(root->toString(), "");
    EXPECT_TRUE(createUri("file:///x")->isWithin(*root));
    EXPECT_TRUE(root->isWithin(*root));
}

TEST(UriInterning, IsWithinNeedsTheFolderSlash) {
    struct Case {
        const char* uri;
        const char* base;
        bool within;
    };
    const Case cases[] = {
        {"file:///C:/a", "file:///C:/a", true},
        {"file:///C:/a", "file:///C:/", true},
        {"file:///C:/a", "file:///C:/a/", false},
        {"file:///C:/a", "file:///C:/ab", false},
        {"file:///C:/ab", "file:///C:/a", false},
        {"file:///C:/a/b", "file:///C:/a/", true},
        {"file:///c:/a", "file:///C:/", false},
        {"file:///C:/", "file:///C:/a/", false},
        // Bases ending with another delimiter than "/" ask for the same text.
        {"file:///C:/a:b", "file:///C:/a:", false},
        {"file:///C:/a:", "file:///C:/a:", true},
        {"x@y/z", "x@", false},
        {"x@y/z", "x@y/", true},
        {"file:///C:/a#b/c", "file:///C:/a#", false},
        {"file:///C:/a#b/c", "file:///C:/a#b/", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(createUri(c.uri)->isWithin(*createUri(c.base)), c.within)
            << c.uri << " in " << c.base;
    }
}

TEST(UriInterning, ConcurrentInterningAndReleasingNeverHandsOutADyingNode) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 5000; ++i) {
                // Seven texts shared by four threads, each released at the end of its round, make
                // the last release of a node often meet a new request for it.
                const vanto::P<IURI> uri = createUri("race:///a/b/" + std::to_string(i % 7));
                ASSERT_EQ(uri->toString(), "race:///a/b/" + std::to_string(i % 7));
            }
        });
    }
    // Joining comes first: destroying a joinable thread would terminate the program, and the count
    // below needs all the threads' URIs released.
    for (std::thread& thread : threads) {
        thread.join();
    }
    const vanto::P<IURI> check = createUri("race:///a/b/1");
    // Only "1" is held now; a node left over from the other six texts would raise the count.
    EXPECT_EQ(nodeOf(check).parent()->childCount(), 1u);
}

TEST(UriPaths, FileUrisAndPosixPathsConvertBothWays) {
    struct Case {
        const char* uri;
        const char* path;
    };
    // Each pair must hold in both directions. Percent sequences and UTF-8 bytes pass through
    // unchanged, so "%20" stays three characters.
    const Case cases[] = {
        {"file:///home/a/b.txt", "/home/a/b.txt"},
        {"file:///home/a/", "/home/a/"},
        {"file:///", "/"},
        {"file:///t\xc3\xa4st/%20x", "/t\xc3\xa4st/%20x"},
        {"file:rel/x", "rel/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathFromUri(*createUri(c.uri)), c.path);
        EXPECT_EQ(uriFromPath(c.path)->toString(), c.uri);
    }
    // These are checked one way only: an empty or localhost authority disappears, another host
    // stays as a leading "//server", and text with another scheme comes back as it is.
    EXPECT_EQ(pathFromUriText("file:/x"), "/x");
    EXPECT_EQ(pathFromUriText("file://localhost/x/y"), "/x/y");
    EXPECT_EQ(pathFromUriText("file://server/share/x"), "//server/share/x");
    EXPECT_EQ(pathFromUriText("http://h/x"), "http://h/x");
}

TEST(UriPaths, FinalUriResolvesLinksAndKeepsTheFolderSlash) {
    const tooltest::TempDir dir("bckprjfinal");
    // The temporary directory may itself lie behind a link; without this the expected texts could
    // differ from the resolved ones.
    const std::filesystem::path real = std::filesystem::canonical(dir.path);
    std::filesystem::create_directory(real / "target");
    tooltest::writeFile(real / "target" / "f", "x");
    std::filesystem::create_directory_symlink(real / "target", real / "link");

    const vanto::P<IURI> folder = uriFromPath((real / "link").string() + "/");
    EXPECT_EQ(finalUri(*folder)->toString(), "file://" + (real / "target").string() + "/");
    const vanto::P<IURI> file = uriFromPath((real / "link" / "f").string());
    EXPECT_EQ(finalUri(*file)->toString(), "file://" + (real / "target" / "f").string());
    const vanto::P<IURI> missing = uriFromPath((real / "missing").string());
    // A path that cannot be resolved gives back the very node passed in.
    EXPECT_EQ(finalUri(*missing).get(), missing.get());
}

// The entries of one folder resolve through the folder's real path; a folder that is replaced
// between two entries, a link among the entries and paths with "." or ".." resolve as they are
// now.
TEST(UriPaths, FinalUrisOfOneFolderFollowTheFolderAsItIsNow) {
    const tooltest::TempDir dir("bckprjfolder");
    const std::filesystem::path real = std::filesystem::canonical(dir.path);
    // Both folders hold the same file names, so a result shows by its folder which one was
    // reached.
    for (const char* folder : {"one", "two"}) {
        std::filesystem::create_directory(real / folder);
        tooltest::writeFile(real / folder / "a", folder);
        tooltest::writeFile(real / folder / "b", folder);
    }
    std::filesystem::create_directory_symlink(real / "one", real / "via");
    std::filesystem::create_symlink(real / "two" / "a", real / "one" / "to-two");
    const auto final = [&](const std::filesystem::path& path) {
        return finalUri(*uriFromPath(path.string()))->toString();
    };
    const auto expected = [](const std::filesystem::path& path) {
        return "file://" + path.string();
    };
    EXPECT_EQ(final(real / "via" / "a"), expected(real / "one" / "a"));
    EXPECT_EQ(final(real / "via" / "b"), expected(real / "one" / "b"));
    EXPECT_EQ(final(real / "via" / "to-two"), expected(real / "two" / "a"));
    EXPECT_EQ(final(real / "via" / ".." / "two" / "b"), expected(real / "two" / "b"));
    EXPECT_EQ(final(real / "via" / "."), expected(real / "one"));
    // The link now leads elsewhere: the next entry follows it.
    std::filesystem::remove(real / "via");
    // "one/b" still exists, so an outdated answer for the folder would give a plausible path and
    // be caught only by this comparison.
    std::filesystem::create_directory_symlink(real / "two", real / "via");
    EXPECT_EQ(final(real / "via" / "b"), expected(real / "two" / "b"));
    // Entries right below the root.
    EXPECT_EQ(finalUri(*uriFromPath("/tmp"))->toString(),
              expected(std::filesystem::canonical("/tmp")));
}

TEST(BackupProjectErrors, MessagesAndReasons) {
    const vanto::P<IURI> uri = createUri("file:///gone");
    struct Case {
        int errorNumber;
        int reason;
        const char* message;
    };
    const Case cases[] = {
        {ENOENT, kObjectNotFound, "Object not found:file:///gone."},
        {ENOTDIR, kObjectNotFound, "Object not found:file:///gone."},
        {EACCES, kAccessDenied, "Access denied to object:file:///gone."},
        {EPERM, kAccessDenied, "Access denied to object:file:///gone."},
        {EIO, kFilesystemError, "Error with object:file:///gone."},
        {ELOOP, kFilesystemError, "Error with object:file:///gone."},
    };
    for (const Case& c : cases) {
        try {
            raiseFilesystemError(uri.get(), c.errorNumber);
            // Reached only if the call returns; FAIL leaves the test without throwing, so the
            // handler below does not see it.
            FAIL() << "no exception";
        } catch (const CFilesystemObjectException& error) {
            EXPECT_EQ(error.getReason(), c.reason);
            EXPECT_STREQ(error.what(), c.message);
            // A copy must keep referring to the same URI node, as exceptions may be copied while
            // they are thrown.
            const CFilesystemObjectException copy = error;
            EXPECT_EQ(copy.getUri().get(), uri.get());
        }
    }
    // The number selects the message; one without a message, such as 7, gives an empty text.
    EXPECT_STREQ(CInvalidString(0).what(), "Invalid String.");
    EXPECT_STREQ(CInvalidURIPattern(1).what(), "Syntax error found.");
    EXPECT_STREQ(CInvalidString(2).what(), "Invalid UTF8 codes.");
    EXPECT_STREQ(CInvalidString(7).what(), "");
    EXPECT_STREQ(CVersionTooHigh().what(), "Version Too High");
    EXPECT_STREQ(CInternalError().what(), "Internal Error.");
}

TEST(BackupProjectText, ConversionsMatchTheFrameworkAndTheCodePage) {
    // The last character lies beyond U+FFFF: its four UTF-8 bytes become a surrogate pair, two
    // UTF-16 units, and join again on the way back.
    EXPECT_EQ(utf8ToWide("a\xc3\xa4\xf0\x9f\x98\x80"), u"a\u00e4\U0001F600");
    EXPECT_EQ(wideToUtf8(u"a\u00e4\U0001F600"), "a\xc3\xa4\xf0\x9f\x98\x80");
    EXPECT_EQ(ansiToUtf8("\x80\xe4"), "\xe2\x82\xac\xc3\xa4");
    // The euro sign maps to byte 0x80 and back, but the arrow U+2192 has no place in the code page
    // and becomes "?", so this direction can lose text.
    EXPECT_EQ(utf8ToAnsi("\xe2\x82\xac\xc3\xa4\xe2\x86\x92"), "\x80\xe4?");
    EXPECT_EQ(replaceChar("a/b/c", '/', '\\'), "a\\b\\c");
}

}  // namespace
}  // namespace bckprj
