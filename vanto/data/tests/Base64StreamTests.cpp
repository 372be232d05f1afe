/*
 * Checks the Base64 out and in streams against fixed texts and against each other. Bytes written
 * to the out stream wait there until a flush, a close or the stream's release, then reach the
 * target as Base64 without "=" filling and with a closing NUL. The helpers encode into a memory
 * stream and decode from one, so most tests compare plain strings. The in stream is also tested on
 * text that the out stream would not write, such as filling and line breaks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/data/Base64Streams.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/StringOutStream.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Null data becomes an empty string, because a std::string must not be built from a null pointer.
std::string textOf(const IMemoryBlock& block) {
    const std::uint8_t* data = block.getData();
    return data ? std::string(reinterpret_cast<const char*>(data),
                              static_cast<std::size_t>(block.getSize()))
                : std::string();
}

P<CMemoryIOStream> memoryOf(const std::string& bytes) {
    return newObject<CMemoryIOStream>(newObject<CMemoryBlock>(
        static_cast<std::int32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data()));
}

// The Base64 text that a stream writes for the bytes, flushed once and released.
std::string encoded(const std::string& bytes) {
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    {
        // The block releases the stream before the target is read, so anything the release added
        // after the flush would show in the text.
        const P<CBase64OutStream> out = newObject<CBase64OutStream>(target);
        out->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        out->flush();
    }
    return textOf(*target->getMemoryBlock());
}

// Everything a Base64 in stream delivers from the text.
std::string decoded(const std::string& text) {
    const P<CBase64InStream> in = newObject<CBase64InStream>(memoryOf(text));
    std::string bytes;
    char chunk[1000];
    // A read returns 0 at the end of the data, which ends the loop.
    while (const std::int32_t n = in->read(chunk, sizeof chunk)) {
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    EXPECT_TRUE(in->isEndOfStream());
    // The position counts decoded bytes, not characters of the Base64 text.
    EXPECT_EQ(in->getPosition(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

std::string allByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

std::string randomBytes(std::size_t count) {
    // Seeding with the count gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(static_cast<std::uint32_t>(count));
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator());
    }
    return bytes;
}

TEST(Base64Streams, TextOfEachLength) {
    // Expected texts from Python's base64 module with the "=" filling removed.
    struct SCase {
        std::string bytes;
        std::string text;
    };
    const std::vector<SCase> cases = {
        {"", ""},
        {"a", "YQ"},
        {"ab", "YWI"},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA"},
        {"abcde", "YWJjZGU"},
        {"\xFF\xFE\xFD", "//79"},
        {allByteValues(),
         "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+"
         "P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn"
         "+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/"
         "wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = encoded(c.bytes);
        EXPECT_EQ(text, c.text + '\0');
        // Six bits go into each character, rounded up, plus the NUL. One byte gives (8 + 5) / 6 =
        // 2 characters and a size of 3; no bytes give 5 / 6 = 0 characters and a size of 1.
        EXPECT_EQ(text.size(), (8 * c.bytes.size() + 5) / 6 + 1);
        EXPECT_EQ(decoded(text), c.bytes);
    }
}

TEST(Base64Streams, RoundTrips) {
    // Beyond the 1 MiB of the streams' first buffers as well.
    for (const std::size_t size : {1u, 2u, 3u, 1000u, 3u * 1024 * 1024 + 1}) {
        SCOPED_TRACE(size);
        // Sizes 1, 2 and 3 cover each possible length of the last group; 3 MiB + 1 leaves one byte
        // over after the full groups.
        const std::string bytes = randomBytes(size);
        EXPECT_EQ(decoded(encoded(bytes)), bytes);
    }
}

TEST(Base64Streams, EachFlushWritesOnlyWhatIsNew) {
    struct SCase {
        const char* what;
        std::vector<std::string> pieces;  // each written, then flushed
        std::string text;                 // the target's content after release
    };
    // The explicit lengths keep the NULs, at which a string made from a plain literal would end. A
    // flush completes the current group, so "abcd" gives "YWJjZA" and a NUL, and "e" starts a new
    // group as "ZQ". A flush with nothing new adds nothing, except that the first flush of an
    // empty stream still writes its NUL.
    const std::vector<SCase> cases = {
        {"flushed twice, released", {"abc", ""}, std::string("YWJj\0", 5)},
        {"written between flushes", {"abc", "de"}, std::string("YWJj\0ZGU\0", 9)},
        {"a piece that is not a whole group", {"abcd", "e"}, std::string("YWJjZA\0ZQ\0", 10)},
        {"nothing written, flushed twice", {"", ""}, std::string("\0", 1)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
        std::string all;
        {
            const P<CBase64OutStream> out = newObject<CBase64OutStream>(target);
            for (const std::string& piece : c.pieces) {
                out->write(piece.data(), static_cast<std::int32_t>(piece.size()));
                out->flush();
                all += piece;
            }
        }
        const std::string text = textOf(*target->getMemoryBlock());
        EXPECT_EQ(text, c.text);
        // The texts of several flushes give back every byte.
        EXPECT_EQ(decoded(text), all);
    }
}

TEST(Base64Streams, ReleaseAndCloseWriteWhatIsPending) {
    const P<CMemoryIOStream> released = newObject<CMemoryIOStream>();
    {
        const P<CBase64OutStream> out = newObject<CBase64OutStream>(released);
        // There is no flush here: the release at the end of the block has to write the two bytes.
        out->write("ab", 2);
    }
    EXPECT_EQ(textOf(*released->getMemoryBlock()), std::string("YWI\0", 4));

    const P<CMemoryIOStream> closed = newObject<CMemoryIOStream>();
    {
        const P<CBase64OutStream> out = newObject<CBase64OutStream>(closed);
        out->write("abc", 3);
        // Close writes the pending text first and then closes the target too, so the target cannot
        // be used for more output afterwards.
        out->close();
        EXPECT_TRUE(out->isClosed());
        EXPECT_TRUE(closed->isClosed());
        EXPECT_THROW(out->write("d", 1), CStreamClosedError);
    }
    // A single NUL shows that the release after the close did not write a second ending.
    EXPECT_EQ(textOf(*closed->getMemoryBlock()), std::string("YWJj\0", 5));
}

TEST(Base64Streams, OutStreamReportsTheTargetsPlace) {
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    const P<CBase64OutStream> out =
        newObject<CBase64OutStream>(target, newObject<CMemoryManager>());
    EXPECT_EQ(out->writeCounted("abc", 3), 3);
    // The three bytes are accepted but still pending, so the target has not moved. The flush then
    // writes four characters and the NUL, which makes 5.
    EXPECT_EQ(out->getPosition(), 0);
    EXPECT_EQ(out->getSize(), 0);
    out->flush();
    EXPECT_EQ(out->getPosition(), 5);
    EXPECT_EQ(out->getSize(), 5);
    EXPECT_FALSE(out->getURI());
    EXPECT_THROW(newObject<CBase64OutStream>(nullptr), CInvalidArgError);
}

// The framework's way to Base64 text: a Base64 stream over a string stream, flushed once.
TEST(Base64Streams, TextThroughAStringOutStream) {
    const P<CStringOutStream> text = newObject<CStringOutStream>(0);
    const P<CBase64OutStream> out = newObject<CBase64OutStream>(text);
    out->write("abc", 3);
    out->flush();
    const String result = text->getString();
    // The NUL counts as a character of the string, so callers that want just the Base64 text have
    // to drop it.
    EXPECT_EQ(result.getLength(), 5);
    EXPECT_EQ(result.toStdU16String(), std::u16string(u"YWJj\0", 5));
}

TEST(Base64Streams, ShortDataForTheFullReadsIsAnError) {
    const std::string text("YWJj", 4);  // "abc" without its NUL: the end of the source ends it

    const P<CBase64InStream> in = newObject<CBase64InStream>(memoryOf(text));
    char bytes[8] = {};
    // The full read hands over the three bytes it finds before it raises, so the buffer and the
    // position have changed although the call failed.
    EXPECT_THROW(in->readFully(bytes, 4), CEndOfStreamError);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    EXPECT_EQ(in->getPosition(), 3);
    EXPECT_TRUE(in->isEndOfStream());

    const P<CBase64InStream> exact = newObject<CBase64InStream>(memoryOf(text));
    EXPECT_NO_THROW(exact->readFully(bytes, 3));
    // Asking for zero bytes is no error even at the end of the data.
    EXPECT_NO_THROW(exact->readFully(bytes, 0));
    EXPECT_THROW(exact->readFully(bytes, 1), CEndOfStreamError);

    const P<CBase64InStream> skipped = newObject<CBase64InStream>(memoryOf(text));
    EXPECT_NO_THROW(skipped->skipFully(2));
    // One of the three bytes is left here; it is consumed before the error, which leaves the
    // position at 3.
    EXPECT_THROW(skipped->skipFully(2), CEndOfStreamError);
    EXPECT_EQ(skipped->getPosition(), 3);

    // The partial forms give what there is.
    const P<CBase64InStream> partial = newObject<CBase64InStream>(memoryOf(text));
    EXPECT_EQ(partial->read(bytes, 8), 3);
    EXPECT_EQ(partial->read(bytes, 8), 0);
    const P<CBase64InStream> immediate = newObject<CBase64InStream>(memoryOf(text));
    EXPECT_EQ(immediate->readImmediate(bytes, 2), 2);
    // Two of the three bytes are already read, so a skip of 5 gets 1.
    EXPECT_EQ(immediate->skip(5), 1);
    EXPECT_EQ(immediate->skipImmediate(5), 0);
    EXPECT_THROW(immediate->read(bytes, -1), CInvalidArgError);
}

TEST(Base64Streams, InStreamOverAnEmptySourceIsAtItsEnd) {
    const P<CBase64InStream> in = newObject<CBase64InStream>(memoryOf(""));
    EXPECT_TRUE(in->isEndOfStream());
    char byte = 0;
    EXPECT_EQ(in->read(&byte, 1), 0);
    // The decoded size is not known in advance and is reported as -1, even for an empty source.
    EXPECT_EQ(in->getSize(), -1);
    EXPECT_EQ(in->getPosition(), 0);
    in->close();
    EXPECT_TRUE(in->isClosed());
}

TEST(Base64Streams, FillingAndLineBreaksDoNotSpoilTheBytes) {
    struct SCase {
        std::string text;
        std::string bytes;
    };
    // Filling ends a group and decoding goes on after it: "YWI=" gives "ab" and the following "YQ"
    // gives "a". Line breaks may fall inside a group, and extra NULs add no bytes.
    const std::vector<SCase> cases = {
        {"YQ==", "a"},
        {"YW\r\nJj", "abc"},
        {"YWI=\nYQ", "aba"},
        {"YWJj\nZA==\n", "abcd"},
        {std::string("YQ\0\0\0", 5), "a"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decoded(c.text), c.bytes);
    }
}

// A counted text inside Base64 data: the in stream's size is unknown, so a hostile count is
// read in chunks and fails at the end of the data.
TEST(Base64Streams, TypedDataThroughBase64) {
    const P<CStringOutStream> text = newObject<CStringOutStream>(0);
    {
        // The block releases both streams, which sends the pending Base64 text to the string
        // stream before it is read.
        const P<CBase64OutStream> base64 = newObject<CBase64OutStream>(text);
        const P<CDataOutStream> out = newObject<CDataOutStream>(base64);
        out->writeString(String("typed"));
        out->writeDouble(0.5);
        // This number stands where the reader next expects a string's length, and just two bytes
        // follow it, so the last readString runs into the end.
        out->writeUInt32(0x7FFFFFFF);
        out->write("xy", 2);
    }
    const std::string stored = text->getStringUTF8().toStdString();
    const P<CDataInStream> in =
        newObject<CDataInStream>(newObject<CBase64InStream>(memoryOf(stored)));
    EXPECT_EQ(in->readString().toStdString(), "typed");
    EXPECT_EQ(in->readDouble(), 0.5);
    EXPECT_THROW(in->readString(), CEndOfStreamError);
}

}  // namespace
}  // namespace vanto
