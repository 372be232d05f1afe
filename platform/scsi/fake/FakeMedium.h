#pragma once

#include <cstdint>
#include <fstream>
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

// In memory, in one contiguous region of anonymous pages that grows to the highest byte
// written. The region is only reserved address space: pages the system has never handed out
// read as zeros and cost nothing, so a session start far out on the disc stays cheap, and
// growing moves the page mappings instead of copying the bytes. Not copyable; not thread-safe
// (the drive serialises its commands). Throws std::bad_alloc when the region cannot grow.
class CMemoryStore : public IFakeStore {
public:
    CMemoryStore() = default;
    ~CMemoryStore() override;
    CMemoryStore(const CMemoryStore&) = delete;
    CMemoryStore& operator=(const CMemoryStore&) = delete;
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override;
    void write(std::uint64_t offset, std::span<const std::uint8_t> data) override;
    void clear() override;
    // Maps and touches the first bytes of the region now, so that writing them later costs no
    // page faults (a benchmark's medium set up before its clock starts).
    void preallocate(std::uint64_t bytes);

private:
    // The region grows in steps of at least this much (and at least doubles), so a disc
    // written front to back remaps it a few dozen times at most.
    static constexpr std::size_t kGrowStep = std::size_t{64} << 20;
    void reserve(std::uint64_t end);

    std::uint8_t* m_base = nullptr;
    std::size_t m_capacity = 0;  // bytes mapped
    std::uint64_t m_end = 0;     // one past the highest byte written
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
