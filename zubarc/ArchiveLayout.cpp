/*
 * Serializes the archive header and the item records into framed chunks and reads the header back.
 * A writer first computes the content length, sizes its buffer for that plus the framing, stores
 * the fields in a fixed order and closes with a checksum over the content alone. Length functions
 * and writers must therefore change together, and the header's read order must follow its write
 * order.
 */
#include "zubarc/ArchiveLayout.h"

#include "zubarc/ChunkReader.h"
#include "zubarc/Error.h"

#include <cstring>

namespace zubarc {

namespace {
// Package geometry an archive may declare; anything else is damage.
constexpr std::int64_t kMaxPackageSize = 1 << 24;
constexpr std::int32_t kMaxPackageFrame = 4096;

// Throws kCorrupt for sizes outside the limits. The default geometry of 65536 with a 1 byte header
// and a 4 byte trailer passes, while a size of 0 or of 16777217 (one above 1 << 24) does not. The
// trailer minimum of 4 is the room a CRC-32 takes.
void checkGeometry(std::int64_t size, std::int32_t header, std::int32_t trailer) {
    if (size <= 0 || size > kMaxPackageSize || header < 1 || header > kMaxPackageFrame ||
        trailer < 4 || trailer > kMaxPackageFrame) {
        throw CError(kCorrupt, "CArchiveHeader: invalid package geometry.");
    }
}
}  // namespace

// The 52 is the sum of the fixed-width fields: three 64-bit values (24 bytes) and seven 32-bit
// values (28 bytes). The strings and the extra data vary and are added on top.
std::int64_t ArchiveHeaderFields::contentLength() const {
    return 52 + stringFieldLength(dataCompression) + stringFieldLength(indexCompression) +
           extra.serializedSize();
}

std::vector<std::uint8_t> ArchiveHeaderFields::buildChunk(ChunkId id) const {
    const std::int64_t length = contentLength();
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(length + kChunkFraming));
    std::uint8_t* p = chunk.data() + kChunkHeaderSize;
    std::uint8_t* const start = p;
    p += writeString(p, dataCompression);
    p += writeString(p, indexCompression);
    p += writeU64(p, archiveId);
    p += writeU32(p, static_cast<std::uint32_t>(partNumber));
    p += writeU32(p, static_cast<std::uint32_t>(partCount));
    p += writeU64(p, static_cast<std::uint64_t>(outerPackageSize));
    p += writeU32(p, static_cast<std::uint32_t>(outerHeaderSize));
    p += writeU32(p, static_cast<std::uint32_t>(outerTrailerSize));
    p += writeU64(p, static_cast<std::uint64_t>(innerPackageSize));
    p += writeU32(p, static_cast<std::uint32_t>(innerHeaderSize));
    p += writeU32(p, static_cast<std::uint32_t>(innerTrailerSize));
    p += writeU32(p, static_cast<std::uint32_t>(indexStartPart));
    p += extra.write(p);
    writeChunkHeader(chunk.data(), id, length);
    writeChunkTrailer(p, id, length, crc32(0, start, static_cast<std::size_t>(length)));
    return chunk;
}

// The fields are overwritten before the geometry is checked, so after an exception the object
// holds the rejected values.
void ArchiveHeaderFields::read(CChunkReader& reader) {
    dataCompression = reader.readString();
    indexCompression = reader.readString();
    archiveId = reader.readU64();
    partNumber = static_cast<std::int32_t>(reader.readU32());
    partCount = static_cast<std::int32_t>(reader.readU32());
    outerPackageSize = static_cast<std::int64_t>(reader.readU64());
    outerHeaderSize = static_cast<std::int32_t>(reader.readU32());
    outerTrailerSize = static_cast<std::int32_t>(reader.readU32());
    innerPackageSize = static_cast<std::int64_t>(reader.readU64());
    innerHeaderSize = static_cast<std::int32_t>(reader.readU32());
    innerTrailerSize = static_cast<std::int32_t>(reader.readU32());
    indexStartPart = static_cast<std::int32_t>(reader.readU32());
    extra.read(reader);
    checkGeometry(outerPackageSize, outerHeaderSize, outerTrailerSize);
    checkGeometry(innerPackageSize, innerHeaderSize, innerTrailerSize);
    // With a known length, content behind the fields read here is skipped. A negative length means
    // the end is not known in advance, and nothing is skipped.
    if (reader.getLength() >= 0) {
        reader.skipToEnd();
    }
}

// Of the 76 bytes, 72 are fixed-width fields: three 32-bit and five 64-bit values around the name
// make 52, and the unset offset and the size... the remaining 4 go to the name's length prefix.
std::int64_t itemRecordContentLength(const IArchiveItemInfo& item) {
    return 76 + static_cast<std::int64_t>(std::strlen(item.getName())) +
           item.getExtraData().serializedSize();
}

void appendItemRecord(std::vector<std::uint8_t>& out, const IArchiveItemInfo& item,
                      const RecordLocation& location) {
    const std::int64_t length = itemRecordContentLength(item);
    // The start is kept as an index because the resize may move the buffer. Pointers into it are
    // taken only afterwards.
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(length) + kChunkFraming);
    std::uint8_t* p = out.data() + at + kChunkHeaderSize;
    std::uint8_t* const start = p;
    p += writeU32(p, static_cast<std::uint32_t>(item.getKind()));
    p += writeString(p, item.getName());
    p += writeU64(p, item.getCreationTime());
    p += writeU64(p, item.getLastWriteTime());
    p += writeU64(p, item.getLastAccessTime());
    p += writeU32(p, static_cast<std::uint32_t>(location.part));
    p += writeU64(p, static_cast<std::uint64_t>(location.runOffset));
    p += writeU64(p, static_cast<std::uint64_t>(location.streamOffset));
    p += writeU64(p, static_cast<std::uint64_t>(location.dataOffset));
    p += writeU64(p, ~0ULL);
    p += writeU64(p, item.getSize());
    p += item.getExtraData().write(p);
    writeChunkHeader(out.data() + at, kChunkItemRecord, length);
    writeChunkTrailer(p, kChunkItemRecord, length,
                      crc32(0, start, static_cast<std::size_t>(length)));
}

}  // namespace zubarc
