// The local paths of the projects' wide locator texts and the UTF-8 form they are opened by.

#include <gtest/gtest.h>

#include <string>

#include "vorx/engine/ProjectSource.h"

TEST(ProjectSourceText, LocalPathsOfWideLocators) {
    struct Case {
        std::u16string locator;
        std::string path;
    };
    const Case cases[] = {
        {u"file:///home/a/b.txt", "/home/a/b.txt"},
        {u"file://localhost/home/a/", "/home/a/"},
        {u"file:///home/a%20b/%41%c3%a4", "/home/a b/A\xC3\xA4"},
        {u"file:///x/\u00E4\u4E2D/y", "/x/\xC3\xA4\xE4\xB8\xAD/y"},
        {u"file:///music/\U0001F3B5.mp3", "/music/\xF0\x9F\x8E\xB5.mp3"},
        {u"/plain/\u00E4", "/plain/\xC3\xA4"},
        {u"file:///100%", "/100%"},
        {u"file://otherhost/x", ""},
        {u"relative/path", ""},
        {u"embobj:1/x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vorx::engine::localPathOf(c.locator), c.path) << vorx::engine::utf8Of(c.locator);
    }
    // A lone surrogate becomes U+FFFD.
    EXPECT_EQ(vorx::engine::utf8Of(std::u16string(u"a") + char16_t(0xD800) + u"b"),
              "a\xEF\xBF\xBD"
              "b");
}
