/*
 * Tests chunk framing, the archive header and item record sizes, and the CRC routine. Most cases
 * build a chunk in memory with makeChunk, damage it or give it a misleading length, and read it
 * through a CChunkReader. errorOf turns the outcome into a code and message that can be compared.
 * In these tests code 5 goes with damaged data and code 4 with data that ends too soon.
 */
#include "MemoryStreams.h"

#include "zubarc/ArchiveLayout.h"
#include "zubarc/ChunkReader.h"
#include "zubarc/Error.h"
#include "zubarc/ExtraDataList.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace zubarc::test {
namespace {

// headerLength goes into the header as given and may differ from the content, while the trailer
// gets the true size and CRC. This lets tests write -1 or an invalid length into an otherwise
// sound chunk.
Bytes makeChunk(ChunkId id, const Bytes& content, std::int64_t headerLength) {
    Bytes chunk(content.size() + kChunkFraming);
    writeChunkHeader(chunk.data(), id, headerLength);
    std::copy(content.begin(), content.end(), chunk.begin() + kChunkHeaderSize);
    writeChunkTrailer(chunk.data() + kChunkHeaderSize + content.size(), id,
                      static_cast<std::int64_t>(content.size()),
                      crc32(0, content.data(), content.size()));
    return chunk;
}

// Runs f and returns the code and message it throws.
template <typename F>
std::pair<int, std::string> errorOf(F f) {
    // Code -1 with an empty message means that nothing was thrown. Exceptions other than CError
    // pass through and fail the test.
    try {
        f();
    } catch (const CError& error) {
        return {error.getCode(), error.getMessage()};
    }
    return {-1, ""};
}

TEST(ChunkReader, emptyChunkIsFramingOnlyAndReadsBack) {
    const Bytes chunk = makeChunk(chunkId("TEST"), {}, 0);
    ASSERT_EQ(chunk.size(), 36u);
    // With no content the trailer starts right after the 16 header bytes, and its first field, the
    // content CRC, is 0 for empty input.
    EXPECT_EQ(loadU32(chunk.data() + 16), 0u);
    MemoryPartStream stream(chunk);
    CChunkReader reader(&stream);
    ASSERT_TRUE(reader.readHeader());
    EXPECT_EQ(reader.getId(), chunkId("TEST"));
    reader.skipToEnd();
    EXPECT_TRUE(stream.isAtEnd());
    // A stream that ends between chunks gives false, not an exception.
    EXPECT_FALSE(reader.readHeader());
}

TEST(ChunkReader, headerLengthCases) {
    const Bytes content = {1, 2, 3};
    {
        // A header length of -1 is accepted and the content still reads back; -2 below is refused
        // as soon as the header is read.
        MemoryPartStream stream(makeChunk(chunkId("ABCD"), content, -1));
        CChunkReader reader(&stream);
        ASSERT_TRUE(reader.readHeader());
        Bytes out(3);
        reader.read(out.data(), 3);
        reader.finishChunk();
        EXPECT_EQ(out, content);
    }
    MemoryPartStream bad(makeChunk(chunkId("ABCD"), content, -2));
    CChunkReader reader(&bad);
    EXPECT_EQ(errorOf([&] { reader.readHeader(); }),
              std::make_pair(5, std::string("CChunkReader: Invalid chunk content length.")));
}

// One damaged byte per place; each is found with its own code and message.
TEST(ChunkReader, damageTable) {
    const Bytes content = {10, 20, 30, 40, 50};
    struct Case {
        std::size_t offset;
        int code;
        const char* message;
    };
    // With 5 content bytes the header fills offsets 0 to 15, the content 16 to 20 and the trailer
    // 21 to 40. Offset 22 lies in the stored content CRC, so it reports the same error as the
    // damaged content byte at 17.
    const Case cases[] = {
        {2, 5, "CChunkReader: Chunk header CRC check failed."},
        {17, 5, "CFilterStream: Chunk contents CRC check failed."},
        {22, 5, "CFilterStream: Chunk contents CRC check failed."},
        {26, 5, "CChunkReader: Chunk trailer CRC check failed."},
        {38, 5, "CChunkReader: Chunk trailer CRC check failed."},
    };
    for (const Case& c : cases) {
        Bytes chunk = makeChunk(chunkId("ABCD"), content, 5);
        chunk[c.offset] ^= 0x40;
        MemoryPartStream stream(chunk);
        CChunkReader reader(&stream);
        const auto error = errorOf([&] {
            reader.readHeader();
            reader.skipToEnd();
        });
        EXPECT_EQ(error, std::make_pair(c.code, std::string(c.message))) << c.offset;
    }
    Bytes truncated = makeChunk(chunkId("ABCD"), content, 5);
    // Of 41 bytes 30 remain: the header, the whole content and 9 of the 20 trailer bytes. The
    // failure is therefore a missing end, not a wrong CRC.
    truncated.resize(30);
    MemoryPartStream stream(truncated);
    CChunkReader reader(&stream);
    EXPECT_EQ(errorOf([&] {
                  reader.readHeader();
                  reader.skipToEnd();
              }).first,
              4);
}

TEST(ChunkReader, skippingWithoutBufferLeavesContentUnchecked) {
    Bytes chunk = makeChunk(chunkId("ABCD"), {1, 2, 3, 4}, 4);
    // Offset 17 is the second content byte. Reading with a null buffer passes over the damage,
    // while skip on a fresh reader over the same bytes finds it.
    chunk[17] ^= 1;
    {
        MemoryPartStream stream(chunk);
        CChunkReader reader(&stream);
        reader.readHeader();
        EXPECT_NO_THROW(reader.read(nullptr, 4));
    }
    MemoryPartStream stream(chunk);
    CChunkReader reader(&stream);
    reader.readHeader();
    EXPECT_EQ(errorOf([&] { reader.skip(4); }).first, 5);
}

TEST(ChunkReader, readingPastTheLengthFailsBeforeReading) {
    MemoryPartStream stream(makeChunk(chunkId("ABCD"), {1, 2}, 2));
    CChunkReader reader(&stream);
    reader.readHeader();
    Bytes out(3);
    EXPECT_EQ(errorOf([&] { reader.read(out.data(), 3); }),
              std::make_pair(4, std::string("CChunkReader: unexpected end of chunk.")));
    // The stream still stands right behind the header, so the refused request consumed no content.
    EXPECT_EQ(stream.getPosition(), 16);
}

// Lengths inside the data never reach beyond the chunk or below zero.
TEST(ChunkReader, untrustedLengths) {
    struct Case {
        std::uint32_t stringLength;
        int code;
    };
    // The 8 content bytes are a 4-byte length and 4 characters, so 4 is the largest length that
    // fits and 5 is one too many. The last two values are the largest signed number and one that
    // would be -1 if read as signed.
    for (const Case& c :
         {Case{0, -1}, Case{4, -1}, Case{5, 5}, Case{0x7FFFFFFF, 5}, Case{0xFFFFFFFF, 5}}) {
        Bytes content(8, 'x');
        writeU32(content.data(), c.stringLength);
        MemoryPartStream stream(makeChunk(chunkId("ABCD"), content, 8));
        CChunkReader reader(&stream);
        reader.readHeader();
        std::string text;
        const auto error = errorOf([&] { text = reader.readString(); });
        EXPECT_EQ(error.first, c.code) << c.stringLength;
        if (c.code < 0) {
            EXPECT_EQ(text.size(), c.stringLength);
        }
    }
    for (const std::uint32_t length : {0x7FFFFFFFu, 0xFFFFFFF0u, 100u}) {
        Bytes content(24, 0);
        writeU32(content.data(), 1);
        // The length at offset 12 has only 8 bytes after it, so even 100 is too much. 0xFFFFFFF0
        // would be -16 as a signed number and must not pass as a small or negative size.
        writeU32(content.data() + 12, length);
        MemoryPartStream stream(makeChunk(chunkId("ABCD"), content, 24));
        CChunkReader reader(&stream);
        reader.readHeader();
        CExtraDataList list;
        EXPECT_EQ(errorOf([&] { list.read(reader); }).first, 5) << length;
    }
}

TEST(ChunkReader, findChunkBackwards) {
    Bytes stream1 = makeChunk(chunkId("ARCH"), {1}, 1);
    // The two ids differ only in the case of the last letter, so a comparison that ignored case
    // would stop at the wrong chunk.
    const Bytes second = makeChunk(chunkId("ARCh"), {2, 3}, 2);
    stream1.insert(stream1.end(), second.begin(), second.end());
    {
        MemoryPartStream stream(stream1);
        CChunkReader reader(&stream);
        EXPECT_EQ(reader.findChunkBackwards(chunkId("ARCH")), 1);
        // The search passes over the later chunk and leaves the stream at the start of the one it
        // found.
        EXPECT_EQ(stream.getPosition(), 0);
        EXPECT_EQ(reader.findChunkBackwards(chunkId("ARCX")), 0);
    }
    {
        // 35 bytes are one fewer than the framing of an empty chunk, so no chunk can fit and the
        // result is a plain miss.
        MemoryPartStream stream(Bytes(35, 0));
        CChunkReader reader(&stream);
        EXPECT_EQ(reader.findChunkBackwards(chunkId("ARCH")), 0);
    }
    {
        MemoryPartStream stream(stream1, false);
        CChunkReader reader(&stream);
        EXPECT_EQ(reader.findChunkBackwards(chunkId("ARCH")), -1);
    }
    // A trailer that claims more than lies before it is damage.
    Bytes bad = makeChunk(chunkId("ARCH"), {1}, 1);
    // The trailer sits at 17, after 16 header bytes and 1 content byte. It is written anew as a
    // whole, so its own CRC matches and the claimed 1000 bytes in a 37-byte stream are what must
    // be refused.
    writeChunkTrailer(bad.data() + 17, chunkId("ARCH"), 1000, 0);
    MemoryPartStream stream(bad);
    CChunkReader reader(&stream);
    EXPECT_EQ(errorOf([&] { reader.findChunkBackwards(chunkId("ARCH")); }).first, 5);
}

TEST(ArchiveLayout, headerAndRecordSizes) {
    ArchiveHeaderFields header;
    header.dataCompression = "zlib";
    header.indexCompression = "xor";
    header.archiveId = 77;
    const auto chunk = header.buildChunk(kChunkHeader);
    // A string takes 4 length bytes plus its characters, which gives 8 for "zlib" and 7 for "xor".
    // With the 36 bytes of chunk framing the total is 107.
    EXPECT_EQ(static_cast<std::int64_t>(chunk.size()), 52 + 8 + 7 + 4 + 36);
    MemoryPartStream stream(chunk);
    CChunkReader reader(&stream);
    ASSERT_TRUE(reader.readHeader());
    ArchiveHeaderFields back;
    back.read(reader);
    EXPECT_EQ(back.indexCompression, "xor");
    EXPECT_EQ(back.archiveId, 77u);
    // partCount is not set above and comes back as -1.
    EXPECT_EQ(back.partCount, -1);

    CArchiveItemInfo item;
    Bytes record;
    appendItemRecord(record, item, {});
    // The item has no name here, hence the 0; the total is 116 bytes, framing included.
    EXPECT_EQ(static_cast<std::int64_t>(record.size()), 76 + 0 + 4 + 36);
}

}  // namespace
}  // namespace zubarc::test

namespace zubarc::test {
namespace {

TEST(Crc32, EqualsZlibsForEveryLengthOffsetAndRunningValue) {
    std::vector<std::uint8_t> data(70000);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : data) {
        // A fixed seed gives the same bytes on every run, so a failure can be repeated. The byte
        // is taken from bits 16 to 23 because the low bits of such a generator repeat after short
        // periods.
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    for (const std::size_t length :
         {0, 1, 15, 16, 63, 64, 255, 256, 257, 271, 272, 1000, 4096, 65536, 69999}) {
        for (const std::size_t offset : {0, 1, 7}) {
            // Starting values other than 0 check that a sum can be continued from an earlier part,
            // as the package and chunk code relies on.
            for (const std::uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
                // The leading colons select zlib's function; the plain name below is the project's
                // own.
                const std::uint32_t expected = static_cast<std::uint32_t>(
                    ::crc32(start, data.data() + offset, static_cast<uInt>(length)));
                EXPECT_EQ(crc32(start, data.data() + offset, length), expected)
                    << length << " at " << offset << " from " << start;
            }
        }
    }
}

}  // namespace
}  // namespace zubarc::test
