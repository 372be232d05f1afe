/*
 * Checks how ComposeUrl joins scheme, user, password, host, port and path into one escaped URL.
 * The first test covers the form that returns a string, the second the form that fills a caller's
 * buffer and reports the size it needs.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelvad/engine/UrlComposer.h"

namespace {

TEST(ComposeUrl, PartsSeparatorsAndEscapes) {
    struct Case {
        const char* what;
        UrlParts parts;
        std::string url;
    };
    // A missing scheme drops its "://" as well, and a path without a leading slash gets one, so
    // empty parts still give "/". Escapes use lower-case hex. ':' and '/' stay as they are only in
    // the path.
    const Case cases[] = {
        {"local folder", {"file", "", "", "", "", "/home/ann/data/"}, "file:///home/ann/data/"},
        {"relative path", {"file", "", "", "", "", "a/b"}, "file:///a/b"},
        {"host and share", {"file", "", "", "srv", "", "sh/dir/"}, "file://srv/sh/dir/"},
        {"user without password", {"ftp", "ann", "", "host", "", ""}, "ftp://ann@host/"},
        {"password without user", {"ftp", "", "pw", "host", "", ""}, "ftp://:pwhost/"},
        {"everything", {"http", "a", "b", "h", "8080", "x/y"}, "http://a:b@h:8080/x/y"},
        {"no scheme", {"", "", "", "h", "", "p"}, "h/p"},
        {"nothing", {}, "/"},
        {"control byte in a host", {"", "", "", "a\nb", "", ""}, "a%0ab/"},
        {"unreserved rule", {"", "u s@r", "", "", "", ""}, "u%20s%40r@/"},
        {"colon and slash escaped outside the path", {"", "", "", "h:1/2", "", ""}, "h%3a1%2f2/"},
        {"path keeps - . / : _", {"", "", "", "", "", "/a-b.c_d:e/"}, "/a-b.c_d:e/"},
        // On this system '?', '#', '%' and '\' are ordinary name characters.
        {"name characters", {"file", "", "", "", "", "/q?h#p%b\\s"}, "file:///q%3fh%23p%25b%5cs"},
        {"utf-8 one escape per byte",
         {"file", "", "", "", "", "/\xC3\xA4 \xE2\x82\xAC"},
         "file:///%c3%a4%20%e2%82%ac"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposeUrl(c.parts), c.url) << c.what;
    }
}

TEST(ComposeUrl, BufferFormAnswersTheSizeAndNeverWritesPastTheBuffer) {
    const char* path = "/data/";
    const std::string url = "file:///data/";
    // Null parts count as empty, and a null buffer of size 0 just asks for the size: 13 characters
    // plus the terminating 0 make 14.
    EXPECT_EQ(ComposeUrl("file", nullptr, nullptr, nullptr, nullptr, path, nullptr, 0),
              url.size() + 1);

    char exact[14];
    EXPECT_EQ(ComposeUrl("file", nullptr, nullptr, nullptr, nullptr, path, exact, sizeof exact),
              14u);
    EXPECT_EQ(std::string(exact), url);

    // One byte short: an empty text and the guard bytes behind the buffer untouched.
    char small[16];
    std::fill(std::begin(small), std::end(small), '#');
    // The result is still the full size needed, so a caller detects the failure by comparing it
    // with the capacity. Only the first byte is written, even within the 13 allowed.
    EXPECT_EQ(ComposeUrl("file", nullptr, nullptr, nullptr, nullptr, path, small, 13), 14u);
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(std::string(small + 1, 15), std::string(15, '#'));
}

}  // namespace
