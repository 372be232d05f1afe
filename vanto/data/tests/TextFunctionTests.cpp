/*
 * Pins down percent encoding, three case-blind comparisons and the byte length of a text. The
 * comparisons differ in how they rank characters outside ASCII: the byte form and the first wide
 * form take bytes as signed, the folded form takes whole units as unsigned. Their tables run every
 * row in both directions, so swapping the arguments must exactly negate the result, and the
 * results are -1, 0 or 1 rather than just a sign.
 */
#include <gtest/gtest.h>

#include <string>

#include "vanto/data/TextFunctions.h"

namespace vanto {
namespace {

TEST(PercentEncode, KeepsUnreservedBytesAndEscapesTheRestInUpperCase) {
    const struct {
        const char* utf8;
        const char* encoded;
    } cases[] = {
        {"a b/\xC3\xBC", "a%20b%2F%C3%BC"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"", ""},
        {"?&=+#%", "%3F%26%3D%2B%23%25"},
        {"\x7F\n", "%7F%0A"},
        {"\xE2\x82\xAC", "%E2%82%AC"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        // Escaping works on UTF-8 bytes, not characters: U+20AC is E2 82 AC and so becomes three
        // escapes. The slash is escaped too, so a whole path cannot pass through unchanged.
        EXPECT_EQ(percentEncode(String::fromUTF8Bytes(c.utf8)).toStdString(), c.encoded);
    }
    // A text held as UTF-16 is encoded through its UTF-8 form.
    EXPECT_EQ(percentEncode(String(u"\u00fc \u4e00")).toStdString(), "%C3%BC%20%E4%B8%80");
}

TEST(CompareTextNoCase, OrdersTextsLikeTheCLibraryIgnoringAsciiCase) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"", "", 0},
        {"abc", "ABC", 0},
        {"Version", "vERSION", 0},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"", "a", -1},
        {"a", "", 1},
        {"[", "a", -1},  // '[' (0x5B) sorts before 'a' (0x61) even though it
                         // lies after 'A'
        {"_", "A", -1},
        {"\xE9", "e", -1},  // bytes from 0x80 are negative as signed bytes
        {"e", "\xE9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(compareTextNoCase(c.a, c.b, -1), c.expected);
        // Leaving out the limit must act like the -1 above: both compare up to the terminator.
        EXPECT_EQ(compareTextNoCase(c.b, c.a), -c.expected);
    }
}

TEST(CompareTextNoCase, APositiveLimitBoundsTheComparedBytes) {
    EXPECT_EQ(compareTextNoCase("abcX", "ABCy", 3), 0);
    // The fourth byte decides here: 'x' is less than 'y' once case is ignored. With a limit of 3
    // it is not reached.
    EXPECT_EQ(compareTextNoCase("abcX", "ABCy", 4), -1);
    EXPECT_EQ(compareTextNoCase("ab", "abc", 2), 0);
    EXPECT_EQ(compareTextNoCase("ab", "abc", 3), -1);
    // Zero is a real limit that compares nothing, so any two texts are equal under it; it does not
    // mean "no limit" as -1 does.
    EXPECT_EQ(compareTextNoCase("x", "y", 0), 0);
}

TEST(CompareTextNoCaseWide, ComparesLowBytesAsSignedAndNeverCallsDifferentTextsEqual) {
    const struct {
        const char* name;
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {"equal ignoring case", u"Settings.XML", u"settings.xml", 0},
        {"empty", u"", u"", 0},
        {"shorter first", u"set", u"settings", -1},
        {"smaller character", u"Alpha", u"beta", -1},
        {"non-ASCII low byte is negative", u"\u00e9", u"e", -1},
        // U+0161 and 'a' share the low byte 0x61 and used to compare equal; the whole unit
        // now breaks the tie.
        {"same low byte, different units", u"\u0161", u"a", 1},
        {"same low byte in the middle", u"x\u0161y", u"xAy", 1},
        {"units above 0xFF are not lower-cased", u"\u0100", u"\u0101", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The low byte of U+00E9 is E9, which is -23 as a signed byte and so sorts before 'e'
        // (101). For U+0161 against 'a' the low bytes are both 61, and the whole units 0161 and
        // 0061 then decide.
        EXPECT_EQ(compareTextNoCaseWide(c.a, c.b), c.expected);
        EXPECT_EQ(compareTextNoCaseWide(c.b, c.a), -c.expected);
    }
}

TEST(CompareTextFolded, FoldsThroughTheCharacterTableAndComparesUnsignedUnits) {
    const struct {
        const char* name;
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {"ASCII", u"Hello", u"hELLO", 0},
        {"Latin-1", u"\u00c4RGER", u"\u00e4rger", 0},
        {"Greek", u"\u03a3\u039f\u03a6\u0399\u0391", u"\u03c3\u03bf\u03c6\u03b9\u03b1", 0},
        {"Cyrillic", u"\u041c\u0418\u0420", u"\u043c\u0438\u0440", 0},
        {"shorter first", u"ab", u"ABC", -1},
        {"empty", u"", u"", 0},
        {"unsigned order", u"\u00e9", u"e", 1},
        {"folded before the comparison", u"Z", u"a", 1},  // 'z' > 'a', though 'Z' < 'a'
        {"above the upper case", u"\uffff", u"\u0100", 1},
        {"different letters", u"\u0161", u"a", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // U+00E9 now sorts after 'e', the reverse of the two comparisons above, because units
        // count as unsigned here: 00E9 is greater than 0065.
        EXPECT_EQ(compareTextFolded(c.a, c.b), c.expected);
        EXPECT_EQ(compareTextFolded(c.b, c.a), -c.expected);
    }
}

TEST(TextLength, CountsBytesBeforeTheTerminator) {
    EXPECT_EQ(textLength(""), 0u);
    EXPECT_EQ(textLength("abc"), 3u);
    EXPECT_EQ(textLength("\xC3\xBC"), 2u);
    // The literal goes on after the embedded zero, but counting stops there.
    EXPECT_EQ(textLength("ab\0cd"), 2u);
}

}  // namespace
}  // namespace vanto
