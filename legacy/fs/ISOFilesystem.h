#pragma once
// The ISO file system object: the entry to the engine's ISO 9660, Joliet and CD-XA volumes. The
// naming rules of its directory trees are classes nested in it (ISONameConverters.h).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"

class CISOFilesystem {
public:
    class CISOLevel1NameConverter;
    class CISOLevel2NameConverter;
    class CISORomeoNameConverter;
    class CISOJolietNameConverter;
    class CUDFNameConverter;
    class CISONullNameConverter;

    class CISOLevel1NameConverterFactory;
    class CISOLevel2NameConverterFactory;
    class CISORomeoNameConverterFactory;
    class CISOJolietNameConverterFactory;
    class CISOJolietRestrictedNameConverterFactory;
    class CUDFRestrictedNameConverterFactory;
    class CISONullNameConverterFactory;

    static constexpr uint32_t kSectorSize = 2048;
    // Sector 16, where the volume descriptor set begins.
    static constexpr uint64_t kDescriptorSetSector = 16;
    // Sectors read while looking for the set's terminator before giving up.
    static constexpr int kMaxDescriptorSectors = 100;

    using Sector = std::array<uint8_t, kSectorSize>;
    // Owned copies of the volume descriptors read from a medium, in disc order.
    using DescriptorList = std::vector<std::unique_ptr<Sector>>;
    // Owned copies of path table records, each exactly as long as the record.
    using RecordList = std::vector<std::vector<uint8_t>>;

    // Moves stream to the start of sector (2048-byte sectors counted from the stream's byte
    // 0): forward from the current position, or from the start after a rewind. False when the
    // stream cannot get there (a target past its end included).
    static bool SkipTo(vorx::IReadStream* stream, uint64_t sector);
    // Reads the volume descriptors from the stream's position up to the terminator: every
    // sector with "CD001" goes into list. Afterwards the stream stands after the last of a run of
    // terminators. False when a sector cannot be read or no terminator comes within 100 sectors.
    static bool ReadDescriptorSet(vorx::IReadStream* stream, DescriptorList& list);
    // Reads size bytes of a path table from the stream's position and splits them into their
    // records; a record with identifier length 0 ends the table. False when the table does not
    // fit into the rest of the stream, cannot be read or a record runs past size.
    static bool ReadPathTable(vorx::IReadStream* stream, uint64_t size, RecordList& list);
};
