/*
 * Tests the memory manager's free lists and the cached blocks that live on them. A request is
 * mapped to a power-of-two size class, the manager hands out a block of that class, and dropping
 * the block's last reference puts it back on the list of its class. The tests follow this cycle
 * through getCachedSize, which counts an idle block as two to the power of its class, half its
 * capacity. Requests beyond the manager's class count get plain blocks that bypass the lists.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/CachedMemoryBlock.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/MemoryManager.h"

namespace vanto {
namespace {

// Gives null when the manager handed out a plain block, which is how the tests tell the two kinds
// apart. The pointer is borrowed and stays valid while the block is referenced.
CCachedMemoryBlock* cached(const P<IMemoryBlock>& block) {
    return dynamic_cast<CCachedMemoryBlock*>(block.get());
}

// The class is the index of the highest set bit, and the capacity is two to the power of class
// plus one. So 1000 lies between 512 and 1023 and gets class 9 with 1024 bytes, while 1024 already
// moves to class 10 with 2048. Size 0 has no set bit and shares class 0.
TEST(MemoryManager, SizesFallIntoPowerOfTwoClasses) {
    const P<CMemoryManager> manager = newObject<CMemoryManager>(30);
    const struct {
        std::int32_t size;
        std::int32_t sizeClass;
        std::int32_t capacity;
    } cases[] = {
        {0, 0, 2},
        {1, 0, 2},
        {2, 1, 4},
        {3, 1, 4},
        {1000, 9, 1024},
        {1024, 10, 2048},
        {1048576, 20, 2097152},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const P<IMemoryBlock> block = manager->getMemoryBlock(c.size);
        ASSERT_NE(cached(block), nullptr);
        EXPECT_EQ(cached(block)->getSizeClass(), c.sizeClass);
        EXPECT_EQ(block->getSize(), c.size);
        EXPECT_EQ(block->getCapacity(), c.capacity);
    }
    // Classes at or above the class count are not cached.
    const std::int32_t large = std::int32_t{1} << 30;
    EXPECT_EQ(CMemoryManager::sizeClassOf(large), 30);
    EXPECT_EQ(CMemoryManager::sizeClassOf(0x7FFFFFFF), 30);
    const P<CMemoryManager> small = newObject<CMemoryManager>(4);
    // Four classes cover sizes up to 15; 16 has class 4 and is the first size left uncached.
    const P<IMemoryBlock> plain = small->getMemoryBlock(16);
    EXPECT_EQ(cached(plain), nullptr);
    EXPECT_EQ(plain->getSize(), 16);
    // The block is a temporary that dies with this statement, so it is back on the list of class
    // 3, counted as 8, at the next check.
    ASSERT_NE(cached(small->getMemoryBlock(15)), nullptr);
    EXPECT_EQ(small->getCachedSize(), 8u) << "the block of 15 bytes came back";
}

TEST(MemoryManager, AReleasedBlockIsHandedOutAgainForItsClass) {
    const P<CMemoryManager> manager = newObject<CMemoryManager>(30);
    P<IMemoryBlock> block = manager->getMemoryBlock(1000);
    std::memset(block->getData(), 0x5A, 1000);
    const IMemoryBlock* const first = block.get();
    EXPECT_EQ(manager->getCachedSize(), 0u);
    block = nullptr;
    EXPECT_EQ(manager->getCachedSize(), 512u);

    // 600 shares class 9 with 1000, so the idle block serves it, with its size set to the new
    // request.
    const P<IMemoryBlock> again = manager->getMemoryBlock(600);
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->getSize(), 600);
    EXPECT_EQ(again->getCapacity(), 1024);
    EXPECT_EQ(manager->getCachedSize(), 0u);
    // A request of another class gets a block of its own.
    const P<IMemoryBlock> other = manager->getMemoryBlock(100);
    EXPECT_NE(other.get(), first);
}

TEST(MemoryManager, ReleaseCachedBlocksEmptiesTheFreeLists) {
    const P<CMemoryManager> manager = newObject<CMemoryManager>(30);
    {
        // Holding all five blocks at once keeps equal sizes from reusing one another; they return
        // together when the scope closes.
        std::vector<P<IMemoryBlock>> blocks;
        for (const std::int32_t size : {1, 1, 100, 5000, 5000}) {
            blocks.push_back(manager->getMemoryBlock(size));
        }
    }
    // Classes 0, 0, 6, 12 and 12, each counted as two to the power of the class.
    EXPECT_EQ(manager->getCachedSize(), 1u + 1u + 64u + 4096u + 4096u);
    manager->releaseCachedBlocks();
    EXPECT_EQ(manager->getCachedSize(), 0u);
    // The lists are empty: new blocks are made.
    const P<IMemoryBlock> block = manager->getMemoryBlock(5000);
    EXPECT_EQ(manager->getCachedSize(), 0u);
}

TEST(MemoryManager, RefusesANegativeSize) {
    const P<CMemoryManager> manager = newObject<CMemoryManager>(30);
    EXPECT_THROW(manager->getMemoryBlock(-1), CInvalidArgError);
}

TEST(CachedMemoryBlock, GrowsThroughItsManagerAndGivesTheOldBufferBack) {
    const P<CMemoryManager> manager = newObject<CMemoryManager>(30);
    const P<IMemoryBlock> block = manager->getMemoryBlock(1000);
    for (std::int32_t i = 0; i < 1000; ++i) {
        block->getData()[i] = static_cast<std::uint8_t>(i);
    }
    // 3000 needs class 11, so the block takes a larger buffer, carries its 1000 bytes over and
    // releases the old one.
    block->setSize(3000);
    EXPECT_EQ(block->getCapacity(), 4096);
    EXPECT_EQ(cached(block)->getSizeClass(), 11);
    for (std::int32_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(block->getData()[i], static_cast<std::uint8_t>(i)) << i;
    }
    // The buffer of class 9 went back to the free list.
    EXPECT_EQ(manager->getCachedSize(), 512u);

    // A smaller capacity keeps the buffer and shrinks the size in use.
    block->setCapacity(10);
    EXPECT_EQ(block->getCapacity(), 4096);
    EXPECT_EQ(block->getSize(), 10);
}

TEST(CachedMemoryBlock, GrowingBeyondTheCachedClassesIsACastError) {
    const P<CMemoryManager> manager = newObject<CMemoryManager>(4);
    const P<IMemoryBlock> block = manager->getMemoryBlock(10);
    // 100 needs class 6, but this manager caches classes 0 to 3 and answers larger requests with
    // plain blocks. The failed growth must leave size and capacity as they were.
    EXPECT_THROW(block->setSize(100), CCastError);
    EXPECT_EQ(block->getSize(), 10);
    EXPECT_EQ(block->getCapacity(), 16);
}

TEST(CachedMemoryBlock, WithoutOwnerItIsAnOrdinaryBlock) {
    P<IMemoryBlock> block(new CCachedMemoryBlock(nullptr, 3, 1), adopt);
    const std::uint8_t bytes[] = {1, 2, 3};
    block->setData(bytes, 3);
    EXPECT_EQ(block->getCapacity(), 4);
    block->append(bytes, 3);
    EXPECT_EQ(block->getSize(), 6);
    EXPECT_EQ(block->getCapacity(), 8);
    const std::uint8_t expected[] = {1, 2, 3, 1, 2, 3};
    EXPECT_EQ(std::memcmp(block->getData(), expected, 6), 0);
    // Appending the block's own bytes across a reallocation.
    block->append(block->getData(), 6);
    // The source pointer lay in the buffer of 8 that 12 bytes outgrow, so the bytes must be copied
    // before that buffer is let go.
    EXPECT_EQ(block->getSize(), 12);
    EXPECT_EQ(std::memcmp(block->getData() + 6, expected, 6), 0);
}

TEST(CachedMemoryBlock, SerialisesItsSizeAndBytesAndGrowsThroughItsManagerWhenRead) {
    const P<CMemoryManager> manager = newObject<CMemoryManager>(30);
    const P<IMemoryBlock> small = manager->getMemoryBlock(3);
    const std::uint8_t bytes[] = {1, 2, 3};
    small->setData(bytes, 3);
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
    small->serialize(*newObject<CDataOutStream>(memory));
    const P<IMemoryBlock> written = memory->getMemoryBlock();
    // The size comes first as four bytes, lowest byte first, then the contents.
    const std::vector<std::uint8_t> expected = {3, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(
        std::vector<std::uint8_t>(written->getData(), written->getData() + written->getSize()),
        expected);

    // 3000 bytes read into a block of class 1 take a buffer of class 11 from the manager.
    memory->clear();
    std::vector<std::uint8_t> large(3000);
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<std::uint8_t>(i * 7);
    }
    const P<IMemoryBlock> source = manager->getMemoryBlock(3000);
    source->setData(large.data(), 3000);
    source->serialize(*newObject<CDataOutStream>(memory));
    // Writing left the position at the end; reading has to start at the size field.
    memory->seek(0);
    EXPECT_TRUE(small->deserialize(*newObject<CDataInStream>(memory)));
    EXPECT_EQ(small->getSize(), 3000);
    EXPECT_EQ(cached(small)->getSizeClass(), 11);
    EXPECT_EQ(std::memcmp(small->getData(), large.data(), large.size()), 0);
}

// A manager that tells when it is destroyed.
class CWatchedMemoryManager : public CMemoryManager {
public:
    explicit CWatchedMemoryManager(bool& destroyed) : CMemoryManager(30), m_destroyed(destroyed) {}
    ~CWatchedMemoryManager() override { m_destroyed = true; }

private:
    // Refers to the caller's flag, which must outlive the manager because the destructor writes to
    // it.
    bool& m_destroyed;
};

TEST(MemoryManager, BlocksInUseKeepTheirManagerAlive) {
    bool destroyed = false;
    P<CMemoryManager> manager = newObject<CWatchedMemoryManager>(destroyed);
    P<IMemoryBlock> block = manager->getMemoryBlock(64);
    manager = nullptr;
    EXPECT_FALSE(destroyed);
    block->setSize(64);
    block = nullptr;  // goes back to the manager, whose last reference it held
    EXPECT_TRUE(destroyed);
}

TEST(MemoryManager, ThreadsTakeAndReturnBlocksTogether) {
    const P<CMemoryManager> manager = newObject<CMemoryManager>(30);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while threads run; the manager can be captured
        // by reference since the threads are joined in this function.
        threads.emplace_back([&manager, t] {
            for (int i = 0; i < 2000; ++i) {
                // Sizes 100 to 103 share class 6 and 5000 is class 12, so the four threads compete
                // for the same two lists.
                const P<IMemoryBlock> a = manager->getMemoryBlock(100 + t);
                const P<IMemoryBlock> b = manager->getMemoryBlock(5000);
                a->getData()[0] = static_cast<std::uint8_t>(i);
                b->getData()[4999] = static_cast<std::uint8_t>(i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Every block came back: each class keeps between one and four blocks (one per thread at
    // most), and the free lists hold exactly what the cached size counts.
    const std::uint32_t cachedSize = manager->getCachedSize();
    // At most four blocks of 64 make 256, below 4096, so remainder and quotient separate the
    // classes. Two small and three large blocks would give 12416: the remainder 128 means 2 small
    // ones, the quotient 3 large ones.
    const std::uint32_t small = (cachedSize % 4096u) / 64u;
    const std::uint32_t large = cachedSize / 4096u;
    EXPECT_EQ(small * 64u + large * 4096u, cachedSize);
    EXPECT_GE(small, 1u);
    EXPECT_LE(small, 4u);
    EXPECT_GE(large, 1u);
    EXPECT_LE(large, 4u);
    std::vector<P<IMemoryBlock>> drained;
    // Sizes 64 and 4096 fall in classes 6 and 12, and the vector keeps the blocks in use until the
    // count is read.
    for (std::uint32_t i = 0; i < small; ++i) {
        drained.push_back(manager->getMemoryBlock(64));
    }
    for (std::uint32_t i = 0; i < large; ++i) {
        drained.push_back(manager->getMemoryBlock(4096));
    }
    EXPECT_EQ(manager->getCachedSize(), 0u);
    drained.clear();
    EXPECT_EQ(manager->getCachedSize(), cachedSize);
    manager->releaseCachedBlocks();
    EXPECT_EQ(manager->getCachedSize(), 0u);
}

TEST(MemoryManager, TheProcessWideManagerHasThirtyClasses) {
    const P<IMemoryManager> manager = globalObject<IMemoryManager>();
    auto* const concrete = dynamic_cast<CMemoryManager*>(manager.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->getClassCount(), 30);
    // A second lookup must yield the same object, otherwise blocks would go to separate free
    // lists.
    EXPECT_EQ(manager.get(), globalObject<IMemoryManager>().get());
}

}  // namespace
}  // namespace vanto
