/*
 * Tests CMemoryBlock, a resizable byte buffer that either owns its memory or wraps memory kept
 * alive by another object. The tests cover size and capacity, editing, comparison and the
 * serialised form. Wrapped blocks get special attention: they write into the foreign buffer while
 * its capacity suffices and otherwise switch to a private copy, releasing the owner. Two helper
 * classes support this, a buffer owner whose reference count reveals who still holds it and an
 * in-memory stream for reading and writing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "vanto/core/DataStreams.h"
#include "vanto/core/MemoryBlock.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

P<CMemoryBlock> blockOf(const Bytes& bytes) {
    // An empty vector may return any pointer from data(), so null is passed explicitly.
    return newObject<CMemoryBlock>(static_cast<std::int32_t>(bytes.size()),
                                   bytes.empty() ? nullptr : bytes.data());
}

Bytes bytesOf(const IMemoryBlock& block) {
    const std::uint8_t* data = block.getData();
    return data ? Bytes(data, data + block.getSize()) : Bytes();
}

// Keeps a buffer that blocks wrap; reports how many references it has.
class CBufferOwner : public CObject {
public:
    explicit CBufferOwner(Bytes initial) : bytes(std::move(initial)) {}
    P<CMemoryBlock> wrap() {
        // The block gets a raw pointer into the vector and a reference to this object. The vector
        // must not be resized while such a block exists, as that could move its bytes.
        return newObject<CMemoryBlock>(static_cast<std::int32_t>(bytes.size()), bytes.data(), this);
    }
    Bytes bytes;
};

// A data stream over bytes in memory: writes append, reads consume from the front.
class CMemoryDataStream : public CObject, public IDataOutStream, public IDataInStream {
public:
    void write(const void* data, std::int32_t count) override {
        const auto* from = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + count);
    }
    void writeInt32(std::int32_t value) override {
        const auto bits = static_cast<std::uint32_t>(value);
        // Puts out the lowest byte first: 258 becomes 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    void readFully(void* data, std::int32_t count) override {
        // The position never passes the size, so the subtraction cannot wrap. The check comes
        // before the copy, so a failed read consumes nothing.
        if (static_cast<std::size_t>(count) > bytes.size() - position) {
            throw std::runtime_error("end of stream");
        }
        std::memcpy(data, bytes.data() + position, static_cast<std::size_t>(count));
        position += static_cast<std::size_t>(count);
    }
    std::int32_t read(void* data, std::int32_t count) override {
        // Unlike readFully(), this may deliver fewer bytes than asked for, and 0 at the end.
        const auto n = std::min(static_cast<std::size_t>(count), bytes.size() - position);
        std::memcpy(data, bytes.data() + position, n);
        position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t readInt32() override {
        std::uint8_t raw[4];
        readFully(raw, 4);
        // The top byte is widened to unsigned before its shift, so that a value of 0x80 or more is
        // not shifted into the sign bit of an int.
        return static_cast<std::int32_t>(raw[0] | raw[1] << 8 | raw[2] << 16 |
                                         static_cast<std::uint32_t>(raw[3]) << 24);
    }

    Bytes bytes;
    std::size_t position = 0;
};

TEST(MemoryBlock, ConstructionOwnsCopiesOrWraps) {
    const Bytes source{1, 2, 3};
    P<CMemoryBlock> copy = blockOf(source);
    EXPECT_TRUE(copy->isOwned());
    EXPECT_EQ(copy->getSize(), 3);
    EXPECT_EQ(copy->getCapacity(), 3);
    EXPECT_NE(copy->getData(), source.data());
    EXPECT_EQ(bytesOf(*copy), source);

    P<CMemoryBlock> empty = newObject<CMemoryBlock>(0);
    EXPECT_EQ(empty->getData(), nullptr);
    EXPECT_EQ(empty->getCapacity(), 0);
    EXPECT_EQ(empty->getSize(), 0);

    P<CMemoryBlock> uninitialised = newObject<CMemoryBlock>(5);
    // Only size and pointer are checked here, because the contents are not set.
    EXPECT_EQ(uninitialised->getSize(), 5);
    EXPECT_NE(uninitialised->getData(), nullptr);

    P<CBufferOwner> owner = newObject<CBufferOwner>(Bytes{4, 5, 6, 7});
    {
        P<CMemoryBlock> wrapped = owner->wrap();
        EXPECT_FALSE(wrapped->isOwned());
        EXPECT_EQ(wrapped->getData(), owner->bytes.data());
        EXPECT_EQ(wrapped->getSize(), 4);
        EXPECT_EQ(wrapped->getCapacity(), 4);
        EXPECT_EQ(owner->getRefCount(), 2);
        // Both data pointers name the same byte.
        const IMemoryBlock& constView = *wrapped;
        EXPECT_EQ(constView.getData(), wrapped->getData());
    }
    EXPECT_EQ(owner->getRefCount(), 1);  // released with the block, buffer not freed by it
    EXPECT_EQ(owner->bytes, (Bytes{4, 5, 6, 7}));

    // Without an owner nothing keeps the memory alive for the block; here the vector simply
    // outlives it.
    P<CMemoryBlock> withoutOwner = newObject<CMemoryBlock>(4, owner->bytes.data(), nullptr);
    EXPECT_EQ(bytesOf(*withoutOwner), owner->bytes);
}

TEST(MemoryBlock, CompareOrdersBySizeFirstThenUnsignedBytes) {
    struct Case {
        Bytes left, right;
        std::int32_t expected;
    };
    // Compared as signed bytes, 0x80 would be -128 and come before 0x7f, which is 127.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3, 4}, -1},  // shorter first, whatever the bytes
        {{9, 9, 9}, {1, 2, 3, 4}, -1},
        {{1}, {1, 2, 3, 4}, -3},  // the difference of the sizes
        {{1, 2, 3, 4}, {9}, 3},
        {{1, 2, 3}, {1, 2, 4}, -1},
        {{1, 2, 4}, {1, 2, 3}, 1},
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{0x80}, {0x7f}, 1},  // bytes are unsigned
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blockOf(c.left)->compare(*blockOf(c.right)), c.expected)
            << "left size " << c.left.size() << ", right size " << c.right.size();
    }
}

TEST(MemoryBlock, StartsWith) {
    struct Case {
        Bytes block, prefix;
        bool expected;
    };
    // An empty prefix fits every block, even an empty one, and a prefix longer than the block
    // never fits.
    const Case cases[] = {
        {{1, 2, 3}, {}, true},      {{}, {}, true},
        {{1, 2, 3}, {1, 2}, true},  {{1, 2, 3}, {1, 2, 3}, true},
        {{1, 2, 3}, {1, 3}, false}, {{1, 2}, {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blockOf(c.block)->startsWith(*blockOf(c.prefix)), c.expected)
            << "block size " << c.block.size() << ", prefix size " << c.prefix.size();
    }
}

TEST(MemoryBlock, CapacityIsExactAndSizeFollowsIt) {
    P<CMemoryBlock> block = blockOf({1, 2, 3, 4, 5});
    // Cutting the capacity below the size drops the bytes past it.
    block->setCapacity(2);
    EXPECT_EQ(block->getCapacity(), 2);
    EXPECT_EQ(bytesOf(*block), (Bytes{1, 2}));

    block->ensureCapacity(7);
    EXPECT_EQ(block->getCapacity(), 7);  // no growth factor
    EXPECT_EQ(bytesOf(*block), (Bytes{1, 2}));
    const std::uint8_t* buffer = block->getData();
    block->ensureCapacity(3);  // enough already
    EXPECT_EQ(block->getCapacity(), 7);
    EXPECT_EQ(block->getData(), buffer);

    block->setSize(6);  // within the capacity: same buffer
    EXPECT_EQ(block->getData(), buffer);
    EXPECT_EQ(block->getSize(), 6);
    block->setSize(1);  // shrinking keeps the buffer
    EXPECT_EQ(block->getData(), buffer);
    EXPECT_EQ(block->getCapacity(), 7);
    EXPECT_EQ(bytesOf(*block), (Bytes{1}));
    // Nine bytes exceed the capacity of 7, so the buffer is replaced by one of exactly 9 that
    // keeps the old contents.
    block->setSize(9);
    EXPECT_EQ(block->getCapacity(), 9);
    EXPECT_EQ(block->getData()[0], 1);

    // Zero and negative capacities both free the buffer; the second round also runs on a block
    // that is empty already.
    for (const std::int32_t none : {0, -4}) {
        block->setCapacity(none);
        EXPECT_EQ(block->getData(), nullptr);
        EXPECT_EQ(block->getCapacity(), 0);
        EXPECT_EQ(block->getSize(), 0);
    }
}

TEST(MemoryBlock, EditsOfAnOwnedBlock) {
    struct Case {
        const char* name;
        void (*edit)(IMemoryBlock&);
        Bytes expected;
    };
    // The cases that read from the block itself are the delicate ones. Appending the block to
    // itself needs 10 bytes where 5 fit, so the source lies in the buffer being replaced and must
    // be copied before that is freed. In setData from its own tail, source and target overlap,
    // bytes 2 to 4 moving to 0 to 2.
    const Case cases[] = {
        {"fill", [](IMemoryBlock& b) { b.fill(0xab); }, {0xab, 0xab, 0xab, 0xab, 0xab}},
        {"setData shorter",
         [](IMemoryBlock& b) {
             const std::uint8_t src[] = {9, 8};
             b.setData(src, 2);
         },
         {9, 8}},
        {"setData longer",
         [](IMemoryBlock& b) {
             const std::uint8_t src[] = {9, 8, 7, 6, 5, 4, 3};
             b.setData(src, 7);
         },
         {9, 8, 7, 6, 5, 4, 3}},
        {"remove middle", [](IMemoryBlock& b) { b.remove(1, 2); }, {1, 4, 5}},
        {"remove start", [](IMemoryBlock& b) { b.remove(0, 1); }, {2, 3, 4, 5}},
        {"remove end", [](IMemoryBlock& b) { b.remove(3, 2); }, {1, 2, 3}},
        {"remove all", [](IMemoryBlock& b) { b.remove(0, 5); }, {}},
        {"remove nothing", [](IMemoryBlock& b) { b.remove(2, 0); }, {1, 2, 3, 4, 5}},
        {"append bytes",
         [](IMemoryBlock& b) {
             const std::uint8_t src[] = {6, 7};
             b.append(src, 2);
         },
         {1, 2, 3, 4, 5, 6, 7}},
        {"append nothing", [](IMemoryBlock& b) { b.append(nullptr, 0); }, {1, 2, 3, 4, 5}},
        {"append block", [](IMemoryBlock& b) { b.append(*blockOf({6})); }, {1, 2, 3, 4, 5, 6}},
        {"append itself", [](IMemoryBlock& b) { b.append(b); }, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}},
        {"append own tail",
         [](IMemoryBlock& b) { b.append(b.getData() + 3, 2); },
         {1, 2, 3, 4, 5, 4, 5}},
        {"setData from own tail",
         [](IMemoryBlock& b) { b.setData(b.getData() + 2, 3); },
         {3, 4, 5}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh block whose capacity is exactly 5, so every append of at
        // least one byte has to grow it.
        P<CMemoryBlock> block = blockOf({1, 2, 3, 4, 5});
        c.edit(*block);
        EXPECT_EQ(bytesOf(*block), c.expected) << c.name;
        EXPECT_LE(block->getSize(), block->getCapacity()) << c.name;
    }
}

TEST(MemoryBlock, AppendingPastTheCapacityGrowsToTheExactSize) {
    P<CMemoryBlock> block = blockOf({1, 2});
    block->append(*blockOf({3, 4, 5}));
    EXPECT_EQ(block->getCapacity(), 5);
    EXPECT_EQ(bytesOf(*block), (Bytes{1, 2, 3, 4, 5}));
}

TEST(MemoryBlock, WrappedBlockCopiesBeforeChangesThatNeedAPrivateBuffer) {
    struct Case {
        const char* name;
        void (*edit)(IMemoryBlock&);
        Bytes expected;
    };
    // Even setCapacity(8), which asks for the capacity the block already has, ends in a private
    // buffer.
    const Case copying[] = {
        {"fill", [](IMemoryBlock& b) { b.fill(0); }, Bytes(8, 0)},
        {"remove", [](IMemoryBlock& b) { b.remove(0, 6); }, {7, 8}},
        {"makeOwned", [](IMemoryBlock& b) { b.makeOwned(); }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"setCapacity", [](IMemoryBlock& b) { b.setCapacity(8); }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"append past the capacity",
         [](IMemoryBlock& b) {
             const std::uint8_t nine = 9;
             b.append(&nine, 1);
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    const Bytes original{1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : copying) {
        // A new owner for each case keeps one edit from showing in the next and starts the
        // reference count afresh.
        P<CBufferOwner> owner = newObject<CBufferOwner>(original);
        P<CMemoryBlock> block = owner->wrap();
        c.edit(*block);
        EXPECT_EQ(bytesOf(*block), c.expected) << c.name;
        EXPECT_TRUE(block->isOwned()) << c.name;
        EXPECT_NE(block->getData(), owner->bytes.data()) << c.name;
        EXPECT_EQ(owner->bytes, original) << c.name;
        EXPECT_EQ(owner->getRefCount(), 1) << c.name;  // the block let go of its owner
    }
}

TEST(MemoryBlock, WrappedBlockIsWrittenInPlaceWhileItsCapacitySuffices) {
    P<CBufferOwner> owner = newObject<CBufferOwner>(Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    P<CMemoryBlock> block = owner->wrap();
    // Shrinking leaves the capacity at 8, so the later writes still fit into the foreign buffer.
    block->setSize(4);
    EXPECT_FALSE(block->isOwned());
    EXPECT_EQ(block->getData(), owner->bytes.data());
    EXPECT_EQ(owner->getRefCount(), 2);

    const std::uint8_t appended[] = {40, 50};
    block->append(appended, 2);
    const std::uint8_t replaced[] = {10, 20, 30};
    block->setData(replaced, 3);
    EXPECT_FALSE(block->isOwned());
    // The append went to positions 4 and 5, right after the size of 4, and setData then overwrote
    // positions 0 to 2. The 4 at position 3 survives although the block now ends before it, and 7
    // and 8 were never touched.
    EXPECT_EQ(owner->bytes, (Bytes{10, 20, 30, 4, 40, 50, 7, 8}));

    P<CMemoryBlock> owned = blockOf({1});
    const std::uint8_t* buffer = owned->getData();
    owned->makeOwned();  // nothing to do
    EXPECT_EQ(owned->getData(), buffer);
}

TEST(MemoryBlock, SerialisedFormIsALittleEndianCountAndTheBytes) {
    CMemoryDataStream stream;
    blockOf({1, 2, 3})->serialize(stream);
    EXPECT_EQ(stream.bytes, (Bytes{3, 0, 0, 0, 1, 2, 3}));

    // A size of 258 needs two count bytes, which shows their order: 0x02 comes first, at position
    // 7, right behind the 4 + 3 bytes of the first block.
    Bytes large(0x0102, 0x5a);
    blockOf(large)->serialize(stream);
    blockOf({})->serialize(stream);
    // An empty block still writes its count, hence the last 4.
    EXPECT_EQ(stream.bytes.size(), 7u + 4u + 0x0102u + 4u);
    EXPECT_EQ(stream.bytes[7], 0x02);
    EXPECT_EQ(stream.bytes[8], 0x01);

    // The targets are larger than, empty before and non-empty before what they receive, so old
    // contents must be replaced and not added to. The blocks are read back in the order they were
    // written, each from where the last one stopped.
    P<CMemoryBlock> first = blockOf({9, 9, 9, 9, 9, 9});
    P<CMemoryBlock> second = newObject<CMemoryBlock>();
    P<CMemoryBlock> third = blockOf({7});
    EXPECT_TRUE(first->deserialize(stream));
    EXPECT_TRUE(second->deserialize(stream));
    EXPECT_TRUE(third->deserialize(stream));
    EXPECT_EQ(bytesOf(*first), (Bytes{1, 2, 3}));
    EXPECT_EQ(bytesOf(*second), large);
    EXPECT_EQ(third->getSize(), 0);
}

TEST(MemoryBlock, DeserialiseFailures) {
    CMemoryDataStream truncated;
    // The count promises 5 bytes and only 2 follow; the stream's own exception has to reach the
    // caller.
    truncated.bytes = {5, 0, 0, 0, 1, 2};
    P<CMemoryBlock> block = newObject<CMemoryBlock>();
    EXPECT_THROW(block->deserialize(truncated), std::runtime_error);

    CMemoryDataStream negative;
    negative.writeInt32(-2);
    P<CMemoryBlock> kept = blockOf({1, 2, 3});
    // A negative count is reported by the return value instead of an exception, and the block
    // keeps what it held.
    EXPECT_FALSE(kept->deserialize(negative));
    EXPECT_EQ(bytesOf(*kept), (Bytes{1, 2, 3}));

    // A forged count of almost 2 GiB followed by three bytes: the block grows only with the
    // bytes that arrive before the stream ends.
    CMemoryDataStream forged;
    forged.writeInt32(0x7FFFFFF0);
    forged.bytes.insert(forged.bytes.end(), {1, 2, 3});
    P<CMemoryBlock> victim = newObject<CMemoryBlock>();
    EXPECT_THROW(victim->deserialize(forged), std::runtime_error);
    EXPECT_LE(victim->getCapacity(), 64 * 1024);
}

TEST(MemoryBlock, DeserialisingALargeBlockGrowsItInChunks) {
    // The odd 17 bytes make the length no multiple of 1024, so a short remainder has to be read as
    // well.
    Bytes large(300 * 1024 + 17);
    for (std::size_t i = 0; i < large.size(); ++i) {
        // Neighbouring bytes differ in this pattern, so a byte lost or doubled where two chunks
        // meet shifts everything after it.
        large[i] = static_cast<std::uint8_t>(i * 7);
    }
    CMemoryDataStream stream;
    blockOf(large)->serialize(stream);
    P<CMemoryBlock> block = newObject<CMemoryBlock>();
    EXPECT_TRUE(block->deserialize(stream));
    EXPECT_EQ(bytesOf(*block), large);
}

TEST(MemoryBlock, NewMemoryBlockReplacesWhatTheHolderHeld) {
    P<CBufferOwner> owner = newObject<CBufferOwner>(Bytes{1, 2});
    // The block's reference to the buffer owner makes its release visible: the count drops from 2
    // to 1 once the holder takes the new block.
    P<IMemoryBlock> holder = owner->wrap();
    ASSERT_EQ(owner->getRefCount(), 2);
    newMemoryBlock(16, holder);
    EXPECT_EQ(owner->getRefCount(), 1);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getSize(), 16);
    EXPECT_EQ(holder->getCapacity(), 16);
    EXPECT_TRUE(dynamic_cast<CMemoryBlock*>(holder.get())->isOwned());

    // A size of zero still gives a block object, only without a buffer.
    newMemoryBlock(0, holder);
    EXPECT_EQ(holder->getSize(), 0);
    EXPECT_EQ(holder->getData(), nullptr);
}

}  // namespace
}  // namespace vanto
