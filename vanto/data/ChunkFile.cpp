/*
 * Reads and edits nested chunks inside one seekable stream; a chunk is a 12-byte header (4-byte
 * id, 8-byte length, little-endian) and its body. Several objects can be open over the same
 * stream, so an insertion or removal made through one climbs through its holders and descends into
 * their other open children, which correct their absolute starts and sizes. Header lengths lag
 * behind: a changed length is written when the chunk object's last reference goes, inner before
 * outer, because a child keeps its holder alive. An iterator must stand on a chunk, through next()
 * or an insertion, before it can open it.
 */
#include "vanto/data/ChunkFile.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace chf {

namespace {

[[noreturn]] void fail(int code) {
    throw CChunkFileError(code);
}

// The casts come before the shifts because a byte of 128 or more, promoted to int and shifted by
// 24, would run into the sign bit. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
std::uint32_t readLE32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A stored value with its top bit set comes out negative, which is why next() and openChunkFile()
// test for lengths below zero.
std::int64_t readLE64(const std::uint8_t* bytes) {
    return static_cast<std::int64_t>(readLE32(bytes) |
                                     static_cast<std::uint64_t>(readLE32(bytes + 4)) << 32);
}

void writeLE64(std::uint8_t* bytes, std::int64_t value) {
    const auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

}  // namespace

// --- CChunkStream -------------------------------------------------------------------------

CChunkStream::CChunkStream(IChunkHolder* holder, IStream* stream, std::int64_t bodyStart,
                           std::int64_t size, std::int64_t writtenSize)
    : m_holder(holder),
      m_stream(stream),
      m_bodyStart(bodyStart),
      m_size(size),
      m_writtenSize(writtenSize) {
    // This reference keeps the enclosing chunk alive while this one is open. A file object has no
    // holder.
    if (m_holder) {
        m_holder->addRef();
    }
    m_stream->addRef();
}

CChunkStream::~CChunkStream() = default;

void CChunkStream::addRef() {
    ++m_refCount;
}

void CChunkStream::release() {
    if (--m_refCount > 0) {
        return;
    }
    // An error from writing the length is held back until the end, so that the object is still
    // unlinked and freed and its references are given back. It takes precedence over a later one
    // from the holder.
    std::exception_ptr error;
    try {
        writeBackLength();
    } catch (...) {
        error = std::current_exception();
    }
    IChunkHolder* const holder = m_holder;
    IStream* const stream = m_stream;
    // The object must leave the holder's list before it is deleted, or the next change of space
    // would walk into a freed child.
    if (holder) {
        holder->removeChild(this);
    }
    delete this;
    if (holder) {
        try {
            // This can be the holder's last reference; the holder then writes its own length and
            // releases its holder in turn.
            holder->release();
        } catch (...) {
            if (!error) {
                error = std::current_exception();
            }
        }
    }
    stream->release();
    if (error) {
        std::rethrow_exception(error);
    }
}

void CChunkStream::writeBackLength() {
    // A removed chunk has no header left, so writing to its old place would overwrite other data.
    if (m_size == m_writtenSize || m_removed) {
        return;
    }
    std::uint8_t bytes[8];
    writeLE64(bytes, m_size);
    // The length is the 8 bytes right before the body in the 12-byte chunk header and in the
    // 16-byte file header alike, so one offset serves both.
    m_stream->seek(m_bodyStart - 8);
    m_stream->write(bytes, 8);
    m_writtenSize = m_size;
}

// The position may lie beyond the end: write() then grows the body up to it, while read(),
// insertSpace() and removeSpace() raise.
void CChunkStream::seek(std::int64_t position) {
    if (position < 0) {
        fail(CChunkFileError::kSeekBeyondEnd);
    }
    m_position = position;
}

void CChunkStream::read(void* buffer, int n) {
    if (n < 0 || m_position > m_size || n > m_size - m_position) {
        fail(CChunkFileError::kReadBeyondEnd);
    }
    // Other chunk objects move the shared stream's position too, so each access first seeks to its
    // absolute place.
    m_stream->seek(m_bodyStart + m_position);
    m_stream->read(buffer, n);
    m_position += n;
}

void CChunkStream::write(const void* buffer, int n) {
    if (n < 0) {
        fail(CChunkFileError::kNotPossible);
    }
    // Only the part beyond the end is inserted; the rest overwrites. With size 10, position 8 and
    // n 5, 3 bytes are inserted at offset 10, then 5 are written from offset 8.
    if (m_position + n > m_size) {
        const std::int64_t grow = m_position + n - m_size;
        const std::int64_t at = m_bodyStart + m_size;
        m_stream->seek(at);
        m_stream->insertSpace(grow);
        afterInserted(at, grow);
    }
    m_stream->seek(m_bodyStart + m_position);
    m_stream->write(buffer, n);
    m_position += n;
}

void CChunkStream::insertSpace(std::int64_t count) {
    if (count < 0) {
        fail(CChunkFileError::kNotPossible);
    }
    if (m_position > m_size) {
        fail(CChunkFileError::kSeekBeyondEnd);
    }
    if (count == 0) {
        return;
    }
    const std::int64_t at = m_bodyStart + m_position;
    m_stream->seek(at);
    m_stream->insertSpace(count);
    afterInserted(at, count);
}

void CChunkStream::removeSpace(std::int64_t count) {
    if (count < 0 || m_position > m_size || count > m_size - m_position) {
        fail(CChunkFileError::kReadBeyondEnd);
    }
    if (count == 0) {
        return;
    }
    const std::int64_t at = m_bodyStart + m_position;
    m_stream->seek(at);
    m_stream->removeSpace(count);
    afterRemoved(at, count);
}

// The object corrects itself and then names itself as the source, so that the holder skips it
// among its children and the change is not counted twice.
void CChunkStream::afterInserted(std::int64_t position, std::int64_t count) {
    adjustInserted(position, count);
    if (m_holder) {
        m_holder->spaceInserted(this, position, count);
    }
}

void CChunkStream::afterRemoved(std::int64_t position, std::int64_t count) {
    adjustRemoved(position, count);
    if (m_holder) {
        m_holder->spaceRemoved(this, position, count);
    }
}

void CChunkStream::spaceInserted(CChunkStream*, std::int64_t position, std::int64_t count) {
    adjustInserted(position, count);
}

void CChunkStream::spaceRemoved(CChunkStream*, std::int64_t position, std::int64_t count) {
    adjustRemoved(position, count);
}

// An insertion at the body's first byte or exactly at its end counts as part of the body. For a
// body at 28 of size 10, 4 bytes inserted at 28 or 38 make the size 14, while at 20 they move the
// start to 32.
void CChunkStream::adjustInserted(std::int64_t position, std::int64_t count) {
    if (position < m_bodyStart) {
        m_bodyStart += count;
    } else if (position <= m_bodyStart + m_size) {
        m_size += count;
    }
}

// For a body from 28 to 38, removing 6 bytes at 35 takes only 3 from it and leaves 7; removing 10
// at 10 moves the start to 18; removing 20 at 20 covers the start and marks the chunk as removed.
void CChunkStream::adjustRemoved(std::int64_t position, std::int64_t count) {
    const std::int64_t end = m_bodyStart + m_size;
    if (position >= m_bodyStart && position <= end) {
        m_size -= std::min(count, end - position);
    } else if (position < m_bodyStart && position + count <= m_bodyStart) {
        m_bodyStart -= count;
    } else if (position < m_bodyStart) {
        // The range took the chunk's start with it.
        m_removed = true;
    }
}

// --- CChunkIterator -----------------------------------------------------------------------

CChunkIterator::CChunkIterator(IChunkHolder* holder, IStream* stream, std::int64_t bodyStart,
                               std::int64_t size, std::int64_t writtenSize)
    : CChunkStream(holder, stream, bodyStart, size, writtenSize) {}

CChunkIterator::~CChunkIterator() = default;

void CChunkIterator::afterInserted(std::int64_t position, std::int64_t count) {
    spaceInserted(this, position, count);
}

void CChunkIterator::afterRemoved(std::int64_t position, std::int64_t count) {
    spaceRemoved(this, position, count);
}

// A non-null source means the change was made by this object or below it, so it must go on to the
// holder. A null source marks a notice on its way down, which must not climb again.
void CChunkIterator::spaceInserted(CChunkStream* source, std::int64_t position,
                                   std::int64_t count) {
    // The cursor is relative to the body as it was before the change, so the old bounds are kept
    // for the comparison.
    const std::int64_t oldStart = m_bodyStart;
    const std::int64_t oldSize = m_size;
    adjustInserted(position, count);
    if (position >= oldStart && position <= oldStart + oldSize) {
        const std::int64_t rel = position - oldStart;
        // With a chunk at 0 of size 4 and the cursor already on the next header at 16, growing the
        // first chunk by 8 at its end moves the cursor to 24.
        if (m_chunkHeader >= rel) {
            m_chunkHeader += count;
        } else if (m_onChunk && rel >= m_chunkHeader + 12 &&
                   rel <= m_chunkHeader + 12 + m_chunkSize) {
            m_chunkSize += count;
        }
    }
    for (CChunkStream* child = m_children; child; child = child->m_nextSibling) {
        if (child == source) {
            continue;
        }
        // A chunk inserted right after a child lands after it, not inside it.
        if (m_inserting && child->m_bodyStart + child->m_size == position) {
            continue;
        }
        child->spaceInserted(nullptr, position, count);
    }
    if (source && m_holder) {
        m_holder->spaceInserted(this, position, count);
    }
}

void CChunkIterator::spaceRemoved(CChunkStream* source, std::int64_t position, std::int64_t count) {
    const std::int64_t oldStart = m_bodyStart;
    const std::int64_t oldSize = m_size;
    adjustRemoved(position, count);
    if (position >= oldStart && position <= oldStart + oldSize) {
        const std::int64_t rel = position - oldStart;
        // Losing the first byte of the current header, or having the header inside the range, ends
        // the current chunk, and the cursor stays where the range began. With the header at 32,
        // removing 12 bytes at 10 only moves it to 20, but removing 30 there forgets it and leaves
        // the cursor at 10.
        if (m_onChunk && rel == m_chunkHeader) {
            forgetChunk(rel);
        } else if (m_chunkHeader >= rel + count) {
            m_chunkHeader -= count;
        } else if (m_chunkHeader > rel) {
            forgetChunk(rel);
        } else if (m_onChunk && rel >= m_chunkHeader + 12 &&
                   rel <= m_chunkHeader + 12 + m_chunkSize) {
            m_chunkSize -= std::min(count, m_chunkHeader + 12 + m_chunkSize - rel);
        }
    }
    for (CChunkStream* child = m_children; child; child = child->m_nextSibling) {
        if (child != source) {
            child->spaceRemoved(nullptr, position, count);
        }
    }
    if (source && m_holder) {
        m_holder->spaceRemoved(this, position, count);
    }
}

void CChunkIterator::addChild(CChunkStream* child) {
    child->m_prevSibling = nullptr;
    child->m_nextSibling = m_children;
    if (m_children) {
        m_children->m_prevSibling = child;
    }
    m_children = child;
}

void CChunkIterator::removeChild(CChunkStream* child) {
    for (CChunkStream* c = m_children; c; c = c->m_nextSibling) {
        if (c != child) {
            continue;
        }
        if (c->m_prevSibling) {
            c->m_prevSibling->m_nextSibling = c->m_nextSibling;
        } else {
            m_children = c->m_nextSibling;
        }
        if (c->m_nextSibling) {
            c->m_nextSibling->m_prevSibling = c->m_prevSibling;
        }
        c->m_prevSibling = c->m_nextSibling = nullptr;
        return;
    }
}

// The header position outlives the chunk: next() reads there and insertChunk() inserts there.
void CChunkIterator::forgetChunk(std::int64_t headerPosition) {
    m_chunkId = 0;
    m_chunkSize = 0;
    m_storedChunkSize = 0;
    m_chunkHeader = headerPosition;
    m_onChunk = false;
}

bool CChunkIterator::next() {
    // A chunk at 0 of size 20 puts the next header at 32. In a body of 40 only 8 bytes remain
    // there, so the walk ends with the cursor at 32, ready for an insertion.
    const std::int64_t position = m_onChunk ? m_chunkHeader + 12 + m_chunkSize : m_chunkHeader;
    m_position = position;
    if (m_size - position < 12) {
        forgetChunk(position);
        return false;
    }
    std::uint8_t header[12];
    read(header, 12);
    std::int64_t size = readLE64(header + 4);
    const std::int64_t stored = size;
    // An open child may have changed its length without having written it yet, so its present size
    // overrides the header's. The header's value is kept apart, because objects opened here
    // compare against it on release.
    for (CChunkStream* child = m_children; child; child = child->m_nextSibling) {
        if (!child->m_removed && child->m_bodyStart == m_bodyStart + position + 12) {
            size = child->m_size;
            break;
        }
    }
    if (size < 0 || size > m_size - position - 12) {
        // The cursor stays on the refused header, so another next() reads the same header again
        // instead of running on into its body.
        forgetChunk(position);
        fail(CChunkFileError::kChunkTooLarge);
    }
    m_chunkHeader = position;
    m_chunkId = static_cast<int>(readLE32(header));
    m_chunkSize = size;
    m_storedChunkSize = stored;
    m_onChunk = true;
    return true;
}

void CChunkIterator::rewind() {
    moveTo(0);
}

void CChunkIterator::moveTo(std::int64_t position) {
    m_position = position;
    forgetChunk(position);
}

Ref<CChunkIterator> CChunkIterator::openChunk() {
    if (!m_onChunk) {
        fail(CChunkFileError::kNotPossible);
    }
    auto* child = new CChunkIterator(this, m_stream, m_bodyStart + m_chunkHeader + 12, m_chunkSize,
                                     m_storedChunkSize);
    addChild(child);
    return Ref<CChunkIterator>::adopt(child);
}

Ref<CChunkStream> CChunkIterator::openChunkStream() {
    if (!m_onChunk) {
        fail(CChunkFileError::kNotPossible);
    }
    auto* child = new CChunkStream(this, m_stream, m_bodyStart + m_chunkHeader + 12, m_chunkSize,
                                   m_storedChunkSize);
    addChild(child);
    return Ref<CChunkStream>::adopt(child);
}

Ref<CChunkIterator> CChunkIterator::insertChunk(int id, std::int64_t size) {
    const std::int64_t header = m_chunkHeader;
    if (size < 0) {
        fail(CChunkFileError::kNotPossible);
    }
    if (header > m_size) {
        fail(CChunkFileError::kSeekBeyondEnd);
    }
    // While the flag is set, an open child that ends exactly at the insertion point does not grow,
    // since the new chunk follows it. The destructor clears the flag even when the insertion
    // throws.
    struct InsertingFlag {
        bool& flag;
        explicit InsertingFlag(bool& f) : flag(f) { flag = true; }
        ~InsertingFlag() { flag = false; }
    } inserting(m_inserting);

    seek(header);
    insertSpace(12 + size);
    // insertSpace() pushed the cursor behind the new space along with the former chunk there; the
    // new chunk takes the old place.
    m_chunkHeader = header;
    std::uint8_t bytes[12];
    const auto uid = static_cast<std::uint32_t>(id);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(uid >> (8 * i));
    }
    writeLE64(bytes + 4, size);
    seek(header);
    write(bytes, 12);
    m_chunkId = id;
    m_chunkSize = size;
    m_storedChunkSize = size;
    m_onChunk = true;
    auto* child = new CChunkIterator(this, m_stream, m_bodyStart + header + 12, size, size);
    addChild(child);
    return Ref<CChunkIterator>::adopt(child);
}

Ref<CChunkIterator> CChunkIterator::insertChunkAndSkip(int id, std::int64_t size) {
    Ref<CChunkIterator> chunk = insertChunk(id, size);
    // The cursor lands behind the new chunk, so repeated calls place chunks in call order: after a
    // size of 4 at 0, the next goes to 16. A false result only means that the end was reached.
    next();
    return chunk;
}

// --- CChunkFile ---------------------------------------------------------------------------

CChunkFile::CChunkFile(IStream* stream, const char magic[8], std::int64_t bodyStart,
                       std::int64_t size)
    : CChunkIterator(nullptr, stream, bodyStart, size, size) {
    std::memcpy(m_magic, magic, 8);
    m_magic[8] = 0;
}

Ref<CChunkFile> createChunkFile(IStream* stream, const char* magic) {
    std::uint8_t header[16] = {};
    // The bytes left at zero pad a short magic and form the length 0, matching the size given to
    // the new object.
    std::memcpy(header, magic, strnlen(magic, 8));
    stream->write(header, 16);
    return Ref<CChunkFile>::adopt(
        new CChunkFile(stream, reinterpret_cast<const char*>(header), stream->getPosition(), 0));
}

Ref<CChunkFile> openChunkFile(IStream* stream) {
    const std::int64_t start = stream->getPosition();
    std::uint8_t header[16];
    stream->read(header, 16);
    const std::int64_t length = readLE64(header + 8);
    // The header takes 16 bytes, so a stream of 100 bytes with the header at 0 allows a length of
    // at most 84.
    if (length < 0 || length > stream->getSize() - start - 16) {
        fail(CChunkFileError::kChunkTooLarge);
    }
    return Ref<CChunkFile>::adopt(
        new CChunkFile(stream, reinterpret_cast<const char*>(header), start + 16, length));
}

}  // namespace chf
