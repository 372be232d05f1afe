// Project-file addresses: local paths to percent-encoded engine addresses and back.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/app/ProjectFileUrl.h"

namespace {

TEST(ProjectFileUrl, PathsBecomeAddressesAsStoredFormsSay) {
    struct SCase {
        const char* path;
        const char* url;
    };
    // Escapes work on UTF-8 bytes in lower-case hex, so "ü" becomes %c3%bc and "?" becomes %3f. A
    // drive path gets an empty host and thus three slashes, while a network path's server becomes
    // the host after two. Text that already is an address passes unchanged and isn't escaped
    // twice.
    const SCase cases[] = {
        {"/home/a/b.zubprj", "file:///home/a/b.zubprj"},
        {"/home/a/my project.zubprj", "file:///home/a/my%20project.zubprj"},
        {"/home/a/#1 100%?.zubprj", "file:///home/a/%231%20100%25%3f.zubprj"},
        {"/home/a/Bücher.zubprj", "file:///home/a/B%c3%bccher.zubprj"},
        {"C:\\a\\b.zubprj", "file:///C:/a/b.zubprj"},
        {"\\\\server\\share\\p.zubprj", "file://server/share/p.zubprj"},
        {"file:///home/a/b.zubprj", "file:///home/a/b.zubprj"},
        {"smb://server/share/p.zubprj", "smb://server/share/p.zubprj"},
        {"", ""},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(projectPathToUrl(test.path), test.url) << test.path;
    }
}

TEST(ProjectFileUrl, AddressesGiveTheirPathsBack) {
    // The backslash in the last path is part of a Unix file name and must survive, unlike the
    // separators of a drive path.
    for (const char* path :
         {"/home/a/b.zubprj", "/home/a/my project.zubprj", "/home/a/#1 100%?.zubprj",
          "/home/a/Bücher & Co/ü.zubprj", "/home/a/back\\slash.zubprj"}) {
        EXPECT_EQ(projectUrlToPath(projectPathToUrl(path)), std::string(path)) << path;
    }
    // An address of a foreign scheme gives no path at all, which differs from an empty path.
    EXPECT_EQ(projectUrlToPath("http://example.invalid/p.zubprj"), std::nullopt);
}

// The extension keeps its dot and its letter case. A dot in a folder name, as in "/a.d/b", doesn't
// count.
TEST(ProjectFileUrl, ExtensionsComeFromTheLastElement) {
    EXPECT_EQ(projectFileExtension("/a/b.ZUBBAK"), ".ZUBBAK");
    EXPECT_EQ(projectFileExtension("/a.d/b"), "");
    EXPECT_EQ(projectFileExtension("/a/b"), "");
    EXPECT_EQ(projectFileExtension("/a/b.tar.gz"), ".gz");
}

}  // namespace
