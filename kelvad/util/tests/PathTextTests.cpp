/*
 * Exercises the path helpers on Windows and POSIX spellings side by side, mostly through tables of
 * input and expected text. Conversions that can be undone are run in both directions, and
 * long-path prefixes are added and removed again. Relative paths are compared with what Python's
 * os.path computes in a child process. Path shortening takes its text measure as a function, so no
 * font or window is needed.
 */
#include "kelvad/util/PathText.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kelvad/util/tests/PeerSupport.h"

namespace {

using utiltest::runPython;

std::string narrow(const std::u16string& text) {
    return wstringToUtf8(text);
}

TEST(PathText, LocalPathsAreToldFromOtherSchemes) {
    // A colon after a drive letter is accepted, but one further along marks a foreign scheme, even
    // in the middle of a relative path. Empty text counts as local.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"C:\\a", true},
        {u"\\\\server\\a", true},
        {u"file:///C:/a", true},
        {u"a\\b", true},
        {u"/home/a", true},
        {u"file:///home/a", true},
        {u"shellid:x", false},
        {u"wpd://device/a", false},
        {u"http://host/a", false},
        {u"", true},
        {u"relative/with:colon", false},
    };
    for (const auto& [path, local] : cases) {
        EXPECT_EQ(isLocalFilePath(path), local) << narrow(path);
    }
}

TEST(PathText, PathsAndFileUrlsConvertBothWays) {
    struct Case {
        const char16_t* path;
        const char16_t* url;
        bool roundTrips;
    };
    // Backslashes become slashes in drive, UNC and relative paths, but stay in a path starting
    // with a slash, where they are ordinary characters. The relative path with a backslash does
    // not round-trip, because its URL no longer tells which separator it had. Spaces are not
    // percent-encoded.
    const Case cases[] = {
        {u"C:\\a b\\c", u"file:///C:/a b/c", true},
        {u"\\\\server\\share\\a", u"file://server/share/a", true},
        {u"/home/user/a b.txt", u"file:///home/user/a b.txt", true},
        {u"/home/user/back\\slash", u"file:///home/user/back\\slash", true},
        {u"/", u"file:///", true},
        {u"relative\\x", u"relative/x", false},
        {u"x", u"x", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathToFileUrl(c.path), c.url) << narrow(c.path);
        if (c.roundTrips) {
            EXPECT_EQ(fileUrlToPath(c.url), c.path) << narrow(c.url);
            EXPECT_EQ(fileUrlToPathNarrow(narrow(c.url)), narrow(c.path)) << narrow(c.url);
            EXPECT_EQ(fileUrlObjectToPath(narrow(c.url)), c.path) << narrow(c.url);
        }
    }
    // The scheme is matched without regard to case, and text with another scheme comes back
    // untouched.
    EXPECT_EQ(fileUrlToPath(u"FILE:///C:/x"), u"C:\\x");
    EXPECT_EQ(fileUrlToPath(u"File:///home/x"), u"/home/x");
    EXPECT_EQ(fileUrlToPath(u"shellid:x"), u"shellid:x");
    EXPECT_EQ(fileUrlToPath(u"file:/"), u"");
    EXPECT_EQ(fileUrlToPathNarrow("FILE://server/a"), "\\\\server\\a");
    EXPECT_EQ(fileUrlToPathNarrow("http://host/a"), "http://host/a");
}

TEST(PathText, LongPathPrefixesComeAndGo) {
    // Three characters of drive root plus 236 make 239, the longest drive path left without a
    // prefix; one more character brings it in.
    const std::u16string drive239 = u"C:\\" + std::u16string(236, u'a');
    const std::u16string drive240 = drive239 + u"b";
    const std::u16string unc = u"\\\\server\\share\\" + std::u16string(240, u'x');
    const std::u16string relative(300, u'r');
    EXPECT_EQ(addLongPathPrefix(drive239), drive239);
    EXPECT_EQ(addLongPathPrefix(drive240), u"\\\\?\\" + drive240);
    // For a UNC path the prefix takes the place of the two leading backslashes instead of being
    // put before them.
    EXPECT_EQ(addLongPathPrefix(unc), u"\\\\?\\UNC\\server\\share\\" + std::u16string(240, u'x'));
    // A relative path gets no prefix however long it is, and a path that already has one does not
    // get a second.
    EXPECT_EQ(addLongPathPrefix(relative), relative);
    EXPECT_EQ(addLongPathPrefix(u"\\\\?\\" + drive240), u"\\\\?\\" + drive240);
    for (const std::u16string& path : {drive240, unc, drive239, relative}) {
        EXPECT_EQ(removeLongPathPrefix(addLongPathPrefix(path)), path);
    }
    EXPECT_EQ(removeLongPathPrefix(u"\\\\?\\C:\\a"), u"C:\\a");
}

TEST(PathText, SplittingAndExtensions) {
    struct Case {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* name;
        const char16_t* extension;
        const char16_t* lastDot;
    };
    // The folder keeps its final separator, so folder plus name gives the path again. Extension
    // lookup stops at the last separator, while extensionFromLastDot does not: "C:\dir.x\file"
    // gives an empty extension from the former and ".x\file" from the latter.
    const Case cases[] = {
        {u"a/b\\c", u"a/b\\", u"c", u"", u""},
        {u"name", u"", u"name", u"", u""},
        {u"C:\\dir.x\\file", u"C:\\dir.x\\", u"file", u"", u".x\\file"},
        {u"/home/a/song.tar.gz", u"/home/a/", u"song.tar.gz", u".gz", u".gz"},
        {u"/home/.hidden", u"/home/", u".hidden", u".hidden", u".hidden"},
        {u"/home/a/", u"/home/a/", u"", u"", u""},
    };
    for (const Case& c : cases) {
        // Starting from "old" shows that both outputs are overwritten even when a part is empty.
        std::u16string folder = u"old";
        std::u16string name = u"old";
        splitPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << narrow(c.path);
        EXPECT_EQ(name, c.name) << narrow(c.path);
        EXPECT_EQ(fileExtensionW(c.path), c.extension) << narrow(c.path);
        EXPECT_EQ(fileExtension(c.path), c.extension) << narrow(c.path);
        EXPECT_EQ(extensionFromLastDot(c.path), c.lastDot) << narrow(c.path);
    }
    EXPECT_EQ(stripTrailingSeparator(u"C:\\"), u"C:");
    // Just one separator is removed per call, and a drive root loses its own as well.
    EXPECT_EQ(stripTrailingSeparator(u"C:\\a\\\\"), u"C:\\a\\");
    EXPECT_EQ(stripTrailingSeparator(u"/home/a/"), u"/home/a");
    EXPECT_EQ(stripTrailingSeparator(u"/home/a"), u"/home/a");
    EXPECT_EQ(stripTrailingSeparator(u""), u"");
}

TEST(PathText, InvalidFileNameCharactersAreDropped) {
    // Control characters and the semicolon go too, and nothing is put in their place; spaces,
    // parentheses and accented letters stay.
    EXPECT_EQ(removeInvalidFileNameChars(u"a*b\\c:d;e?f/g<h>i|j\"k\x01l\x1Fm n\u00E9"),
              u"abcdefghijklm n\u00E9");
    EXPECT_EQ(removeInvalidFileNameChars(u"My Skin (2)"), u"My Skin (2)");
}

TEST(PathText, RelativePathsResolveLikePythonsNormpath) {
    const char* cases[] = {"a/b", "./a/../b/", "../x", "a//b/./c", "/abs/../x", "/"};
    std::ostringstream script;
    script << "import os\n";
    for (const char* path : cases) {
        // normpath drops a trailing slash, so the script puts it back where the input had one,
        // except for the root. The join uses the script's working directory, which must match that
        // of the test.
        script << "p = os.path.normpath(os.path.join(os.getcwd(), '" << path << "'))\n"
               << "print(p + ('/' if '" << path << "'.endswith('/') and p != '/' else ''))\n";
    }
    const std::vector<std::string> expected = runPython(script.str(), "abspath");
    // A failed script is only recorded by runPython and the test goes on, so the count must be
    // checked before the answers are indexed.
    ASSERT_EQ(expected.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(narrow(toAbsolutePath(utf8ToWstring(cases[i]))), expected[i]) << cases[i];
    }
    // URLs and drive paths are returned as they are, even with ".." inside.
    EXPECT_EQ(toAbsolutePath(u"file:///x/../y"), u"file:///x/../y");
    EXPECT_EQ(toAbsolutePath(u"C:\\a"), u"C:\\a");
}

TEST(PathText, CompactedPathsFitTheWidth) {
    // One pixel per character keeps the expectations readable.
    const TextWidthMeasure measure = [](const std::u16string& text) {
        return static_cast<int>(text.size());
    };
    const std::u16string path = u"/home/user/music/albums/the.flac";
    EXPECT_EQ(compactPathToWidth(path, 0, measure), path);
    EXPECT_EQ(compactPathToWidth(path, 100, measure), path);
    // The file name is kept and the folder part is cut: 13 characters, 3 dots and the 9 of
    // "/the.flac" make 25. At 7 the name itself is cut to 4 characters plus the dots. Width 0
    // means no limit.
    EXPECT_EQ(compactPathToWidth(path, 25, measure), u"/home/user/mu.../the.flac");
    EXPECT_EQ(compactPathToWidth(path, 12, measure), u".../the.flac");
    EXPECT_EQ(compactPathToWidth(path, 7, measure), u"the....");
    for (int width = 1; width < 40; ++width) {
        const std::u16string compact = compactPathToWidth(path, width, measure);
        EXPECT_LE(compact.size(), path.size());
        // The dots alone take 3 pixels, so narrower widths cannot be promised a fit.
        if (width >= 3) {
            EXPECT_LE(measure(compact), width) << width;
        }
    }
    const std::u16string tooLong = u"/" + std::u16string(300, u'a');
    // This path of 301 characters comes back whole despite the width of 10, so callers cannot
    // count on a fit for very long input.
    EXPECT_EQ(compactPathToWidth(tooLong, 10, measure), tooLong);
}

}  // namespace
