/*
 * Gives text file tests a disk folder that cleans up after itself, whole-file reads and writes of
 * raw bytes, and conversions between byte vectors and memory blocks or streams. A test makes the
 * folder first, builds paths from it with the slash operator, and keeps it in scope until the last
 * file in it has been used.
 */
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/data/MemoryIOStream.h"

namespace vanto::test {

using Bytes = std::vector<std::uint8_t>;

// A folder of its own under the system's temporary folder, removed with everything in it.
class CTempFolder {
public:
    CTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "textio-XXXXXX").string();
        // mkdtemp overwrites the six X's in place with the name it chose, so it needs a writable
        // buffer, and the pattern is the real path only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error(
                "mkdtemp", std::error_code(errno, std::generic_category()));
        }
        m_path = pattern;
    }
    ~CTempFolder() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of a destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    // Two objects with one path would remove the folder while the other still used it.
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline Bytes readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    // Opening for output truncates, so nothing of a longer old file remains.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A memory stream over a copy of the bytes.
inline P<CMemoryIOStream> streamOf(const Bytes& bytes) {
    return newObject<CMemoryIOStream>(
        newObject<CMemoryBlock>(static_cast<std::int32_t>(bytes.size()), bytes.data()));
}

inline Bytes bytesOf(const IMemoryBlock& block) {
    return Bytes(block.getData(), block.getData() + block.getSize());
}

}  // namespace vanto::test
