#pragma once

#include <cstdint>
#include <memory>

#include "vanto/core/DataStreams.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// An object that can write itself to a data stream and read itself back.
class ISerializable : public virtual IBase {
public:
    virtual void serialize(IDataOutStream& out) const = 0;
    // Reads the object; true when it was read.
    virtual bool deserialize(IDataInStream& in) = 0;
};

// A resizable byte buffer. Sizes and capacities are byte counts; offsets and counts given to
// its operations are trusted, not checked. The serialised form is the size as a 4-byte
// little-endian integer followed by the bytes.
class IMemoryBlock : public virtual ISerializable {
public:
    // Reallocates to exactly the given capacity (no buffer for 0 or less), keeping as many of
    // the bytes as fit; the buffer is private to the block afterwards.
    virtual void setCapacity(std::int32_t capacity) = 0;
    // Reallocates to exactly minimum when the capacity is below it.
    virtual void ensureCapacity(std::int32_t minimum) = 0;
    virtual std::int32_t getCapacity() const = 0;
    // Grows (new bytes uninitialised) or shrinks (the buffer stays) the bytes in use.
    virtual void setSize(std::int32_t size) = 0;
    virtual std::int32_t getSize() const = 0;
    // Sets every byte in use to value, on a private buffer.
    virtual void fill(std::uint8_t value) = 0;
    // The first byte; null when the block has no buffer. Both forms give the same address.
    virtual const std::uint8_t* getData() const = 0;
    virtual std::uint8_t* getData() = 0;
    // The block becomes a copy of the count bytes at source.
    virtual void setData(const void* source, std::int32_t count) = 0;
    // The size difference when the sizes differ (a shorter block orders first whatever its
    // bytes); otherwise -1, 0 or 1 after comparing the bytes as unsigned values.
    virtual std::int32_t compare(const IMemoryBlock& other) const = 0;
    // Whether the block begins with the bytes of other; an empty other is a prefix of any block.
    virtual bool startsWith(const IMemoryBlock& other) const = 0;
    // Removes count bytes at offset, on a private buffer.
    virtual void remove(std::int32_t offset, std::int32_t count) = 0;
    virtual void append(const IMemoryBlock& other) = 0;
    virtual void append(const void* source, std::int32_t count) = 0;
    // Makes the buffer private to the block: a wrapped buffer is copied.
    virtual void makeOwned() = 0;
};

// The buffer, its capacity and its size, and every operation that does not allocate. A derived
// class supplies the allocation policy: setCapacity, setData and makeOwned.
class CMemoryBlockBase : public CObject, public IMemoryBlock {
public:
    CMemoryBlockBase(const CMemoryBlockBase&) = delete;
    CMemoryBlockBase& operator=(const CMemoryBlockBase&) = delete;

    void ensureCapacity(std::int32_t minimum) override;
    std::int32_t getCapacity() const override { return m_capacity; }
    void setSize(std::int32_t size) override;
    std::int32_t getSize() const override { return m_size; }
    void fill(std::uint8_t value) override;
    const std::uint8_t* getData() const override { return m_data; }
    std::uint8_t* getData() override { return m_data; }
    std::int32_t compare(const IMemoryBlock& other) const override;
    bool startsWith(const IMemoryBlock& other) const override;
    void remove(std::int32_t offset, std::int32_t count) override;
    void append(const IMemoryBlock& other) override;
    void append(const void* source, std::int32_t count) override;

    void serialize(IDataOutStream& out) const override;
    // Reads the size and the bytes; false, with the block unchanged, when the size read is
    // negative. Errors of the stream propagate.
    bool deserialize(IDataInStream& in) override;

protected:
    CMemoryBlockBase() noexcept = default;
    CMemoryBlockBase(std::uint8_t* data, std::int32_t capacity, std::int32_t size) noexcept
        : m_data(data), m_capacity(capacity), m_size(size) {}

    // The offset of source within the buffer, or -1 when source does not point into it. Lets
    // the copying operations take their bytes from the block itself across a reallocation.
    std::int64_t offsetInBuffer(const void* source) const noexcept;

    std::uint8_t* m_data = nullptr;  // may be null
    std::int32_t m_capacity = 0;     // bytes available at m_data
    std::int32_t m_size = 0;         // bytes in use, never more than m_capacity
};

// A block that either owns a heap buffer of exactly its capacity or wraps the buffer of another
// object, which it keeps alive through a reference. A wrapped block is written in place while
// its capacity suffices; it takes a private copy on its first reallocation and before fill,
// remove and makeOwned, and then releases the owner and never wraps again.
class CMemoryBlock : public CMemoryBlockBase {
public:
    // An owned block of size bytes (uninitialised, or copied from source when given); size 0
    // gives an empty block without buffer.
    explicit CMemoryBlock(std::int32_t size = 0, const void* source = nullptr);
    // A block over size bytes at data that belong to owner (which may be null); the block
    // holds a reference on owner until it takes a private copy.
    CMemoryBlock(std::int32_t size, void* data, IBase* owner);
    ~CMemoryBlock() override = default;

    CMemoryBlock(const CMemoryBlock&) = delete;
    CMemoryBlock& operator=(const CMemoryBlock&) = delete;

    void setCapacity(std::int32_t capacity) override;
    void setData(const void* source, std::int32_t count) override;
    void makeOwned() override;

    // Whether the buffer was allocated by this block (false while it wraps another's).
    bool isOwned() const noexcept { return m_owned; }

private:
    P<IBase> m_owner;  // keeps a wrapped buffer alive; empty once owned
    bool m_owned = true;
    std::unique_ptr<std::uint8_t[]> m_storage;  // the buffer when owned
};

// Creates an owned block of size bytes (uninitialised) and stores it in holder, releasing what
// holder held before.
void newMemoryBlock(std::int32_t size, P<IMemoryBlock>& holder);

}  // namespace vanto
