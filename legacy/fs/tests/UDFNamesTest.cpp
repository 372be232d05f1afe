/*
 * Checks how names are shortened, copied, validated and hashed for UDF. The helpers wrap the
 * pointer-and-length calls in strings, and digitValue turns the eight characters after the dash
 * back into a number that can be compared with HashName's result. The tables cover both character
 * widths, whose limits are 254 and 127 characters, and the cases where a name is copied instead of
 * hashed.
 */
#include "legacy/fs/UDFNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A character's index is its digit value, so the order matters. The dash is itself a digit, which
// is why digitValue is told where the separator stands instead of searching for it.
const std::u16string kDigits = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_-";

std::u16string shorten(const std::u16string& name, int32_t width, uint32_t counter) {
    char16_t out[300];
    const int32_t n =
        ShortenName(name.data(), static_cast<int32_t>(name.size()), width, counter, out);
    return std::u16string(out, static_cast<size_t>(n));
}

// The value that the eight characters after position `dash` stand for.
uint64_t digitValue(const std::u16string& shortened, size_t dash) {
    uint64_t v = 0;
    for (size_t i = dash + 1; i < dash + 9; ++i) {
        const size_t d = kDigits.find(shortened[i]);
        EXPECT_NE(d, std::u16string::npos);
        // Base 38, most significant digit first: "0000001A" gives 1 * 38 + 10 = 48.
        v = v * 38 + d;
    }
    return v;
}

std::u16string letters(size_t count) {
    std::u16string s;
    for (size_t i = 0; i < count; ++i) {
        // The alphabet repeats without a dot, so these names have no extension: letters(28) ends
        // in "zab".
        s += static_cast<char16_t>(u'a' + i % 26);
    }
    return s;
}

uint64_t hashOf(const std::u16string& name) {
    return HashName(name.data(), static_cast<int32_t>(name.size()));
}

struct ShapeCase {
    const char* what;
    std::u16string name;
    int32_t width;
    uint32_t counter;
    std::u16string before;  // the text before the "-" and the eight digits
    std::u16string after;   // the text after them
};

TEST(UDFNamesTest, ShortenedNamesKeepBaseAndExtensionAroundTheHash) {
    const std::u16string ext200 = u"." + letters(199);
    const ShapeCase cases[] = {
        {"300 characters, 8-bit", letters(300), 8, 0, letters(245), u""},
        {"300 characters, 16-bit", letters(300), 16, 0, letters(118), u""},
        {"a 200-character extension fills the room", u"name" + ext200, 16, 0, u"",
         ext200.substr(0, 118)},
        {"a long name keeps its short extension", letters(260) + u".txt", 8, 0, letters(241),
         u".txt"},
        {"an invalid base character forces a change", u"a:b.txt", 8, 0, u"a_b", u".txt"},
        {"a replacement after \"_\" is dropped", u"a:?b", 8, 0, u"a_b", u""},
        {"an \"_\" of the name also absorbs a replacement", u"a_:b", 8, 0, u"a_b", u""},
        {"control characters count as invalid", u"a\tb\x01", 8, 0, u"a_b_", u""},
        {"extension characters are replaced and dropped too", u"a:b.t??", 8, 0, u"a_b", u".t_"},
        {"a counter hashes a valid short name", u"readme.txt", 16, 1, u"readme", u".txt"},
        {"a leading dot is no extension", u".profile", 8, 1, u".profile", u""},
        {"only the last dot starts the extension", u"a.b.c", 8, 3, u"a.b", u".c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string out = shorten(c.name, c.width, c.counter);
        // The 9 is the dash plus eight digits, as in 245 + 9 = 254 or 241 + 9 + 4 = 254. This must
        // hold before the indexing below, hence the assertion that stops the test.
        ASSERT_EQ(out.size(), c.before.size() + 9 + c.after.size());
        EXPECT_EQ(out.substr(0, c.before.size()), c.before);
        EXPECT_EQ(out[c.before.size()], u'-');
        EXPECT_EQ(out.substr(c.before.size() + 9), c.after);
        // The hash covers the whole original name, including characters that were cut or replaced.
        // The counter is added after the remainder; the modulus is far enough below 38^8 that any
        // 32-bit counter still fits in eight digits.
        EXPECT_EQ(digitValue(out, c.before.size()), hashOf(c.name) % 3512479453907 + c.counter);
        EXPECT_LE(out.size(), c.width == 8 ? 254u : 127u);
    }
}

TEST(UDFNamesTest, NamesThatNeedNoChangeAreCopied) {
    struct Case {
        std::u16string name;
        int32_t width;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"readme.txt", 8, u"readme.txt"},
        {u"say \"hi\".txt", 8, u"say \"hi\".txt"},
        {u"name.t?t", 16, u"name.t_t"},  // only the base decides; the extension is cleaned
        {u"x.a::b", 8, u"x.a__b"},       // nothing is dropped when copying
        {letters(254), 8, letters(254)},
        {letters(127), 16, letters(127)},
        {u"", 8, u""},
    };
    for (const auto& c : cases) {
        // Copying needs counter 0, since any other counter used here hashes even a valid short
        // name.
        EXPECT_EQ(shorten(c.name, c.width, 0), c.expected);
    }
    // One character over the limit switches from copying to hashing: 245 + 9 = 254 and 118 + 9 =
    // 127.
    EXPECT_EQ(shorten(letters(255), 8, 0).size(), 254u);
    EXPECT_EQ(shorten(letters(128), 16, 0).size(), 127u);
}

TEST(UDFNamesTest, CountersGiveNeighbouringHashValues) {
    const std::u16string name = u"report.doc";
    const std::u16string one = shorten(name, 8, 1);
    const std::u16string two = shorten(name, 8, 2);
    EXPECT_NE(one, two);
    // "report" takes positions 0 to 5, so the dash is at 6, the digits at 7 to 14 and ".doc"
    // starts at 15.
    EXPECT_EQ(digitValue(two, 6), digitValue(one, 6) + 1);
    EXPECT_EQ(one.substr(0, 6), two.substr(0, 6));
    EXPECT_EQ(one.substr(15), two.substr(15));
}

TEST(UDFNamesTest, ValidityAndHash) {
    EXPECT_TRUE(IsValidName(u"a \"b\".-_~", 9));
    for (char16_t c : std::u16string(u"*\\:;?/<>|\x1f")) {
        // The neighbours are valid letters, so the middle character alone decides the result.
        const char16_t name[] = {u'a', c, u'b'};
        EXPECT_FALSE(IsValidName(name, 3)) << static_cast<int>(c);
    }
    EXPECT_TRUE(IsValidName(u"", 0));

    EXPECT_NE(hashOf(u"ab"), hashOf(u"ba"));
    EXPECT_NE(hashOf(u"a"), hashOf(u"a."));
    EXPECT_EQ(hashOf(u"same name"), hashOf(u"same name"));
    EXPECT_LT(hashOf(letters(5000)), 281539415903521u);
    // Far longer than any file name: the key index stays inside the table.
    EXPECT_LT(hashOf(letters(40000)), 281539415903521u);
}

}  // namespace
