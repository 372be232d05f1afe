/*
 * Runs CharCursor and the position methods of strings over the same text in several stored
 * encodings, so that character indexes and byte offsets drift apart. A cursor is driven by read(),
 * which loads the next character or returns false; current() and currentPosition() then describe
 * what was read. A StringPosition pairs a character index with a byte offset, and the tests expect
 * both halves to agree with positionAt.
 */
#include <gtest/gtest.h>

#include <string>

#include "StringTestSupport.h"
#include "vanto/core/CharCursor.h"
#include "vanto/core/Exception.h"

namespace vanto {
namespace {

using testing::storedInEveryEncoding;

// Cycles through characters of two, one and four UTF-8 bytes, so an index mistaken for a byte
// offset shows up at once: letters(4) is U+00E9, x, U+1F600, U+00E9.
std::u32string letters(int n) {
    std::u32string text;
    for (int i = 0; i < n; ++i) {
        text += static_cast<char32_t>(i % 3 == 0 ? U'\u00E9' : (i % 3 == 1 ? U'x' : U'\U0001F600'));
    }
    return text;
}

TEST(CharCursor, DeliversEveryCharacterOnceAtItsPosition) {
    // The cursor fetches characters in batches of 16, so these lengths fall just below, on and
    // just above one batch and two.
    for (const int n : {0, 1, 15, 16, 17, 32, 33}) {
        for (const auto& [encoding, text] : storedInEveryEncoding(letters(n))) {
            SCOPED_TRACE(std::string(encoding) + " length " + std::to_string(n));
            CharCursor cursor = CharCursor::over(*text);
            EXPECT_EQ(cursor.length(), n);
            const std::u32string expected = letters(n);
            for (int i = 0; i < n; ++i) {
                ASSERT_TRUE(cursor.read());
                EXPECT_EQ(cursor.current(), static_cast<std::uint32_t>(expected[i]));
                EXPECT_EQ(cursor.currentPosition(), text->positionAt(i));
            }
            EXPECT_FALSE(cursor.read());
            EXPECT_EQ(cursor.currentPosition(), StringPosition::end());
        }
    }
}

TEST(CharCursor, ReadsBackwardAndSeeks) {
    const String text(u"abcdefg");
    // Reading backward starts with the character that ends at the given position: from index 5 the
    // first one is "e" at index 4, and "f" is not delivered.
    CharCursor backward = CharCursor::over(*text, text->positionAt(5), false);
    std::u32string seen;
    while (backward.read()) {
        seen += static_cast<char32_t>(backward.current());
    }
    EXPECT_EQ(seen, U"edcba");

    CharCursor forward = CharCursor::over(*text);
    forward.read();
    forward.read();
    // Two reads have passed "a" and "b"; after seeking to index 1 the next read must deliver "b"
    // again.
    forward.seek(text->positionAt(1));  // within the batch
    ASSERT_TRUE(forward.read());
    EXPECT_EQ(forward.current(), U'b');
    forward.seek(StringPosition::end());
    EXPECT_FALSE(forward.read());
}

TEST(CharCursor, UnknownLengthsOfArgumentsAreCounted) {
    CharCursor pairs = CharCursor::over(u"a\U0001F600b");
    EXPECT_FALSE(pairs.knowsLength());
    // The argument is a bare pointer, so length() has to count up to the terminator: four UTF-16
    // units, but three characters because the pair is one.
    EXPECT_EQ(pairs.length(), 3);
    // The cast selects the overload for narrow text; a null pointer reads as an empty text.
    CharCursor empty = CharCursor::over(static_cast<const char*>(nullptr));
    EXPECT_FALSE(empty.read());
    EXPECT_EQ(empty.length(), 0);
    const TCharList<std::uint32_t> set{reinterpret_cast<const std::uint32_t*>(U"xyz")};
    CharCursor setCursor = CharCursor::over(set);
    EXPECT_EQ(setCursor.length(), 3);
    EXPECT_EQ(set.count, 3) << "the count is stored back";
}

TEST(StringPositions, PositionArithmeticAndSingleCharacters) {
    for (const auto& [encoding, text] : storedInEveryEncoding(U"h\u00E9llo")) {
        SCOPED_TRACE(encoding);
        EXPECT_EQ(text->positionAt(-1), StringPosition::end());
        EXPECT_EQ(text->positionAt(text->getLength()),
                  (StringPosition{text->getLength(), text->getByteLength()}));
        const StringPosition one = text->positionAt(1);
        const StringPosition four = text->offsetPosition(one, 3);
        // Offsets count characters, not bytes: in UTF-8 position 1 is {1, 1} and position 4 is {4,
        // 5}, because U+00E9 takes two bytes.
        EXPECT_EQ(four, text->positionAt(4));
        EXPECT_EQ(text->offsetPosition(four, -3), one);
        EXPECT_EQ(text->offsetPosition(one, 0), one);

        StringPosition pos = text->positionAt(text->getLength());
        // At the end nextChar returns 0 and leaves the position where it was, so a loop can stop
        // on 0 if the text holds no zero character.
        EXPECT_EQ(text->nextChar(pos), 0u);
        EXPECT_EQ(pos, text->positionAt(text->getLength()));
        pos = {0, 0};
        EXPECT_EQ(text->nextChar(pos), U'h');
        EXPECT_EQ(text->nextChar(pos), U'\u00E9');
        EXPECT_EQ(pos, text->positionAt(2));
        EXPECT_EQ(text->charAt(1), U'\u00E9');
        EXPECT_EQ(text->charAtChecked(5), 0u);
        EXPECT_EQ(text->charAtChecked(-1), 0u);
    }
}

TEST(StringPositions, PreviousCharacterNeedsABackwardEncoding) {
    const String utf8 = String::fromUTF8Bytes("ab");
    StringPosition pos = utf8->positionAt(2);
    EXPECT_EQ(utf8->previousChar(pos), U'b');
    EXPECT_EQ(pos, utf8->positionAt(1));
    pos = {0, 0};
    EXPECT_EQ(utf8->previousChar(pos), 0u);

    const String codePage("ab");
    EXPECT_FALSE(codePage->canMoveBackward());
    pos = codePage->positionAt(2);
    EXPECT_THROW(codePage->previousChar(pos), CMethodNotImplementedError);
}

TEST(StringPositions, HashDependsOnlyOnTheCodePoints) {
    const struct {
        std::u32string text;
        std::int32_t hash;
    } cases[] = {{U"", 0}, {U"a", 97}, {U"abc", 6959}};
    for (const auto& c : cases) {
        for (const auto& [encoding, text] : storedInEveryEncoding(c.text)) {
            SCOPED_TRACE(encoding);
            EXPECT_EQ(text->hashCode(), c.hash);
        }
    }
    const auto stored = storedInEveryEncoding(U"\u00E9t\U0001F600");
    for (const auto& [encoding, text] : stored) {
        // The first stored form serves as the reference, so this checks agreement between
        // encodings and not a fixed number.
        EXPECT_EQ(text->hashCode(), stored.front().text->hashCode()) << encoding;
    }
}

}  // namespace
}  // namespace vanto
