/*
 * Checks CJsonParser on texts, streams and files by comparing each result as one string. The
 * helper outcome() turns a parse into the token description of the value or into the class and
 * message of the error, so the larger tests are tables of input and expected string. The stream
 * tests encode a text as little-endian UTF-16, feed it through a memory stream or a stream that
 * trickles, and take the parse of the same text as the reference. Positions in error messages
 * count bytes, two for each UTF-16 unit, even when the input is a text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PythonRunner.h"
#include "VariantDescription.h"
#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/JsonParserError.h"
#include "vanto/data/MemoryIOStream.h"

namespace vanto {
namespace {

using testing::describe;

// The description of what the text parses to, or the class and message of the error.
std::string outcome(const String& text) {
    try {
        // A parse can succeed and still yield no value, which "(none)" keeps apart from a JSON
        // null, described as "n".
        const P<IVariant> value = CJsonParser().parse(text);
        return value ? describe(value) : "(none)";
    } catch (const CJsonParserError& error) {
        // The prefix names the handler that caught the error, so an expected string fixes the
        // class as well as the message. Exceptions of other classes pass on to the calling test.
        return "JsonParserError: " + error.getMessage().toStdString();
    } catch (const CParseError& error) {
        return "ParseError: " + error.getMessage().toStdString();
    }
}
std::string outcome(const char* utf8) {
    // Decoding as UTF-8 lets the tables hold characters as bytes: F0 9F 98 80 becomes the
    // surrogate pair D83D DE00 before the parser sees it.
    return outcome(String::fromUTF8Bytes(utf8));
}

// The input is UTF-8. The expected string must equal the whole of what outcome() returns, not just
// its start.
struct Case {
    const char* json;
    const char* expected;
};

void expectOutcomes(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // The input is added to the failure text because this line is shared by the rows of every
        // table and would not tell which one failed.
        EXPECT_EQ(outcome(c.json), c.expected) << "input: " << c.json;
    }
}

TEST(JsonParserTest, DocumentsAndContainers) {
    EXPECT_EQ(outcome(String("")), "(none)");
    // A text that is null gives no value and no error, whereas one of blanks alone is an error, as
    // MalformedText shows.
    EXPECT_EQ(outcome(String(null)), "(none)");
    // In the descriptions a container is followed by its element count and a text by four hex
    // digits per UTF-16 unit, so "[ 2 i 1 i 2" is an array of the integers 1 and 2. Map entries
    // come in key order, not input order: "b" stands first in the input but 0061 comes before
    // 0062. With a repeated key the last value wins and one entry remains.
    expectOutcomes({
        // Whatever stands before the first bracket and after the matching one is ignored.
        {"\xEF\xBB\xBF  text [1, 2] ] trailing", "[ 2 i 1 i 2"},
        {"x{\"k\": [true, false, null]} {", "{ 1 006b [ 3 t f n"},
        {"{ \t\r\n }", "{ 0"},
        {"[ ]", "[ 0"},
        {"{\"a\":1,\"a\":2}", "{ 1 0061 i 2"},
        {"{\"b\":{\"c\":[]},\"a\":\"\"}", "{ 2 0061 s - 0062 { 1 0063 [ 0"},
        // Texts keep control characters, raw surrogate pairs and escaped ones.
        {"[\"a\tb\x01\"]", "[ 1 s 0061000900620001"},
        {"[\"\\u00e9\\uD83D\\uDE00\xF0\x9F\x98\x80\"]", "[ 1 s 00e9d83dde00d83dde00"},
        {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\U0041\"]", "[ 1 s 0022005c002f0008000c000a000d00090041"},
        // Literals: true exactly, null in any case.
        {"[NULL, nUlL, null]", "[ 3 n n n"},
    });
}

TEST(JsonParserTest, Numbers) {
    // Doubles are compared by their bits, so -0.0 must keep its sign bit (8000000000000000) while
    // -0 is the plain integer 0. The exponent -2147483649 lies one below the 32-bit range:
    // wrapped, it would become +2147483647 and turn the expected zero into infinity. An integer
    // leaves the 64-bit range one step past its limits, so 9223372036854775808 becomes the double
    // 2^63, 43e0000000000000.
    expectOutcomes({
        {"[12, -0, 0, -12]", "[ 4 i 12 i 0 i 0 i -12"},
        // A minus sign alone is 0, a point without digits adds nothing, and so does an
        // exponent marker without digits.
        {"[-]", "[ 1 i 0"},
        {"[-,5.,7e]", "[ 3 i 0 i 5 i 7"},
        // Fraction digits or an exponent make a double, read exactly.
        {"[1.000001]", "[ 1 d 3ff000010c6f7a0b"},
        {"[0.000009, 0.00002]", "[ 2 d 3ee2dfd694ccab3f d 3ef4f8b588e368f1"},
        {"[2.0, 0.1, -0.0]", "[ 3 d 4000000000000000 d 3fb999999999999a d 8000000000000000"},
        {"[1e5, 2e1, 5e-1, 1.5e1, 1E+2, 1e-+3]",
         "[ 6 d 40f86a0000000000 d 4034000000000000 d 3fe0000000000000 d 402e000000000000 "
         "d 4059000000000000 d 3f50624dd2f1a9fc"},
        {"[-.5]", "[ 1 d bfe0000000000000"},
        {"[1e0000000000000000000003]", "[ 1 d 408f400000000000"},
        // The limits of doubles: the smallest subnormal, overflow and underflow.
        {"[4.9e-324, 1e400, -1e400, 1e-400, -1e-9999999999, 123e-2147483649]",
         "[ 6 d 0000000000000001 d 7ff0000000000000 d fff0000000000000 d 0000000000000000 "
         "d 8000000000000000 d 0000000000000000"},
        {"[0.0000000000000000000000000000000000000000000000000001e400]", "[ 1 d 7ff0000000000000"},
        // 64-bit integers, and doubles beyond their range.
        {"[9223372036854775807, -9223372036854775808]",
         "[ 2 i 9223372036854775807 i -9223372036854775808"},
        {"[9223372036854775808, -9223372036854775809, 123456789012345678901234567890]",
         "[ 3 d 43e0000000000000 d c3e0000000000000 d 45f8ee90ff6c373e"},
    });
}

TEST(JsonParserTest, MalformedText) {
    // Messages are compared to the letter, so a change of wording in the parser needs the same
    // change here. The position is the byte offset just after the offending character: in "[012]"
    // the '1' is the third unit, and 3 * 2 gives 6. Where a text breaks off matters too: "[1" ends
    // inside a number, "[1 " while blanks are being skipped, and the two messages differ.
    expectOutcomes({
        {"no brackets", "ParseError: unexpected end of stream"},
        {"   ", "ParseError: unexpected end of stream"},
        {"[1 ", "ParseError: end of stream found while advancing ignored chars"},
        {"[1", "ParseError: unexpected end of stream"},
        {"[5.", "ParseError: unexpected end of stream"},
        {"[\"abc", "ParseError: unexpected end of stream"},
        {"[\"", "ParseError: unexpected end of stream"},
        {"[\"ab\\", "JsonParserError: unexspected end of stream"},
        {"[\"\\n", "ParseError: unexpected end of stream"},
        {"[", "ParseError: end of stream found while advancing ignored chars"},
        {"[.5]", "JsonParserError: unknown object for parse value"},
        {"[1,]", "JsonParserError: unknown object for parse value"},
        {"[+1]", "JsonParserError: unknown object for parse value"},
        {"[012]", "ParseError: Expected char ']' not found at postion 6 - found '1'"},
        {"{\"a\" 1}", "ParseError: Expected char ':' not found at postion 12 - found '1'"},
        {"{\"a\":1,}", "ParseError: Expected char '\"' not found at postion 16 - found '}'"},
        {"{a:1}", "ParseError: Expected char '\"' not found at postion 4 - found 'a'"},
        {"[True]", "JsonParserError: could not parse boolean value"},
        {"[fals]", "JsonParserError: could not parse boolean value"},
        {"[tru", "JsonParserError: could not parse boolean value"},
        {"[fals", "ParseError: unexpected end of stream"},
        {"[nul]", "JsonParserError: Expected char 'l' not found at postion 10 - found ']'"},
        {"[nul", "JsonParserError: unexpected end of stream"},
        {"[\"\\x\"]", "JsonParserError: unknown char in excaped string: x"},
        {"[\"\\u12\"]", "JsonParserError: could not parse unicode escaped string"},
        {"[\"\\u12", "JsonParserError: stream size to small for reading unicode char"},
    });
    try {
        CJsonParser().parse(String("[x]"));
        // FAIL() returns from the test rather than throwing, so the handler below cannot swallow
        // it.
        FAIL() << "no error";
    } catch (const CJsonParserError& error) {
        EXPECT_EQ(error.getTitle().toStdString(), "JSONParser Error");
    }
}

TEST(JsonParserTest, DeepNestingIsRefusedNotACrash) {
    // The limit is 1000 open containers, tested from both sides: 1000 levels parse, 1001 are
    // refused although their brackets match.
    const std::string deepest = std::string(1000, '[') + std::string(1000, ']');
    EXPECT_EQ(outcome(deepest.c_str()).substr(0, 8), "[ 1 [ 1 ");
    const std::string tooDeep = std::string(1001, '[') + std::string(1001, ']');
    EXPECT_EQ(outcome(tooDeep.c_str()), "JsonParserError: containers nested too deeply");
    // None of these brackets is closed, so the expected message also shows that the depth is
    // checked on the way in, before the end of the text is reached.
    const std::string hostile(1000000, '[');
    EXPECT_EQ(outcome(hostile.c_str()), "JsonParserError: containers nested too deeply");
    // Objects count towards the same limit as arrays. Each round opens one more level as the value
    // of key "a".
    std::string objects;
    for (int i = 0; i < 1001; ++i) {
        objects += "{\"a\":";
    }
    EXPECT_EQ(outcome(objects.c_str()), "JsonParserError: containers nested too deeply");
}

// The little-endian UTF-16 bytes of a text.
std::vector<unsigned char> utf16Bytes(const std::u16string& text) {
    std::vector<unsigned char> bytes;
    for (const char16_t unit : text) {
        // The low byte goes first whatever the machine's byte order: U+20AC becomes AC 20.
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// Gives a seekable stream over its own copy of the bytes, standing at position 0, so the vector
// may go away afterwards.
P<CMemoryIOStream> memoryStream(const std::vector<unsigned char>& bytes) {
    P<IMemoryBlock> block;
    newMemoryBlock(static_cast<std::int32_t>(bytes.size()), block);
    std::memcpy(block->getData(), bytes.data(), bytes.size());
    return newObject<CMemoryIOStream>(block);
}

// An input stream that is neither resettable nor seekable and hands out at most a few bytes
// per read.
class CTrickleStream : public CObject, public IInStream {
public:
    // The step caps what a single read returns. It must be above zero, since a step of 0 would
    // return no bytes and never reach the end.
    CTrickleStream(std::vector<unsigned char> bytes, std::int32_t step)
        : m_bytes(std::move(bytes)), m_step(step) {}

    std::int64_t getPosition() override { return m_at; }
    std::int64_t getSize() override { return static_cast<std::int64_t>(m_bytes.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readFully(void* buffer, std::int32_t count) override {
        // One read has to deliver the whole count, so a caller that asks for more than the step or
        // the remaining bytes fails the test here.
        ASSERT_EQ(read(buffer, count), count);
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        const auto left = static_cast<std::int32_t>(m_bytes.size() - m_at);
        // The smallest of the request, the step and the rest wins: with step 3 and 5 bytes left, a
        // request for 4096 returns 3 bytes, then 2, then 0 at the end.
        const std::int32_t n = std::min({count, m_step, left});
        std::memcpy(buffer, m_bytes.data() + m_at, static_cast<std::size_t>(n));
        m_at += static_cast<std::size_t>(n);
        return n;
    }
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t count) override { m_at += static_cast<std::size_t>(count); }
    std::int32_t skip(std::int32_t count) override {
        m_at += static_cast<std::size_t>(count);
        return count;
    }
    std::int32_t skipImmediate(std::int32_t count) override { return skip(count); }
    bool isEndOfStream() override { return m_at >= m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
    std::int32_t m_step;
    std::size_t m_at = 0;
};

// A document of several chunks, with strings and escapes across the chunk borders.
std::u16string largeDocument() {
    std::u16string text = u"\uFEFF {\"items\": [";
    for (int i = 0; i < 3000; ++i) {
        if (i > 0) {
            text += u", ";
        }
        // The run of x grows from 0 to 36 and starts again, which shifts the escapes and surrogate
        // pairs against the chunk borders from item to item. The digit cycles as well, so item 3
        // has 3.25e1, which is 32.5.
        text += u"{\"n\": " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                u".25e1, \"s\": \"" + std::u16string(static_cast<std::size_t>(i % 37), u'x') +
                u"\\n\\u00e9\U0001F600\\\\\", \"b\": true, \"z\": null}";
    }
    // The tail is five units, ten bytes, that the parser must leave unread in a seekable stream.
    // The position check in the next test subtracts this 10.
    text += u"]} tail";
    return text;
}

TEST(JsonParserTest, StreamsReadChunkByChunkAsTheTextDoes) {
    const std::u16string text = largeDocument();
    const std::string expected =
        describe(CJsonParser().parse(String(text.data(), static_cast<std::int32_t>(text.size()))));
    // Makes sure the reference is the expected object before anything is compared with it: one
    // entry whose key starts with 0069 0074 0065, "ite".
    ASSERT_EQ(expected.substr(0, 16), "{ 1 006900740065");
    const std::vector<unsigned char> bytes = utf16Bytes(text);
    // More than 196608 bytes are needed for the comparison to cover chunk borders. A shorter
    // document would pass without testing them.
    ASSERT_GT(bytes.size(), 3u * 65536);

    const P<CMemoryIOStream> memory = memoryStream(bytes);
    EXPECT_EQ(describe(CJsonParser().parseStream(memory)), expected);
    // A seekable stream stands right after the closing bracket.
    EXPECT_EQ(memory->getPosition(), static_cast<std::int64_t>(bytes.size() - 10));

    // The steps are odd, so a read can stop in the middle of a two-byte unit. With step 1 each
    // read brings half a unit, and the parser has to keep that half until the other arrives.
    for (const std::int32_t step : {1, 3, 4097}) {
        EXPECT_EQ(describe(CJsonParser().parseStream(newObject<CTrickleStream>(bytes, step))),
                  expected)
            << step;
    }
}

TEST(JsonParserTest, StreamErrorsMatchTextErrors) {
    for (const char16_t* text : {u"[1", u"[\"ab\\", u"[012]", u"  ", u"{\"a\":1 x"}) {
        const std::u16string units(text);
        // Stays empty when no error is thrown, which then differs from the error text that
        // outcome() returns for the same input.
        std::string fromStream;
        try {
            CJsonParser().parseStream(memoryStream(utf16Bytes(units)));
        } catch (const CJsonParserError& error) {
            fromStream = "JsonParserError: " + error.getMessage().toStdString();
        } catch (const CParseError& error) {
            fromStream = "ParseError: " + error.getMessage().toStdString();
        }
        EXPECT_EQ(fromStream,
                  outcome(String(units.data(), static_cast<std::int32_t>(units.size()))));
    }
    // A stream that starts further on counts positions from the stream's start.
    const std::vector<unsigned char> bytes = utf16Bytes(u"ab[1}");
    const P<CMemoryIOStream> memory = memoryStream(bytes);
    // Four bytes skip "ab". The '}' is the fifth unit of the whole stream, so the message says 10;
    // counted from where the parse began it would say 6.
    memory->seek(4);
    try {
        CJsonParser().parseStream(memory);
        FAIL() << "no error";
    } catch (const CParseError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Expected char ']' not found at postion 10 - found '}'");
    }
    // A lone last byte is a unit of its own; a seekable stream then stands at its end.
    std::vector<unsigned char> odd = utf16Bytes(u"[7");
    // The stream now has 5 bytes, 5B 00 37 00 5D, and the last one alone is taken as the unit
    // 005D, the closing bracket.
    odd.push_back(']');
    EXPECT_EQ(describe(CJsonParser().parseStream(newObject<CTrickleStream>(odd, 1))), "[ 1 i 7");
    const P<CMemoryIOStream> oddMemory = memoryStream(odd);
    EXPECT_EQ(describe(CJsonParser().parseStream(oddMemory)), "[ 1 i 7");
    EXPECT_EQ(oddMemory->getPosition(), 5);
}

TEST(JsonParserTest, ParseURIReadsTheWholeTextFile) {
    const testing::TemporaryFolder folder;
    const std::filesystem::path plain = folder.path() / "plain.json";
    const std::filesystem::path marked = folder.path() / "marked.json";
    // Without a byte-order mark the file is read as UTF-8, so C3 A9 must come out as the single
    // unit 00e9 and E2 82 AC as 20ac. In the marked file the length 14 is given because the text
    // contains zero bytes, which would otherwise cut it short.
    testing::writeFile(plain, "{\"caf\xC3\xA9\": [1.5, \"\xE2\x82\xAC\"]}");
    // UTF-16 with its byte-order mark.
    testing::writeFile(marked, std::string("\xFF\xFE[\0t\0r\0u\0e\0]\0", 14));
    CJsonParser parser;
    EXPECT_EQ(describe(parser.parseURI(uriOfNativePath(String(plain.c_str())))),
              "{ 1 00630061006600e9 [ 2 d 3ff8000000000000 s 20ac");
    EXPECT_EQ(describe(parser.parseURI(uriOfNativePath(String(marked.c_str())))), "[ 1 t");
    // The error of opening the file reaches the caller as it is, not turned into a parse error.
    EXPECT_THROW(parser.parseURI(uriOfNativePath(String((folder.path() / "missing").c_str()))),
                 CFileNotFoundError);
}

TEST(JsonParserTest, AStreamParseKeepsItsInputATextParseNone) {
    CJsonParser parser;
    EXPECT_TRUE(parser.getInput().isNull());
    parser.parseStream(memoryStream(utf16Bytes(u"[1]")));
    EXPECT_FALSE(parser.getInput().isNull());
    // The same parser is used again on purpose: a text parse must drop the input that the stream
    // parse before it left behind.
    parser.parse(String("[2]"));
    EXPECT_TRUE(parser.getInput().isNull());
}

}  // namespace
}  // namespace vanto
