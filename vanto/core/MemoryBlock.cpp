/*
 * Implements a resizable byte buffer in two layers: the base class moves, compares and streams the
 * bytes, and CMemoryBlock decides where they are stored. Growth ends in setCapacity, which
 * replaces the buffer, so a pointer obtained earlier from getData is stale afterwards. Code here
 * therefore reads m_data again after each resize.
 */
#include "vanto/core/MemoryBlock.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vanto {

// Growth is exact, without slack, so a run of small appends reallocates each time unless capacity
// was reserved beforehand.
void CMemoryBlockBase::ensureCapacity(std::int32_t minimum) {
    if (m_capacity < minimum) {
        setCapacity(minimum);
    }
}

void CMemoryBlockBase::setSize(std::int32_t size) {
    ensureCapacity(size);
    m_size = size;
}

void CMemoryBlockBase::fill(std::uint8_t value) {
    makeOwned();
    if (m_size > 0) {
        std::memset(m_data, value, static_cast<std::size_t>(m_size));
    }
}

std::int32_t CMemoryBlockBase::compare(const IMemoryBlock& other) const {
    const std::int32_t otherSize = other.getSize();
    if (m_size != otherSize) {
        return m_size - otherSize;
    }
    // An empty block may have a null m_data, which memcmp must not be given even for zero bytes.
    if (m_size == 0) {
        return 0;
    }
    const int order = std::memcmp(m_data, other.getData(), static_cast<std::size_t>(m_size));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool CMemoryBlockBase::startsWith(const IMemoryBlock& other) const {
    const std::int32_t otherSize = other.getSize();
    if (otherSize > m_size) {
        return false;
    }
    return otherSize == 0 ||
           std::memcmp(m_data, other.getData(), static_cast<std::size_t>(otherSize)) == 0;
}

void CMemoryBlockBase::remove(std::int32_t offset, std::int32_t count) {
    makeOwned();
    // Removing 3 bytes at offset 2 from 10 leaves a tail of 5, moved from offset 5 to 2. The
    // ranges overlap, hence memmove.
    const std::int32_t tail = m_size - offset - count;
    if (tail > 0) {
        std::memmove(m_data + offset, m_data + offset + count, static_cast<std::size_t>(tail));
    }
    setSize(m_size - count);
}

void CMemoryBlockBase::append(const IMemoryBlock& other) {
    append(other.getData(), other.getSize());
}

void CMemoryBlockBase::append(const void* source, std::int32_t count) {
    // The offset must be taken before setSize, which may free the buffer that source points into.
    // Appending a full 4-byte block to itself gives offset 0, and after growth to 8 the bytes are
    // read from the new buffer, where they were kept.
    const std::int64_t offset = offsetInBuffer(source);
    const std::int32_t oldSize = m_size;
    setSize(oldSize + count);
    if (count > 0) {
        const void* from = offset >= 0 ? m_data + offset : source;
        std::memmove(m_data + oldSize, from, static_cast<std::size_t>(count));
    }
}

void CMemoryBlockBase::serialize(IDataOutStream& out) const {
    out.writeInt32(m_size);
    if (m_size > 0) {
        out.write(m_data, m_size);
    }
}

bool CMemoryBlockBase::deserialize(IDataInStream& in) {
    const std::int32_t size = in.readInt32();
    if (size < 0) {
        return false;
    }
    // The buffer grows with the bytes that actually arrive, so a forged count cannot claim
    // gigabytes before a single byte of them was read.
    constexpr std::int32_t kChunk = 64 * 1024;
    // From here on the old content is gone, even if the stream fails later; the size then already
    // includes the chunk being read.
    setSize(0);
    for (std::int32_t done = 0; done < size;) {
        const std::int32_t n = std::min(kChunk, size - done);
        if (getCapacity() < done + n) {
            // Doubling, capped at the announced size, keeps reallocations few. For 200000 bytes
            // and no buffer the capacity goes 65536, 131072, 200000. The 64-bit product cannot
            // overflow.
            const std::int64_t doubled = 2LL * getCapacity();
            setCapacity(static_cast<std::int32_t>(
                std::min<std::int64_t>(size, std::max<std::int64_t>(done + n, doubled))));
        }
        setSize(done + n);
        in.readFully(m_data + done, n);
        done += n;
    }
    return true;
}

std::int64_t CMemoryBlockBase::offsetInBuffer(const void* source) const noexcept {
    if (m_data == nullptr || source == nullptr) {
        return -1;
    }
    // Compared as integers because ordering pointers into unrelated buffers with < is unspecified.
    const auto begin = reinterpret_cast<std::uintptr_t>(m_data);
    const auto at = reinterpret_cast<std::uintptr_t>(source);
    if (at < begin || at >= begin + static_cast<std::uintptr_t>(m_capacity)) {
        return -1;
    }
    return static_cast<std::int64_t>(at - begin);
}

CMemoryBlock::CMemoryBlock(std::int32_t size, const void* source) {
    if (size > 0) {
        m_storage = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
        m_data = m_storage.get();
        m_capacity = size;
        m_size = size;
        if (source != nullptr) {
            std::memcpy(m_data, source, static_cast<std::size_t>(size));
        }
    }
}

CMemoryBlock::CMemoryBlock(std::int32_t size, void* data, IBase* owner)
    : CMemoryBlockBase(static_cast<std::uint8_t*>(data), size, size),
      m_owner(owner),
      m_owned(false) {}

void CMemoryBlock::setCapacity(std::int32_t capacity) {
    const std::int32_t newCapacity = std::max(capacity, 0);
    std::unique_ptr<std::uint8_t[]> buffer;
    // Allocation comes before any member changes, so if it throws the block is left as it was.
    if (newCapacity > 0) {
        buffer =
            std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(newCapacity));
    }
    // Shrinking below the size cuts the content, which keeps m_size within m_capacity.
    const std::int32_t kept = std::min(m_size, newCapacity);
    if (kept > 0) {
        std::memcpy(buffer.get(), m_data, static_cast<std::size_t>(kept));
    }
    m_storage = std::move(buffer);  // frees the old buffer when it was ours
    m_data = m_storage.get();
    m_capacity = newCapacity;
    m_size = kept;
    m_owned = true;
    const P<IBase> formerOwner = std::move(m_owner);  // released once the block is consistent
}

void CMemoryBlock::setData(const void* source, std::int32_t count) {
    const std::int64_t offset = offsetInBuffer(source);
    setSize(count);
    // The source may lie in this block: taking 3 bytes from offset 4 first sets the size to 3, but
    // the buffer stays and the bytes are still there to move forward.
    if (count > 0) {
        const void* from = offset >= 0 ? m_data + offset : source;
        std::memmove(m_data, from, static_cast<std::size_t>(count));
    }
}

void CMemoryBlock::makeOwned() {
    if (!m_owned) {
        // Asking for the same capacity is enough, since setCapacity allocates a new buffer even
        // when the number does not change.
        setCapacity(m_capacity);
    }
}

void newMemoryBlock(std::int32_t size, P<IMemoryBlock>& holder) {
    holder = newObject<CMemoryBlock>(size);
}

}  // namespace vanto
