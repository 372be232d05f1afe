/*
 * Implements a memory block whose buffer size is a power of two and which goes back to its manager
 * when the last user lets go. Users are counted in m_uses, apart from the object's own reference
 * count, so reaching zero uses recycles the block while an owner is set and destroys it otherwise.
 * Buffers can move between blocks, which is how a block grows; m_data, m_capacity and m_sizeClass
 * must change together with m_buffer.
 */
#include "vanto/data/CachedMemoryBlock.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "vanto/core/Exception.h"
#include "vanto/data/MemoryManager.h"

namespace vanto {
namespace {

std::unique_ptr<std::uint8_t[]> newBuffer(std::int32_t capacity) {
    // The bytes are left uninitialised, so nothing may be read from them before it is written.
    return std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(capacity));
}

}  // namespace

CCachedMemoryBlock::CCachedMemoryBlock(CMemoryManager* owner, std::int32_t size,
                                       std::int32_t sizeClass)
    : m_buffer(newBuffer(capacityOfClass(sizeClass))), m_sizeClass(sizeClass), m_owner(owner) {
    m_data = m_buffer.get();
    m_capacity = capacityOfClass(sizeClass);
    m_size = std::clamp(size, 0, m_capacity);
}

std::int32_t CCachedMemoryBlock::capacityOfClass(std::int32_t sizeClass) noexcept {
    // Class 0 holds 2 bytes, class 3 holds 16 and class 9 holds 1024.
    return static_cast<std::int32_t>(std::int64_t{2} << sizeClass);
}

void CCachedMemoryBlock::addRef() const noexcept {
    // Relaxed order is enough, since whoever adds a reference already holds one.
    m_uses.fetch_add(1, std::memory_order_relaxed);
}

void CCachedMemoryBlock::release() const noexcept {
    // fetch_sub returns the count before the subtraction, so 1 marks the last user. The
    // acquire-release order makes writes by earlier holders visible to the thread that recycles or
    // destroys the block.
    if (m_uses.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    auto* self = const_cast<CCachedMemoryBlock*>(this);
    if (CMemoryManager* owner = m_owner.get()) {
        owner->returnBlock(self);
    } else {
        // The object's own count still holds the creator's reference: dropping it destroys.
        self->CReferencable::release();
    }
}

void CCachedMemoryBlock::setOwner(CMemoryManager* owner) noexcept {
    m_owner = owner;
}

void CCachedMemoryBlock::reuse(CMemoryManager* owner, std::int32_t size) {
    m_next = nullptr;
    // The buffer keeps the bytes of its earlier use; only the size is set anew.
    m_size = std::clamp(size, 0, m_capacity);
    m_owner = owner;
    m_uses.store(1, std::memory_order_relaxed);
}

void CCachedMemoryBlock::discard() noexcept {
    // Goes straight to the object's own count, passing over m_uses and the owner.
    CReferencable::release();
}

void CCachedMemoryBlock::swapBuffer(std::unique_ptr<std::uint8_t[]>& buffer, std::int32_t& capacity,
                                    std::int32_t& sizeClass) noexcept {
    std::swap(m_buffer, buffer);
    std::swap(m_capacity, capacity);
    std::swap(m_sizeClass, sizeClass);
    m_data = m_buffer.get();
}

void CCachedMemoryBlock::setCapacity(std::int32_t capacity) {
    // Shrinking keeps the buffer and cuts only the size: capacity 16 and size 10 with a request
    // for 4 leave capacity 16 and size 4.
    if (capacity <= m_capacity) {
        m_size = std::min(m_size, std::max(capacity, 0));
        return;
    }
    std::unique_ptr<std::uint8_t[]> buffer;
    std::int32_t bufferCapacity = 0;
    std::int32_t bufferClass = 0;
    if (m_owner) {
        // The new block's buffer comes to this block; releasing the new block then takes the
        // old buffer back to the free list of its class.
        const P<IMemoryBlock> fresh = m_owner->getMemoryBlock(capacity);
        CCachedMemoryBlock* const other = dynamic_cast<CCachedMemoryBlock*>(fresh.get());
        // Buffers can be exchanged only with a block of this same class.
        if (other == nullptr) {
            throw CCastError(fresh.get(), typeid(CCachedMemoryBlock));
        }
        if (m_size > 0) {
            std::memcpy(other->getData(), m_data, static_cast<std::size_t>(m_size));
        }
        const std::int32_t kept = m_size;
        // swapBuffer refreshes m_data of the other block alone, so this block's pointer is set by
        // hand on the next line.
        other->swapBuffer(m_buffer, m_capacity, m_sizeClass);
        m_data = m_buffer.get();
        m_size = kept;
        return;
    }
    bufferClass = CMemoryManager::sizeClassOf(capacity);
    bufferCapacity = capacityOfClass(bufferClass);
    buffer = newBuffer(bufferCapacity);
    if (m_size > 0) {
        std::memcpy(buffer.get(), m_data, static_cast<std::size_t>(m_size));
    }
    swapBuffer(buffer, bufferCapacity, bufferClass);
}

void CCachedMemoryBlock::setData(const void* source, std::int32_t count) {
    // Noted before setSize, so that a source inside this block's own buffer is still found if
    // m_data has changed by then. Such a source may overlap the target, hence memmove.
    const std::int64_t offset = offsetInBuffer(source);
    setSize(count);
    if (count > 0) {
        const void* from = offset >= 0 ? m_data + offset : source;
        std::memmove(m_data, from, static_cast<std::size_t>(count));
    }
}

}  // namespace vanto
