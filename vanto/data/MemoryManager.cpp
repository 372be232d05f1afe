/*
 * Hands out memory blocks and keeps returned ones for reuse in linked lists, one per power-of-two
 * size class, each under its own lock. getMemoryBlock pops a block from the list of the size's
 * class or makes a new one, returnBlock pushes it back, and releaseCachedBlocks empties the lists
 * when the total passes m_limit or the manager is destroyed.
 */
#include "vanto/data/MemoryManager.h"

#include <algorithm>
#include <bit>

#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/data/CachedMemoryBlock.h"

namespace vanto {

CMemoryManager::CMemoryManager(std::int32_t classCount)
    // Sizes are 32-bit signed numbers: the largest class is 30.
    : m_classCount(std::clamp(classCount, 0, 31)),
      m_classes(std::make_unique<SClass[]>(static_cast<std::size_t>(m_classCount))) {
    for (std::int32_t c = 0; c < m_classCount; ++c) {
        m_classes[c].lock = createMutex();
    }
}

CMemoryManager::~CMemoryManager() {
    releaseCachedBlocks();
}

// Class c covers the sizes from 2^c to 2^(c+1) - 1: 1000 has bit width 10 and falls in class 9,
// 1024 in class 10. Size 0 shares class 0 with size 1.
std::int32_t CMemoryManager::sizeClassOf(std::int32_t size) noexcept {
    if (size <= 0) {
        return 0;
    }
    return std::bit_width(static_cast<std::uint32_t>(size)) - 1;
}

P<IMemoryBlock> CMemoryManager::getMemoryBlock(std::int32_t size) {
    if (size < 0) {
        throw CInvalidArgError(String("size"), String("CMemoryManager::getMemoryBlock"), this);
    }
    const std::int32_t c = sizeClassOf(size);
    if (c >= m_classCount) {
        P<IMemoryBlock> plain;
        newMemoryBlock(size, plain);
        return plain;
    }
    SClass& sizeClass = m_classes[c];
    {
        CScopedLock lock(sizeClass.lock);
        if (CCachedMemoryBlock* block = sizeClass.first) {
            sizeClass.first = block->getNext();
            block->reuse(this, size);
            m_cachedSize.fetch_sub(std::uint32_t{1} << c);
            return P<IMemoryBlock>(block, adopt);
        }
    }
    return P<IMemoryBlock>(new CCachedMemoryBlock(this, size, c), adopt);
}

void CMemoryManager::returnBlock(CCachedMemoryBlock* block) noexcept {
    // The block's reference to this manager may be the last one.
    const P<CMemoryManager> self(this);
    const std::int32_t c = block->getSizeClass();
    {
        SClass& sizeClass = m_classes[c];
        CScopedLock lock(sizeClass.lock);
        block->setNext(sizeClass.first);
        sizeClass.first = block;
        // A cached block holds no reference to the manager, so the lists do not keep it alive.
        // This happens under the lock because another thread may take the block as soon as the
        // lock is free.
        block->setOwner(nullptr);
    }
    // fetch_add returns the old total, so the block's share is added again to get the new one. The
    // class lock is already released here, and releaseCachedBlocks can take each class lock in
    // turn.
    const std::uint32_t cached = m_cachedSize.fetch_add(std::uint32_t{1} << c) + (1u << c);
    if (cached > m_limit) {
        releaseCachedBlocks();
    }
}

void CMemoryManager::releaseCachedBlocks() {
    for (std::int32_t c = 0; c < m_classCount; ++c) {
        SClass& sizeClass = m_classes[c];
        CScopedLock lock(sizeClass.lock);
        std::uint32_t count = 0;
        for (CCachedMemoryBlock* block = std::exchange(sizeClass.first, nullptr); block; ++count) {
            // The link is read before discard, after which the block is not touched again.
            CCachedMemoryBlock* const next = block->getNext();
            block->discard();
            block = next;
        }
        // Takes off what the blocks added on their return: three blocks of class 10 give 3 << 10 =
        // 3072.
        m_cachedSize.fetch_sub(count << c);
    }
}

std::uint32_t CMemoryManager::getCachedSize() {
    return m_cachedSize.load();
}

void TGlobalObjectCreator<IMemoryManager>::create(P<IMemoryManager>& out) {
    out = newObject<CMemoryManager>(CMemoryManager::kDefaultClassCount);
}

}  // namespace vanto
