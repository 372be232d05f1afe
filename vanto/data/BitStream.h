#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// The bit orders of the bit reader and writer. Most significant first: the first bit of the
// data is bit 7 of byte 0 and a value of several bits comes high bits first. Least significant
// first (the order of GIF codes): the first bit is bit 0 of byte 0 and a value is assembled
// from its low bits up. Every mode other than 1 reads and writes least significant first.
enum BitOrder : std::int32_t {
    kBitsMostSignificantFirst = 1,
    kBitsLeastSignificantFirst = 2,
};

// Reads values of up to 64 bits from a byte buffer that it does not own. The caller keeps the
// buffer alive while the reader uses it.
class CBitReader : public CObject {
public:
    // An empty reader, least significant bit first.
    CBitReader() noexcept = default;
    // As init.
    CBitReader(const void* data, std::int32_t size, std::int32_t mode, std::int32_t startBit);

    // Aims the reader at size bytes of data, startBit bits into them. A negative size or
    // start raises CInvalidArgError; a start beyond the data leaves nothing to read.
    void init(const void* data, std::int32_t size, std::int32_t mode, std::int32_t startBit);

    // The next count bits (0 to 64, else CInvalidArgError) in the reader's bit order. When
    // fewer bits remain, CEndOfStreamError is raised and nothing is consumed.
    std::uint64_t readBits(std::int32_t count) {
        if constexpr (std::endian::native == std::endian::little) {
            if (m_mode != kBitsMostSignificantFirst && count >= 0 && count <= 32 &&
                m_byteIndex + 8 <= m_size) {
                // Least significant first with a whole 64-bit word ahead: a load and a shift.
                std::uint64_t word = 0;
                std::memcpy(&word, m_data + m_byteIndex, sizeof word);
                const std::int32_t used = 8 - m_bitsLeft;
                const std::int32_t total = used + count;
                m_byteIndex += total / 8;
                m_bitsLeft = 8 - total % 8;
                return (word >> used) & ((std::uint64_t{1} << count) - 1);
            }
        }
        return readBitsSlowly(count);
    }

    // Whole bytes read times 8 plus the bits read of the current byte.
    std::int64_t getBitPosition() const noexcept {
        return static_cast<std::int64_t>(m_byteIndex) * 8 + (8 - m_bitsLeft);
    }

private:
    std::uint64_t readBitsSlowly(std::int32_t count);

    const std::uint8_t* m_data = nullptr;
    std::int32_t m_size = 0;
    std::int32_t m_mode = kBitsLeastSignificantFirst;
    std::int32_t m_byteIndex = 0;
    std::int32_t m_bitsLeft = 8;  // of the current byte, 1 to 8; 8: the byte is untouched
};

// Appends values of up to 64 bits to a growing memory block.
class CBitWriter : public CObject {
public:
    // The block grows whenever it is full, by growthStep bytes or by half its size when that is
    // more (so that long outputs are not copied over and over); a step below 1 raises
    // CInvalidArgError.
    CBitWriter(std::int32_t mode, std::int32_t growthStep);
    CBitWriter(const CBitWriter&) = delete;
    CBitWriter& operator=(const CBitWriter&) = delete;

    // Appends the low count bits (0 to 64, else CInvalidArgError) of value.
    void writeBits(std::uint64_t value, std::int32_t count);

    // Whether everything written so far fills whole bytes.
    bool isByteAligned() const noexcept { return m_bitsLeft == 0; }
    // Appends count bytes (at least 0) for the caller to fill and returns where they start,
    // valid until the next write; only while isByteAligned (else CInvalidObjectStateError).
    std::uint8_t* appendBytes(std::int32_t count) {
        if (m_bitsLeft == 0 && count >= 0 && m_byteIndex + 1 + count <= m_capacity) {
            std::uint8_t* start = m_data + m_byteIndex + 1;
            m_byteIndex += count;
            m_highestBitCount = std::int64_t{m_byteIndex + 1} * 8;
            return start;
        }
        return appendBytesGrowing(count);
    }

    // The bytes written so far; null before the first bit. Valid until the next write.
    const std::uint8_t* getData() const noexcept { return m_data; }
    // The bytes that hold every bit written: (bits + 7) / 8.
    std::int32_t getByteSize() const noexcept {
        return static_cast<std::int32_t>((m_highestBitCount + 7) / 8);
    }
    // Makes room for bytes bytes in all, so that writing that much does not move the data.
    void reserve(std::int32_t bytes);

private:
    // Moves to a new, cleared byte, growing the block when it is full.
    void nextByte();
    // Makes the block hold at least bytes bytes.
    void growTo(std::int64_t bytes);
    std::uint8_t* appendBytesGrowing(std::int32_t count);

    std::int32_t m_mode;
    P<IMemoryBlock> m_block;
    std::uint8_t* m_data = nullptr;  // the block's bytes, kept to spare a call per byte
    std::int32_t m_capacity = 0;
    std::int32_t m_growthStep;
    std::int32_t m_byteIndex = -1;
    std::int32_t m_bitsLeft = 0;  // of the current byte; 0 before the first byte
    std::int64_t m_highestBitCount = 0;
};

}  // namespace vanto
