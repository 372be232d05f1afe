/*
 * Pins down how CBlockBuffer keeps a range of fixed-size blocks as an ordered list of slices,
 * where a slice is a run of blocks sharing flags and an owner tag. The tests build small buffers,
 * change them by allocating, writing, mapping, freeing or compacting, then compare the slice list
 * and the bytes read back with literal expectations. Two helpers carry most checks: one walks an
 * enumerator into a vector, the other reads blocks into a prefilled vector. The buffers are local
 * to their test or loop pass, so the tests can run in any order.
 */
#include "legacy/fs/BlockBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using fs::CBlockBuffer;
using fs::IBlockBuffer;
using fs::kNoBlock;

// Sixteen bytes keep failure output short; tests that depend on a sector-sized block or a large
// range use 2048 instead.
constexpr int64_t kSize = 16;
// 2415919103 blocks, more than a signed 32-bit integer holds (2147483647), so a block number
// narrowed to int32_t inside the buffer would show up in the tests using this range.
constexpr int64_t kAreaBlocks = 0x8FFFFFFF;
// Tags serve only as identities here: the tests compare these made-up addresses and never
// dereference them. In queries a null tag matches slices of any owner.
const fs::BlockTag kTag = reinterpret_cast<fs::BlockTag>(0x1000);
const fs::BlockTag kOtherTag = reinterpret_cast<fs::BlockTag>(0x2000);

// Byte i is seed + i modulo 256, so block k starts with seed + 16 * k and the contents repeat
// after 16 blocks. A mapping that is off by 1 to 15 blocks is therefore noticed, while one off by
// exactly 16 would compare equal.
std::vector<uint8_t> pattern(int64_t blocks, uint8_t seed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(blocks * kSize));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(seed + i);
    }
    return bytes;
}

// The fill value marks bytes that Read left alone: zeros in the result were really written by
// Read, and a refused read comes back as 0xEE throughout.
std::vector<uint8_t> readBlocks(IBlockBuffer& buffer, int64_t start, int64_t count,
                                uint8_t fill = 0xEE) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count * buffer.GetBlockSize()), fill);
    buffer.Read(start, bytes.data(), count);
    return bytes;
}

// One enumerated slice without its tag; the defaulted comparison lets whole vectors of slices be
// compared in a single expectation.
struct Slice {
    int64_t first;
    int64_t count;
    uint32_t flags;
    bool operator==(const Slice&) const = default;
};

// The type argument is a mask of flag bits, and 0xFFFF takes in all the states used here. In the
// literal expectations 1 is free, 2 reserved, 4 present and 16 mapped.
std::vector<Slice> slices(IBlockBuffer& buffer, fs::BlockTag tag, uint32_t type) {
    std::vector<Slice> out;
    auto e = buffer.Enumerate(tag, type);
    // A new enumerator already stands on its first match, so validity is tested before the first
    // Next; calling Next first would lose that slice.
    for (bool ok = e->IsValid(); ok; ok = e->Next()) {
        out.push_back({e->GetFirst(), e->GetCount(), e->GetFlags()});
    }
    return out;
}

TEST(BlockBuffer, CreationCoversTheRangeAsOneSlice) {
    CBlockBuffer buffer(2048, 0, kAreaBlocks, fs::kBlockFree);
    EXPECT_EQ(buffer.GetFirstBlock(), 0);
    EXPECT_EQ(buffer.GetEndBlock(), kAreaBlocks);
    EXPECT_EQ(buffer.GetBlockCount(), kAreaBlocks);
    EXPECT_EQ(buffer.GetBlockSize(), 2048);
    EXPECT_EQ(slices(buffer, nullptr, 1), (std::vector<Slice>{{0, kAreaBlocks, 1}}));
    EXPECT_TRUE(slices(buffer, nullptr, 4).empty());
}

TEST(BlockBuffer, CreationPastTheLargestBlockIsCut) {
    const int64_t largest = std::numeric_limits<int64_t>::max();
    // Start plus count would overflow int64_t here. The end is clamped to the largest value
    // instead, which leaves largest - (largest - 10) = 10 blocks of the 100 asked for.
    CBlockBuffer buffer(kSize, largest - 10, 100, fs::kBlockFree);
    EXPECT_EQ(buffer.GetEndBlock(), largest);
    EXPECT_EQ(buffer.GetBlockCount(), 10);
    // Reset takes a new range and has to clamp in the same way as the constructor: 4 blocks
    // remain.
    buffer.Reset(largest - 4, 100, fs::kBlockFree);
    EXPECT_EQ(buffer.GetEndBlock(), largest);
    EXPECT_EQ(buffer.GetBlockCount(), 4);
}

TEST(BlockBuffer, AllocateTakesTheFirstFit) {
    CBlockBuffer buffer(2048, 0, kAreaBlocks, fs::kBlockFree);
    EXPECT_EQ(buffer.Allocate(10, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), 0);
    EXPECT_EQ(buffer.Allocate(10, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), 10);
    EXPECT_EQ(buffer.FindEnd(nullptr, fs::kBlockInUse, kNoBlock, kNoBlock), 20);
    EXPECT_EQ(buffer.FindFirst(nullptr, fs::kBlockInUse, kNoBlock, kNoBlock), 0);
    EXPECT_EQ(buffer.GetBlockFlags(9), fs::kBlockReserved);
    EXPECT_EQ(buffer.GetBlockFlags(20), fs::kBlockFree);
    // Two neighbouring reservations with the same tag and flags stay separate slices, although
    // FindEnd sees them as reaching up to 20, an exclusive end.
    EXPECT_EQ(slices(buffer, kTag, fs::kBlockInUse), (std::vector<Slice>{{0, 10, 2}, {10, 10, 2}}));
}

TEST(BlockBuffer, AllocateHonoursItsBounds) {
    struct Case {
        const char* name;
        int64_t count;
        int64_t min;
        int64_t max;
        int64_t expected;
    };
    // Free: [0, 10) [20, 30) [40, 100); in use: [10, 20) [30, 40).
    const Case cases[] = {
        {"unbounded", 5, kNoBlock, kNoBlock, 0},
        {"min inside a free run", 5, 3, kNoBlock, 3},
        {"min leaves too little of the first run", 8, 3, kNoBlock, 20},
        {"min inside a used range", 5, 12, kNoBlock, 20},
        {"max cuts every run short", 11, kNoBlock, 50, kNoBlock},
        {"min skips a run just too short", 10, 1, kNoBlock, 20},
        {"max leaves exactly enough", 10, 40, 50, 40},
        {"min and max around a run", 4, 22, 26, 22},
        {"bounds too close", 5, 22, 26, kNoBlock},
        {"min at or past max", 1, 30, 30, kNoBlock},
        {"larger than any run", 61, kNoBlock, kNoBlock, kNoBlock},
        {"exactly the last run", 60, kNoBlock, kNoBlock, 40},
        {"nothing asked", 0, kNoBlock, kNoBlock, kNoBlock},
    };
    // A fresh buffer per case keeps one allocation from changing the free runs of the next. Bounds
    // clip a run before its length is compared: with min 1 the run [0, 10) offers only 9 blocks,
    // so a request for 10 moves on to 20, and with max 50 the last run offers [40, 50), enough for
    // 10 but not for 11.
    for (const Case& c : cases) {
        CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
        ASSERT_TRUE(buffer.AllocateAt(10, 10, kTag, fs::kBlockReserved));
        ASSERT_TRUE(buffer.AllocateAt(30, 10, kTag, fs::kBlockReserved));
        const int64_t got = buffer.Allocate(c.count, kOtherTag, fs::kBlockReserved, c.min, c.max);
        EXPECT_EQ(got, c.expected) << c.name;
        // Failed cases return kNoBlock and have no range to look up. For the others, the first
        // block and the span under the otherwise unused kOtherTag together fix the allocated range
        // as [got, got + count).
        if (got >= 0) {
            EXPECT_EQ(buffer.GetSpan(kOtherTag, fs::kBlockInUse, kNoBlock, kNoBlock), c.count)
                << c.name;
            EXPECT_EQ(buffer.FindFirst(kOtherTag, fs::kBlockInUse, kNoBlock, kNoBlock), got)
                << c.name;
        }
    }
}

TEST(BlockBuffer, SeparatelyFreedBlocksAreAllocatedAsOneRun) {
    CBlockBuffer buffer(kSize, 0, 20, fs::kBlockFree);
    ASSERT_TRUE(buffer.AllocateAt(0, 20, kTag, fs::kBlockReserved));
    // Freeing one block at a time leaves six one-block free slices that are not joined, so
    // Allocate has to add up adjacent free slices to find room for 6 blocks at 4.
    for (int64_t block = 4; block < 10; ++block) {
        buffer.Free(block, 1);
    }
    EXPECT_EQ(slices(buffer, nullptr, fs::kBlockFree).size(), 6u);
    EXPECT_EQ(buffer.Allocate(6, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), 4);
    // The six blocks were the only free ones, so after they are taken even a single block can't be
    // had.
    EXPECT_EQ(buffer.Allocate(1, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), kNoBlock);
}

TEST(BlockBuffer, AllocateWithPresentFlagGivesZeroedResidentBlocks) {
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    // Present blocks get one slice apiece, unlike a reservation, which stays one slice of several
    // blocks. GetBlockData depends on this, since it hands out bytes only for one-block slices.
    ASSERT_EQ(buffer.Allocate(3, kTag, fs::kBlockPresent, 5, kNoBlock), 5);
    EXPECT_EQ(slices(buffer, nullptr, fs::kBlockPresent),
              (std::vector<Slice>{{5, 1, 4}, {6, 1, 4}, {7, 1, 4}}));
    uint8_t* data = buffer.GetBlockData(6);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(data, data + kSize), std::vector<uint8_t>(kSize, 0));
}

TEST(BlockBuffer, AllocateAtNeedsEveryBlockFree) {
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    const auto bytes = pattern(1, 7);
    buffer.Write(3, bytes.data(), 1);
    ASSERT_TRUE(buffer.AllocateAt(5, 1, kTag, fs::kBlockReserved));
    // Snapshot of all slices, whatever their state, to show that the refused calls below leave no
    // partial allocation behind.
    const auto before = slices(buffer, nullptr, 0xFFFF);

    // Blocks 2 to 7 include the written block 3 and the reserved block 5, so the whole request is
    // refused even though 2, 4, 6 and 7 are free. The next calls fail on a block in use, on an end
    // of 101 past the limit of 100, and on a start before the range.
    EXPECT_FALSE(buffer.AllocateAt(2, 6, kOtherTag, fs::kBlockReserved));
    EXPECT_FALSE(buffer.AllocateAt(5, 1, kOtherTag, fs::kBlockReserved));
    EXPECT_FALSE(buffer.AllocateAt(95, 6, kOtherTag, fs::kBlockReserved));
    EXPECT_FALSE(buffer.AllocateAt(-1, 2, kOtherTag, fs::kBlockReserved));
    EXPECT_EQ(slices(buffer, nullptr, 0xFFFF), before);
    EXPECT_EQ(readBlocks(buffer, 3, 1), bytes);
    EXPECT_EQ(buffer.FindFirst(kOtherTag, 0xFFFF, kNoBlock, kNoBlock), kNoBlock);

    // Blocks 6 to 99 end exactly at the end of the buffer, which is allowed. Block 3 is still in
    // use, so the first free block from 3 on is 4.
    EXPECT_TRUE(buffer.AllocateAt(6, 94, kOtherTag, fs::kBlockReserved));
    EXPECT_EQ(buffer.FindFirst(nullptr, fs::kBlockFree, 3, kNoBlock), 4);
}

TEST(BlockBuffer, ReadWriteAndFree) {
    // The range is [10, 110), so block numbers differ from offsets into the buffer and a mix-up of
    // the two would show.
    CBlockBuffer buffer(kSize, 10, 100, fs::kBlockFree);
    // Blocks that were never written read as zeros, not as the 0xEE fill.
    EXPECT_EQ(readBlocks(buffer, 10, 100), std::vector<uint8_t>(100 * kSize, 0));

    const auto bytes = pattern(3, 1);
    buffer.Write(20, bytes.data(), 3);
    EXPECT_EQ(readBlocks(buffer, 20, 3), bytes);
    for (int64_t block : {20, 21, 22}) {
        EXPECT_EQ(buffer.GetBlockFlags(block), fs::kBlockPresent);
    }
    // Reads 19 to 23 in one call, crossing from free to written blocks and back. Dropping one
    // block at either end leaves exactly the three written ones.
    auto around = readBlocks(buffer, 19, 5);
    EXPECT_EQ(std::vector<uint8_t>(around.begin(), around.begin() + kSize),
              std::vector<uint8_t>(kSize, 0));
    EXPECT_EQ(std::vector<uint8_t>(around.begin() + kSize, around.end() - kSize), bytes);

    // Free changes the state of a block but not what it reads as: block 21 is reported free and
    // still returns its old bytes.
    buffer.Free(21, 1);
    EXPECT_EQ(buffer.GetBlockFlags(21), fs::kBlockFree);
    EXPECT_EQ(readBlocks(buffer, 20, 3), bytes);

    // Ranges outside the buffer and empty ranges change nothing.
    const auto other = pattern(2, 99);
    // Blocks 109 and 110 are asked for but the range ends at 110. The write is dropped as a whole,
    // so block 109 stays free although it lies inside; the read of the same range below leaves its
    // destination untouched.
    buffer.Write(109, other.data(), 2);
    buffer.Write(8, other.data(), 2);
    buffer.Write(20, other.data(), 0);
    EXPECT_EQ(readBlocks(buffer, 20, 3), bytes);
    EXPECT_EQ(readBlocks(buffer, 109, 2), std::vector<uint8_t>(2 * kSize, 0xEE));
    EXPECT_EQ(buffer.GetBlockFlags(109), fs::kBlockFree);
}

TEST(BlockBuffer, WriteOverAMappedRangeKeepsTheRestMapped) {
    CBlockBuffer source(kSize, 0, 10, fs::kBlockFree);
    const auto data = pattern(10, 3);
    source.Write(0, data.data(), 10);
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    // The arguments are source, first source block, first own block and count, so block 50 + k
    // reads source block k.
    buffer.Map(&source, 0, 50, 10, fs::kBlockMapped | fs::kBlockPresent);
    const auto patch = pattern(1, 200);
    // The write cuts the mapped slice in two around block 55. The right-hand piece must have its
    // source start moved along, so that block 56 reads source block 6 and not block 0.
    buffer.Write(55, patch.data(), 1);
    auto expected = data;
    std::copy(patch.begin(), patch.end(), expected.begin() + 5 * kSize);
    EXPECT_EQ(readBlocks(buffer, 50, 10), expected);
}

TEST(BlockBuffer, MappedRangesReadTheirSourceBlocks) {
    CBlockBuffer source(kSize, 0, 40, fs::kBlockFree);
    const auto data = pattern(40, 5);
    source.Write(0, data.data(), 40);
    auto sourceBlocks = [&](int64_t first, int64_t count) {
        return std::vector<uint8_t>(data.begin() + first * kSize,
                                    data.begin() + (first + count) * kSize);
    };

    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    // Block 20 + k stands for source block 10 + k. Source and target starts differ, so using one
    // in place of the other gives wrong bytes.
    buffer.Map(&source, 10, 20, 20, fs::kBlockMapped);
    EXPECT_EQ(readBlocks(buffer, 20, 20), sourceBlocks(10, 20));

    // Freeing the middle keeps each remaining piece on its own source blocks.
    buffer.Free(25, 5);
    // After the cut, 20 to 24 still read source blocks 10 to 14 and 30 to 39 read 20 to 29. The
    // freed block 27 also keeps its mapping and reads source block 17.
    EXPECT_EQ(readBlocks(buffer, 20, 5), sourceBlocks(10, 5));
    EXPECT_EQ(readBlocks(buffer, 30, 10), sourceBlocks(20, 10));
    EXPECT_EQ(readBlocks(buffer, 27, 1), sourceBlocks(17, 1));

    // A map over several slices (free, written, reserved) maps start + k to source + k.
    CBlockBuffer mixed(kSize, 0, 100, fs::kBlockFree);
    const auto junk = pattern(1, 77);
    mixed.Write(62, junk.data(), 1);
    ASSERT_TRUE(mixed.AllocateAt(64, 3, kTag, fs::kBlockReserved));
    // Mapping doesn't need free blocks: it replaces the written block 62 and the reserved blocks
    // 64 to 66 along with the free ones. Block 62 then has no bytes of its own to hand out, hence
    // the null pointer below.
    mixed.Map(&source, 3, 60, 10, kTag, fs::kBlockMapped | fs::kBlockPresent);
    EXPECT_EQ(readBlocks(mixed, 60, 10), sourceBlocks(3, 10));
    EXPECT_EQ(mixed.GetBlockData(62), nullptr);
    EXPECT_EQ(slices(mixed, kTag, fs::kBlockMapped).front().first, 60);

    // Chains of mappings read through.
    CBlockBuffer outer(kSize, 0, 10, fs::kBlockFree);
    // Blocks 0 to 4 go to 20 to 24 of the middle buffer and from there to 10 to 14 of the source.
    outer.Map(&buffer, 20, 0, 5, fs::kBlockMapped);
    EXPECT_EQ(readBlocks(outer, 0, 5), sourceBlocks(10, 5));
}

TEST(BlockBuffer, PiecewiseMappingsOfConsecutiveSourceBlocksJoin) {
    CBlockBuffer source(kSize, 0, 40, fs::kBlockFree);
    const auto data = pattern(40, 11);
    source.Write(0, data.data(), 40);
    // Never written; it only provides a second source identity, with block numbers that would
    // otherwise continue the first piece.
    CBlockBuffer other(kSize, 0, 40, fs::kBlockFree);
    constexpr uint32_t kMapped = fs::kBlockMapped | fs::kBlockPresent;
    // One Map call; the pieces of a case are applied in the listed order, which matters for the
    // case that fills a gap last.
    struct Piece {
        IBlockBuffer* source;
        int64_t sourceBlock;
        int64_t start;
        int64_t count;
        fs::BlockTag tag;
        uint32_t flags;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<Slice> mapped;
    };
    // Two neighbours join only if the right one continues the left one's source blocks and shares
    // its source, tag and flags. Pieces 10 to 12 on source blocks 0 to 2 and 13 to 14 on 3 to 4
    // become one slice of 5. A piece at 12 after two blocks mapped from source block 0 would have
    // to start at source block 2; starting at 5 keeps it apart.
    const Case cases[] = {
        {"in order",
         {{&source, 0, 10, 3, kTag, kMapped}, {&source, 3, 13, 2, kTag, kMapped}},
         {{10, 5, kMapped}}},
        {"filling a gap joins both sides",
         {{&source, 0, 10, 2, kTag, kMapped},
          {&source, 4, 14, 2, kTag, kMapped},
          {&source, 2, 12, 2, kTag, kMapped}},
         {{10, 6, kMapped}}},
        {"source blocks not consecutive",
         {{&source, 0, 10, 2, kTag, kMapped}, {&source, 5, 12, 2, kTag, kMapped}},
         {{10, 2, kMapped}, {12, 2, kMapped}}},
        {"other source",
         {{&source, 0, 10, 2, kTag, kMapped}, {&other, 2, 12, 2, kTag, kMapped}},
         {{10, 2, kMapped}, {12, 2, kMapped}}},
        {"other owner",
         {{&source, 0, 10, 2, kTag, kMapped}, {&source, 2, 12, 2, kOtherTag, kMapped}},
         {{10, 2, kMapped}, {12, 2, kMapped}}},
        {"other state",
         {{&source, 0, 10, 2, kTag, kMapped}, {&source, 2, 12, 2, kTag, fs::kBlockMapped}},
         {{10, 2, kMapped}, {12, 2, fs::kBlockMapped}}},
        {"reserved blocks stay apart",
         {{&source, 0, 10, 1, kTag, fs::kBlockReserved},
          {&source, 1, 11, 1, kTag, fs::kBlockReserved}},
         {{10, 1, fs::kBlockReserved}, {11, 1, fs::kBlockReserved}}},
    };
    for (const Case& c : cases) {
        CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
        for (const Piece& p : c.pieces) {
            buffer.Map(p.source, p.sourceBlock, p.start, p.count, p.tag, p.flags);
        }
        EXPECT_EQ(slices(buffer, nullptr, fs::kBlockInUse), c.mapped) << c.name;
        // Present slices are found after the joins as well.
        std::vector<Slice> present;
        std::copy_if(c.mapped.begin(), c.mapped.end(), std::back_inserter(present),
                     [](const Slice& s) { return (s.flags & fs::kBlockPresent) != 0; });
        EXPECT_EQ(slices(buffer, nullptr, fs::kBlockPresent), present) << c.name;
        for (const Piece& p : c.pieces) {
            // The other source has no pattern to compare with. The reserved pieces are checked
            // too: though not flagged as mapped, they were given a source and must read its bytes.
            if (p.source == &source) {
                EXPECT_EQ(readBlocks(buffer, p.start, p.count),
                          std::vector<uint8_t>(data.begin() + p.sourceBlock * kSize,
                                               data.begin() + (p.sourceBlock + p.count) * kSize))
                    << c.name;
            }
        }
    }

    // A joined run cut again by a write and a free keeps every piece on its source blocks
    // (freed blocks still read through).
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    // Ten one-block maps, each continuing the one before, must end up as a single slice of ten
    // blocks with flags 20.
    for (int64_t k = 0; k < 10; ++k) {
        buffer.Map(&source, 20 + k, 50 + k, 1, kTag, kMapped);
    }
    ASSERT_EQ(slices(buffer, nullptr, fs::kBlockInUse), (std::vector<Slice>{{50, 10, kMapped}}));
    const auto patch = pattern(1, 99);
    buffer.Write(53, patch.data(), 1);
    buffer.Free(56, 2);
    auto expected = std::vector<uint8_t>(data.begin() + 20 * kSize, data.begin() + 30 * kSize);
    std::copy(patch.begin(), patch.end(), expected.begin() + 3 * kSize);
    EXPECT_EQ(readBlocks(buffer, 50, 10), expected);
    // The free slices are [0, 50), the two freed blocks [56, 58) and [60, 100).
    EXPECT_EQ(slices(buffer, nullptr, fs::kBlockFree).size(), 3u);

    // A reserved one-block mapping still hands out its bytes.
    CBlockBuffer reserved(kSize, 0, 100, fs::kBlockFree);
    // Shows why reserved mappings are not joined: as one slice of two blocks, block 11 would get
    // no data pointer.
    reserved.Map(&source, 0, 10, 1, kTag, fs::kBlockReserved);
    reserved.Map(&source, 1, 11, 1, kTag, fs::kBlockReserved);
    EXPECT_NE(reserved.GetBlockData(11), nullptr);
}

TEST(BlockBuffer, AllocateMappedMapsWhereItAllocates) {
    CBlockBuffer source(kSize, 0, 10, fs::kBlockFree);
    const auto data = pattern(10, 9);
    source.Write(0, data.data(), 10);
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    // Occupies blocks 0 to 4, so the first fit for the mapping is 5 and the returned position
    // can't be confused with the source block 2.
    ASSERT_TRUE(buffer.AllocateAt(0, 5));
    const int64_t at = buffer.AllocateMapped(&source, 2, 4, kNoBlock, kNoBlock);
    ASSERT_EQ(at, 5);
    EXPECT_EQ(buffer.GetBlockFlags(5), fs::kBlockMapped);
    EXPECT_EQ(readBlocks(buffer, 5, 4),
              std::vector<uint8_t>(data.begin() + 2 * kSize, data.begin() + 6 * kSize));
    // Only 5 blocks are left from 95 on, fewer than the 10 asked for, so nothing is allocated.
    EXPECT_EQ(buffer.AllocateMapped(&source, 0, 10, 95, kNoBlock), kNoBlock);
    // The short forms tag with the buffer's own identity.
    EXPECT_EQ(buffer.FindFirst(&buffer, fs::kBlockMapped, kNoBlock, kNoBlock), 5);
    EXPECT_EQ(buffer.FindFirst(kTag, fs::kBlockInUse, kNoBlock, kNoBlock), kNoBlock);
}

TEST(BlockBuffer, BlockDataOnlyForOneBlockSlicesWithData) {
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    // One slice of three blocks, in contrast to the one-block reservation at 20: both are
    // reserved, but only the latter can hand out bytes.
    ASSERT_TRUE(buffer.AllocateAt(10, 3, kTag, fs::kBlockReserved));
    ASSERT_TRUE(buffer.AllocateAt(20, 1, kTag, fs::kBlockReserved));
    const auto bytes = pattern(1, 4);
    buffer.Write(30, bytes.data(), 1);

    EXPECT_EQ(buffer.GetBlockData(0), nullptr) << "free";
    EXPECT_EQ(buffer.GetBlockData(11), nullptr) << "slice of several blocks";
    EXPECT_EQ(buffer.GetBlockData(100), nullptr) << "past the end";
    EXPECT_EQ(buffer.GetBlockData(-1), nullptr) << "before the start";

    uint8_t* written = buffer.GetBlockData(30);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(written, written + kSize), bytes);

    // Asking for the data of a reserved block changes its state: it gets zeroed bytes and turns
    // from reserved to present, keeping its tag. The pointer refers to the block's own bytes, so
    // what is stored through it is seen by the next Read.
    uint8_t* reserved = buffer.GetBlockData(20);
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(reserved, reserved + kSize), std::vector<uint8_t>(kSize, 0));
    EXPECT_EQ(buffer.GetBlockFlags(20), fs::kBlockPresent);
    EXPECT_EQ(slices(buffer, kTag, fs::kBlockPresent), (std::vector<Slice>{{20, 1, 4}}));
    reserved[0] = 0x5A;
    EXPECT_EQ(readBlocks(buffer, 20, 1)[0], 0x5A);
}

// A compacted block keeps only its bytes up to the last nonzero one: whatever it held must
// read back the same through Read and GetBlockData, and writes after compaction must land.
TEST(BlockBuffer, CompactedBlocksKeepTheirBytes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"all zeros", std::vector<uint8_t>(kSize, 0)},
        {"first byte only", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"prefix across a word", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0}},
        {"zeros inside", {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0}},
        {"last byte", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16}},
        {"full", pattern(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBlockBuffer buffer(kSize, 0, 10, fs::kBlockFree);
        ASSERT_TRUE(buffer.AllocateAt(4, 1, kTag, fs::kBlockReserved));
        uint8_t* data = buffer.GetBlockData(4);
        ASSERT_NE(data, nullptr);
        std::copy(c.bytes.begin(), c.bytes.end(), data);
        buffer.CompactBlock(4);
        // Reads the block together with its neighbours 3 and 5, so that a restore running past the
        // block's 16 bytes would show as nonzero bytes in block 5.
        EXPECT_EQ(readBlocks(buffer, 3, 3), [&] {
            std::vector<uint8_t> all(static_cast<size_t>(3 * kSize), 0);
            std::copy(c.bytes.begin(), c.bytes.end(), all.begin() + kSize);
            return all;
        }());
        EXPECT_EQ(buffer.GetBlockFlags(4), fs::kBlockPresent);
        // The pointer is fetched again because compaction may give up the bytes the old one
        // referred to; only held blocks keep their place.
        data = buffer.GetBlockData(4);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(data, data + kSize), c.bytes);
        // Sets the last byte, which for most cases lies beyond what the first compaction had to
        // keep. The second compaction must measure the block anew instead of reusing the earlier
        // length.
        data[kSize - 1] = 0x77;
        buffer.CompactBlock(4);
        EXPECT_EQ(readBlocks(buffer, 4, 1)[kSize - 1], 0x77);

        // Compacts a block that has only been read since its last compaction, then overwrites it;
        // the write must replace all 16 bytes and not just the part that was kept.
        buffer.CompactBlock(4);
        const auto written = pattern(1, 9);
        buffer.Write(4, written.data(), 1);
        EXPECT_EQ(readBlocks(buffer, 4, 1), written);
    }
}

TEST(BlockBuffer, CompactedDiscBlocksKeepTheirLastByte) {
    // Sector-sized blocks are scanned for their trailing zeros in coarse steps first: a last
    // byte on either side of a step boundary must stay.
    constexpr int64_t kSector = 2048;
    // 255 and 256 lie on either side of the first multiple of 256, 1791 and 1792 on either side of
    // the last one inside the sector (7 * 256), and 2047 is the final byte.
    for (const size_t last : {size_t{0}, size_t{255}, size_t{256}, size_t{1791}, size_t{1792},
                              size_t{2046}, size_t{2047}}) {
        SCOPED_TRACE(last);
        CBlockBuffer buffer(kSector, 0, 4, fs::kBlockFree);
        ASSERT_TRUE(buffer.AllocateAt(1, 1, kTag, fs::kBlockReserved));
        uint8_t* data = buffer.GetBlockData(1);
        ASSERT_NE(data, nullptr);
        // The marker at 0 is stored first, so that for last = 0 it is overwritten by 0x5A; the
        // expected bytes are built in the same order.
        data[0] = 1;
        data[last] = 0x5A;
        buffer.CompactBlock(1);
        std::vector<uint8_t> expected(kSector, 0);
        expected[0] = 1;
        expected[last] = 0x5A;
        EXPECT_EQ(readBlocks(buffer, 1, 1), expected);
    }
}

// Blocks of one kind are kept as their difference from the first block compacted: blocks
// like it, unlike it, changed after compaction, and the reference block itself changed must
// all read back as written, through Read and GetBlockData, also after a cut of their slice's
// neighbours and after a reset.
TEST(BlockBuffer, CompactedBlocksKeptAgainstTheFirstReadBack) {
    constexpr int64_t kSector = 2048;
    // Makes blocks that resemble each other: entries 1 and 2 differ only in byte 4 (1 and 2) and
    // byte 100 (3 and 6). Both are stored after the loop, so the entry of length 64 still has a
    // nonzero byte, 12, at 100, past its nominal end.
    auto entry = [](uint8_t serial, size_t length) {
        std::vector<uint8_t> bytes(kSector, 0);
        for (size_t i = 0; i < length; ++i) {
            bytes[i] = (i % 7 == 0) ? 0 : static_cast<uint8_t>(i * 13 + 1);
        }
        bytes[4] = serial;
        bytes[100] = static_cast<uint8_t>(serial * 3);
        return bytes;
    };
    const std::vector<std::vector<uint8_t>> blocks = {entry(1, 224),
                                                      entry(2, 224),
                                                      entry(3, 300),
                                                      entry(4, 64),
                                                      pattern(kSector / kSize, 5),
                                                      std::vector<uint8_t>(kSector, 0),
                                                      entry(5, 2048)};
    CBlockBuffer buffer(kSector, 0, 20, fs::kBlockFree);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Uses the odd blocks 1 to 13, which leaves a free block between neighbours that can be
        // cut later.
        const auto block = static_cast<int64_t>(2 * i + 1);
        ASSERT_TRUE(buffer.AllocateAt(block, 1, kTag, fs::kBlockReserved));
        uint8_t* data = buffer.GetBlockData(block);
        ASSERT_NE(data, nullptr);
        std::copy(blocks[i].begin(), blocks[i].end(), data);
        buffer.CompactBlock(block);
    }
    // Compares all blocks with their original contents, so a stage that changes one on purpose has
    // to restore it before the next call.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            const auto block = static_cast<int64_t>(2 * i + 1);
            std::vector<uint8_t> read(kSector);
            buffer.Read(block, read.data(), 1);
            EXPECT_EQ(read, blocks[i]);
        }
    };
    check("compacted");
    // The reference block changes and is compacted again; the others still read the same.
    uint8_t* first = buffer.GetBlockData(1);
    ASSERT_NE(first, nullptr);
    // Byte 10 turns from 131 into 124. Block 3 may be stored as a difference from block 1, so it
    // must not pick up this change when it is expanded below.
    first[10] ^= 0xFF;
    buffer.CompactBlock(1);
    uint8_t* second = buffer.GetBlockData(3);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(std::equal(blocks[1].begin(), blocks[1].end(), second));
    buffer.CompactBlock(3);
    std::vector<uint8_t> changed = blocks[0];
    changed[10] ^= 0xFF;
    std::vector<uint8_t> read(kSector);
    buffer.Read(1, read.data(), 1);
    EXPECT_EQ(read, changed);
    first = buffer.GetBlockData(1);
    // A second flip of the same bits restores the original byte, so that block 1 matches its
    // expected contents again in the next check.
    first[10] ^= 0xFF;
    buffer.CompactBlock(1);
    // Cutting free neighbours leaves the compacted slices as they are.
    ASSERT_TRUE(buffer.AllocateAt(2, 1, kTag, fs::kBlockReserved));
    check("after a cut");
    // A reset must also forget the reference block: the next block compacted has to read back
    // without anything of the earlier contents.
    buffer.Reset(0, 20, fs::kBlockFree);
    ASSERT_TRUE(buffer.AllocateAt(5, 1, kTag, fs::kBlockReserved));
    uint8_t* fresh = buffer.GetBlockData(5);
    ASSERT_NE(fresh, nullptr);
    const auto other = entry(9, 500);
    std::copy(other.begin(), other.end(), fresh);
    buffer.CompactBlock(5);
    buffer.Read(5, read.data(), 1);
    EXPECT_EQ(read, other);
}

// A block someone holds keeps its bytes in place: compaction waits until the last hold ends.
TEST(BlockBuffer, HeldBlocksAreNotCompacted) {
    CBlockBuffer buffer(kSize, 0, 10, fs::kBlockFree);
    ASSERT_TRUE(buffer.AllocateAt(2, 1, kTag, fs::kBlockReserved));
    uint8_t* data = buffer.GetBlockData(2);
    ASSERT_NE(data, nullptr);
    // Holds are counted. After two of them a single release still leaves the block held, so both
    // the first and the second compaction must do nothing.
    buffer.HoldBlock(2);
    buffer.HoldBlock(2);
    buffer.CompactBlock(2);
    data[0] = 1;
    buffer.ReleaseBlock(2);
    buffer.CompactBlock(2);
    // Writes through the pointer obtained before the compactions; this is valid only because the
    // hold kept the bytes where they were.
    data[kSize - 1] = 2;
    EXPECT_EQ(buffer.GetBlockData(2), data);
    std::vector<uint8_t> expected(kSize, 0);
    expected[0] = 1;
    expected[kSize - 1] = 2;
    EXPECT_EQ(readBlocks(buffer, 2, 1), expected);
    buffer.ReleaseBlock(2);
    buffer.CompactBlock(2);
    EXPECT_EQ(readBlocks(buffer, 2, 1), expected);
    // Holds and compaction leave blocks that are not resident alone.
    buffer.HoldBlock(7);
    buffer.CompactBlock(7);
    buffer.ReleaseBlock(7);
    EXPECT_EQ(buffer.GetBlockFlags(7), fs::kBlockFree);
    EXPECT_EQ(buffer.GetBlockData(7), nullptr);
}

TEST(BlockBuffer, MakeResidentGivesZeroedReservedBlocks) {
    CBlockBuffer source(kSize, 0, 10, fs::kBlockFree);
    const auto data = pattern(10, 1);
    source.Write(0, data.data(), 10);
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    buffer.Map(&source, 0, 10, 4, kTag, fs::kBlockMapped | fs::kBlockPresent);
    const auto bytes = pattern(1, 50);
    buffer.Write(14, bytes.data(), 1);

    // Covers the mapped blocks 12 and 13 and the written block 14. The mapped ones lose their
    // source and become one-block reserved slices that read as zeros and keep kTag; block 14
    // already has bytes and is left alone. Blocks 10 and 11 stay mapped with flags 16 + 4 = 20.
    buffer.MakeResident(12, 3);
    EXPECT_EQ(slices(buffer, nullptr, 0xFFFF),
              (std::vector<Slice>{
                  {0, 10, 1}, {10, 2, 20}, {12, 1, 2}, {13, 1, 2}, {14, 1, 4}, {15, 85, 1}}));
    EXPECT_EQ(readBlocks(buffer, 12, 2), std::vector<uint8_t>(2 * kSize, 0));
    EXPECT_EQ(readBlocks(buffer, 14, 1), bytes);
    EXPECT_EQ(slices(buffer, kTag, fs::kBlockReserved).size(), 2u);
    EXPECT_EQ(slices(buffer, nullptr, fs::kBlockPresent),
              (std::vector<Slice>{{10, 2, 20}, {14, 1, 4}}));
}

TEST(BlockBuffer, FindFirstAndFindEndWithinBounds) {
    // In use: [10, 20) reserved, [30, 40) written-free mix: [30, 35) mapped, [35, 40) reserved.
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    ASSERT_TRUE(buffer.AllocateAt(10, 10, kTag, fs::kBlockReserved));
    ASSERT_TRUE(buffer.AllocateAt(35, 5, kOtherTag, fs::kBlockReserved));
    // A mapping can be made without a source; only its flags and tag matter for the searches
    // below.
    buffer.Map(nullptr, 0, 30, 5, kTag, fs::kBlockMapped);
    struct Case {
        const char* name;
        fs::BlockTag tag;
        uint32_t mask;
        int64_t min;
        int64_t max;
        int64_t first;
        int64_t end;
    };
    // Mask 30 is 2 + 4 + 8 + 16, the states other than free. First and end are clipped to the
    // bounds, and max is exclusive: with max 10 the slice starting at 10 is not found.
    const Case cases[] = {
        {"unbounded", nullptr, 30, kNoBlock, kNoBlock, 10, 40},
        {"by tag", kOtherTag, 30, kNoBlock, kNoBlock, 35, 40},
        {"by mask", nullptr, fs::kBlockMapped, kNoBlock, kNoBlock, 30, 35},
        {"free", nullptr, fs::kBlockFree, kNoBlock, kNoBlock, 0, 100},
        {"min inside a slice", nullptr, 30, 15, kNoBlock, 15, 40},
        {"max inside a slice", nullptr, 30, kNoBlock, 15, 10, 15},
        {"max at a slice end", nullptr, 30, kNoBlock, 20, 10, 20},
        {"bounds inside one slice", nullptr, 30, 12, 17, 12, 17},
        {"bounds in a gap", nullptr, 30, 20, 30, kNoBlock, kNoBlock},
        {"bounds in a gap, tagged", kTag, 30, 21, 29, kNoBlock, kNoBlock},
        {"min past everything", nullptr, 30, 40, kNoBlock, kNoBlock, kNoBlock},
        {"max before everything", nullptr, 30, kNoBlock, 10, kNoBlock, kNoBlock},
        {"no match", nullptr, 8, kNoBlock, kNoBlock, kNoBlock, kNoBlock},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buffer.FindFirst(c.tag, c.mask, c.min, c.max), c.first) << c.name;
        EXPECT_EQ(buffer.FindEnd(c.tag, c.mask, c.min, c.max), c.end) << c.name;
        // The span runs from the first match to the end of the last, gaps included: unbounded it
        // is 40 - 10 = 30, although only 20 blocks are in use.
        const int64_t span = c.first == kNoBlock ? 0 : c.end - c.first;
        EXPECT_EQ(buffer.GetSpan(c.tag, c.mask, c.min, c.max), span) << c.name;
    }
}

TEST(BlockBuffer, EnumeratorsYieldSlicesInOrder) {
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    const auto bytes = pattern(2, 0);
    buffer.Write(5, bytes.data(), 2);
    ASSERT_TRUE(buffer.AllocateAt(40, 5, kTag, fs::kBlockReserved));
    // Freeing blocks that are already free, but with a tag, cuts them out as a slice of their own.
    // That is why the free run after 45 is listed in three parts and can be searched by owner.
    buffer.Free(50, 3, kTag);

    EXPECT_EQ(slices(buffer, nullptr, fs::kBlockPresent),
              (std::vector<Slice>{{5, 1, 4}, {6, 1, 4}}));
    EXPECT_EQ(slices(buffer, nullptr, fs::kBlockFree),
              (std::vector<Slice>{{0, 5, 1}, {7, 33, 1}, {45, 5, 1}, {50, 3, 1}, {53, 47, 1}}));
    EXPECT_EQ(slices(buffer, kTag, fs::kBlockFree), (std::vector<Slice>{{50, 3, 1}}));
    EXPECT_EQ(slices(buffer, nullptr, fs::kBlockInUse),
              (std::vector<Slice>{{5, 1, 4}, {6, 1, 4}, {40, 5, 2}}));
    EXPECT_EQ(slices(buffer, kTag, fs::kBlockInUse), (std::vector<Slice>{{40, 5, 2}}));

    auto e = buffer.Enumerate(kTag, fs::kBlockInUse);
    EXPECT_EQ(e->GetTag(), kTag);
    // Only one slice matches, so stepping on ends the walk and makes the enumerator invalid; Reset
    // puts it back on that first match.
    EXPECT_FALSE(e->Next());
    EXPECT_FALSE(e->IsValid());
    e->Reset();
    EXPECT_TRUE(e->IsValid());
    EXPECT_EQ(e->GetFirst(), 40);
}

TEST(BlockBuffer, ResetStartsOver) {
    CBlockBuffer buffer(kSize, 0, 100, fs::kBlockFree);
    const auto bytes = pattern(1, 3);
    buffer.Write(5, bytes.data(), 1);
    // The new range doesn't overlap the old one, and the written block 5 must be gone from the
    // slice list as well as from the search for present blocks. With the whole range reserved,
    // nothing is left to allocate.
    buffer.Reset(1000, 50, fs::kBlockReserved);
    EXPECT_EQ(buffer.GetFirstBlock(), 1000);
    EXPECT_EQ(buffer.GetEndBlock(), 1050);
    EXPECT_EQ(slices(buffer, nullptr, 0xFFFF), (std::vector<Slice>{{1000, 50, 2}}));
    EXPECT_TRUE(slices(buffer, nullptr, fs::kBlockPresent).empty());
    EXPECT_EQ(buffer.Allocate(1, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), kNoBlock);
}

}  // namespace
