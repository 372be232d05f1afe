/*
 * Checks a stream that queues written bytes as chunks and gives them back in the order written.
 * Reads and skips take from the front, cross chunk borders and drop chunks that are used up, so
 * the size is what still waits. Closing marks the end but leaves the queue usable, and clearing
 * empties the queue without opening the stream again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(IInStream& stream, std::int32_t count) {
    Bytes bytes(static_cast<std::size_t>(count));
    // The stream may give fewer bytes than asked for, so the result is cut to the number it
    // reports.
    bytes.resize(static_cast<std::size_t>(stream.read(bytes.data(), count)));
    return bytes;
}

TEST(BufferedIOStream, ReadsTheChunksInTheOrderWritten) {
    const P<CBufferedIOStream> stream = newObject<CBufferedIOStream>();
    const Bytes first{1, 2, 3};
    const Bytes second{4, 5};
    stream->write(first.data(), 3);
    stream->write(second.data(), 2);
    EXPECT_EQ(stream->getSize(), 5);
    EXPECT_EQ(stream->getChunkCount(), 2);

    // Four bytes use up the first chunk and one byte of the second, which leaves one chunk with
    // one byte.
    EXPECT_EQ(readBytes(*stream, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(stream->getSize(), 1);
    EXPECT_EQ(stream->getChunkCount(), 1);
    EXPECT_EQ(readBytes(*stream, 10), (Bytes{5}));
    EXPECT_EQ(stream->getChunkCount(), 0);
    EXPECT_EQ(readBytes(*stream, 10), Bytes{});
    // The position stays at 0 although five bytes have passed through.
    EXPECT_EQ(stream->getPosition(), 0);
}

TEST(BufferedIOStream, CloseEndsTheStreamButKeepsTheQueuedBytes) {
    const P<CBufferedIOStream> stream = newObject<CBufferedIOStream>();
    const Bytes bytes{7, 8, 9};
    stream->write(bytes.data(), 3);
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_FALSE(stream->isClosed());

    stream->close();
    // The end flag follows the close, not the queue: three bytes still wait, so a reader that
    // stops at this flag would miss them.
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(readBytes(*stream, 2), (Bytes{7, 8}));
    stream->write(bytes.data(), 1);  // still taken
    EXPECT_EQ(stream->getSize(), 2);
}

TEST(BufferedIOStream, ReadFullyAndSkipFullyBeyondTheQueueTakeNothing) {
    const P<CBufferedIOStream> stream = newObject<CBufferedIOStream>();
    const Bytes bytes{1, 2, 3};
    stream->write(bytes.data(), 3);
    Bytes out(4);
    // The full forms compare with the queued size first, so a failed call leaves the three bytes
    // for the next one.
    EXPECT_THROW(stream->readFully(out.data(), 4), CEndOfStreamError);
    EXPECT_THROW(stream->skipFully(4), CEndOfStreamError);
    EXPECT_EQ(stream->getSize(), 3);

    stream->skipFully(1);
    stream->readFully(out.data(), 2);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(stream->skip(5), 0);
}

TEST(BufferedIOStream, SkipsAcrossChunks) {
    const P<CBufferedIOStream> stream = newObject<CBufferedIOStream>();
    const Bytes bytes{1, 2, 3, 4};
    stream->write(bytes.data(), 2);
    stream->write(bytes.data() + 2, 2);
    EXPECT_EQ(stream->skip(3), 3);
    EXPECT_EQ(readBytes(*stream, 3), (Bytes{4}));
}

TEST(BufferedIOStream, AppendsBlocksWithoutCopyingAndClears) {
    // Without a memory manager the written chunks are plain blocks.
    const P<CBufferedIOStream> stream = newObject<CBufferedIOStream>(nullptr);
    const Bytes bytes{1, 2};
    stream->write(bytes.data(), 2);
    const P<CMemoryBlock> block = newObject<CMemoryBlock>(3);
    block->fill(9);
    stream->appendBlock(block);
    stream->appendBlock(newObject<CMemoryBlock>(0));  // empty: ignored
    stream->write(bytes.data(), 0);                   // nothing to queue
    // The written bytes and the block of three make two chunks; the empty block and the empty
    // write add none.
    EXPECT_EQ(stream->getChunkCount(), 2);
    EXPECT_EQ(stream->getSize(), 5);

    block->getData()[2] = 4;  // the queued chunk is the block itself
    EXPECT_EQ(readBytes(*stream, 5), (Bytes{1, 2, 9, 9, 4}));

    stream->write(bytes.data(), 2);
    stream->close();
    stream->clear();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getChunkCount(), 0);
    EXPECT_TRUE(stream->isClosed());
}

}  // namespace
}  // namespace vanto
