#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Ptr.h"

namespace vanto {

class CMemoryManager;

// A memory block of a memory manager's size class k: its buffer has room for 2 to the power
// k+1 bytes. While it is handed out it holds a reference to its manager (its owner); when its
// last reference goes, it is handed back to that manager for reuse instead of being destroyed.
// A block without owner is destroyed as usual. The manager links the blocks it keeps into
// free lists through the next-block link.
class CCachedMemoryBlock : public CMemoryBlockBase {
public:
    // A block of the given size with a buffer of class sizeClass; owner may be null.
    CCachedMemoryBlock(CMemoryManager* owner, std::int32_t size, std::int32_t sizeClass);
    ~CCachedMemoryBlock() override = default;

    // The block keeps its own count of references, so that it can be handed out again after
    // its last release.
    void addRef() const noexcept override;
    void release() const noexcept override;

    // A capacity above the present one takes a buffer of a larger class: from the owner (the
    // block swaps buffers with a new block of the owner, which takes the old buffer back to
    // the free list), or allocated directly without owner. A smaller capacity keeps the
    // buffer and shrinks the size in use to it.
    void setCapacity(std::int32_t capacity) override;
    void setData(const void* source, std::int32_t count) override;
    // The buffer always belongs to the block.
    void makeOwned() override {}

    std::int32_t getSizeClass() const noexcept { return m_sizeClass; }
    // The capacity of a buffer of class sizeClass: 2 to the power sizeClass+1.
    static std::int32_t capacityOfClass(std::int32_t sizeClass) noexcept;

    // For the manager: the owner, the free-list link, and the start of a new use.
    CMemoryManager* getOwner() const noexcept { return m_owner.get(); }
    void setOwner(CMemoryManager* owner) noexcept;
    CCachedMemoryBlock* getNext() const noexcept { return m_next; }
    void setNext(CCachedMemoryBlock* next) noexcept { m_next = next; }
    // Hands the block out again with one reference, the given owner and size.
    void reuse(CMemoryManager* owner, std::int32_t size);
    // Destroys a block that lies in a free list (it has no owner and no reference).
    void discard() noexcept;

    // Takes over another buffer of the given capacity and class; returns the former one in
    // the same three places.
    void swapBuffer(std::unique_ptr<std::uint8_t[]>& buffer, std::int32_t& capacity,
                    std::int32_t& sizeClass) noexcept;

private:
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::int32_t m_sizeClass;
    P<CMemoryManager> m_owner;
    CCachedMemoryBlock* m_next = nullptr;
    mutable std::atomic<std::int32_t> m_uses{1};
};

}  // namespace vanto
