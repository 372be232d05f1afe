/*
 * Checks the adapter that lets the chunk-file code read from a vorx read stream. The tests wrap an
 * in-memory byte stream that counts its rewinds, so a backward seek can be seen as one rewind
 * followed by a skip forward. Refused operations are told apart by the numeric code in the thrown
 * error. The last test runs the chunk-file reader over the adapter, from the magic down to a
 * payload byte.
 */
#include "legacy/fs/ReadStream2ChfStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "vanto/data/ChunkFile.h"
#include "vorx/tests/TestObjects.h"

namespace {

using vorxtest::ByteReadStream;
using vorxtest::Pattern;

chf::Ref<CReadStream2ChfStream> adapt(vorx::IReadStream* inner) {
    return chf::Ref<CReadStream2ChfStream>::adopt(new CReadStream2ChfStream(inner));
}

// Gives the code of the chunk-file error that the action throws, or -1 when it throws nothing. The
// no-error value can't be 0, because 0 is the code expected for removing space. Other exception
// types pass through and fail the test.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const chf::CChunkFileError& e) {
        return e.code();
    }
    return -1;
}

TEST(ReadStream2ChfStreamTest, SeeksByRewindingAndSkipping) {
    const auto bytes = Pattern(100);
    auto inner = ByteReadStream::make(bytes);
    auto stream = adapt(inner.get());
    EXPECT_EQ(stream->getSize(), 100);

    stream->seek(0);
    EXPECT_EQ(inner->rewinds(), 0);  // already there: nothing moves

    stream->seek(40);
    EXPECT_EQ(stream->getPosition(), 40);
    uint8_t b = 0;
    stream->read(&b, 1);
    EXPECT_EQ(b, bytes[40]);

    stream->seek(40);  // one byte back
    // The read left the position at 41, so going to 40 needs a rewind. A total of 1 also shows
    // that the forward seek from 0 to 40 needed none.
    EXPECT_EQ(inner->rewinds(), 1);
    stream->read(&b, 1);
    EXPECT_EQ(b, bytes[40]);

    // The end itself is a valid position; in the next test 11 of 10 is refused.
    stream->seek(100);
    EXPECT_EQ(stream->getPosition(), 100);
}

TEST(ReadStream2ChfStreamTest, EveryRefusalIsAStreamError) {
    auto inner = ByteReadStream::make(Pattern(10));
    auto stream = adapt(inner.get());
    uint8_t buffer[16] = {};
    struct Case {
        const char* what;
        std::function<void()> action;
        int code;
    };
    // The cases share one stream and run in order, so those that depend on the position seek
    // first.
    const Case cases[] = {
        {"writing a byte", [&] { stream->write(buffer, 1); }, 3},
        {"reading past the end",
         [&] {
             stream->seek(8);
             stream->read(buffer, 3);
         },
         4},
        {"seeking past the end", [&] { stream->seek(11); }, 2},
        {"seeking before the start", [&] { stream->seek(-1); }, 2},
        {"inserting space",
         [&] {
             stream->seek(0);
             stream->insertSpace(4);
         },
         6},
        {"removing space",
         [&] {
             stream->seek(0);
             stream->removeSpace(4);
         },
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.action), c.code) << c.what;
    }
    // A count of 0 changes nothing and is no error.
    stream->seek(2);
    stream->insertSpace(0);
    stream->removeSpace(0);
    EXPECT_EQ(stream->getPosition(), 2);

    auto stubborn = ByteReadStream::make(Pattern(10));
    stubborn->refuseRewind();
    auto forwardOnly = adapt(stubborn.get());
    forwardOnly->seek(5);
    // Going from 5 back to 4 needs the rewind that the inner stream refuses, and this gives the
    // same code as a seek out of range.
    EXPECT_EQ(errorOf([&] { forwardOnly->seek(4); }), 2);
}

TEST(ReadStream2ChfStreamTest, TheChunkFileReaderReadsThroughIt) {
    // A chunk file made in memory, read back through the adapter.
    auto mem = chf::Ref<chf::CMemStream>::adopt(new chf::CMemStream());
    {
        auto file = chf::createChunkFile(mem.get(), "TESTFILE");
        auto child = file->insertChunk(chf::chunkId("ABCD"), 0);
        const uint8_t payload[3] = {7, 8, 9};
        child->write(payload, 3);
        // The child goes before its file, and both are gone before the bytes are taken from mem
        // below.
        child.reset();
        file.reset();
    }
    auto inner = ByteReadStream::make(mem->bytes());
    auto stream = adapt(inner.get());
    auto file = chf::openChunkFile(stream.get());
    EXPECT_STREQ(file->getMagic(), "TESTFILE");
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getChunkId(), chf::chunkId("ABCD"));
    auto child = file->openChunk();
    uint8_t payload[3] = {};
    child->read(payload, 3);
    EXPECT_EQ(payload[2], 9);
    EXPECT_FALSE(file->next());
}

}  // namespace
