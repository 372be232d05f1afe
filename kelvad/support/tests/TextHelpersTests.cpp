/*
 * Checks the text helpers against tables of inputs and exact results: cleaning text and names for
 * XML, percent escapes, file URLs, conversion between UTF-8 and UTF-16, and the time format. The
 * helpers are called directly, with no application or files set up, and broken input gets as much
 * attention as ordinary text.
 */
#include <gtest/gtest.h>

#include "kelvad/support/TextHelpers.h"

namespace {

TEST(SanitizeXmlText, ReplacesWhatXmlDoesNotAllow) {
    struct Case {
        std::string input;
        // 0 means drop the character: "a\x01z" gives "az" instead of "a?z".
        char replacement;
        std::string expected;
        bool changed;
    };
    const Case cases[] = {
        {"plain text", '?', "plain text", false},
        {"tab\tLF\nCR\r", '?', "tab\tLF\nCR\r", false},
        {"a\x01z", '?', "a?z", true},
        {"a\x01z", 0, "az", true},
        {"\xEF\xBF\xBE", '?', "?", true},                      // U+FFFE
        {"\xEF\xBF\xBD", '?', "\xEF\xBF\xBD", false},          // U+FFFD stays
        {"\xF4\x8F\xBF\xBF", '?', "\xF4\x8F\xBF\xBF", false},  // U+10FFFF stays
        {"a\x80z", '?', "a?z", true},                          // lone continuation byte
        {"\xC3", '?', "?", true},                              // cut sequence
        {"\xC0\xAF", '?', "??", true},                         // overlong form: two bad bytes
        {"\xED\xA0\x80", '?', "???", true},                    // encoded surrogate
        {"caf\xC3\xA9 \xE6\x97\xA5", '?', "caf\xC3\xA9 \xE6\x97\xA5", false},
        {std::string("nul\0end", 7), '?', "nul?end", true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a function that never sets the flag
        // fails in every case.
        bool changed = !c.changed;
        EXPECT_EQ(sanitizeXmlText(c.input, c.replacement, &changed), c.expected) << c.input;
        EXPECT_EQ(changed, c.changed) << c.input;
    }
}

TEST(SanitizeXmlName, MakesValidQualifiedNames) {
    // Each part around the first colon must start like a name, so "a:1" becomes "a:_". A colon
    // with an empty side, or a second one, turns into "_".
    const std::pair<std::string, std::string> cases[] = {
        {"Info", "Info"},       {"Discogs-Search", "Discogs-Search"},
        {"tw:perf", "tw:perf"}, {"", "_"},
        {"1st", "_st"},         {"a b<c>", "a_b_c_"},
        {":x", "_x"},           {"x:", "x_"},
        {"a:b:c", "a:b_c"},     {"a:1", "a:_"},
        {"bad\xFF", "bad_"},    {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(sanitizeXmlName(input), expected) << input;
    }
}

TEST(PercentEscapeText, KeepsSafeCharactersAndEscapesUnits) {
    EXPECT_EQ(percentEscapeText(u"C:\\a b,c"), u"C:/a b%2Cc");
    EXPECT_EQ(percentEscapeText(u"-_.!~*'() /:"), u"-_.!~*'() /:");
    // Escapes carry whole UTF-16 units in hex with at least two digits, not UTF-8 bytes: U+0100
    // gives %100 and a line feed %0A.
    EXPECT_EQ(percentEscapeText(u"\u00E9\u20AC\u0100<\n"), u"%E9%20AC%100%3C%0A");
    EXPECT_EQ(percentEscapeText(u"\U0001F600"), u"%D83D%DE00");
}

TEST(PathToFileUrl, ConvertsDriveShareAndPosixPaths) {
    // A path that starts with a slash keeps its backslashes, which are legal in POSIX file names.
    // Spaces stay unescaped, and relative paths get no scheme.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"C:\\Program Files\\Tarnwell\\", u"file:///C:/Program Files/Tarnwell/"},
        {u"\\\\server\\share\\a", u"file://server/share/a"},
        {u"/opt/tarnwell/", u"file:///opt/tarnwell/"},
        {u"/home/a\\b c", u"file:///home/a\\b c"},
        {u"relative\\x", u"relative/x"},
        {u"C", u"C"},
        {u"", u""},
    };
    for (const auto& [path, url] : cases) {
        EXPECT_EQ(pathToFileUrl(path), url);
    }
}

TEST(Utf8Conversion, RoundTripsAndSkipsBrokenInput) {
    const std::u16string text = u"a\u00E9\u65E5\U0001F600";
    EXPECT_EQ(utf8ToWstring(wstringToUtf8(text)), text);
    EXPECT_EQ(wstringToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "ab");
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(utf8ToWstring("a\xFF"
                            "b"),
              u"ab");
}

TEST(UtcTimestampText, HasTheReportFormat) {
    const std::string text = utcTimestampText();
    // Date, space and time make 10 + 1 + 8 characters. ASSERT stops the test here, so the indexing
    // below stays within the text.
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[13], ':');
}

}  // namespace
