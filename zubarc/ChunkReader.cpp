/*
 * Reads framed chunks from a part stream, exposes a chunk's content as a stream of its own, and
 * stores and loads the extra data list. A chunk starts with readHeader(), which sets the length,
 * position and running CRC; read() advances the position and CRC and, on reaching a known length,
 * consumes and checks the trailer itself. Skipping and the typed readers go through read(), so
 * they share its bounds check and CRC. When the length is unknown, the caller has to call
 * finishChunk() once the content is over.
 */
#include "zubarc/ChunkReader.h"

#include "zubarc/Error.h"
#include "zubarc/ExtraDataList.h"

#include <algorithm>
#include <limits>

namespace zubarc {

namespace {
// Largest text or block a chunk of unknown length may hand out: records with names and
// attribute blocks stay far below it.
constexpr std::int64_t kMaxUnboundedField = 1 << 20;
}  // namespace

// A stream may deliver less than asked, so this repeats until the count is reached or a read
// returns zero or less. A null buffer is passed on as null for every step, and the caller tells a
// short result from a full one by the returned count.
std::int64_t readFully(IPartStream& stream, void* buffer, std::int64_t count) {
    std::int64_t done = 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (done < count) {
        const auto step = static_cast<std::int32_t>(
            std::min<std::int64_t>(count - done, std::numeric_limits<std::int32_t>::max()));
        const std::int32_t got = stream.read(bytes == nullptr ? nullptr : bytes + done, step);
        if (got <= 0) {
            break;
        }
        done += got;
    }
    return done;
}

bool CChunkReader::readHeader() {
    std::array<std::uint8_t, kChunkHeaderSize> header{};
    const std::int64_t got = readFully(*m_stream, header.data(), header.size());
    if (got == 0) {
        return false;
    }
    // Between 1 and 15 bytes means the part was cut inside a header, unlike zero bytes, which is
    // an ordinary end.
    if (got < kChunkHeaderSize) {
        throw CError(kReadFailed, "CChunkReader: Unexpected end of chunk header.");
    }
    m_id = loadU32(header.data());
    m_length = static_cast<std::int64_t>(loadU64(header.data() + 4));
    // A length of -1 is allowed and marks a chunk whose length is unknown when its header is
    // written; the trailer then holds the length.
    if (m_length < -1) {
        throw CError(kCorrupt, "CChunkReader: Invalid chunk content length.");
    }
    if (loadU32(header.data() + 12) != crc32(0, header.data(), 12)) {
        throw CError(kCorrupt, "CChunkReader: Chunk header CRC check failed.");
    }
    m_crc = 0;
    m_crcValid = true;
    // The stream now stands just behind the header, and seek() counts its positions from here.
    m_contentStart = m_stream->getPosition();
    m_position = 0;
    m_trailerVerified = false;
    return true;
}

void CChunkReader::read(void* buffer, std::int64_t count) {
    if (m_length >= 0 && m_position + count > m_length) {
        throw CError(kReadFailed, "CChunkReader: unexpected end of chunk.");
    }
    // A zero count returns before the trailer step. An empty chunk therefore gets its trailer
    // checked through skipToEnd(), seek(0) or finishChunk(), not through read().
    if (count == 0) {
        return;
    }
    const std::int64_t got = readFully(*m_stream, buffer, count);
    if (buffer != nullptr) {
        if (m_crcValid) {
            m_crc = crc32(m_crc, buffer, static_cast<std::size_t>(got));
        }
    } else {
        // Bytes passed over with a null buffer never reach the CRC, so the content check is given
        // up for the rest of this chunk. The trailer's own CRC, id and length are still checked.
        m_crcValid = false;
    }
    m_position += got;
    if (got < count) {
        throw CError(kReadFailed, "CChunkReader: unexpected end of part.");
    }
    // Reading the last content byte also consumes the trailer, which leaves the stream at the next
    // chunk's header.
    if (m_length >= 0 && m_position == m_length && !m_trailerVerified) {
        finishChunk();
    }
}

// Reads into the scratch buffer instead of passing null, so the content CRC stays valid. Skipping
// 150 bytes takes steps of 64, 64 and 22.
void CChunkReader::skip(std::int64_t count) {
    while (count > 0) {
        const std::int64_t step = std::min<std::int64_t>(count, m_scratch.size());
        read(m_scratch.data(), step);
        count -= step;
    }
}

void CChunkReader::seek(std::int64_t position) {
    if (position < 0 || (m_length >= 0 && position > m_length)) {
        throw CError(kBadArgument, "CChunkReader: invalid seek position.");
    }
    m_stream->seek(m_contentStart + position);
    m_position = position;
    // The running CRC is meaningful only for content read in one go from the start, so any seek
    // drops the content check, even one back to position 0.
    m_crcValid = false;
    m_trailerVerified = false;
    if (m_length >= 0 && position == m_length) {
        finishChunk();
    }
}

void CChunkReader::skipToEnd() {
    if (m_length < 0) {
        throw CError(kNotSupported,
                     "CChunkReader: can't skip to end of chunk because chunk length is unknown.");
    }
    // At the end already, either read() has verified the trailer and finishChunk() returns at
    // once, or the chunk is empty and its trailer is still to be read.
    if (m_position < m_length) {
        skip(m_length - m_position);
    } else {
        finishChunk();
    }
}

void CChunkReader::finishChunk() {
    if (m_trailerVerified) {
        return;
    }
    // The 20-byte trailer is read in two parts: the content CRC here, then the 16 bytes that
    // readTrailerFields() also reads alone when walking backwards.
    std::array<std::uint8_t, 4> crc{};
    if (readFully(*m_stream, crc.data(), 4) < 4) {
        throw CError(kReadFailed, "CFilterStream: Unexpected end of part");
    }
    if (m_crcValid && loadU32(crc.data()) != m_crc) {
        throw CError(kCorrupt, "CFilterStream: Chunk contents CRC check failed.");
    }
    ChunkId id = 0;
    std::int64_t length = 0;
    readTrailerFields(id, length);
    if (id != m_id) {
        throw CError(kCorrupt, "CChunkReader: chunk trailer id does not match chunk header id.");
    }
    if (m_length != -1 && length != m_length) {
        throw CError(kCorrupt, "CChunkReader: invalid chunk content length in chunk trailer.");
    }
    m_trailerVerified = true;
}

void CChunkReader::readTrailerFields(ChunkId& id, std::int64_t& length) {
    std::array<std::uint8_t, 16> fields{};
    if (readFully(*m_stream, fields.data(), fields.size()) < 16) {
        throw CError(kReadFailed, "CChunkReader: Unexpected end of chunk trailer.");
    }
    if (loadU32(fields.data()) != crc32(0, fields.data() + 4, 12)) {
        throw CError(kCorrupt, "CChunkReader: Chunk trailer CRC check failed.");
    }
    length = static_cast<std::int64_t>(loadU64(fields.data() + 4));
    id = loadU32(fields.data() + 12);
    // Unlike a header, a trailer must state the real length, so -1 is rejected here.
    if (length < 0) {
        throw CError(kCorrupt, "CChunkReader: Invalid chunk content length.");
    }
}

void CChunkReader::readTrailerAndReset() {
    ChunkId id = 0;
    std::int64_t length = 0;
    readTrailerFields(id, length);
    // The reset comes before the assignments because it sets the length back to -1.
    reset();
    m_id = id;
    m_length = length;
}

void CChunkReader::reset() {
    m_length = -1;
    m_position = 0;
    m_contentStart = 0;
    m_crc = 0;
    m_crcValid = true;
    m_trailerVerified = false;
}

// Walks from the end of the part towards its start, using the length in each trailer to find the
// chunk before it. This needs chunks that lie end to end up to the last byte. In a part of 136
// bytes whose trailer says 100, the chunk starts at 136 - 100 - 36 = 0. Headers are not read on
// the way, so after a match the caller continues with readHeader().
int CChunkReader::findChunkBackwards(ChunkId id) {
    const std::int64_t size = m_stream->getSize();
    if (size < 0 || !m_stream->isSeekable()) {
        return -1;
    }
    std::int64_t end = size;
    while (end > kChunkFraming - 1) {
        // The last 16 bytes of a trailer are its CRC, length and id; the content CRC before them
        // is left out.
        m_stream->seek(end - 16);
        readTrailerAndReset();
        const ChunkId found = m_id;
        // A trailer length that reaches before the part's start is damage, not a chunk.
        if (m_length > end - kChunkFraming) {
            reset();
            throw CError(kCorrupt, "CChunkReader: Invalid chunk content length.");
        }
        const std::int64_t start = end - m_length - kChunkFraming;
        // The seek comes before the comparison so that a match leaves the stream at the chunk's
        // header.
        m_stream->seek(start);
        reset();
        if (found == id) {
            return 1;
        }
        end = start;
    }
    return 0;
}

std::uint32_t CChunkReader::readU32() {
    std::array<std::uint8_t, 4> bytes{};
    read(bytes.data(), 4);
    return loadU32(bytes.data());
}

std::uint64_t CChunkReader::readU64() {
    std::array<std::uint8_t, 8> bytes{};
    read(bytes.data(), 8);
    return loadU64(bytes.data());
}

std::string CChunkReader::readString() {
    // Stored lengths of 2^31 and more turn negative in this conversion and are rejected below,
    // before any memory is allocated.
    const auto length = static_cast<std::int32_t>(readU32());
    const std::int64_t left = remaining();
    if (length < 0 || (left >= 0 && length > left) || (left < 0 && length > kMaxUnboundedField)) {
        throw CError(kCorrupt, "CChunkReader: Invalid string length.");
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    read(text.data(), length);
    return text;
}

std::int32_t CChunkReaderStream::read(void* buffer, std::int32_t count) {
    std::int64_t n = count;
    // With a known length the request is cut to what is left, so a caller asking for 100 bytes
    // with 30 left gets 30, and then 0. With an unknown length the full count is passed on, and a
    // part that ends early makes the reader throw.
    if (m_reader->remaining() >= 0) {
        n = std::min(n, m_reader->remaining());
    }
    if (n <= 0) {
        return 0;
    }
    m_reader->read(buffer, n);
    return static_cast<std::int32_t>(n);
}

std::int32_t CChunkReaderStream::skip(std::int32_t count) {
    std::int64_t n = count;
    if (m_reader->remaining() >= 0) {
        n = std::min(n, m_reader->remaining());
    }
    if (n <= 0) {
        return 0;
    }
    m_reader->skip(n);
    return static_cast<std::int32_t>(n);
}

// A chunk of unknown length never reports its end here.
bool CChunkReaderStream::isAtEnd() {
    return m_reader->getLength() >= 0 && m_reader->getPosition() == m_reader->getLength();
}

// Four bytes for the count, then 12 bytes of fields plus the data per entry: one entry with 10
// data bytes gives 26. The buffer given to write() needs this size.
std::int64_t CExtraDataList::serializedSize() const {
    std::int64_t size = 4;
    for (const auto& entry : m_entries) {
        size += 12 + static_cast<std::int64_t>(entry.data.size());
    }
    return size;
}

int CExtraDataList::write(std::uint8_t* buffer) const {
    int at = writeU32(buffer, static_cast<std::uint32_t>(m_entries.size()));
    for (const auto& entry : m_entries) {
        at += writeU32(buffer + at, entry.kind);
        at += writeU32(buffer + at, entry.subKind);
        at += writeU32(buffer + at, static_cast<std::uint32_t>(entry.data.size()));
        std::copy(entry.data.begin(), entry.data.end(), buffer + at);
        at += static_cast<int>(entry.data.size());
    }
    return at;
}

void CExtraDataList::read(CChunkReader& reader) {
    // The old entries go first, so a failure midway leaves the list with just the entries read
    // before it.
    m_entries.clear();
    const auto count = static_cast<std::int32_t>(reader.readU32());
    // Each entry takes at least 12 bytes, so the count is bounded by what the chunk holds.
    const std::int64_t left = reader.remaining();
    // With 100 bytes left, 8 entries can fit (96 bytes) and 9 are refused (108). The product is
    // computed in 64 bits so that a large count cannot overflow it.
    if (count < 0 || (left >= 0 && static_cast<std::int64_t>(count) * 12 > left) ||
        (left < 0 && count > kMaxUnboundedField / 12)) {
        throw CError(kCorrupt, "CExtraDataList: invalid entry count.");
    }
    for (std::int32_t i = 0; i < count; ++i) {
        ExtraDataEntry entry;
        entry.kind = reader.readU32();
        entry.subKind = reader.readU32();
        const auto length = static_cast<std::int32_t>(reader.readU32());
        const std::int64_t room = reader.remaining();
        if (length < 0 || (room >= 0 && length > room) ||
            (room < 0 && length > kMaxUnboundedField)) {
            throw CError(kCorrupt, "CExtraDataList: invalid data length.");
        }
        entry.data.resize(static_cast<std::size_t>(length));
        reader.read(entry.data.data(), length);
        m_entries.push_back(std::move(entry));
    }
}

// The first match wins if a pair occurs twice. The pointer refers into the list itself, so it must
// not be used after read() has cleared the entries.
const ExtraDataEntry* CExtraDataList::find(ChunkId kind, ChunkId subKind) const {
    for (const auto& entry : m_entries) {
        if (entry.kind == kind && entry.subKind == subKind) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace zubarc
