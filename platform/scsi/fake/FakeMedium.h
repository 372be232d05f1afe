#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::scsi::fake {

// The bytes of a fake disc, addressed by byte offset. Unwritten bytes read as zeros.
class IFakeStore {
public:
    virtual ~IFakeStore() = default;
    virtual void read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    virtual void write(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
    // Drops everything (a full blank).
    virtual void clear() = 0;
};

// In memory, in chunks of 64 KiB that exist only where something was written (a session
// start far out on the disc costs nothing).
class CMemoryStore : public IFakeStore {
public:
    static constexpr std::uint64_t kChunk = 65536;
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override;
    void write(std::uint64_t offset, std::span<const std::uint8_t> data) override;
    void clear() override { m_chunks.clear(); }

private:
    std::map<std::uint64_t, std::vector<std::uint8_t>> m_chunks;
};

// Over a file, which is created when missing and kept (a disc image the test can inspect).
// Throws std::runtime_error when the file cannot be opened.
class CFileStore : public IFakeStore {
public:
    explicit CFileStore(std::string path);
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override;
    void write(std::uint64_t offset, std::span<const std::uint8_t> data) override;
    void clear() override;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::fstream m_file;
};

}  // namespace platform::scsi::fake
