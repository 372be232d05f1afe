#pragma once

#include <cstdint>

#include "vanto/data/ArchiveFileObject.h"

namespace vanto::archive::zip {

// One entry of a loaded zip archive, as the reader lists it. It holds no reference to the
// reader.
class CZipFileObject : public CArchiveEntryObject {
public:
    // offset: the place of the entry's record in the archive's central directory.
    CZipFileObject(const P<IURI>& uri, const String& comment, std::int64_t time, std::int64_t size,
                   std::int64_t compressedSize, std::uint64_t offset)
        : CArchiveEntryObject(uri, comment, time),
          m_size(size),
          m_compressedSize(compressedSize),
          m_offset(offset) {}

    std::int64_t getSize() override { return m_size; }
    std::int64_t getCompressedSize() override { return m_compressedSize; }
    std::uint64_t getDirectoryOffset() const { return m_offset; }

private:
    std::int64_t m_size;
    std::int64_t m_compressedSize;
    std::uint64_t m_offset;
};

}  // namespace vanto::archive::zip
