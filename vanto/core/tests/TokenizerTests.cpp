/*
 * Checks how a tokenizer for a single separator and one for lines cut a text into pieces. Both are
 * drained by the same template, which needs just hasMoreTokens and nextToken. Pieces are compared
 * as UTF-8 with null spelled out, so an empty piece can't pass for a missing one. Reading past the
 * end gives a null text instead of failing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Tokenizer.h"

namespace vanto {
namespace {

// A piece as UTF-8, or "<null>" for the null text.
std::string shown(const String& text) {
    return text.isNull() ? "<null>" : text.toStdString();
}

template <class Tokenizer>
std::vector<std::string> allTokens(Tokenizer& tokens) {
    std::vector<std::string> pieces;
    // An empty piece comes back as null, just like a read past the end, so hasMoreTokens has to
    // end the loop, not the null.
    while (tokens.hasMoreTokens()) {
        pieces.push_back(shown(tokens.nextToken()));
    }
    return pieces;
}

// A separator ends the piece before it: "a//" gives "a" and a null piece, with nothing after the
// last slash.
TEST(StringTokenizer, CutsAtTheSeparator) {
    const struct {
        const char* text;
        char16_t separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a&&b", u'&', {"a", "<null>", "b"}},
        {"/a/b", u'/', {"<null>", "a", "b"}},
        {"a/b/", u'/', {"a", "b"}},
        {"a//", u'/', {"a", "<null>"}},
        {"/", u'/', {"<null>"}},
        {"//", u'/', {"<null>", "<null>"}},
        {"abc", u'/', {"abc"}},
        {"", u'/', {}},
        {"x.y.z", u'.', {"x", "y", "z"}},
        {"\xC3\xA9/\xF0\x9F\x98\x80/\xE6\x97\xA5",
         u'/',
         {"\xC3\xA9", "\xF0\x9F\x98\x80", "\xE6\x97\xA5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The source is UTF-8; the tokenizer reads its own UTF-16 copy.
        CStringTokenizerEnum tokens(String::fromUTF8Bytes(c.text), c.separator);
        EXPECT_EQ(tokens.countTokens(), static_cast<std::int32_t>(c.pieces.size()));
        EXPECT_EQ(allTokens(tokens), c.pieces);
        EXPECT_TRUE(tokens.nextToken().isNull()) << "past the end";
        EXPECT_FALSE(tokens.hasMoreTokens());
    }
}

TEST(StringTokenizer, PiecesAreUTF16Copies) {
    CStringTokenizerEnum tokens(String::fromUTF8Bytes("ab/c"), u'/');
    const String piece = tokens.nextToken();
    EXPECT_TRUE(piece->hasEncoding(kTagUTF16));
    EXPECT_EQ(piece.toStdString(), "ab");
}

TEST(StringTokenizer, CountsTheWholeTextWhateverWasRead) {
    CStringTokenizerEnum tokens(String("x/y"), u'/');
    EXPECT_EQ(tokens.countTokens(), 2);
    EXPECT_EQ(shown(tokens.nextToken()), "x");
    // Counting leaves the read position alone: "y" still comes next.
    EXPECT_EQ(tokens.countTokens(), 2);
    EXPECT_EQ(shown(tokens.nextToken()), "y");
    EXPECT_EQ(tokens.countTokens(), 2);
}

// Carriage returns are dropped wherever they stand, so "a\rb\r\r\nc" gives "ab" and "c", and a
// lone "\r" leaves no line.
TEST(StringLineTokenizer, CutsAtLineFeedsWithoutCarriageReturns) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "<null>", "b"}},
        {"a", {"a"}},
        {"", {}},
        {"\n", {"<null>"}},
        {"\r", {}},
        {"a\rb\r\r\nc", {"ab", "c"}},
        {"\n\nx\n", {"<null>", "<null>", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        CStringLineTokenizerEnum lines(String(c.text));
        EXPECT_EQ(allTokens(lines), c.lines);
        EXPECT_TRUE(lines.nextToken().isNull()) << "past the end";
    }
}

}  // namespace
}  // namespace vanto
