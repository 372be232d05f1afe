/*
 * Holds a fake disc's bytes either in an anonymous memory mapping or in a file. Both fill a read
 * with zeros where nothing was written, so callers need not know how far the disc has been
 * recorded. The memory store grows its mapping before a write and tracks the highest byte written;
 * the file store leaves growth to the file system.
 */
#include "platform/scsi/fake/FakeMedium.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>

namespace platform::scsi::fake {

CMemoryStore::~CMemoryStore() {
    clear();
}

void CMemoryStore::clear() {
    if (m_base != nullptr) {
        munmap(m_base, m_capacity);
    }
    m_base = nullptr;
    m_capacity = 0;
    m_end = 0;
}

// The new size is the larger of the need and twice the present size, rounded up to 64 MiB: a first
// byte maps 64 MiB, and a need of 65 MiB then maps 128 MiB.
void CMemoryStore::reserve(std::uint64_t end) {
    if (end <= m_capacity) {
        return;
    }
    const std::uint64_t wanted = std::max<std::uint64_t>(end, std::uint64_t{m_capacity} * 2);
    const std::uint64_t rounded = (wanted + kGrowStep - 1) / kGrowStep * kGrowStep;
    if (rounded > std::numeric_limits<std::size_t>::max() / 2) {
        throw std::bad_alloc();
    }
    const auto size = static_cast<std::size_t>(rounded);
    void* region = m_base == nullptr ? mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                                     : mremap(m_base, m_capacity, size, MREMAP_MAYMOVE);
    // The members change only after this check; a failed mremap leaves the old mapping in place,
    // so the stored bytes survive the exception.
    if (region == MAP_FAILED) {
        throw std::bad_alloc();
    }
    m_base = static_cast<std::uint8_t*>(region);
    m_capacity = size;
}

void CMemoryStore::preallocate(std::uint64_t bytes) {
    reserve(bytes);
    // Writing zeros makes the system hand out the pages now. It also wipes anything stored there,
    // so this belongs before the first write; m_end stays as it was.
    std::memset(m_base, 0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes, m_capacity)));
}

void CMemoryStore::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Only bytes below m_end are copied, as the region may not be mapped further. With m_end 3000,
    // reading 2048 bytes at 2048 copies 952 and fills 1096 with zeros.
    const std::uint64_t stored =
        offset >= m_end ? 0 : std::min<std::uint64_t>(out.size(), m_end - offset);
    if (stored > 0) {
        std::memcpy(out.data(), m_base + offset, static_cast<std::size_t>(stored));
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(stored), out.end(), 0);
}

void CMemoryStore::write(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (data.empty()) {
        return;
    }
    const std::uint64_t end = offset + data.size();
    reserve(end);
    std::memcpy(m_base + offset, data.data(), data.size());
    m_end = std::max(m_end, end);
}

CFileStore::CFileStore(std::string path) : m_path(std::move(path)) {
    // Opening for both reading and writing does not create a file, so a missing one is created
    // empty first; an existing one keeps its contents.
    if (!std::filesystem::exists(m_path)) {
        std::ofstream(m_path, std::ios::binary);
    }
    m_file.open(m_path, std::ios::in | std::ios::out | std::ios::binary);
    if (!m_file) {
        throw std::runtime_error("cannot open the fake disc file " + m_path);
    }
}

void CFileStore::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Zeros go in first because a read past the end fills only part of the buffer. That read also
    // sets the stream's error state, which must be cleared or the next seek fails.
    std::fill(out.begin(), out.end(), 0);
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(offset));
    m_file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    m_file.clear();
}

void CFileStore::write(std::uint64_t offset, std::span<const std::uint8_t> data) {
    m_file.clear();
    m_file.seekp(static_cast<std::streamoff>(offset));
    m_file.write(reinterpret_cast<const char*>(data.data()),
                 static_cast<std::streamsize>(data.size()));
    // Flushed on each write, so the file can be inspected while the store is still open.
    m_file.flush();
}

void CFileStore::clear() {
    // Closed before the file is cut, so the stream keeps no old position or buffered bytes.
    m_file.close();
    std::filesystem::resize_file(m_path, 0);
    m_file.open(m_path, std::ios::in | std::ios::out | std::ios::binary);
}

}  // namespace platform::scsi::fake
