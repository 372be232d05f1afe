#pragma once

#include <cstdint>

#include "vanto/data/ArchiveFileObject.h"
#include "vanto/data/ZipDirectory.h"

namespace vanto::archive::zip {

// One entry of a loaded zip archive, as the reader lists it, with the place of its data. It
// holds no reference to the reader.
class CZipFileObject : public CArchiveEntryObject {
public:
    CZipFileObject(const P<IURI>& uri, const String& comment, std::int64_t time,
                   const SZipEntryPlace& place)
        : CArchiveEntryObject(uri, comment, time), m_place(place) {}

    std::int64_t getSize() override { return m_place.size; }
    std::int64_t getCompressedSize() override { return m_place.compressedSize; }
    const SZipEntryPlace& getPlace() const { return m_place; }

private:
    SZipEntryPlace m_place;
};

}  // namespace vanto::archive::zip
