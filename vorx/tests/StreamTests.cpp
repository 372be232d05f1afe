/*
 * Tests the read streams a manager makes (memory, buffer, padding, part, joined, block reader,
 * deferred, guarded) along with scratch buffers, sessions and file streams. A shared check,
 * expectContent, reads a stream through twice and probes its ends, and one table runs it over the
 * kinds of stream. The tests after it look at what is special to a kind: positions beyond 32 bits,
 * shared sources, failures, reference counts and release callbacks. FakeBlocks and failingAt
 * supply sources whose block requests can be watched or that break at a chosen byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "vorx/Component.h"
#include "vorx/tests/TestObjects.h"

using vorx::IReadStream;
using vorx::Ref;

namespace {

using Bytes = std::vector<unsigned char>;

// A block stream over a byte vector; the last block may be short.
class FakeBlocks final : public vorx::CInterface_Impl<vorx::IBlockReadStream, 26> {
public:
    // A block size of 0 is accepted here, but GetBlockCount and Read divide by it, so such an
    // object suits only a caller that looks at GetBlockSize first.
    FakeBlocks(Bytes data, uint32_t blockSize) : data_(std::move(data)), blockSize_(blockSize) {}
    int32_t SetOption(uint32_t) override { return 0; }
    uint32_t GetBlockSize() override { return blockSize_; }
    // Rounds up so that a short last block counts: 300000 bytes in blocks of 2048 make 147 blocks,
    // the last holding 992 bytes.
    uint64_t GetBlockCount() override { return (data_.size() + blockSize_ - 1) / blockSize_; }
    uint64_t GetSize() override { return data_.size(); }
    bool Rewind() override {
        block_ = 0;
        return true;
    }
    // The count is in blocks but the answer is in bytes, which is how a caller learns that the
    // last block was short.
    uint64_t Read(void* destination, uint64_t count) override {
        // Keeps the biggest request as asked, before it is cut to what is left, so a test can see
        // how a reader splits its reads.
        largestRead = std::max(largestRead, count);
        const uint64_t at = block_ * blockSize_;
        if (at >= data_.size()) {
            return 0;
        }
        const uint64_t n = std::min<uint64_t>(count * blockSize_, data_.size() - at);
        std::memcpy(destination, data_.data() + at, n);
        // Rounds up so that a short last block is passed as a whole: reading at block 146 of 147
        // gives 992 bytes and moves to block 147, the end.
        block_ += (n + blockSize_ - 1) / blockSize_;
        return n;
    }
    bool Skip(uint64_t count) override {
        // A skip past the end is refused as a whole and moves nothing; a skip exactly to the end
        // is allowed.
        if (block_ + count > GetBlockCount()) {
            return false;
        }
        block_ += count;
        return true;
    }
    bool IsAtEnd() override { return block_ >= GetBlockCount(); }
    bool GetStateFlag() override { return false; }
    bool IsReady() override { return true; }
    uint64_t GetPosition() override { return block_; }
    uint64_t GetBytePosition() override { return block_ * blockSize_; }
    uint64_t GetLimit() override { return ~uint64_t{0}; }

    uint64_t largestRead = 0;

private:
    Bytes data_;
    uint32_t blockSize_;
    // Counted in blocks, not bytes; GetBytePosition multiplies it out, so after a short last block
    // it answers more than GetSize.
    uint64_t block_ = 0;
};

// A stream over data that fails (gives nothing more) from byte failAt on, until it is rewound.
Ref<IReadStream> failingAt(const Bytes& data, uint64_t failAt) {
    // Holds just the first failAt bytes but claims the full size: a read across the break comes
    // back short, and the next one gives 0 and sets the failure. failAt must not exceed the data's
    // size.
    auto stream = vorxtest::ByteReadStream::make(Bytes(data.begin(), data.begin() + failAt));
    stream->claimSize(data.size());
    return stream;
}

class Streams : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no test sees another's manager.
    Ref<vorx::IManager> manager = Ref<vorx::IManager>::adopt(vorx::createManager());

    Ref<IReadStream> memory(const Bytes& b) {
        return Ref<IReadStream>::adopt(manager->CreateMemoryStream(b.data(), b.size(), nullptr));
    }
};

// Reads the whole stream in steps of varying size and checks every contract at the end.
void expectContent(IReadStream* s, const Bytes& expected, const std::string& what) {
    // An ASSERT that fails in here ends only this function, so the caller's loop goes on to its
    // next case; the trace names the case in the message.
    SCOPED_TRACE(what);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetSize(), expected.size());
    // The second pass starts from the Rewind at the end of the first and must give the same bytes
    // again.
    for (int pass = 0; pass < 2; ++pass) {
        Bytes got;
        // Mixes tiny reads with ones larger than a 2048-byte block, so reads start and stop at
        // many offsets inside a block.
        const uint32_t steps[] = {1, 7, 2048, 3, 65536, 4093};
        for (size_t i = 0; !s->IsEnd(); ++i) {
            EXPECT_EQ(s->GetPosition(), got.size());
            Bytes chunk(steps[i % 6]);
            const uint32_t n = s->Read(chunk.data(), static_cast<uint32_t>(chunk.size()));
            // Getting nothing before the end is an error, and stopping here also keeps the loop
            // from running forever on a stream that never reaches its end.
            ASSERT_GT(n, 0u);
            got.insert(got.end(), chunk.begin(), chunk.begin() + n);
        }
        EXPECT_FALSE(s->HasFailed());
        EXPECT_TRUE(got == expected) << "pass " << pass;
        unsigned char byte = 0;
        // At the end a read gives 0, while exact reads and skips of one byte are refused, and none
        // of them may move the position.
        EXPECT_EQ(s->Read(&byte, 1), 0u);
        EXPECT_FALSE(s->ReadExact(&byte, 1));
        EXPECT_FALSE(s->Skip(1));
        EXPECT_EQ(s->GetPosition(), expected.size());
        ASSERT_TRUE(s->Rewind());
        EXPECT_EQ(s->GetPosition(), 0u);
    }
    // The steps below use up 5 bytes and need at least one more after them, so very short contents
    // stop here.
    if (expected.size() < 10) {
        return;
    }
    // Skips, exact reads and a short exact read that moves nothing.
    ASSERT_TRUE(s->Skip(3));
    unsigned char two[2];
    ASSERT_TRUE(s->ReadExact(two, 2));
    EXPECT_EQ(two[0], expected[3]);
    EXPECT_EQ(two[1], expected[4]);
    // What is left after the 3 skipped and 2 read bytes. Asking for one byte more must fail and
    // leave the position at 5.
    const auto rest = static_cast<uint32_t>(expected.size() - 5);
    Bytes tooMuch(rest + 1);
    EXPECT_FALSE(s->ReadExact(tooMuch.data(), rest + 1));
    EXPECT_EQ(s->GetPosition(), 5u);
    EXPECT_FALSE(s->Skip(rest + 1));
    EXPECT_EQ(s->GetPosition(), 5u);
    // Stops one byte before the end: for 300000 bytes, 5 + 299994 = 299999, so the last read must
    // give the final byte.
    ASSERT_TRUE(s->Skip(rest - 1));
    unsigned char last = 0;
    ASSERT_TRUE(s->ReadExact(&last, 1));
    EXPECT_EQ(last, expected.back());
    EXPECT_TRUE(s->IsEnd());
}

TEST_F(Streams, EveryKindReadsItsBytesAndKeepsTheContractAtItsEnds) {
    const Bytes data = vorxtest::Pattern(300000);
    const Bytes zeros(70001, 0);
    std::vector<unsigned char> tail(data.begin() + 1000, data.begin() + 201000);

    // Comes from malloc because the buffer stream is given std::free for it. The stream owns the
    // block from then on, so the "buffer" case may make its stream only once.
    auto bufferBlock = static_cast<unsigned char*>(std::malloc(data.size()));
    std::memcpy(bufferBlock, data.data(), data.size());

    FakeBlocks* blocks = new FakeBlocks(data, 2048);  // the last block is short
    // Holds the block stream for the whole test. Two cases below build a reader on it, so the
    // second one gets it after the first has already moved it.
    auto blockRef = Ref<vorx::IBlockReadStream>::adopt(blocks);
    Bytes joinedExpected = data;
    joinedExpected.insert(joinedExpected.end(), zeros.begin(), zeros.end());
    joinedExpected.insert(joinedExpected.end(), data.begin(), data.begin() + 10);

    struct Case {
        std::string what;
        std::function<IReadStream*()> make;
        Bytes expected;
    };
    const Case cases[] = {
        {"memory", [&] { return manager->CreateMemoryStream(data.data(), data.size(), nullptr); },
         data},
        {"buffer", [&] { return manager->CreateBufferStream(bufferBlock, data.size(), std::free); },
         data},
        {"padding", [&] { return manager->CreatePaddingStream(zeros.size(), nullptr); }, zeros},
        {"part", [&] { return manager->CreatePartStream(memory(data).get(), 1000, 200000); }, tail},
        {"part beyond the source's end",
         [&] { return manager->CreatePartStream(memory(data).get(), 1000, 1u << 30); },
         Bytes(data.begin() + 1000, data.end())},
        {"joined",
         [&] {
             auto a = memory(data);
             // Empty parts stand first and in the middle: the joined stream must step over them
             // and not take their 0 bytes for its end.
             auto empty = Ref<IReadStream>::adopt(manager->CreatePaddingStream(0, nullptr));
             auto z = Ref<IReadStream>::adopt(manager->CreatePaddingStream(zeros.size(), nullptr));
             // Reads from the same object that is also a part of its own. When the join gets here
             // that object stands at its end and has to go back to byte 0.
             auto c = Ref<IReadStream>::adopt(manager->CreatePartStream(a.get(), 0, 10));
             IReadStream* parts[] = {empty.get(), a.get(), z.get(), empty.get(), c.get()};
             return manager->CreateJoinedStream(parts, 5, nullptr);
         },
         joinedExpected},
        {"block stream reader",
         [&] { return manager->CreateBlockStreamReader(blocks, 256, nullptr); }, data},
        {"block stream reader, one block at a time",
         [&] { return manager->CreateBlockStreamReader(blocks, 1, nullptr); }, data},
        {"deferred",
         [&] {
             return manager->CreateDeferredStream(
                 [](void* ctx) -> IReadStream* {
                     const auto* b = static_cast<const Bytes*>(ctx);
                     // This manager is let go on return while the stream is still to be read, so a
                     // memory stream must be able to outlive the manager that made it.
                     auto m = Ref<vorx::IManager>::adopt(vorx::createManager());
                     return m->CreateMemoryStream(b->data(), b->size(), nullptr);
                 },
                 nullptr, const_cast<Bytes*>(&data), data.size());
         },
         data},
        {"guarded over a failing stream",
         [&] {
             // The primary breaks at byte 5000 and the standby must supply the rest, without the
             // guarded stream itself counting as failed.
             auto broken = failingAt(data, 5000);
             return manager->CreateGuardedStream(broken.get(), memory(data).get(), 2);
         },
         data},
    };
    for (const Case& c : cases) {
        // The stream is let go at the end of each round, before the next case makes its own.
        auto s = Ref<IReadStream>::adopt(c.make());
        expectContent(s.get(), c.expected, c.what);
    }
}

TEST_F(Streams, StreamsAnswerTheirInterfaceIds) {
    auto s = Ref<IReadStream>::adopt(manager->CreatePaddingStream(4, nullptr));
    // Asking for any of these ids must give back the very same object, not a wrapper; 26, the id
    // FakeBlocks answers to, must give nothing.
    for (const int32_t id : {0, 12, 163}) {
        auto asked = vorx::query<IReadStream>(s.get(), id);
        EXPECT_EQ(asked.get(), s.get()) << id;
    }
    EXPECT_FALSE(vorx::query<IReadStream>(s.get(), 26));
}

TEST_F(Streams, SixtyFourBitSizesAndPositions) {
    // This is 5368709137; cut to 32 bits it would be 1073741841, so a size or position kept too
    // narrow shows up at once.
    const uint64_t big = (uint64_t{5} << 30) + 17;  // beyond 32 bits
    auto pad = Ref<IReadStream>::adopt(manager->CreatePaddingStream(big, nullptr));
    const Bytes data = vorxtest::Pattern(100);
    auto tail = memory(data);
    IReadStream* parts[] = {pad.get(), tail.get()};
    auto joined = Ref<IReadStream>::adopt(manager->CreateJoinedStream(parts, 2, nullptr));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->GetSize(), big + 100);
    uint64_t moved = 0;
    while (moved < big - 2) {
        // Skip takes a 32-bit length, so the way to big - 2 needs two steps: 4294967295 and then
        // 1073741840.
        const auto step = static_cast<uint32_t>(std::min<uint64_t>(big - 2 - moved, 0xFFFFFFFFu));
        ASSERT_TRUE(joined->Skip(step));
        moved += step;
    }
    EXPECT_EQ(joined->GetPosition(), big - 2);
    unsigned char four[4];
    // Reads across the seam at position big: two zeros from the padding, then the first two bytes
    // of the data.
    ASSERT_TRUE(joined->ReadExact(four, 4));
    EXPECT_EQ(four[0], 0);
    EXPECT_EQ(four[1], 0);
    EXPECT_EQ(four[2], data[0]);
    EXPECT_EQ(four[3], data[1]);
    EXPECT_EQ(joined->GetPosition(), big + 2);

    // A part far into the joined stream.
    auto part = Ref<IReadStream>::adopt(manager->CreatePartStream(joined.get(), big + 50, 50));
    ASSERT_EQ(part->GetSize(), 50u);
    Bytes got(50);
    ASSERT_TRUE(part->ReadExact(got.data(), 50));
    // The data begins at position big of the joined stream, so big + 50 is its byte 50.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin() + 50));
}

TEST_F(Streams, PartStreamsShareASourceThatOthersMove) {
    const Bytes data = vorxtest::Pattern(5000);
    auto source = memory(data);
    auto a = Ref<IReadStream>::adopt(manager->CreatePartStream(source.get(), 100, 50));
    auto b = Ref<IReadStream>::adopt(manager->CreatePartStream(source.get(), 3000, 50));
    unsigned char x[10], y[10];
    ASSERT_TRUE(a->ReadExact(x, 10));
    ASSERT_TRUE(b->ReadExact(y, 10));
    ASSERT_TRUE(a->ReadExact(x, 10));  // the source is behind a's place now: it rewinds
    // Each part keeps its own position: a had read 10 bytes from 100 on, so it continues at 110
    // although b has left the source at 3010.
    EXPECT_EQ(0, std::memcmp(x, data.data() + 110, 10));
    EXPECT_EQ(0, std::memcmp(y, data.data() + 3000, 10));
    // Beyond the source: empty.
    auto none = Ref<IReadStream>::adopt(manager->CreatePartStream(source.get(), 6000, 10));
    EXPECT_EQ(none->GetSize(), 0u);
    EXPECT_TRUE(none->IsEnd());
    EXPECT_EQ(manager->CreatePartStream(nullptr, 0, 1), nullptr);
}

TEST_F(Streams, ASourceThatFailsEndsTheStreamAsFailed) {
    const Bytes data = vorxtest::Pattern(1000);
    auto broken = failingAt(data, 600);
    auto part = Ref<IReadStream>::adopt(manager->CreatePartStream(broken.get(), 500, 400));
    Bytes got(400);
    // The part covers source bytes 500 to 899 but the source breaks at 600, so 100 bytes arrive
    // and the failure is already known after this one read.
    EXPECT_EQ(part->Read(got.data(), 400), 100u);
    EXPECT_TRUE(part->HasFailed());
    // A failed stream counts as ended although only 100 of its 400 bytes came, so a loop that runs
    // until IsEnd has to ask HasFailed afterwards.
    EXPECT_TRUE(part->IsEnd());
    EXPECT_EQ(part->Read(got.data(), 1), 0u);
    EXPECT_EQ(part->GetPosition(), 100u);
    // The source reads again after a rewind (and fails again at the same place).
    ASSERT_TRUE(part->Rewind());
    EXPECT_FALSE(part->HasFailed());
    EXPECT_FALSE(part->ReadExact(got.data(), 400));
}

TEST_F(Streams, JoinedStreamsHoldTheirParts) {
    auto a = Ref<IReadStream>::adopt(manager->CreatePaddingStream(3, nullptr));
    // Gives access to refCount. A static_cast is not checked at run time, so this holds only while
    // padding streams derive from exactly this base.
    auto* counted = static_cast<vorx::CInterface_Impl<IReadStream, 12>*>(a.get());
    IReadStream* parts[] = {a.get(), a.get()};
    auto joined = Ref<IReadStream>::adopt(manager->CreateJoinedStream(parts, 2, nullptr));
    // One reference is the test's and one goes to each slot, even though both slots name the same
    // stream.
    EXPECT_EQ(counted->refCount(), 3);
    joined.reset();
    EXPECT_EQ(counted->refCount(), 1);
    IReadStream* withHole[] = {a.get(), nullptr};
    // One null part refuses the whole join; joining no parts at all gives an empty stream instead.
    EXPECT_EQ(manager->CreateJoinedStream(withHole, 2, nullptr), nullptr);
    auto empty = Ref<IReadStream>::adopt(manager->CreateJoinedStream(nullptr, 0, nullptr));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->IsEnd());
}

// A global because the release callback is handed only the block and has no other place to count.
int releasedBlocks = 0;
void countRelease(void* block) {
    ++releasedBlocks;
    std::free(block);
}

TEST_F(Streams, BufferStreamsFreeTheirBlockOnceAtTheEnd) {
    releasedBlocks = 0;
    void* block = std::malloc(8);
    std::memset(block, 5, 8);
    auto s = Ref<IReadStream>::adopt(manager->CreateBufferStream(block, 8, countRelease));
    unsigned char b[8];
    ASSERT_TRUE(s->ReadExact(b, 8));
    EXPECT_EQ(b[7], 5);
    // Reading to the end does not free the block; that waits until the stream itself goes.
    EXPECT_EQ(releasedBlocks, 0);
    s.reset();
    EXPECT_EQ(releasedBlocks, 1);
}

// The context passed to the deferred streams' callbacks. It has to outlive the stream, which may
// call releaseLog as it goes; the logs below are declared before their streams and so are
// destroyed after them.
struct DeferredLog {
    Bytes data;
    int made = 0;
    int released = 0;
    bool refuse = false;
};

IReadStream* makeFromLog(void* ctx) {
    auto* log = static_cast<DeferredLog*>(ctx);
    // Counted before the refusal is looked at, so a refused attempt counts as made too.
    ++log->made;
    if (log->refuse) {
        return nullptr;
    }
    auto m = Ref<vorx::IManager>::adopt(vorx::createManager());
    return m->CreateMemoryStream(log->data.data(), log->data.size(), nullptr);
}
void releaseLog(void* ctx) {
    ++static_cast<DeferredLog*>(ctx)->released;
}

TEST_F(Streams, DeferredStreamsMakeTheirSourceOnTheFirstReadOnly) {
    DeferredLog log{vorxtest::Pattern(100)};
    {
        auto s = Ref<IReadStream>::adopt(
            manager->CreateDeferredStream(makeFromLog, releaseLog, &log, 100));
        EXPECT_EQ(s->GetSize(), 100u);
        // The skip only moves the deferred stream's own position; the source is made at the read
        // below and must then be brought to byte 10.
        EXPECT_TRUE(s->Skip(10));
        EXPECT_EQ(log.made, 0);
        unsigned char b[5];
        ASSERT_TRUE(s->ReadExact(b, 5));
        EXPECT_EQ(b[0], log.data[10]);
        ASSERT_TRUE(s->Rewind());
        ASSERT_TRUE(s->ReadExact(b, 5));
        EXPECT_EQ(b[0], log.data[0]);
        // The rewind goes back within the source already made and does not ask for another.
        EXPECT_EQ(log.made, 1);
        EXPECT_EQ(log.released, 0);
    }
    EXPECT_EQ(log.released, 1);

    DeferredLog unread;
    { Ref<IReadStream>::adopt(manager->CreateDeferredStream(makeFromLog, releaseLog, &unread, 9)); }
    // A stream that was never read calls neither callback, so an owner cannot count on the release
    // to free its context.
    EXPECT_EQ(unread.made, 0);
    EXPECT_EQ(unread.released, 0);

    // A source that cannot be made, or that is shorter than promised, fails the stream.
    DeferredLog refused{vorxtest::Pattern(10)};
    refused.refuse = true;
    auto bad = Ref<IReadStream>::adopt(
        manager->CreateDeferredStream(makeFromLog, releaseLog, &refused, 10));
    unsigned char b[10];
    EXPECT_EQ(bad->Read(b, 10), 0u);
    EXPECT_TRUE(bad->HasFailed());
    DeferredLog shortLog{vorxtest::Pattern(10)};
    auto shortStream = Ref<IReadStream>::adopt(
        manager->CreateDeferredStream(makeFromLog, releaseLog, &shortLog, 20));
    Bytes twenty(20);
    // The 10 bytes that exist are still delivered; the failure tells that the promised 20 did not
    // come.
    EXPECT_EQ(shortStream->Read(twenty.data(), 20), 10u);
    EXPECT_TRUE(shortStream->HasFailed());
}

TEST_F(Streams, GuardedStreamsFallBackToTheStandbyByMode) {
    const Bytes good = vorxtest::Pattern(4000, 1);
    const Bytes other = vorxtest::Pattern(4000, 2);  // tells which stream a byte came from
    const Bytes zeros(4000, 0);
    struct Case {
        // The mode decides what happens after a rewind: 2 tries the primary again, 3 stays with
        // the standby.
        int32_t mode;
        bool zeroStandby;
        bool secondReadFromPrimary;
    };
    for (const Case c :
         {Case{2, false, true}, Case{3, false, false}, Case{2, true, true}, Case{3, true, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.zeroStandby ? ", zeros" : ""));
        const Bytes& fallback = c.zeroStandby ? zeros : other;
        // The primary fails on the first read only: it recovers after a rewind.
        auto primary = failingAt(good, 100);
        auto standby = c.zeroStandby
                           ? Ref<IReadStream>::adopt(manager->CreatePaddingStream(4000, nullptr))
                           : memory(other);
        auto s = Ref<IReadStream>::adopt(
            manager->CreateGuardedStream(primary.get(), standby.get(), c.mode));
        ASSERT_TRUE(s);
        standby.reset();  // the guarded stream keeps what it needs of it
        Bytes b(200);
        ASSERT_TRUE(s->ReadExact(b.data(), 50));
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 50), Bytes(good.begin(), good.begin() + 50));
        // Covers positions 50 to 199: the primary gives up at 100 and the standby takes over at
        // that same position, so b[100] is byte 150 of the standby.
        ASSERT_TRUE(s->ReadExact(b.data(), 150));
        EXPECT_EQ(b[100], fallback[150]);
        // A later read at 10 goes back before the failure.
        ASSERT_TRUE(s->Rewind());
        ASSERT_TRUE(s->Skip(10));
        ASSERT_TRUE(s->ReadExact(b.data(), 10));
        // The patterns tell the streams apart: good[10] is 71, other[10] is 72 and the padding
        // gives 0.
        EXPECT_EQ(b[0], c.secondReadFromPrimary ? good[10] : fallback[10]);
    }
    auto a = memory(good);
    auto shorter = Ref<IReadStream>::adopt(manager->CreatePaddingStream(10, nullptr));
    // A standby shorter than the primary (10 bytes against 4000) is refused, and so is mode 1
    // below, where the sizes do agree.
    EXPECT_EQ(manager->CreateGuardedStream(a.get(), shorter.get(), 2), nullptr);
    EXPECT_EQ(manager->CreateGuardedStream(a.get(), a.get(), 1), nullptr);
}

TEST_F(Streams, BlockStreamReaderPassesLargeReadsStraightThrough) {
    const Bytes data = vorxtest::Pattern(4 << 20);
    auto* blocks = new FakeBlocks(data, 2048);
    auto blockRef = Ref<vorx::IBlockReadStream>::adopt(blocks);
    auto s = Ref<IReadStream>::adopt(manager->CreateBlockStreamReader(blocks, 256, nullptr));
    Bytes got(data.size());
    ASSERT_TRUE(s->ReadExact(got.data(), static_cast<uint32_t>(got.size())));
    EXPECT_TRUE(got == data);
    // All 2048 blocks went to the block stream in one request, far more than the 256 given when
    // the reader was made.
    EXPECT_EQ(blocks->largestRead, data.size() / 2048);
    // A skip into the middle of a block, then a read across block ends.
    ASSERT_TRUE(s->Rewind());
    // Lands on the last byte of block 300. The 4100 bytes then take 1 byte from it, blocks 301 and
    // 302 whole, and 3 bytes of block 303.
    ASSERT_TRUE(s->Skip(2047 + 2048 * 300));
    Bytes few(4100);
    ASSERT_TRUE(s->ReadExact(few.data(), 4100));
    EXPECT_TRUE(std::equal(few.begin(), few.end(), data.begin() + 2047 + 2048 * 300));
    // With a block size of 0 no reader can be made.
    auto zeroBlocks = Ref<vorx::IBlockReadStream>::adopt(new FakeBlocks(data, 0));
    EXPECT_EQ(manager->CreateBlockStreamReader(zeroBlocks.get(), 256, nullptr), nullptr);
}

TEST_F(Streams, ScratchBuffersAreZeroed) {
    auto buffer = Ref<vorx::IScratchBuffer>::adopt(manager->CreateScratchBuffer(4096));
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->GetSize(), 4096u);
    const auto* p = static_cast<const unsigned char*>(buffer->GetData());
    EXPECT_TRUE(std::all_of(p, p + 4096, [](unsigned char c) { return c == 0; }));
}

TEST_F(Streams, SessionsGiveTheirStreamStartAndState) {
    auto data = Ref<IReadStream>::adopt(manager->CreatePaddingStream(2048, nullptr));
    auto session = Ref<vorx::ISession>::adopt(vorx::createSession(data.get(), 12345, true));
    EXPECT_EQ(session->GetStartSector(), 12345);
    EXPECT_TRUE(session->IsRecorded());
    // GetReadStream hands the caller a reference of its own, which adopt takes over; the object is
    // the one the session was given.
    auto again = Ref<IReadStream>::adopt(session->GetReadStream());
    EXPECT_EQ(again.get(), data.get());
    // A session may have no stream at all, and then answers null for it.
    auto blank = Ref<vorx::ISession>::adopt(vorx::createSession(nullptr, 0, false));
    EXPECT_FALSE(blank->IsRecorded());
    EXPECT_EQ(blank->GetReadStream(), nullptr);
}

TEST(FileReadStream, ReadsAFileOnDiskAndRefusesWhatIsNotThere) {
    // Must be a writable array: mkdtemp puts the name it chose in place of the X characters.
    char folder[] = "/tmp/vorx_file_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    // The space and the letter outside ASCII check that the path reaches the file system unharmed.
    const std::filesystem::path path = std::filesystem::path(folder) / "image ä.iso";
    const Bytes data = vorxtest::Pattern(3 * 65536 + 11);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
    }
    auto s = Ref<IReadStream>::adopt(vorx::createFileReadStream(path.string()));
    expectContent(s.get(), data, "file");
    // Lets go of the file before its folder is removed.
    s.reset();
    EXPECT_EQ(vorx::createFileReadStream((std::filesystem::path(folder) / "none").string()),
              nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
