/*
 * Tests reading, writing, seeking, markers and closing of a memory stream, then the stream errors
 * and the copy loop between streams. A stream pairs a memory block, which may be shared, with a
 * position of its own; the size comes from the block, so another holder can change it under the
 * stream. The first helpers build patterned bytes and rewound streams, so that checks can compare
 * contents with a known sequence. Several copy tests use a source that follows a script and a
 * target that counts writes, which makes waiting, cancelling and failing observable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Signal.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Consecutive values from first, cut to eight bits: sequence(2, 4) is 4, 5, so a slice of a longer
// sequence can be written by its offset.
Bytes sequence(int count, int first = 0) {
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(first + i));
    }
    return bytes;
}

// A block may have no data pointer while it is empty; that case becomes an empty vector.
Bytes bytesOf(const IMemoryBlock& block) {
    const std::uint8_t* data = block.getData();
    return data ? Bytes(data, data + block.getSize()) : Bytes();
}

P<CMemoryIOStream> streamOf(const Bytes& bytes) {
    auto stream = newObject<CMemoryIOStream>();
    stream->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    // The write leaves the position at the end, so readers need the rewind.
    stream->seek(0);
    return stream;
}

Bytes readBytes(IInStream& stream, std::int32_t count, std::int32_t* got = nullptr) {
    Bytes bytes(static_cast<std::size_t>(count));
    const std::int32_t n = stream.read(bytes.data(), count);
    bytes.resize(static_cast<std::size_t>(n));
    if (got) {
        *got = n;
    }
    return bytes;
}

TEST(MemoryStream, NewStreamIsEmptyAndAtItsEnd) {
    auto stream = newObject<CMemoryIOStream>();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_FALSE(stream->isClosed());
    EXPECT_FALSE(stream->getURI());
    std::uint8_t byte = 0;
    EXPECT_EQ(stream->read(&byte, 1), 0);
    EXPECT_EQ(stream->skip(5), 0);
}

TEST(MemoryStream, ReadsAreClampedAtTheEnd) {
    auto stream = streamOf(sequence(6));
    EXPECT_EQ(readBytes(*stream, 4), sequence(4));
    EXPECT_EQ(readBytes(*stream, 10), sequence(2, 4));
    EXPECT_EQ(stream->getPosition(), 6);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_TRUE(readBytes(*stream, 10).empty());
    std::uint8_t byte = 0;
    EXPECT_THROW(stream->readFully(&byte, 1), CEndOfStreamError);
}

TEST(MemoryStream, FullReadsAndSkipsConsumeWhatIsLeftBeforeRaising) {
    auto stream = streamOf(sequence(5));
    Bytes buffer(8);
    try {
        // Five of the eight bytes asked for exist: they are copied and the position moves to 5
        // before the error is raised.
        stream->readFully(buffer.data(), 8);
        FAIL() << "no end-of-stream error";
    } catch (const CEndOfStreamError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Unexpected end of data stream.");
        EXPECT_FALSE(error.getURI());
    }
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), sequence(5));
    EXPECT_EQ(stream->getPosition(), 5);

    stream->seek(1);
    EXPECT_THROW(stream->skipFully(10), CEndOfStreamError);
    EXPECT_EQ(stream->getPosition(), 5);
    stream->seek(1);
    stream->skipFully(3);
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_EQ(stream->skipImmediate(9), 1);
}

TEST(MemoryStream, WritesInsideOverwriteAndGrowOnlyPastTheEnd) {
    auto stream = newObject<CMemoryIOStream>();
    const Bytes ten = sequence(10);
    stream->write(ten.data(), 10);
    stream->seek(0);
    EXPECT_EQ(readBytes(*stream, 4), sequence(4));
    const Bytes two = {0xAA, 0xBB};
    // The read left the position at 4, so this replaces bytes 4 and 5 and the size stays 10.
    EXPECT_EQ(stream->writeCounted(two.data(), 2), 2);
    EXPECT_EQ(stream->getSize(), 10);
    EXPECT_EQ(stream->getPosition(), 6);
    Bytes expected = ten;
    expected[4] = 0xAA;
    expected[5] = 0xBB;
    EXPECT_EQ(bytesOf(*stream->getMemoryBlock()), expected);

    stream->seek(9);
    // Byte 9 is overwritten and byte 10 is new, so the size grows by one.
    stream->write(two.data(), 2);
    EXPECT_EQ(stream->getSize(), 11);
}

// A write grows the block as soon as its end reaches the capacity, to twice the size before the
// write, or to the bytes needed if that is more. The sizes after the steps are 10, 11, 20, 21 and
// 22; the third write ends at 20, equal to the capacity, and doubles the earlier 11 to 22.
TEST(MemoryStream, CapacityGrowsByDoubling) {
    auto block = newObject<CMemoryBlock>();
    auto stream = newObject<CMemoryIOStream>(block);
    const Bytes bytes = sequence(10);
    const struct {
        std::int32_t count;
        std::int32_t capacity;  // after the write
    } steps[] = {
        {10, 10},  // the first write needs exactly its bytes
        {1, 20},   // passes the capacity: twice the size of 10
        {9, 22},   // ends exactly at the capacity: twice the size of 11
        {1, 22},   // inside the capacity
        {1, 42},   // ends exactly at the capacity again: twice 21
    };
    for (const auto& step : steps) {
        stream->write(bytes.data(), step.count);
        EXPECT_EQ(block->getCapacity(), step.capacity) << "after writing " << step.count;
    }
    EXPECT_EQ(block->getSize(), 22);
}

TEST(MemoryStream, WritesItsOwnBytesAcrossAReallocation) {
    auto stream = streamOf(sequence(8));
    auto block = stream->getMemoryBlock();
    // The test depends on a full block: eight more bytes must reallocate it while the source
    // pointer still refers to the old buffer.
    ASSERT_EQ(block->getCapacity(), 8);
    stream->seekFromEnd(0);
    stream->write(block->getData(), 8);  // the block moves while the bytes are copied
    Bytes expected = sequence(8);
    expected.insert(expected.end(), expected.begin(), expected.end());
    EXPECT_EQ(bytesOf(*block), expected);
}

TEST(MemoryStream, NegativeCountsAreRefused) {
    auto stream = streamOf(sequence(4));
    stream->seek(2);
    std::uint8_t buffer[4] = {};
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-2), CInvalidArgError);
    EXPECT_THROW(stream->write(buffer, -1), CInvalidArgError);
    EXPECT_EQ(stream->getPosition(), 2);
    EXPECT_EQ(stream->getSize(), 4);
}

TEST(MemoryStream, WriteBeyondTheLargestBlockIsRefused) {
    auto stream = newObject<CMemoryIOStream>();
    const Bytes one = {1};
    // One byte present plus 0x7FFFFFFF makes 2^31, one more than the limit. The buffer really
    // holds a single byte, so the refusal has to come before any copying.
    stream->write(one.data(), 1);
    // A block cannot hold more than 2^31 - 1 bytes; nothing is allocated or written.
    EXPECT_THROW(stream->write(one.data(), 0x7FFFFFFF), CStreamError);
    EXPECT_EQ(stream->getSize(), 1);
    EXPECT_EQ(stream->getPosition(), 1);
}

// One seek on a stream of ten bytes; from must itself be a valid position from 0 to 10, since the
// test seeks there first.
struct SeekCase {
    const char* name;
    std::int64_t from;  // position before the call
    std::function<void(CMemoryIOStream&)> call;
    std::int64_t expected;  // -1: CInvalidArgError and the position unchanged
};

// Position 10, equal to the size, is allowed and 11 is not. The two INT64_MAX rows check the sum:
// adding it to 4 or to 10 exceeds the range of 64 bits, and a wrapped result must not pass for a
// position.
const SeekCase kSeekCases[] = {
    {"seek to the start", 5, [](CMemoryIOStream& s) { s.seek(0); }, 0},
    {"seek to the size", 0, [](CMemoryIOStream& s) { s.seek(10); }, 10},
    {"seek past the size", 3, [](CMemoryIOStream& s) { s.seek(11); }, -1},
    {"seek before the start", 3, [](CMemoryIOStream& s) { s.seek(-1); }, -1},
    {"from the end by 0", 0, [](CMemoryIOStream& s) { s.seekFromEnd(0); }, 10},
    {"from the end by -3", 0, [](CMemoryIOStream& s) { s.seekFromEnd(-3); }, 7},
    {"from the end by 1", 0, [](CMemoryIOStream& s) { s.seekFromEnd(1); }, -1},
    {"from the end by -11", 0, [](CMemoryIOStream& s) { s.seekFromEnd(-11); }, -1},
    {"relative back from 0", 0, [](CMemoryIOStream& s) { s.seekRelative(-1); }, -1},
    {"relative forward", 4, [](CMemoryIOStream& s) { s.seekRelative(6); }, 10},
    {"relative overflowing", 4, [](CMemoryIOStream& s) { s.seekRelative(INT64_MAX); }, -1},
    {"from the end overflowing", 4, [](CMemoryIOStream& s) { s.seekFromEnd(INT64_MAX); }, -1},
};

TEST(MemoryStream, SeeksStayBetweenZeroAndTheSize) {
    for (const SeekCase& test : kSeekCases) {
        SCOPED_TRACE(test.name);
        auto stream = streamOf(sequence(10));
        stream->seek(test.from);
        if (test.expected < 0) {
            EXPECT_THROW(test.call(*stream), CInvalidArgError);
            EXPECT_EQ(stream->getPosition(), test.from);
        } else {
            test.call(*stream);
            EXPECT_EQ(stream->getPosition(), test.expected);
        }
    }
}

struct ClosedCase {
    const char* name;
    std::function<void(CMemoryIOStream&)> call;
};

// The arguments would be accepted by the open stream, so the closed state is the sole reason for
// the error. The calls run one after another on one stream, whose position is checked after the
// loop.
const ClosedCase kRefusedWhenClosed[] = {
    {"read",
     [](CMemoryIOStream& s) {
         std::uint8_t b;
         s.read(&b, 1);
     }},
    {"readImmediate",
     [](CMemoryIOStream& s) {
         std::uint8_t b;
         s.readImmediate(&b, 1);
     }},
    {"readFully",
     [](CMemoryIOStream& s) {
         std::uint8_t b;
         s.readFully(&b, 1);
     }},
    {"skip", [](CMemoryIOStream& s) { s.skip(1); }},
    {"skipImmediate", [](CMemoryIOStream& s) { s.skipImmediate(1); }},
    {"skipFully", [](CMemoryIOStream& s) { s.skipFully(1); }},
    {"write", [](CMemoryIOStream& s) { s.write("x", 1); }},
    {"writeCounted", [](CMemoryIOStream& s) { s.writeCounted("x", 1); }},
    {"flush", [](CMemoryIOStream& s) { s.flush(); }},
    {"seek", [](CMemoryIOStream& s) { s.seek(0); }},
    {"seekFromEnd", [](CMemoryIOStream& s) { s.seekFromEnd(0); }},
    {"seekRelative", [](CMemoryIOStream& s) { s.seekRelative(0); }},
    {"createMarker", [](CMemoryIOStream& s) { s.createMarker(); }},
    {"resetToMarker",
     [](CMemoryIOStream& s) {
         // Built directly because createMarker is itself refused on a closed stream.
         auto marker = newObject<CMemoryIOStream::CMarker>(0);
         s.resetToMarker(marker.get());
     }},
};

TEST(MemoryStream, ClosedStreamRefusesTransfersButAnswersQueries) {
    auto stream = streamOf(sequence(4));
    // Position 1 is neither start nor end, so the later checks show that no refused call moved it.
    stream->seek(1);
    stream->flush();
    stream->close();
    for (const ClosedCase& test : kRefusedWhenClosed) {
        SCOPED_TRACE(test.name);
        EXPECT_THROW(test.call(*stream), CStreamClosedError);
    }
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(stream->getSize(), 4);
    EXPECT_EQ(stream->getPosition(), 1);
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_EQ(bytesOf(*stream->getMemoryBlock()), sequence(4));

    // Clearing works on a closed stream and does not reopen it.
    stream->clear();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_TRUE(stream->isClosed());
}

TEST(MemoryStream, MarkersGoBackAndForth) {
    auto stream = streamOf(sequence(10));
    stream->seek(3);
    const P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readBytes(*stream, 4), sequence(4, 3));
    stream->resetToMarker(marker.get());
    EXPECT_EQ(readBytes(*stream, 4), sequence(4, 3));
    marker->detach();  // holds nothing: still usable
    stream->seek(9);
    stream->resetToMarker(marker.get());
    EXPECT_EQ(stream->getPosition(), 3);

    // Through the other resettable interfaces as well.
    IResetableInStream& asIn = *stream;
    stream->seek(0);
    asIn.resetToMarker(marker.get());
    EXPECT_EQ(stream->getPosition(), 3);
}

TEST(MemoryStream, MarkersOfOtherStreamsAndKinds) {
    auto stream = streamOf(sequence(10));
    auto other = streamOf(sequence(20));
    // 8 fits the ten bytes of the first stream, 15 further down does not: a marker is held against
    // the size of the stream being reset, not of the one that made it.
    other->seek(8);
    const P<IStreamMarker> foreign = other->createMarker();
    stream->resetToMarker(foreign.get());  // another memory stream's marker is accepted
    EXPECT_EQ(stream->getPosition(), 8);
    other->seek(15);
    const P<IStreamMarker> beyond = other->createMarker();
    EXPECT_THROW(stream->resetToMarker(beyond.get()), CInvalidArgError);

    // Implements the marker interface but is not the memory stream's own marker type, so it is
    // refused as a failed cast, as is null.
    class COtherMarker : public CObject, public IStreamMarker {
    public:
        void detach() override {}
    };
    auto otherKind = newObject<COtherMarker>();
    EXPECT_THROW(stream->resetToMarker(otherKind.get()), CCastError);
    EXPECT_THROW(stream->resetToMarker(nullptr), CCastError);
    EXPECT_EQ(stream->getPosition(), 8);
}

TEST(MemoryStream, MarkerBeyondAClearedStreamIsRefused) {
    auto stream = streamOf(sequence(10));
    stream->seek(5);
    const P<IStreamMarker> marker = stream->createMarker();
    // The marker still says 5 while the size drops to 0, so the reset is out of range.
    stream->clear();
    EXPECT_THROW(stream->resetToMarker(marker.get()), CInvalidArgError);
    EXPECT_EQ(stream->getPosition(), 0);
}

TEST(MemoryStream, StreamsOverOneBlockShareTheBytesNotThePosition) {
    auto block = newObject<CMemoryBlock>();
    auto first = newObject<CMemoryIOStream>(block);
    auto second = newObject<CMemoryIOStream>(block);
    const Bytes bytes = sequence(6);
    first->write(bytes.data(), 6);
    EXPECT_EQ(second->getSize(), 6);
    EXPECT_EQ(second->getPosition(), 0);
    EXPECT_EQ(readBytes(*second, 3), sequence(3));
    const Bytes two = {0xEE, 0xFF};
    // The second stream stands at 3 after its read, so bytes 3 and 4 change for both; the first
    // has to seek back from 6 to see them.
    second->write(two.data(), 2);
    first->seek(3);
    EXPECT_EQ(readBytes(*first, 3), (Bytes{0xEE, 0xFF, 5}));
    EXPECT_EQ(bytesOf(*block), (Bytes{0, 1, 2, 0xEE, 0xFF, 5}));
}

TEST(MemoryStream, PositionBeyondABlockShrunkFromOutsideIsTheEnd) {
    auto block = newObject<CMemoryBlock>();
    auto stream = newObject<CMemoryIOStream>(block);
    // Values start at 1 so that no original byte can be mistaken for the zeros of the gap.
    const Bytes bytes = sequence(10, 1);
    stream->write(bytes.data(), 10);
    stream->seek(8);
    block->setSize(3);  // another holder shrinks the block

    std::uint8_t buffer[4] = {};
    EXPECT_EQ(stream->read(buffer, 4), 0);
    EXPECT_EQ(stream->skip(4), 0);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_THROW(stream->readFully(buffer, 1), CEndOfStreamError);
    EXPECT_EQ(stream->getPosition(), 8);

    // A write continues at the position; the gap reads as zero bytes.
    const Bytes two = {0xAB, 0xCD};
    // Written at 8 over a size of 3: bytes 3 to 7 are zero, although the block once held 4 to 8
    // there, and the size becomes 10.
    stream->write(two.data(), 2);
    EXPECT_EQ(stream->getSize(), 10);
    EXPECT_EQ(bytesOf(*block), (Bytes{1, 2, 3, 0, 0, 0, 0, 0, 0xAB, 0xCD}));

    // A copy out of such a stream ends at once instead of spinning.
    stream->seek(2);
    block->setSize(1);
    auto target = newObject<CMemoryIOStream>();
    // Position 2 lies past the size of 1, which must count as the end of the source. With a null
    // buffer the copy supplies its own.
    stream->copyTo(*target, nullptr, 16, nullptr);
    EXPECT_EQ(target->getSize(), 0);
}

TEST(MemoryStream, KeepsACloneOfItsURI) {
    auto uri = newObject<CURI>(String("file:///tmp/a.bin"));
    auto stream = newObject<CMemoryIOStream>(nullptr, uri);
    const P<IURI> kept = stream->getURI();
    ASSERT_TRUE(kept);
    EXPECT_NE(kept.get(), static_cast<IURI*>(uri.get()));
    EXPECT_EQ(kept->toString().toStdString(), "file:///tmp/a.bin");
    // The clone is not made anew for each call; a second call returns the same object.
    EXPECT_EQ(stream->getURI().get(), kept.get());
}

TEST(StreamErrors, MessagesTitlesAndURIs) {
    const CStreamClosedError closed;
    EXPECT_EQ(closed.getMessage().toStdString(), "The stream has been closed.");
    EXPECT_EQ(closed.getTitle().toStdString(), "Error");
    EXPECT_FALSE(closed.getURI());

    auto uri = newObject<CURI>(String("http://host/%URI%/x"));
    const CEndOfStreamError withURI(uri.get());
    // Inserted text is not searched again: the %URI% inside the URI itself stays as it is.
    EXPECT_EQ(withURI.getMessage().toStdString(),
              "Unexpected end of data stream (uri: 'http://host/%URI%/x').");
    ASSERT_TRUE(withURI.getURI());
    EXPECT_NE(withURI.getURI().get(), static_cast<IURI*>(uri.get()));
    const CEndOfStreamError copy(withURI);  // copies share the URI
    EXPECT_EQ(copy.getURI().get(), withURI.getURI().get());
    EXPECT_STREQ(copy.what(), "Unexpected end of data stream (uri: 'http://host/%URI%/x').");

    const CStreamError general(String("Cannot read %URI%"), uri.get());
    EXPECT_EQ(general.getMessage().toStdString(), "Cannot read http://host/%URI%/x");
    const CStreamError withoutURI(String("Cannot read %URI%"));
    // Without a URI the placeholder gets a fixed text instead of staying in the message.
    EXPECT_EQ(withoutURI.getMessage().toStdString(), "Cannot read <uri unknown>");
}

// A source that hands out scripted chunks: a number n > 0 delivers n bytes, 0 delivers
// nothing yet; after the script it is at its end, or stays open and empty when endless.
class CScriptedSource : public CMemoryIOStream {
public:
    CScriptedSource(std::vector<int> script, bool endless)
        : m_script(std::move(script)), m_endless(endless) {}

    std::int32_t read(void* buffer, std::int32_t count) override {
        ++reads;
        // Calls after the script still count in reads, which lets a test see that an idle source
        // was polled again.
        if (m_next >= m_script.size()) {
            return 0;
        }
        // Each call uses up one entry. An entry above count is cut and its rest dropped, so
        // scripts should stay within the buffer size.
        const int n = std::min(m_script[m_next++], count);
        // m_next has already moved on, so the first entry fills with b and the second with c; an
        // entry of 0 uses up a letter too.
        std::memset(buffer, 'a' + static_cast<int>(m_next), static_cast<std::size_t>(n));
        delivered += n;
        return n;
    }
    // A 0 in the script is not the end: while entries are left, the source just has nothing to
    // give yet.
    bool isEndOfStream() override { return !m_endless && m_next >= m_script.size(); }
    // Answers from a flag the test sets, apart from the closed state of the base class, so read
    // keeps working.
    bool isClosed() override { return closedFlag; }

    int reads = 0;
    int delivered = 0;
    bool closedFlag = false;

private:
    std::vector<int> m_script;
    std::size_t m_next = 0;
    bool m_endless;
};

// Counts the writes it receives.
class CCountingTarget : public CMemoryIOStream {
public:
    void write(const void* buffer, std::int32_t count) override {
        ++writes;
        CMemoryIOStream::write(buffer, count);
    }
    int writes = 0;
};

TEST(StreamCopy, WriteFromWaitsForASourceBeingFilled) {
    auto source = newObject<CScriptedSource>(std::vector<int>{3, 0, 0, 4, 0, 2}, false);
    auto target = newObject<CCountingTarget>();
    target->writeFrom(*source, nullptr, 8, nullptr);
    EXPECT_EQ(target->getSize(), 9);
    EXPECT_EQ(target->writes, 3);  // empty reads write nothing
    // One read per script entry: after the 2 the source reports its end, so no seventh read is
    // made.
    EXPECT_EQ(source->reads, 6);
}

TEST(StreamCopy, CopyToSkipsEmptyReadsToo) {
    auto source = newObject<CScriptedSource>(std::vector<int>{0, 5, 0, 1}, false);
    auto target = newObject<CCountingTarget>();
    source->copyTo(*target, nullptr, 8, nullptr);
    EXPECT_EQ(target->getSize(), 6);
    EXPECT_EQ(target->writes, 2);
}

TEST(StreamCopy, CopiesWholeStreamsInChunksThroughAGivenBuffer) {
    const Bytes bytes = sequence(100);
    auto source = streamOf(bytes);
    source->seek(10);
    auto target = newObject<CCountingTarget>();
    std::uint8_t buffer[16];
    source->copyTo(*target, buffer, 16, nullptr);
    EXPECT_EQ(bytesOf(*target->getMemoryBlock()), Bytes(bytes.begin() + 10, bytes.end()));
    EXPECT_EQ(target->writes, 6);  // 5 x 16 + 10
    EXPECT_TRUE(source->isEndOfStream());
}

TEST(StreamCopy, SetCancelSignalCopiesNothing) {
    auto cancel = createSignal();
    cancel->set();
    auto source = streamOf(sequence(10));
    auto target = newObject<CCountingTarget>();
    source->copyTo(*target, nullptr, 4, cancel.get());
    target->writeFrom(*source, nullptr, 4, cancel.get());
    EXPECT_EQ(target->writes, 0);
    // The signal is looked at before the first read, so a cancelled copy consumes nothing from the
    // source.
    EXPECT_EQ(source->getPosition(), 0);
}

TEST(StreamCopy, SourceThatNeverDeliversEndsWithAStreamError) {
    auto source = newObject<CScriptedSource>(std::vector<int>{2}, true);
    auto target = newObject<CCountingTarget>();
    // After two bytes the source stays open and empty, and the idle limit of 20 passed here ends
    // the wait.
    EXPECT_THROW(copyStreamData(*source, *target, nullptr, 8, nullptr, 20), CStreamError);
    EXPECT_EQ(target->getSize(), 2);  // what came before is written
    EXPECT_GT(source->reads, 1);      // it waited before giving up
}

TEST(StreamCopy, ClosedSourceBeforeItsEndIsAStreamError) {
    auto source = newObject<CScriptedSource>(std::vector<int>{}, true);
    source->closedFlag = true;
    auto target = newObject<CCountingTarget>();
    // The idle limit is never reached: a closed source cannot deliver any more.
    EXPECT_THROW(target->writeFrom(*source, nullptr, 8, nullptr), CStreamError);
    // One empty read, then the closed state decides; waiting longer could bring nothing.
    EXPECT_EQ(source->reads, 1);
}

TEST(StreamCopy, RefusesBuffersWithoutRoomAndPassesErrorsOn) {
    auto source = streamOf(sequence(10));
    auto target = newObject<CMemoryIOStream>();
    // A chunk size of 0 could not make progress, so it is refused before anything is read.
    EXPECT_THROW(source->copyTo(*target, nullptr, 0, nullptr), CInvalidArgError);
    target->close();
    EXPECT_THROW(source->copyTo(*target, nullptr, 4, nullptr), CStreamClosedError);
    // One chunk of 4 was read before the target refused it; the source is not moved back.
    EXPECT_EQ(source->getPosition(), 4);
}

}  // namespace
}  // namespace vanto
