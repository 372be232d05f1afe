#include "platform/scsi/fake/FakeMedium.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace platform::scsi::fake {

void CMemoryStore::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = offset + done;
        const std::size_t inChunk = static_cast<std::size_t>(at % kChunk);
        const std::size_t n = std::min<std::size_t>(out.size() - done, kChunk - inChunk);
        const auto chunk = m_chunks.find(at / kChunk);
        if (chunk == m_chunks.end()) {
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), n, 0);
        } else {
            std::copy_n(chunk->second.begin() + static_cast<std::ptrdiff_t>(inChunk), n,
                        out.begin() + static_cast<std::ptrdiff_t>(done));
        }
        done += n;
    }
}

void CMemoryStore::write(std::uint64_t offset, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const std::uint64_t at = offset + done;
        const std::size_t inChunk = static_cast<std::size_t>(at % kChunk);
        const std::size_t n = std::min<std::size_t>(data.size() - done, kChunk - inChunk);
        auto& chunk = m_chunks[at / kChunk];
        chunk.resize(kChunk);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(done), n,
                    chunk.begin() + static_cast<std::ptrdiff_t>(inChunk));
        done += n;
    }
}

CFileStore::CFileStore(std::string path) : m_path(std::move(path)) {
    if (!std::filesystem::exists(m_path)) {
        std::ofstream(m_path, std::ios::binary);
    }
    m_file.open(m_path, std::ios::in | std::ios::out | std::ios::binary);
    if (!m_file) {
        throw std::runtime_error("cannot open the fake disc file " + m_path);
    }
}

void CFileStore::read(std::uint64_t offset, std::span<std::uint8_t> out) {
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
    m_file.flush();
}

void CFileStore::clear() {
    m_file.close();
    std::filesystem::resize_file(m_path, 0);
    m_file.open(m_path, std::ios::in | std::ios::out | std::ios::binary);
}

}  // namespace platform::scsi::fake
