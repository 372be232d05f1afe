/*
 * Reads and appends bit fields of up to 64 bits, in either bit order, taking at most one byte's
 * worth per pass. Reader and writer both keep a byte index and the bits left in that byte; the
 * reader moves on as soon as a byte is used up, the writer only when a further bit needs room. The
 * writer fills its memory block through a cached pointer and capacity, so both must be refreshed
 * whenever the block's capacity is changed.
 */
#include "vanto/data/BitStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "vanto/core/Exception.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

constexpr std::int32_t kMaxBits = 64;

std::uint64_t lowBits(std::int32_t count) {
    // Shifting a 64-bit value by 64 is undefined, so the full mask is a case of its own;
    // lowBits(3) is 7.
    return count >= kMaxBits ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

void checkBitCount(std::int32_t count, const char* method) {
    if (count < 0 || count > kMaxBits) {
        throw CInvalidArgError(String("count"), String(method));
    }
}

}  // namespace

CBitReader::CBitReader(const void* data, std::int32_t size, std::int32_t mode,
                       std::int32_t startBit) {
    init(data, size, mode, startBit);
}

void CBitReader::init(const void* data, std::int32_t size, std::int32_t mode,
                      std::int32_t startBit) {
    if (size < 0) {
        throw CInvalidArgError(String("size"), String("CBitReader::init"), this);
    }
    if (startBit < 0) {
        throw CInvalidArgError(String("startBit"), String("CBitReader::init"), this);
    }
    m_data = static_cast<const std::uint8_t*>(data);
    m_size = size;
    m_mode = mode;
    // startBit 13 gives byte 1 with 3 bits left.
    m_byteIndex = startBit / 8;
    m_bitsLeft = 8 - startBit % 8;
}

std::uint64_t CBitReader::readBitsSlowly(std::int32_t count) {
    checkBitCount(count, "CBitReader::readBits");
    // The current byte counts only with its unread bits: size 2, byte 0 and 5 bits left give 1 * 8
    // + 5 = 13. The test comes before the loop because the loop moves the position as it goes.
    const std::int64_t remaining =
        (static_cast<std::int64_t>(m_size) - m_byteIndex - 1) * 8 + m_bitsLeft;
    if (count > remaining) {
        throw CEndOfStreamError();
    }
    std::uint64_t result = 0;
    std::int32_t taken = 0;
    while (count > 0) {
        const std::int32_t k = std::min(m_bitsLeft, count);
        const std::uint64_t byte = m_data[m_byteIndex];
        // Ten bits from the bytes AB CD: most significant first takes AB and then the top two bits
        // of CD, giving 2AF; the other order puts the low two bits of CD above AB, giving 1AB.
        if (m_mode == kBitsMostSignificantFirst) {
            result = (result << k) | ((byte >> (m_bitsLeft - k)) & lowBits(k));
        } else {
            result |= ((byte >> (8 - m_bitsLeft)) & lowBits(k)) << taken;
        }
        taken += k;
        count -= k;
        m_bitsLeft -= k;
        if (m_bitsLeft == 0) {
            m_bitsLeft = 8;
            ++m_byteIndex;
        }
    }
    return result;
}

CBitWriter::CBitWriter(std::int32_t mode, std::int32_t growthStep)
    : m_mode(mode), m_block(newObject<CMemoryBlock>()), m_growthStep(growthStep) {
    if (growthStep < 1) {
        throw CInvalidArgError(String("growthStep"), String("CBitWriter::CBitWriter"));
    }
}

void CBitWriter::growTo(std::int64_t bytes) {
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    // Keeping one whole step free below the limit, with callers asking for more than m_capacity,
    // keeps the sum m_capacity + growth from overflowing.
    if (bytes > kLargest - m_growthStep) {
        throw CInvalidObjectStateError(String("The bit writer cannot grow any further"), this);
    }
    const auto needed = static_cast<std::int32_t>(bytes);
    // With a step of 16, capacity 0 grows by 16 and capacity 100 by 50.
    const std::int32_t growth = std::max(m_growthStep, std::min(m_capacity / 2, kLargest - needed));
    // The size keeps the bytes written so far across the reallocation.
    m_block->setSize(m_byteIndex + 1);
    m_block->setCapacity(std::max(needed, m_capacity + growth));
    m_data = m_block->getData();
    m_capacity = m_block->getCapacity();
}

void CBitWriter::nextByte() {
    if (m_byteIndex + 1 >= m_capacity) {
        growTo(static_cast<std::int64_t>(m_byteIndex) + 2);
    }
    ++m_byteIndex;
    m_bitsLeft = 8;
    // writeBits ORs its bits in, so leftovers in the byte would corrupt the output.
    m_data[m_byteIndex] = 0;
}

std::uint8_t* CBitWriter::appendBytesGrowing(std::int32_t count) {
    if (m_bitsLeft != 0) {
        throw CInvalidObjectStateError(String("The bit writer is not at a byte boundary"), this);
    }
    if (count < 0) {
        throw CInvalidArgError(String("count"), String("CBitWriter::appendBytes"), this);
    }
    const std::int64_t end = static_cast<std::int64_t>(m_byteIndex) + 1 + count;
    if (end > m_capacity) {
        growTo(end);
    }
    // Computed after growTo, which may have moved the data.
    std::uint8_t* start = m_data + m_byteIndex + 1;
    m_byteIndex += count;
    m_highestBitCount =
        std::max(m_highestBitCount, (static_cast<std::int64_t>(m_byteIndex) + 1) * 8);
    return start;
}

void CBitWriter::writeBits(std::uint64_t value, std::int32_t count) {
    checkBitCount(count, "CBitWriter::writeBits");
    std::int32_t written = 0;
    while (count > 0) {
        // A byte is opened only when a bit is due, so output ending on a byte boundary gets no
        // empty byte after it.
        if (m_bitsLeft == 0) {
            nextByte();
        }
        const std::int32_t k = std::min(count, m_bitsLeft);
        std::uint64_t bits = 0;
        std::int32_t shift = 0;
        // The ten bits 2AF, most significant first into a fresh byte: 2AF >> 2 stores AB, then the
        // last two bits, shifted by 6, store C0.
        if (m_mode == kBitsMostSignificantFirst) {
            bits = value >> (count - k);
            shift = m_bitsLeft - k;
        } else {
            bits = value >> written;
            shift = 8 - m_bitsLeft;
        }
        m_data[m_byteIndex] |= static_cast<std::uint8_t>((bits & lowBits(k)) << shift);
        written += k;
        count -= k;
        m_bitsLeft -= k;
    }
    // Before the first byte the index is -1 with 0 bits left, so the sum is -8 + 8 - 0 = 0.
    const std::int64_t total = static_cast<std::int64_t>(m_byteIndex) * 8 + 8 - m_bitsLeft;
    m_highestBitCount = std::max(m_highestBitCount, total);
}

void CBitWriter::reserve(std::int32_t bytes) {
    if (bytes > m_capacity) {
        m_block->setSize(m_byteIndex + 1);
        m_block->setCapacity(bytes);
        m_data = m_block->getData();
        m_capacity = m_block->getCapacity();
    }
}

}  // namespace vanto
