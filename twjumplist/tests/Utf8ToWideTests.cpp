/*
 * Feeds a table of byte strings to utf8ToWide and compares the whole UTF-16 result, so a dropped
 * sequence must leave its neighbours intact. The cases cover each sequence length, the upper limit
 * and the malformed forms.
 */
#include <gtest/gtest.h>

#include <string>

#include "twjumplist/Utf8ToWide.h"

namespace {

struct SUtf8Case {
    const char* what;
    const char* bytes;
    std::u16string expected;
};

TEST(Utf8ToWideTest, DecodesWellFormedTextAndDropsEveryMalformedSequence) {
    // Some literals are split because a hex escape swallows every hex digit after it: \x9F
    // followed directly by e would be read as one escape.
    const SUtf8Case cases[] = {
        {"ASCII", "Copy disc", u"Copy disc"},
        {"two bytes",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         u"Gr\u00FC\u00DFe"},
        {"Devanagari and Thai (U+0800-U+0FFF)", "\xE0\xA4\xB9\xE0\xB8\x81", u"\u0939\u0E01"},
        {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {"beyond U+FFFF becomes a surrogate pair", "a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z"},
        {"the last code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         u"ab"},
        {"a truncated sequence at the end", "ab\xE6\x97", u"ab"},
        {"the continuation bytes of a truncated sequence are decoded on their own",
         "\xE6\x97"
         "b",
         u"b"},
        {"the overlong pair C0 AF",
         "a\xC0\xAF"
         "b",
         u"ab"},
        {"an overlong three-byte form", "\xE0\x80\xAF", u""},
        {"the encoded surrogate ED A0 80",
         "a\xED\xA0\x80"
         "b",
         u"ab"},
        {"a value above U+10FFFF", "\xF4\x90\x80\x80!", u"!"},
        {"a lead byte 11111xxx", "\xF8\x88\x80\x80\x80x", u"x"},
        {"a lead followed by a non-continuation byte",
         "\xC3"
         "A",
         u"A"},
        {"the text ends at its first zero byte", "ab\0cd", u"ab"},
        {"empty", "", u""},
    };
    // For E0 80 AF the overlong lead is dropped first, then 80 and AF each fail as leads, so the
    // result is empty.
    for (const SUtf8Case& c : cases) {
        EXPECT_EQ(twjumplist::utf8ToWide(c.bytes), c.expected) << c.what;
    }
    EXPECT_EQ(twjumplist::utf8ToWide(nullptr), u"");
}

}  // namespace
