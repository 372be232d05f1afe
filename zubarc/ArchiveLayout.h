#pragma once
// The archive's layout: chunk identifiers, the run start code, the archive header ("ARCH",
// repeated as "ARCT") and the item record ("ARIT"). Writers and readers share these.

#include "zubarc/ArchiveItem.h"
#include "zubarc/Bytes.h"
#include "zubarc/ExtraDataList.h"

#include <array>
#include <string>
#include <vector>

namespace zubarc {

class CChunkReader;

constexpr ChunkId kChunkHeader = chunkId("ARCH");
constexpr ChunkId kChunkData = chunkId("ARCD");
constexpr ChunkId kChunkPartIndex = chunkId("ARCI");
constexpr ChunkId kChunkGlobalIndex = chunkId("ARGI");
constexpr ChunkId kChunkTrailer = chunkId("ARCT");
constexpr ChunkId kChunkItemRecord = chunkId("ARIT");
constexpr ChunkId kChunkItemData = chunkId("ARId");
constexpr std::array<std::uint8_t, 8> kRunStartCode = {0x61, 0xDE, 0x15, 0xE3,
                                                       0x86, 0x9C, 0xB1, 0xF5};
// The fourth character of a chunk that belongs to the record before it is lower case.
inline bool belongsToRecord(ChunkId id) {
    const auto last = static_cast<char>(id >> 24);
    return last >= 'a' && last <= 'z';
}

struct ArchiveHeaderFields {
    std::string dataCompression;
    std::string indexCompression;
    std::uint64_t archiveId = 0;
    std::int32_t partNumber = 0;
    std::int32_t partCount = -1;
    std::int64_t outerPackageSize = 65536;
    std::int32_t outerHeaderSize = 1;
    std::int32_t outerTrailerSize = 4;
    std::int64_t innerPackageSize = 65536;
    std::int32_t innerHeaderSize = 1;
    std::int32_t innerTrailerSize = 4;
    std::int32_t indexStartPart = -1;
    CExtraDataList extra;

    std::int64_t contentLength() const;
    // The whole chunk with framing.
    std::vector<std::uint8_t> buildChunk(ChunkId id) const;
    // Reads and checks the content of the current chunk.
    void read(CChunkReader& reader);
};

struct RecordLocation {
    std::int32_t part = 0;
    std::int64_t runOffset = 0;
    std::int64_t streamOffset = 0;
    std::int64_t dataOffset = 0;
};

std::int64_t itemRecordContentLength(const IArchiveItemInfo& item);
// The whole "ARIT" chunk of an item with its location.
void appendItemRecord(std::vector<std::uint8_t>& out, const IArchiveItemInfo& item,
                      const RecordLocation& location);

}  // namespace zubarc
