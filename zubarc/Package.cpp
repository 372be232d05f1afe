/*
 * Computes packaged sizes and builds packages in one buffer. Data starts at offset 9, so the
 * 9-byte header of a last package or the 1-byte header of another fits directly before it without
 * moving data. Callers fill getFreeSpace, commit, and fetch a ready package before the next
 * getFreeSpace discards it.
 */
#include "zubarc/Package.h"

#include "zubarc/Bytes.h"

#include <algorithm>

namespace zubarc {

namespace {
constexpr int kDataOffset = 9;
}

std::int64_t packagedLength(std::int64_t s, std::int64_t n) {
    // With s 100 and n 250: 3 packages, 250 + 15 + 8 = 273 bytes. No payload still takes 13.
    const std::int64_t packages = std::max<std::int64_t>(1, (n + s - 1) / s);
    return n + 5 * packages + kLastPackageExtra;
}

std::int64_t maxPayloadLength(std::int64_t s, std::int64_t room) {
    const std::int64_t v = room - kLastPackageExtra;
    if (v <= 0) {
        return 0;
    }
    // Room 273 with s 100: v 265, k 2, q 55, so 250.
    const std::int64_t k = v / (s + 5);
    const std::int64_t q = v - k * (s + 5);
    return k * s + std::max<std::int64_t>(0, q - 5);
}

CPackageBuilder::CPackageBuilder(std::int64_t packageSize)
    : m_packageSize(packageSize), m_buffer(packageSize + kDataOffset + kPackageTrailerSize) {}

void CPackageBuilder::restart() {
    m_fill = 0;
    m_ready = false;
    m_last = false;
}

std::uint8_t* CPackageBuilder::getFreeSpace(std::int64_t& freeBytes) {
    if (m_ready) {
        restart();
    }
    freeBytes = m_packageSize - m_fill;
    return m_buffer.data() + kDataOffset + m_fill;
}

// count must not exceed freeBytes. Pass the ending with the final data: given later, after a full
// package, it costs an extra empty one.
void CPackageBuilder::commit(std::int64_t count, Continuation continuation, bool checksum) {
    m_fill += count;
    if (m_fill < m_packageSize && continuation == kOpen) {
        return;
    }
    m_last = continuation != kOpen;
    std::uint8_t* start = m_buffer.data() + (m_last ? 0 : kDataOffset - 1);
    if (m_last) {
        start[0] = continuation == kEnded ? kFlagLast : (kFlagLast | kFlagContinues);
        writeU64(start + 1, static_cast<std::uint64_t>(m_fill));
    } else {
        start[0] = 0;
    }
    std::uint8_t* end = m_buffer.data() + kDataOffset + m_fill;
    writeU32(end, checksum ? crc32(0, start, static_cast<std::size_t>(end - start)) : 0);
    m_ready = true;
}

const std::uint8_t* CPackageBuilder::getPackage(std::int64_t& length) const {
    const std::uint8_t* start = m_buffer.data() + (m_last ? 0 : kDataOffset - 1);
    length = m_fill + (m_last ? 13 : 5);
    return start;
}

}  // namespace zubarc
