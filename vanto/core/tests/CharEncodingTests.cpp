/*
 * Pins down how five character encodings decode, count, synchronise and encode, including
 * malformed input, and then compares the conversions with iconv. Most tests are tables: a row
 * names an encoding by its Enc value, encodingOf turns that into the shared ICharEncoding object,
 * and one loop runs each row through it. Texts are byte vectors built by b8, u16 and u32, and
 * positions are byte offsets into them. Decoders report failure as -1, while encoders report it by
 * returning the position they were given. Strict methods accept a character only at the given
 * position; lenient ones search on for the nearest one.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/CharEncoding.h"
#include "vanto/core/CharEncodings.h"
#include "vanto/core/Exception.h"

namespace vanto {
namespace {

using Bytes = std::vector<unsigned char>;
using Ints = std::vector<std::int32_t>;

enum class Enc { UTF8, UTF16, UTF32, CP, Latin1 };

// Latin1 leaves the switch and reaches the last return, so each path yields an object. A new
// enumerator without its own case would also end there and be tested as Latin-1 without any error.
const ICharEncoding& encodingOf(Enc e) {
    switch (e) {
        case Enc::UTF8:
            return *getUTF8CharEncoding();
        case Enc::UTF16:
            return *getUTF16CharEncoding();
        case Enc::UTF32:
            return *getUTF32CharEncoding();
        case Enc::CP:
            return *getCPCharEncoding();
        case Enc::Latin1:
            break;
    }
    return *getLatin1CharEncoding();
}

// The elements are int so that a variable can be passed, as b8({byte}) does in the code page test;
// a braced list of unsigned char would reject that as narrowing. Values above 0xFF are cut to
// their low byte.
Bytes b8(std::initializer_list<int> bytes) {
    Bytes out;
    for (const int b : bytes) {
        out.push_back(static_cast<unsigned char>(b));
    }
    return out;
}

// Little-endian 16-bit units.
Bytes u16(std::initializer_list<int> units) {
    Bytes out;
    for (const int u : units) {
        // The low byte goes first: 0xD83D becomes 3D D8. A unit has to lie in 0 to 0xFFFF, since
        // higher bits are cut off.
        out.push_back(static_cast<unsigned char>(u & 0xFF));
        out.push_back(static_cast<unsigned char>(u >> 8));
    }
    return out;
}

// Little-endian 32-bit units.
Bytes u32(std::initializer_list<std::uint32_t> units) {
    Bytes out;
    for (const std::uint32_t u : units) {
        for (int i = 0; i < 4; ++i) {
            // Shifts by 0, 8, 16 and 24 bits put the low byte first: 0x1F600 becomes 00 F6 01 00.
            out.push_back(static_cast<unsigned char>(u >> (8 * i)));
        }
    }
    return out;
}

// A literal passed here ends at its first zero byte, because the string_view is then built from a
// plain pointer. Texts with embedded zeros need b8 or a std::string.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::int32_t sizeOf(const Bytes& bytes) {
    return static_cast<std::int32_t>(bytes.size());
}

// Decodes with one encoding and encodes with another, dropping what the target cannot hold.
Bytes transcode(const ICharEncoding& from, const Bytes& text, const ICharEncoding& to) {
    Bytes out;
    std::int32_t codePoint = 0;
    // readNext passes over malformed units and returns the offset after the character it found, or
    // -1 when none is left. Malformed input therefore disappears from the result just like
    // characters the target cannot hold.
    for (std::int32_t pos = 0;
         (pos = from.readNext(codePoint, text.data(), sizeOf(text), pos)) >= 0;) {
        const std::int32_t size = to.getEncodedSize(codePoint);
        if (size == 0) {
            continue;
        }
        const std::int32_t at = sizeOf(out);
        // The output grows by exactly the announced size, so the check on the next line also
        // proves that getEncodedSize and encode agree: encode has to end at the new end of the
        // buffer.
        out.resize(out.size() + static_cast<std::size_t>(size));
        EXPECT_EQ(to.encode(codePoint, out.data(), sizeOf(out), at), at + size);
    }
    return out;
}

// ---- objects, tags and accessors ----

TEST(CharEncoding, EachEncodingIsOneRegistryObjectWithItsTagNameAndLimits) {
    struct Case {
        Enc e;
        std::uint32_t tag;
        const char* tagText;
        const char* name;
        std::int32_t maxCharSize;
        bool backward;
    };
    const Case cases[] = {
        {Enc::UTF8, kTagUTF8, "UTF8", "UTF-8", 4, true},
        {Enc::UTF16, kTagUTF16, "UF16", "UTF-16", 4, true},
        {Enc::UTF32, kTagUTF32, "UF32", "UTF-32", 4, true},
        {Enc::CP, kTagCodePage, "CDPG", "CodePage", 1, false},
        {Enc::Latin1, kTagLatin1, "LAT1", "Latin-1", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ICharEncoding& encoding = encodingOf(c.e);
        EXPECT_EQ(encoding.getTag(), c.tag);
        // Read as four bytes in memory order, the tag spells its text. On a little-endian machine
        // the first letter is therefore the lowest byte of the constant.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c.tag), 4), c.tagText);
        EXPECT_STREQ(encoding.getName(), c.name);
        EXPECT_EQ(encoding.getMaxCharSize(), c.maxCharSize);
        EXPECT_EQ(encoding.canReadBackward(), c.backward);
        EXPECT_EQ(charEncodingOfTag(c.tag), &encoding);
        // Encodings are compared by address, here and in charEncodingOfTag, so repeated lookups
        // have to give the same object and not an equal copy.
        EXPECT_EQ(&encodingOf(c.e), &encoding);
    }
    // A tag that belongs to no encoding gives null instead of a default encoding, so a caller has
    // to test the result before using it.
    EXPECT_EQ(charEncodingOfTag(0), nullptr);
    EXPECT_EQ(charEncodingOfTag(0x38465456), nullptr);
    // The getter returns a reference to one lasting holder; the addresses compared here are those
    // of the holder, not of the encoding.
    EXPECT_EQ(&getUTF8CharEncoding(), &getUTF8CharEncoding());
    EXPECT_NE(interfaceCast<ICharEncoding>(getCPCharEncoding()), nullptr);
}

// ---- strict forward decoding and character sizes ----

struct DecodeCase {
    const char* label;
    Enc e;
    Bytes text;
    std::int32_t position;
    std::int32_t next;  // -1: malformed or at the end
    // Rows that expect a failure leave this at 0; it is not compared for them.
    std::int32_t codePoint = 0;
    // Lets a row claim fewer bytes than its buffer holds. C3 A9 with length 1 must fail although
    // the second byte is present, which shows that the decoder goes by the length.
    std::int32_t length = -1;  // -1: the whole text
};

// Strict decoding looks for a character exactly at the position and returns the offset behind it.
// The three bytes E2 82 AC give 2 << 12 | 2 << 6 | 0x2C = 0x20AC and the result 3. The pair D83D
// DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 and the result 4. A character cut off by the
// end of the text is a failure, not a partial result.
TEST(CharEncoding, DecodeNextAndGetCharSizeFollowTheStrictRules) {
    // UTF-32 units are passed through without a range check. All bits set decodes to code point -1
    // with the result 4, so success has to be read from the returned offset and not from the code
    // point.
    const DecodeCase cases[] = {
        {"utf8 ascii", Enc::UTF8, b8({0x41}), 0, 1, 0x41},
        {"utf8 continuation byte cannot start", Enc::UTF8, b8({0x80, 0x41}), 0, -1},
        {"utf8 0xFF cannot start", Enc::UTF8, b8({0xFF, 0x41}), 0, -1},
        {"utf8 0xF8 cannot start", Enc::UTF8, b8({0xF8, 0x88, 0x80, 0x80, 0x80}), 0, -1},
        {"utf8 C0 80 is malformed", Enc::UTF8, b8({0xC0, 0x80}), 0, -1},
        {"utf8 C1 81 is accepted", Enc::UTF8, b8({0xC1, 0x81}), 0, 2, 0x41},
        {"utf8 two bytes", Enc::UTF8, b8({0xC3, 0xA9}), 0, 2, 0xE9},
        {"utf8 E0 80 80 decodes to 0", Enc::UTF8, b8({0xE0, 0x80, 0x80}), 0, 3, 0},
        {"utf8 encoded surrogate", Enc::UTF8, b8({0xED, 0xA0, 0x80}), 0, 3, 0xD800},
        {"utf8 three bytes", Enc::UTF8, b8({0xE2, 0x82, 0xAC}), 0, 3, 0x20AC},
        {"utf8 four bytes", Enc::UTF8, b8({0xF0, 0x9F, 0x98, 0x80}), 0, 4, 0x1F600},
        {"utf8 overlong four bytes", Enc::UTF8, b8({0xF0, 0x80, 0x80, 0x80}), 0, 4, 0},
        {"utf8 largest value", Enc::UTF8, b8({0xF4, 0x8F, 0xBF, 0xBF}), 0, 4, 0x10FFFF},
        {"utf8 above 0x10FFFF", Enc::UTF8, b8({0xF4, 0x90, 0x80, 0x80}), 0, -1},
        {"utf8 F7 lead above 0x10FFFF", Enc::UTF8, b8({0xF7, 0xBF, 0xBF, 0xBF}), 0, -1},
        {"utf8 truncated at the end", Enc::UTF8, b8({0xE2, 0x82}), 0, -1},
        {"utf8 truncated by the length", Enc::UTF8, b8({0xC3, 0xA9}), 0, -1, 0, 1},
        {"utf8 ascii where a continuation belongs", Enc::UTF8, b8({0xE2, 0x41, 0xAC}), 0, -1},
        {"utf8 inside the text", Enc::UTF8, b8({0x41, 0xC3, 0xA9}), 1, 3, 0xE9},
        {"utf8 at the end", Enc::UTF8, b8({0x41}), 1, -1},
        {"utf8 negative position", Enc::UTF8, b8({0x41}), -1, -1},
        {"utf16 one unit", Enc::UTF16, u16({0x41}), 0, 2, 0x41},
        {"utf16 last BMP unit", Enc::UTF16, u16({0xFFFF}), 0, 2, 0xFFFF},
        {"utf16 pair", Enc::UTF16, u16({0xD83D, 0xDE00}), 0, 4, 0x1F600},
        {"utf16 lone low surrogate", Enc::UTF16, u16({0xDE00, 0x41}), 0, -1},
        {"utf16 two low surrogates", Enc::UTF16, u16({0xDE00, 0xDE00}), 0, -1},
        {"utf16 high surrogate before a letter", Enc::UTF16, u16({0xD800, 0x41}), 0, -1},
        {"utf16 high surrogate at the end", Enc::UTF16, u16({0xD800}), 0, -1},
        {"utf16 pair cut by the length", Enc::UTF16, u16({0xD83D, 0xDE00}), 0, -1, 0, 3},
        {"utf16 one byte left", Enc::UTF16, b8({0x41}), 0, -1},
        {"utf32 value above 0x10FFFF", Enc::UTF32, u32({0x110000}), 0, 4, 0x110000},
        {"utf32 surrogate value", Enc::UTF32, u32({0xD800}), 0, 4, 0xD800},
        {"utf32 all bits set", Enc::UTF32, u32({0xFFFFFFFF}), 0, 4, -1},
        {"utf32 three bytes left", Enc::UTF32, b8({0x41, 0, 0}), 0, -1},
        {"latin1 byte", Enc::Latin1, b8({0xE9}), 0, 1, 0xE9},
        {"latin1 C1 byte", Enc::Latin1, b8({0x80}), 0, 1, 0x80},
        {"latin1 at the end", Enc::Latin1, b8({0x41}), 1, -1},
        {"codepage euro", Enc::CP, b8({0x80}), 0, 1, 0x20AC},
        {"codepage unassigned byte", Enc::CP, b8({0x81}), 0, 1, 0x81},
        {"codepage last C1 byte", Enc::CP, b8({0x9F}), 0, 1, 0x178},
        {"codepage latin letter", Enc::CP, b8({0xE9}), 0, 1, 0xE9},
        {"codepage zero byte", Enc::CP, b8({0x00}), 0, 1, 0},
        {"codepage at the end", Enc::CP, b8({0x41}), 1, -1},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = encodingOf(c.e);
        const std::int32_t length = c.length < 0 ? sizeOf(c.text) : c.length;
        // No row expects 0x7777, so a decoder that reports success without storing a code point is
        // caught.
        std::int32_t codePoint = 0x7777;
        EXPECT_EQ(encoding.decodeNext(codePoint, c.text.data(), length, c.position), c.next);
        if (c.next >= 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
        // The size is the distance from the position to the next character: for C3 A9 at offset 1
        // it is 3 - 1 = 2. Where decodeNext fails, getCharSize has to fail as well, with -1.
        EXPECT_EQ(encoding.getCharSize(c.text.data(), length, c.position),
                  c.next < 0 ? -1 : c.next - c.position);
    }
}

// ---- lenient forward reading and synchronisation ----

struct ReadCase {
    const char* label;
    Enc e;
    Bytes text;
    std::int32_t position;
    std::int32_t next;  // -1: nothing valid before the end
    // Offset at which the character found begins, the result expected of syncForward; -1 goes
    // together with a next of -1.
    std::int32_t start = -1;
    std::int32_t codePoint = 0;
};

// Lenient reading moves on until a character decodes. In E2 82 E2 82 AC the first lead fails
// because its third byte is another lead, and the continuation byte at 1 cannot start a character,
// so the character found runs from 2 to 5. UTF-16 moves on by whole units: a lone D800 before a
// pair is passed over as two bytes.
TEST(CharEncoding, ReadNextAndSyncForwardSkipMalformedUnits) {
    const ReadCase cases[] = {
        {"utf8 stray continuation", Enc::UTF8, b8({0x80, 0x41}), 0, 2, 1, 0x41},
        {"utf8 truncated sequence at the end", Enc::UTF8, b8({0x41, 0xE2, 0x82}), 1, -1},
        {"utf8 C0 80 skipped byte by byte", Enc::UTF8, b8({0xC0, 0x80, 0x41}), 0, 3, 2, 0x41},
        {"utf8 restarts after a failed lead", Enc::UTF8, b8({0xE2, 0x82, 0xE2, 0x82, 0xAC}), 0, 5,
         2, 0x20AC},
        {"utf8 invalid leads", Enc::UTF8, b8({0xFF, 0xF8, 0xC3, 0xA9}), 0, 4, 2, 0xE9},
        {"utf8 nothing valid", Enc::UTF8, b8({0xF4, 0x90, 0x80, 0x80}), 0, -1},
        {"utf8 empty", Enc::UTF8, Bytes{}, 0, -1},
        {"utf8 valid at the position", Enc::UTF8, b8({0x41, 0x42}), 1, 2, 1, 0x42},
        {"utf16 lone low surrogate", Enc::UTF16, u16({0xDE00, 0x41}), 0, 4, 2, 0x41},
        {"utf16 lone high before a pair", Enc::UTF16, u16({0xD800, 0xD83D, 0xDE00}), 0, 6, 2,
         0x1F600},
        {"utf16 lone high at the end", Enc::UTF16, u16({0xD800}), 0, -1},
        {"utf16 odd trailing byte", Enc::UTF16, b8({0x41, 0x00, 0x42}), 2, -1},
        {"utf32 partial unit", Enc::UTF32, b8({0x41, 0, 0, 0, 0x42, 0}), 4, -1},
        {"utf32 unit", Enc::UTF32, u32({0x41, 0x10FFFF}), 4, 8, 4, 0x10FFFF},
        {"latin1 at the end", Enc::Latin1, b8({0x41}), 1, -1},
        {"codepage byte", Enc::CP, b8({0x41, 0x80}), 1, 2, 1, 0x20AC},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = encodingOf(c.e);
        std::int32_t codePoint = 0x7777;
        EXPECT_EQ(encoding.readNext(codePoint, c.text.data(), sizeOf(c.text), c.position), c.next);
        if (c.next >= 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
        // Both methods make the same search, but this one returns where the character starts and
        // readNext where it ends. A caller that needs the whole range has to use both.
        EXPECT_EQ(encoding.syncForward(c.text.data(), sizeOf(c.text), c.position), c.start);
    }
}

// ---- counting and character offsets ----

TEST(CharEncoding, CountCharsAndGetOffsetOfCharPassOverMalformedUnits) {
    struct Case {
        const char* label;
        Enc e;
        Bytes text;
        std::vector<std::pair<std::int32_t, std::int32_t>> countFrom;  // position, count
        Ints offsets;  // getOffsetOfChar for n = 0, 1, 2, ...
    };
    // In the first row the text holds a letter at 0, a stray byte at 1, a two-byte character at 2
    // and a cut sequence at 4. Counting from 0 gives 2, from 1 or 2 it gives 1, and from 4 it
    // gives 0, because the cut sequence is not a character. A position that is negative or beyond
    // the end also counts 0.
    const Case cases[] = {
        {"utf8",
         Enc::UTF8,
         b8({0x41, 0x80, 0xC3, 0xA9, 0xE2, 0x82}),
         {{0, 2}, {1, 1}, {2, 1}, {4, 0}, {6, 0}, {-1, 0}},
         {0, 1, 4, -1}},
        {"utf8 leading garbage",
         Enc::UTF8,
         b8({0xBF, 0xF0, 0x9F, 0x98, 0x80, 0x41}),
         {{0, 2}, {2, 1}},
         {0, 5, 6, -1}},
        {"utf16",
         Enc::UTF16,
         u16({0x41, 0xDE00, 0xD83D, 0xDE00, 0xD800}),
         {{0, 2}, {2, 1}, {4, 1}, {6, 0}, {10, 0}},
         {0, 2, 8, -1}},
        {"utf32",
         Enc::UTF32,
         b8({1, 0, 0, 0, 2, 0, 0, 0, 3, 0}),
         {{0, 2}, {4, 1}, {8, 0}, {10, 0}},
         {0, 4, 8, -1}},
        {"latin1",
         Enc::Latin1,
         b8({0x41, 0xE9, 0x80}),
         {{0, 3}, {2, 1}, {3, 0}, {5, 0}, {-1, 0}},
         {0, 1, 2, 3, -1}},
        {"codepage",
         Enc::CP,
         b8({0x41, 0x81, 0x80}),
         {{0, 3}, {2, 1}, {3, 0}, {5, 0}},
         {0, 1, 2, 3, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = encodingOf(c.e);
        for (const auto& [position, count] : c.countFrom) {
            EXPECT_EQ(encoding.countChars(c.text.data(), sizeOf(c.text), position), count)
                << "from " << position;
        }
        // The offset returned is the end of the first n characters, not the start of the next one.
        // In the first row n = 1 gives 1 although the second character starts at 2 behind a stray
        // byte. For n = 0 the result is 0 even when the text opens with garbage, and -1 means that
        // there are fewer than n characters.
        for (std::size_t n = 0; n < c.offsets.size(); ++n) {
            EXPECT_EQ(encoding.getOffsetOfChar(c.text.data(), sizeOf(c.text), static_cast<int>(n)),
                      c.offsets[n])
                << "n = " << n;
        }
        EXPECT_EQ(encoding.getOffsetOfChar(c.text.data(), sizeOf(c.text), -1), -1);
    }
}

// ---- strict backward decoding ----

// UTF-8 counts long ASCII runs a word at a time: characters and malformed bytes on either side
// of a word boundary are still counted one by one.
TEST(CharEncoding, UTF8CountAcrossWordBoundaries) {
    struct Case {
        const char* label;
        std::string text;
        std::int32_t count;
    };
    const std::string ascii16(16, 'a');
    // Seven letters put the two-byte character on bytes 7 and 8, on both sides of an eight-byte
    // boundary, and the count is 7 + 1 + 16 = 24. Six letters put the three-byte one on bytes 6 to
    // 8, giving 6 + 1 + 16 + 1 = 24. A stray byte adds nothing, so 12 + 16 letters stay 28.
    const Case cases[] = {
        {"ascii", ascii16 + "abc", 19},
        {"two-byte at the end of a word", "aaaaaaa\xC3\xA9" + ascii16, 24},
        {"three-byte across a word", "aaaaaa\xE6\x97\xA5" + ascii16 + "\xE6\x97\xA5", 24},
        {"stray continuation byte", "aaaaaaaaaaaa\x80" + ascii16, 28},
        {"cut sequence at the end", ascii16 + "\xE6\x97", 16},
        {"two-byte in the middle of a long run", ascii16 + ascii16 + "\xC3\xA9" + ascii16, 49},
    };
    const ICharEncoding& utf8 = encodingOf(Enc::UTF8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.text.data());
        EXPECT_EQ(utf8.countChars(bytes, static_cast<std::int32_t>(c.text.size()), 0), c.count);
    }
}

// Backward decoding passes over continuation bytes to the byte before them and decodes from there.
// A multi-byte sequence has to end exactly at the position: C3 A9 80 from 3 fails because its
// sequence ends at 2. An ASCII byte is returned even with stray continuation bytes behind it, so
// the start returned plus the size of the character can be less than the position.
TEST(CharEncoding, DecodePreviousNeedsACharacterEndingAtThePosition) {
    // UTF-16 is not symmetrical here: a lone high surrogate just before the position is returned
    // as the character 0xD800, while the forward table rejects it. A lone low surrogate fails in
    // both directions.
    const DecodeCase cases[] = {
        // next is the expected start of the character here
        {"utf8 two bytes", Enc::UTF8, b8({0x41, 0xC3, 0xA9}), 3, 1, 0xE9},
        {"utf8 lead cut by the position", Enc::UTF8, b8({0x41, 0xC3, 0xA9}), 2, -1},
        {"utf8 ascii before stray continuation", Enc::UTF8, b8({0x41, 0x80}), 2, 0, 0x41},
        {"utf8 ascii before many stray continuations", Enc::UTF8,
         b8({0x41, 0x80, 0x80, 0x80, 0x80}), 5, 0, 0x41},
        {"utf8 sequence ending before the position", Enc::UTF8, b8({0xC3, 0xA9, 0x80}), 3, -1},
        {"utf8 runs off the start", Enc::UTF8, b8({0x80, 0x80}), 2, -1},
        {"utf8 four bytes", Enc::UTF8, b8({0xF0, 0x9F, 0x98, 0x80}), 4, 0, 0x1F600},
        {"utf8 C0 80", Enc::UTF8, b8({0xC0, 0x80}), 2, -1},
        {"utf8 above 0x10FFFF", Enc::UTF8, b8({0xF4, 0x90, 0x80, 0x80}), 4, -1},
        {"utf8 encoded surrogate", Enc::UTF8, b8({0xED, 0xA0, 0x80}), 3, 0, 0xD800},
        {"utf8 invalid lead", Enc::UTF8, b8({0xFE, 0x80}), 2, -1},
        {"utf8 at the start", Enc::UTF8, b8({0x41}), 0, -1},
        {"utf8 past the length", Enc::UTF8, b8({0x41}), 2, -1},
        {"utf16 pair", Enc::UTF16, u16({0x41, 0xD83D, 0xDE00}), 6, 2, 0x1F600},
        {"utf16 lone low surrogate", Enc::UTF16, u16({0x41, 0xDE00}), 4, -1},
        {"utf16 low surrogate at the start", Enc::UTF16, u16({0xDE00}), 2, -1},
        {"utf16 lone high surrogate is a character", Enc::UTF16, u16({0xD800}), 2, 0, 0xD800},
        {"utf16 one byte before", Enc::UTF16, u16({0x41}), 1, -1},
        {"utf32 unit", Enc::UTF32, u32({1, 0x110000}), 8, 4, 0x110000},
        {"utf32 below 4", Enc::UTF32, u32({1}), 3, -1},
        {"latin1 byte", Enc::Latin1, b8({0x41, 0xE9}), 2, 1, 0xE9},
        {"latin1 at the start", Enc::Latin1, b8({0x41}), 0, -1},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::int32_t codePoint = 0x7777;
        EXPECT_EQ(
            encodingOf(c.e).decodePrevious(codePoint, c.text.data(), sizeOf(c.text), c.position),
            c.next);
        if (c.next >= 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
    }
}

// ---- lenient backward reading and synchronisation ----

TEST(CharEncoding, ReadPreviousAndSyncBackwardFindTheNearestCharacter) {
    // The two start fields are separate because the methods disagree in one row: before a lone
    // high surrogate at offset 2, readPrevious passes over it and returns the letter at 0, while
    // syncBackward stops at 2.
    struct Case {
        const char* label;
        Enc e;
        Bytes text;
        std::int32_t position;
        std::int32_t readStart;  // readPrevious
        std::int32_t codePoint;
        std::int32_t syncStart;  // syncBackward
    };
    // A position inside a character is treated differently by the encodings. In UTF-8 the cut
    // sequence is given up: 41 E2 82 AC from 3 yields the letter at 0. In UTF-16 a position
    // between the halves of a pair yields the whole pair, which ends behind the position.
    const Case cases[] = {
        {"utf8 stray continuation after a character", Enc::UTF8, b8({0xC3, 0xA9, 0x80}), 3, 0, 0xE9,
         0},
        {"utf8 lead cut by the position", Enc::UTF8, b8({0x41, 0xC3}), 2, 0, 0x41, 0},
        {"utf8 sequence cut inside", Enc::UTF8, b8({0x41, 0xE2, 0x82, 0xAC}), 3, 0, 0x41, 0},
        {"utf8 C0 80 passed over", Enc::UTF8, b8({0x41, 0xC0, 0x80}), 3, 0, 0x41, 0},
        {"utf8 only continuations", Enc::UTF8, b8({0x80, 0x80}), 2, -1, 0, -1},
        {"utf8 above 0x10FFFF", Enc::UTF8, b8({0xF4, 0x90, 0x80, 0x80}), 4, -1, 0, -1},
        {"utf8 four bytes", Enc::UTF8, b8({0x41, 0xF0, 0x9F, 0x98, 0x80}), 5, 1, 0x1F600, 1},
        {"utf8 at the start", Enc::UTF8, b8({0x41}), 0, -1, 0, -1},
        {"utf16 lone low surrogate", Enc::UTF16, u16({0x41, 0xDE00}), 4, 0, 0x41, 0},
        {"utf16 lone high surrogate", Enc::UTF16, u16({0x41, 0xD800}), 4, 0, 0x41, 2},
        {"utf16 pair", Enc::UTF16, u16({0xD83D, 0xDE00}), 4, 0, 0x1F600, 0},
        {"utf16 position inside a pair", Enc::UTF16, u16({0xD83D, 0xDE00}), 2, 0, 0x1F600, 0},
        {"utf16 only low surrogates", Enc::UTF16, u16({0xDE00, 0xDE00}), 4, -1, 0, -1},
        {"utf16 at the start", Enc::UTF16, u16({0x41}), 0, -1, 0, -1},
        {"utf32 unit", Enc::UTF32, u32({5, 6}), 8, 4, 6, 4},
        {"utf32 below 4", Enc::UTF32, u32({5}), 2, -1, 0, -1},
        {"latin1 byte", Enc::Latin1, b8({0x41, 0xE9}), 2, 1, 0xE9, 1},
        {"latin1 at the start", Enc::Latin1, b8({0x41}), 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = encodingOf(c.e);
        std::int32_t codePoint = 0x7777;
        EXPECT_EQ(encoding.readPrevious(codePoint, c.text.data(), sizeOf(c.text), c.position),
                  c.readStart);
        if (c.readStart >= 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
        EXPECT_EQ(encoding.syncBackward(c.text.data(), sizeOf(c.text), c.position), c.syncStart);
    }
}

// ---- batch reads ----

TEST(CharEncoding, ReadCharsStoresCodePointsAndStartsAndStopsAtTheEnd) {
    struct Case {
        const char* label;
        Enc e;
        bool backward;
        Bytes text;
        std::int32_t position;
        std::int32_t maximum;
        Ints codePoints;
        Ints starts;
        // Position from which the next batch continues: the end of the last character when reading
        // forward, its start when reading backward.
        std::int32_t result;
    };
    // Characters start at 0, 2 and 4, with a stray byte at 1, and the text is 8 bytes long. The
    // starts in the rows below therefore show that the stray byte is passed over without an entry
    // of its own.
    const Bytes utf8 = b8({0x41, 0x80, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80});
    const Bytes utf16 = u16({0x41, 0xDE00, 0xD83D, 0xDE00});
    // With a maximum of 2 the batch ends at 4, behind the second character. With the malformed
    // tail the result is 1 and not 3, because the position stays behind the last character read. A
    // caller should therefore detect the end from a short count, not by comparing the position
    // with the length.
    const Case cases[] = {
        {"utf8 all", Enc::UTF8, false, utf8, 0, 16, {0x41, 0xE9, 0x1F600}, {0, 2, 4}, 8},
        {"utf8 up to the maximum", Enc::UTF8, false, utf8, 0, 2, {0x41, 0xE9}, {0, 2}, 4},
        {"utf8 from the middle", Enc::UTF8, false, utf8, 1, 16, {0xE9, 0x1F600}, {2, 4}, 8},
        {"utf8 nothing asked", Enc::UTF8, false, utf8, 0, 0, {}, {}, 0},
        {"utf8 at the end", Enc::UTF8, false, utf8, 8, 16, {}, {}, 8},
        {"utf8 malformed tail", Enc::UTF8, false, b8({0x41, 0xE2, 0x82}), 0, 16, {0x41}, {0}, 1},
        {"utf8 backwards", Enc::UTF8, true, utf8, 8, 16, {0x1F600, 0xE9, 0x41}, {4, 2, 0}, 0},
        {"utf8 backwards up to the maximum", Enc::UTF8, true, utf8, 8, 1, {0x1F600}, {4}, 4},
        {"utf8 backwards at the start", Enc::UTF8, true, utf8, 0, 16, {}, {}, 0},
        {"utf16", Enc::UTF16, false, utf16, 0, 16, {0x41, 0x1F600}, {0, 4}, 8},
        {"utf16 backwards", Enc::UTF16, true, utf16, 8, 16, {0x1F600, 0x41}, {4, 0}, 0},
        {"utf32", Enc::UTF32, false, u32({7, 8, 9}), 4, 16, {8, 9}, {4, 8}, 12},
        {"utf32 backwards", Enc::UTF32, true, u32({7, 8, 9}), 12, 2, {9, 8}, {8, 4}, 4},
        {"latin1", Enc::Latin1, false, b8({0x41, 0xFF}), 0, 16, {0x41, 0xFF}, {0, 1}, 2},
        {"latin1 backwards", Enc::Latin1, true, b8({0x41, 0xFF}), 2, 16, {0xFF, 0x41}, {1, 0}, 0},
        {"codepage", Enc::CP, false, b8({0x80, 0x41}), 0, 16, {0x20AC, 0x41}, {0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = encodingOf(c.e);
        // The array of starts is optional. Each row runs with and without it, and code points,
        // count and result have to be the same both ways.
        for (const bool withPositions : {true, false}) {
            // The arrays are larger than any expected batch and filled with -7, a value that no
            // row expects, so stray writes are visible.
            Ints codePoints(16, -7);
            Ints starts(16, -7);
            std::int32_t count = -7;
            std::int32_t* positions = withPositions ? starts.data() : nullptr;
            const std::int32_t result =
                c.backward
                    ? encoding.readCharsBackward(codePoints.data(), c.maximum, count, c.text.data(),
                                                 sizeOf(c.text), c.position, positions)
                    : encoding.readChars(codePoints.data(), c.maximum, count, c.text.data(),
                                         sizeOf(c.text), c.position, positions);
            EXPECT_EQ(result, c.result);
            // This has to stop the test on a mismatch, because count bounds the iterators and the
            // index used below.
            ASSERT_EQ(count, static_cast<std::int32_t>(c.codePoints.size()));
            EXPECT_EQ(Ints(codePoints.begin(), codePoints.begin() + count), c.codePoints);
            if (withPositions) {
                EXPECT_EQ(Ints(starts.begin(), starts.begin() + count), c.starts);
            } else {
                EXPECT_EQ(starts, Ints(16, -7));
            }
            EXPECT_EQ(codePoints[count], -7) << "wrote past the characters read";
        }
    }
}

// Reads a long text in batches of 16, as the character cursor does, in both directions.
TEST(CharEncoding, BatchesOfSixteenRoundTripEveryEncoding) {
    struct Case {
        Enc e;
        Ints sample;  // code points the encoding holds
    };
    // The samples sit on the edges where the encoded size changes, such as 0x7FF and 0x800 in
    // UTF-8. Each list may hold only values its encoding can store and read back; 0xD800 and
    // 0x110000 are therefore in the UTF-32 list and not in the UTF-16 one.
    const Case cases[] = {
        {Enc::UTF8, {0x41, 0xE9, 0x7FF, 0x800, 0xD7FF, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF}},
        {Enc::UTF16, {0x41, 0xE9, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF}},
        {Enc::UTF32, {0x41, 0xD800, 0x1F600, 0x10FFFF, 0x110000}},
        {Enc::CP, {0x41, 0xE9, 0x20AC, 0x178, 0x81, 0xFF}},
        {Enc::Latin1, {0x41, 0x80, 0xE9, 0xFF}},
    };
    for (const Case& c : cases) {
        const ICharEncoding& encoding = encodingOf(c.e);
        SCOPED_TRACE(encoding.getName());
        Ints text;
        for (int i = 0; i < 100; ++i) {
            // Steps of 7 mix short and long characters and still reach each sample, because 7
            // shares no factor with the list sizes 9, 8, 5, 6 and 4. With nine entries the order
            // is 0, 7, 5, 3, 1, 8, 6, 4, 2. A list of seven entries would yield its first one
            // throughout.
            text.push_back(c.sample[static_cast<std::size_t>(i * 7) % c.sample.size()]);
        }
        // Room for 100 characters of at most four bytes. If encode ran out of space, it would
        // return the length unchanged and the character would be lost.
        Bytes bytes(400);
        std::int32_t length = 0;
        Ints starts;
        for (const std::int32_t codePoint : text) {
            starts.push_back(length);
            length = encoding.encode(codePoint, bytes.data(), sizeOf(bytes), length);
        }
        EXPECT_EQ(encoding.countChars(bytes.data(), length, 0), 100);
        // Asking for the offset of character 100 in a text of 100 characters is valid and gives
        // the end of the text.
        EXPECT_EQ(encoding.getOffsetOfChar(bytes.data(), length, 100), length);

        Ints forward;
        Ints forwardStarts;
        std::int32_t codePoints[16];
        std::int32_t positions[16];
        std::int32_t count = 0;
        // A batch with fewer than 16 characters marks the end: 100 characters make six full
        // batches and a last one of 4. A text of 96 would need a seventh, empty batch to stop.
        for (std::int32_t pos = 0;;) {
            pos = encoding.readChars(codePoints, 16, count, bytes.data(), length, pos, positions);
            forward.insert(forward.end(), codePoints, codePoints + count);
            forwardStarts.insert(forwardStarts.end(), positions, positions + count);
            if (count < 16) {
                EXPECT_EQ(pos, length);
                break;
            }
        }
        EXPECT_EQ(forward, text);
        EXPECT_EQ(forwardStarts, starts);

        if (!encoding.canReadBackward()) {
            continue;
        }
        Ints backward;
        for (std::int32_t pos = length;;) {
            pos = encoding.readCharsBackward(codePoints, 16, count, bytes.data(), length, pos,
                                             positions);
            // A backward batch delivers the last character first. The reverse iterators restore
            // text order within the batch, and inserting at the front puts each later batch before
            // the earlier ones, so the result can be compared with the text directly.
            backward.insert(backward.begin(), std::make_reverse_iterator(codePoints + count),
                            std::make_reverse_iterator(codePoints));
            if (count < 16) {
                EXPECT_EQ(pos, 0);
                break;
            }
        }
        EXPECT_EQ(backward, text);
    }
}

// ---- encoding ----

TEST(CharEncoding, EncodeWritesWhatFitsAndLeavesUnencodableValuesOut) {
    struct Case {
        const char* label;
        Enc e;
        std::int32_t codePoint;
        Bytes expected;  // empty: cannot be encoded
    };
    // For the UTF-16 pair of 0x10FFFF, subtracting 0x10000 leaves 0xFFFFF; its upper and lower ten
    // bits are both 0x3FF, which gives DBFF and DFFF. In the code page, 0x8D is stored as itself
    // because its byte is unassigned, while 0x80 has no byte, since byte 0x80 already stands for
    // the euro sign.
    const Case cases[] = {
        {"utf8 0x7F", Enc::UTF8, 0x7F, b8({0x7F})},
        {"utf8 0x80", Enc::UTF8, 0x80, b8({0xC2, 0x80})},
        {"utf8 0x7FF", Enc::UTF8, 0x7FF, b8({0xDF, 0xBF})},
        {"utf8 0x800", Enc::UTF8, 0x800, b8({0xE0, 0xA0, 0x80})},
        {"utf8 surrogate value", Enc::UTF8, 0xD800, b8({0xED, 0xA0, 0x80})},
        {"utf8 0xFFFF", Enc::UTF8, 0xFFFF, b8({0xEF, 0xBF, 0xBF})},
        {"utf8 0x10000", Enc::UTF8, 0x10000, b8({0xF0, 0x90, 0x80, 0x80})},
        {"utf8 0x10FFFF", Enc::UTF8, 0x10FFFF, b8({0xF4, 0x8F, 0xBF, 0xBF})},
        {"utf8 above 0x10FFFF", Enc::UTF8, 0x110000, {}},
        {"utf8 negative", Enc::UTF8, -1, {}},
        {"utf16 unit", Enc::UTF16, 0x20AC, u16({0x20AC})},
        {"utf16 pair", Enc::UTF16, 0x1F600, u16({0xD83D, 0xDE00})},
        {"utf16 0x10FFFF", Enc::UTF16, 0x10FFFF, u16({0xDBFF, 0xDFFF})},
        {"utf16 high surrogate value", Enc::UTF16, 0xD800, {}},
        {"utf16 low surrogate value", Enc::UTF16, 0xDFFF, {}},
        {"utf16 above 0x10FFFF", Enc::UTF16, 0x110000, {}},
        {"utf16 negative", Enc::UTF16, -5, {}},
        {"utf32 above 0x10FFFF", Enc::UTF32, 0x110000, u32({0x110000})},
        {"utf32 surrogate value", Enc::UTF32, 0xDC00, u32({0xDC00})},
        {"utf32 negative", Enc::UTF32, -1, u32({0xFFFFFFFF})},
        {"latin1 0xFF", Enc::Latin1, 0xFF, b8({0xFF})},
        {"latin1 euro", Enc::Latin1, 0x20AC, b8({'?'})},
        {"latin1 0x100", Enc::Latin1, 0x100, b8({'?'})},
        {"latin1 negative", Enc::Latin1, -1, b8({'?'})},
        {"codepage euro", Enc::CP, 0x20AC, b8({0x80})},
        {"codepage y diaeresis", Enc::CP, 0x178, b8({0x9F})},
        {"codepage C1 control of an unassigned byte", Enc::CP, 0x8D, b8({0x8D})},
        {"codepage C1 control of an assigned byte", Enc::CP, 0x80, {}},
        {"codepage latin letter", Enc::CP, 0xE9, b8({0xE9})},
        {"codepage outside", Enc::CP, 0x100, {}},
        {"codepage above the BMP", Enc::CP, 0x1F600, {}},
        {"codepage negative", Enc::CP, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = encodingOf(c.e);
        const std::int32_t size = sizeOf(c.expected);
        // Latin-1 reports one byte for any of the values, because it writes a "?" in place of what
        // it cannot hold. The other encodings report 0 for such a value.
        EXPECT_EQ(encoding.getEncodedSize(c.codePoint), c.e == Enc::Latin1 ? 1 : size);

        Bytes buffer(8, 0xEE);
        // Writing starts at 1, so the filler on both sides reveals a write before the position or
        // past the character. For a value that cannot be encoded, size is 0 and the position comes
        // back unchanged.
        EXPECT_EQ(encoding.encode(c.codePoint, buffer.data(), sizeOf(buffer), 1), 1 + size);
        Bytes expected(8, 0xEE);
        std::copy(c.expected.begin(), c.expected.end(), expected.begin() + 1);
        EXPECT_EQ(buffer, expected);

        if (size > 0) {  // one byte too few from the position: nothing is written
            Bytes tight(8, 0xEE);
            EXPECT_EQ(encoding.encode(c.codePoint, tight.data(), size, 1), 1);
            EXPECT_EQ(tight, Bytes(8, 0xEE));
        }
    }
}

// A refused write returns the position it was given, whatever that was: -1, 5 and 4 come back as
// they are. A caller has to compare the result with the position passed in; testing for a negative
// result would miss the last two.
TEST(CharEncoding, EncodeOutsideTheBufferWritesNothing) {
    for (const Enc e : {Enc::UTF8, Enc::UTF16, Enc::UTF32, Enc::CP, Enc::Latin1}) {
        const ICharEncoding& encoding = encodingOf(e);
        SCOPED_TRACE(encoding.getName());
        Bytes buffer(4, 0xEE);
        EXPECT_EQ(encoding.encode(0x41, buffer.data(), 4, -1), -1);
        EXPECT_EQ(encoding.encode(0x41, buffer.data(), 4, 5), 5);
        EXPECT_EQ(encoding.encode(0x41, buffer.data(), 4, 4), 4);
        EXPECT_EQ(buffer, Bytes(4, 0xEE));
    }
}

// Decoding with one encoding and encoding with another: unencodable characters are dropped,
// Latin-1 keeps a "?" for each.
TEST(CharEncoding, ConversionsDropWhatTheTargetCannotHold) {
    struct Case {
        const char* label;
        Enc from;
        Bytes text;
        Enc to;
        Bytes expected;
    };
    // "a", euro sign, A with macron, "B", grinning face
    const Bytes utf8 = bytesOf(
        "a\xE2\x82\xAC\xC4\x80"
        "B\xF0\x9F\x98\x80");
    // The same surrogate value takes two paths: UTF-8 decodes ED A0 80 to 0xD800, then UTF-16
    // gives it size 0 and transcode drops it, while UTF-32 stores it. Byte 0x9D is unassigned in
    // the code page, so it passes as U+009D and becomes C2 9D.
    const Case cases[] = {
        {"utf8 to codepage", Enc::UTF8, utf8, Enc::CP, b8({'a', 0x80, 'B'})},
        {"utf8 to latin1", Enc::UTF8, utf8, Enc::Latin1, bytesOf("a??B?")},
        {"utf8 to utf16", Enc::UTF8, utf8, Enc::UTF16,
         u16({'a', 0x20AC, 0x100, 'B', 0xD83D, 0xDE00})},
        {"utf8 surrogate to utf16", Enc::UTF8, b8({0xED, 0xA0, 0x80, 'x'}), Enc::UTF16, u16({'x'})},
        {"utf8 surrogate to utf32", Enc::UTF8, b8({0xED, 0xA0, 0x80}), Enc::UTF32, u32({0xD800})},
        {"utf32 out of range to utf8", Enc::UTF32, u32({0x110000, 'z'}), Enc::UTF8, bytesOf("z")},
        {"codepage to utf8", Enc::CP, b8({0x80, 0x9D}), Enc::UTF8,
         b8({0xE2, 0x82, 0xAC, 0xC2, 0x9D})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(transcode(encodingOf(c.from), c.text, encodingOf(c.to)), c.expected);
    }
}

TEST(CharEncoding, GetTerminatedLengthStopsAtTheFirstZeroUnit) {
    struct Case {
        const char* label;
        Enc e;
        Bytes text;
        std::int32_t length;
    };
    // The terminator is a zero unit at a unit boundary. The UTF-16 row starts with bytes 41 00 00
    // 01 00 00: the two zeros at offsets 1 and 2 belong to different units, and the text ends at
    // 4. The method gets no length, so each text has to contain a terminator.
    const Case cases[] = {
        {"utf8", Enc::UTF8, b8({'a', 0xC3, 0xA9, 0, 'b', 0}), 3},
        {"utf8 empty", Enc::UTF8, b8({0}), 0},
        {"utf16 units with zero bytes", Enc::UTF16, u16({0x41, 0x0100, 0, 0x42, 0}), 4},
        {"utf32 units with zero bytes", Enc::UTF32, u32({0x41, 0x10000, 0, 7, 0}), 8},
        {"latin1", Enc::Latin1, b8({0xE9, 0xFF, 0}), 2},
        {"codepage", Enc::CP, b8({0x80, 0}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(encodingOf(c.e).getTerminatedLength(c.text.data()), c.length);
    }
}

// ---- the code page does not read backwards ----

TEST(CharEncoding, CodePageBackwardOperationsRaiseMethodNotImplemented) {
    const ICharEncoding& encoding = *getCPCharEncoding();
    const Bytes text = b8({0x41, 0x42});
    std::int32_t codePoint = 0;
    std::int32_t codePoints[4];
    std::int32_t count = 0;
    // The position and the text are valid, so the error comes from the operation itself. Code that
    // walks backward has to ask canReadBackward first.
    EXPECT_THROW(encoding.syncBackward(text.data(), 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(encoding.decodePrevious(codePoint, text.data(), 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(encoding.readPrevious(codePoint, text.data(), 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(encoding.readCharsBackward(codePoints, 4, count, text.data(), 2, 2, nullptr),
                 CMethodNotImplementedError);
    try {
        encoding.decodePrevious(codePoint, text.data(), 2, 2);
        // Without this line a call that returned normally would skip the checks in the handler and
        // the test would pass.
        FAIL() << "no error";
    } catch (const CMethodNotImplementedError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Method not implemented (object: class vanto::CCPCharEncoding object): "
                  "unspecified method.");
        EXPECT_TRUE(error.getMethod().isEmpty());
        // Both sides are compared as IBase pointers, since the address of a base part can differ
        // from that of the object's other interfaces.
        EXPECT_EQ(error.getObject().get(), static_cast<const IBase*>(&encoding));
    }
}

TEST(MethodNotImplementedError, NamesTheMethodAndTheObject) {
    struct Case {
        const char* method;
        bool withType;
        const char* message;
    };
    // The parentheses describe the object: they stay empty when neither an object nor a type is
    // given, and name the class when just the type is known. An empty method name is written as
    // "unspecified method".
    const Case cases[] = {
        {"IFileSystem::copyFile", false, "Method not implemented (): IFileSystem::copyFile."},
        {"", false, "Method not implemented (): unspecified method."},
        {"X::y", true,
         "Method not implemented (object class: class vanto::CUTF8CharEncoding): X::y."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            throw CMethodNotImplementedError(String(c.method), nullptr,
                                             c.withType ? &typeid(CUTF8CharEncoding) : nullptr);
        } catch (const CObjectError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), c.message);
            EXPECT_EQ(error.getTitle().toStdString(), "Object error");
            // The handler catches the base class, and the cast of a reference throws if the error
            // is not the derived type, so this also checks what was actually thrown.
            EXPECT_EQ(
                dynamic_cast<const CMethodNotImplementedError&>(error).getMethod().toStdString(),
                c.method);
        }
    }
}

// ---- stand-alone converters ----

struct Utf16Result {
    // Takes over the array that the converter returns and releases it with delete[], so the
    // converter has to allocate it with new[].
    std::unique_ptr<char16_t[]> text;
    // Counts bytes, not units, and leaves out the terminator; the terminator is at index byteCount
    // / 2.
    std::int32_t byteCount;
};

Utf16Result toUtf16(const char* text, std::int32_t byteLength) {
    std::int32_t byteCount = -7;
    std::unique_ptr<char16_t[]> result(convertUTF8ToUTF16(text, byteLength, &byteCount));
    return {std::move(result), byteCount};
}

// Views the units in the byte order of the machine. The comparisons with u16 and with iconv's
// UTF-16LE output therefore hold on a little-endian machine.
Bytes utf16Bytes(const Utf16Result& r) {
    const auto* data = reinterpret_cast<const unsigned char*>(r.text.get());
    return Bytes(data, data + r.byteCount);
}

TEST(CharConverters, ConvertUTF8ToUTF16SkipsMalformedBytesAndTerminates) {
    struct Case {
        const char* label;
        std::string text;
        std::int32_t byteLength;
        Bytes expected;
    };
    // A length of -1 means that the text ends at its first zero byte; an explicit length converts
    // zeros like other characters. Literals are split before a "B" or an "A" because a hex escape
    // takes in each hex digit that follows: \x80B would be one escape. The surrogate row shows
    // that the dropped value is not counted either: "A" alone makes 2 bytes.
    const Case cases[] = {
        {"empty", "", 0, {}},
        {"empty, terminated", "", -1, {}},
        {"terminated stops at the zero", std::string("ab\0cd", 5), -1, u16({'a', 'b'})},
        {"a length passes zeros", std::string("a\0b", 3), 3, u16({'a', 0, 'b'})},
        {"length shorter than the text", "abc", 2, u16({'a', 'b'})},
        {"malformed bytes skipped",
         "A\x80\xC0\x80"
         "B\xE2\x82",
         -1, u16({'A', 'B'})},
        {"surrogate values take no room",
         "\xED\xA0\x80"
         "A",
         -1, u16({'A'})},
        {"non-BMP", "\xF0\x9F\x98\x80", -1, u16({0xD83D, 0xDE00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Utf16Result r = toUtf16(c.text.data(), c.byteLength);
        EXPECT_EQ(r.byteCount, sizeOf(c.expected));
        EXPECT_EQ(utf16Bytes(r), c.expected);
        EXPECT_EQ(r.text[static_cast<std::size_t>(r.byteCount / 2)], 0);
    }
    // Null text is converted like an empty one, and the next lines show that the byte count may be
    // left out by passing null.
    EXPECT_EQ(toUtf16(nullptr, -1).byteCount, 0);
    std::unique_ptr<char16_t[]> noCount(convertUTF8ToUTF16("x", -1, nullptr));
    EXPECT_EQ(noCount[0], u'x');
    EXPECT_EQ(noCount[1], 0);
}

TEST(CharConverters, ConvertUTF16ToUTF8SkipsLoneSurrogatesAndTerminates) {
    struct Case {
        const char* label;
        std::u16string text;
        std::int32_t byteLength;
        std::string expected;
    };
    // The length is in bytes although the text is made of 16-bit units: 6 bytes are the three
    // units of the second text with a zero, and 3 bytes are one unit and a half, of which the half
    // is dropped.
    const Case cases[] = {
        {"empty", u"", -1, ""},
        {"terminated stops at the zero", std::u16string(u"ab\0cd", 5), -1, "ab"},
        {"a length passes zeros", std::u16string(u"a\0b", 3), 6, std::string("a\0b", 3)},
        {"lone surrogates skipped", {u'A', 0xDE00, 0xD800, u'B'}, 8, "AB"},
        {"odd length drops the last byte", u"AB", 3, "A"},
        {"pair", {0xD83D, 0xDE00}, -1, "\xF0\x9F\x98\x80"},
        {"mixed", u"\u00e9\u20ac", -1, "\xC3\xA9\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::int32_t byteCount = -7;
        const std::unique_ptr<char[]> result(
            convertUTF16ToUTF8(c.text.c_str(), c.byteLength, &byteCount));
        // The string is built from the returned count, so a zero inside the text is compared as
        // well and does not end the comparison early.
        EXPECT_EQ(std::string(result.get(), static_cast<std::size_t>(byteCount)), c.expected);
        EXPECT_EQ(result[static_cast<std::size_t>(byteCount)], '\0');
    }
    std::int32_t byteCount = -7;
    const std::unique_ptr<char[]> fromNull(convertUTF16ToUTF8(nullptr, -1, &byteCount));
    EXPECT_EQ(byteCount, 0);
    EXPECT_EQ(fromNull[0], '\0');
}

TEST(CharConverters, PrimitivesAreTheUTF8AndUTF16Steps) {
    struct Range {
        int first, last, length;
    };
    // The ranges cover all 256 lead values. The length comes from the lead byte alone: F5 to F7
    // report 4 although what they start lies above 0x10FFFF, so the range still has to be checked
    // after decoding.
    for (const Range r : {Range{0x00, 0x7F, 1}, Range{0x80, 0xBF, -1}, Range{0xC0, 0xDF, 2},
                          Range{0xE0, 0xEF, 3}, Range{0xF0, 0xF7, 4}, Range{0xF8, 0xFF, -1}}) {
        for (int lead = r.first; lead <= r.last; ++lead) {
            EXPECT_EQ(utf8SequenceLength(static_cast<unsigned char>(lead)), r.length) << lead;
        }
    }

    const Bytes utf8 = b8({0x80, 0xC3, 0xA9, 0xE2, 0x82});
    std::int32_t codePoint = 0;
    // Unlike the decodeNext of the encodings, this function searches on: it passes the stray byte
    // at 0 and returns 3, the end of the character at 1. The UTF-16 function below does the same
    // with the lone low surrogate.
    EXPECT_EQ(utf8DecodeNext(codePoint, utf8.data(), sizeOf(utf8), 0), 3);
    EXPECT_EQ(codePoint, 0xE9);
    EXPECT_EQ(utf8DecodeNext(codePoint, utf8.data(), sizeOf(utf8), 3), -1);

    const Bytes utf16 = u16({0xDE00, 0xD83D, 0xDE00});
    EXPECT_EQ(utf16DecodeNext(codePoint, utf16.data(), sizeOf(utf16), 0), 6);
    EXPECT_EQ(codePoint, 0x1F600);

    unsigned char buffer[4] = {};
    // From offset 1 the three bytes exactly fill the buffer of 4. From offset 2, tried below,
    // there is room for two, so nothing is written and 2 comes back.
    EXPECT_EQ(utf8Encode(0x20AC, buffer, 4, 1), 4);
    EXPECT_EQ(Bytes(buffer + 1, buffer + 4), b8({0xE2, 0x82, 0xAC}));
    EXPECT_EQ(utf8Encode(0x20AC, buffer, 4, 2), 2);
    EXPECT_EQ(utf8EncodedSize(0x110000), 0);
    EXPECT_EQ(utf16Encode(0x1F600, buffer, 4, 0), 4);
    EXPECT_EQ(Bytes(buffer, buffer + 4), u16({0xD83D, 0xDE00}));
    EXPECT_EQ(utf16Encode(0xDC00, buffer, 4, 0), 0);
    EXPECT_EQ(utf16EncodedSize(0xDC00), 0);
    EXPECT_EQ(utf16EncodedSize(0x10000), 4);
}

// ---- agreement with the C library's iconv ----

class Iconv {
public:
    // iconv_open takes the target first and the source second, and this constructor keeps that
    // order. A failed open is not raised here; the tests have to check valid() before they call
    // convert.
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    // The object owns its descriptor. A copy would close the same one a second time.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The converted bytes, or nothing when iconv rejects the input.
    std::optional<Bytes> convert(const Bytes& input) {
        // Puts the descriptor back into its initial state, so that an earlier input that was
        // rejected halfway has no effect on this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Four bytes for each input byte cover the largest growth used here, ASCII from UTF-8 to
        // UTF-32. The extra 8 keep the buffer from being empty for an empty input.
        Bytes output(input.size() * 4 + 8);
        // iconv takes a pointer to non-const text although it does not change the text; it moves
        // the pointer and reduces the count as it goes.
        char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(input.data()));
        std::size_t inLeft = input.size();
        char* out = reinterpret_cast<char*>(output.data());
        std::size_t outLeft = output.size();
        // The same error value also reports an output buffer that is too small, so the size chosen
        // above matters: a short buffer would look like rejected input.
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        output.resize(output.size() - outLeft);
        return output;
    }

private:
    iconv_t m_cd;
};

// The names with LE fix the byte order, so iconv writes no byte order mark and the results can be
// compared byte for byte. The texts have to be valid, because iconv rejects malformed input where
// the converters pass over it.
TEST(CharConverters, AgreeWithIconvOnValidUnicodeText) {
    Iconv toUtf16Iconv("UTF-16LE", "UTF-8");
    Iconv toUtf8Iconv("UTF-8", "UTF-16LE");
    Iconv toUtf32Iconv("UTF-32LE", "UTF-8");
    ASSERT_TRUE(toUtf16Iconv.valid() && toUtf8Iconv.valid() && toUtf32Iconv.valid());
    const char* const texts[] = {
        "",
        "plain ASCII text, with punctuation!",
        "Gr\xC3\xBC\xC3\x9F"
        "e, caf\xC3\xA9, na\xC3\xAFve",
        "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC \xD0\xA0\xD1\x83\xD1\x81",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3"
        "\x83\x88",
        "emoji \xF0\x9F\x98\x80\xF0\x9F\x8E\x89 and music \xF0\x9D\x84\x9E",
        // U+007F, U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFD, U+FFFF, U+10000, U+10FFFF
        "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xEF\xBF\xBF\xF0\x90"
        "\x80\x80\xF4\x8F\xBF\xBF",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Bytes utf8 = bytesOf(text);
        const std::optional<Bytes> utf16 = toUtf16Iconv.convert(utf8);
        const std::optional<Bytes> utf32 = toUtf32Iconv.convert(utf8);
        ASSERT_TRUE(utf16 && utf32);

        EXPECT_EQ(utf16Bytes(toUtf16(text, -1)), *utf16);
        std::int32_t byteCount = 0;
        const std::unique_ptr<char[]> back(convertUTF16ToUTF8(
            reinterpret_cast<const char16_t*>(utf16->data()), sizeOf(*utf16), &byteCount));
        EXPECT_EQ(Bytes(back.get(), back.get() + byteCount), utf8);
        // An empty optional is unequal to any byte vector, so a rejection by iconv fails here
        // without a check of its own.
        EXPECT_EQ(toUtf8Iconv.convert(*utf16), utf8);

        const ICharEncoding& encUtf8 = *getUTF8CharEncoding();
        const ICharEncoding& encUtf16 = *getUTF16CharEncoding();
        const ICharEncoding& encUtf32 = *getUTF32CharEncoding();
        EXPECT_EQ(transcode(encUtf8, utf8, encUtf16), *utf16);
        EXPECT_EQ(transcode(encUtf8, utf8, encUtf32), *utf32);
        EXPECT_EQ(transcode(encUtf16, *utf16, encUtf8), utf8);
        EXPECT_EQ(transcode(encUtf32, *utf32, encUtf16), *utf16);
        // UTF-32 uses four bytes for each character, so its size divided by 4 is a count that does
        // not depend on countChars.
        EXPECT_EQ(encUtf8.countChars(utf8.data(), sizeOf(utf8), 0), sizeOf(*utf32) / 4);
        EXPECT_EQ(encUtf16.countChars(utf16->data(), sizeOf(*utf16), 0), sizeOf(*utf32) / 4);
    }
}

bool isUnassignedInWindows1252(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

TEST(CharConverters, CodePageAgreesWithIconvWindows1252) {
    Iconv decodeIconv("UTF-8", "WINDOWS-1252");
    Iconv encodeIconv("WINDOWS-1252", "UTF-32LE");
    ASSERT_TRUE(decodeIconv.valid() && encodeIconv.valid());
    const ICharEncoding& cp = *getCPCharEncoding();
    const ICharEncoding& utf8 = *getUTF8CharEncoding();

    for (int byte = 0; byte < 256; ++byte) {
        // iconv has no character for these bytes, while the code page decodes them to the value of
        // the byte. They are therefore left out here and checked by the encoding loop below.
        if (isUnassignedInWindows1252(byte)) {
            continue;
        }
        SCOPED_TRACE(byte);
        const Bytes text = b8({byte});
        EXPECT_EQ(transcode(cp, text, utf8), decodeIconv.convert(text));
    }

    // Every BMP value: encodable exactly when iconv can convert it, to the same byte. The C1
    // controls of the five unassigned bytes are the one difference.
    for (std::int32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
        // Surrogate values are not characters and have no valid UTF-32 form to hand to iconv.
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            continue;
        }
        const std::optional<Bytes> expected =
            encodeIconv.convert(u32({static_cast<std::uint32_t>(codePoint)}));
        unsigned char byte = 0;
        // With a buffer of one byte and a start of 0 the result says it all: 1 means that the byte
        // was written and 0 that the value has no place in the code page.
        const std::int32_t end = cp.encode(codePoint, &byte, 1, 0);
        // For these five values iconv refuses and the code page stores the value as its own byte,
        // for example U+0081 as 0x81. This branch has to come before the general ones, which would
        // expect a refusal here.
        if (codePoint < 0x100 && isUnassignedInWindows1252(codePoint)) {
            EXPECT_FALSE(expected.has_value());
            EXPECT_EQ(end, 1);
            EXPECT_EQ(byte, codePoint);
        } else if (expected) {
            // The assertion ends the test at the first difference; otherwise a wrong table could
            // report tens of thousands of failures.
            ASSERT_EQ(end, 1) << std::hex << codePoint;
            EXPECT_EQ(Bytes{byte}, *expected) << std::hex << codePoint;
        } else {
            ASSERT_EQ(end, 0) << std::hex << codePoint;
            EXPECT_EQ(cp.getEncodedSize(codePoint), 0);
        }
    }
}

}  // namespace
}  // namespace vanto
