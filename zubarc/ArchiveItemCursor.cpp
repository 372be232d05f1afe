/*
 * Reads the archive header and walks the item records behind it. Bytes pass from the content
 * stream through the outer packages and the decompressor, optionally a read-ahead thread, to the
 * inner chunk reader, and item data is unpacked from there. advance() is the state machine that
 * moves one chunk on; next() calls it until a record turns up, and openItemData() until that
 * record's data does. seek() puts the chain at another run, after which next() has to be called
 * before data can be opened.
 */
#include "zubarc/ArchiveItemCursor.h"

#include "zubarc/Error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace zubarc {

void CArchiveHeader::read(IPartStream& source) {
    CChunkReader reader(&source);
    while (true) {
        if (!reader.readHeader()) {
            throw CError(kReadFailed, "CArchiveHeader: header chunk not found.");
        }
        if (reader.getId() == kChunkHeader) {
            break;
        }
        // A chunk of unknown length cannot be skipped, so the search for the header ends here.
        if (reader.getLength() < 0) {
            throw CError(kReadFailed, "CArchiveHeader: header chunk not found.");
        }
        reader.skipToEnd();
    }
    m_fields.read(reader);
    // A negative part count or index part is a value the leading header does not hold; the trailer
    // copy is then tried.
    if (m_fields.partCount >= 0 && m_fields.indexStartPart >= 0) {
        return;
    }
    // Searching backwards needs a known size and a seekable source; otherwise the fields stay as
    // the leading header gave them.
    if (source.getSize() < 0 || !source.isSeekable()) {
        return;
    }
    // The search moves the source, so its place behind the header is kept and restored at the end.
    const std::int64_t after = source.getPosition();
    CChunkReader back(&source);
    if (back.findChunkBackwards(kChunkTrailer) == 1) {
        if (!back.readHeader()) {
            throw CError(kReadFailed, "CArchiveHeader: header chunk not found.");
        }
        // Read into a separate object, so an error on the way leaves the fields already read
        // untouched.
        ArchiveHeaderFields trailer;
        trailer.read(back);
        m_fields = std::move(trailer);
    }
    source.seek(after);
}

// Each stream takes a pointer to the one built before it, so the member order in the class
// matters. Data mode begins at a start code, while index mode is a single run that begins with its
// first chunk.
CArchiveItemCursor::CArchiveItemCursor(IPartStream* content, std::int64_t room,
                                       const ArchiveHeaderFields& geometry, Mode mode,
                                       IDecompressor* decompressor, bool readAhead)
    : m_content(content),
      m_room(room),
      m_contentStart(content->getPosition()),
      m_mode(mode),
      m_outer(std::make_unique<CUnpackagingStream>(content, geometry.outerPackageSize,
                                                   geometry.outerHeaderSize,
                                                   geometry.outerTrailerSize, room)),
      m_decompressed(std::make_unique<CDecompressingStream>(m_outer.get(), -1, decompressor)),
      m_readAhead(readAhead ? std::make_unique<CPartReadAheadStream>(m_decompressed.get())
                            : nullptr),
      m_inner(std::make_unique<CChunkReader>(
          m_readAhead ? static_cast<IPartStream*>(m_readAhead.get()) : m_decompressed.get())),
      m_innerStream(std::make_unique<CChunkReaderStream>(m_inner.get())),
      m_itemData(std::make_unique<CUnpackagingStream>(
          m_innerStream.get(), geometry.innerPackageSize, geometry.innerHeaderSize,
          geometry.innerTrailerSize, -1)),
      m_state(mode == kDataMode ? kExpectStartCode : kExpectChunk) {}

CArchiveItemCursor::~CArchiveItemCursor() = default;

void CArchiveItemCursor::pauseReadAhead() {
    if (m_readAhead) {
        m_readAhead->pause();
    }
}

// The read-ahead is restarted first, so that its thread is not reading from the decompressor while
// that is reset; the chunk reader above them then forgets its old position.
void CArchiveItemCursor::restartRun() {
    if (m_readAhead) {
        m_readAhead->restart();
    }
    m_decompressed->restart(-1);
    m_inner->reset();
}

void CArchiveItemCursor::leaveChunk() {
    if (m_inner->getLength() >= 0) {
        m_inner->skipToEnd();
    } else if (m_inner->getId() == kChunkItemData) {
        // Data nobody asked for was never set up in the package stream, which may still stand at
        // the end of an earlier item, so it is reset before being read through.
        if (!m_dataOpen) {
            m_itemData->reset(-1);
        }
        while (!m_itemData->isAtEnd()) {
            // Without a target buffer the data is only passed over. Getting nothing before the end
            // of the packages means the archive is cut short.
            if (m_itemData->read(nullptr, std::numeric_limits<std::int32_t>::max()) <= 0 &&
                !m_itemData->isAtEnd()) {
                throw CError(kReadFailed, "CArchiveItemCursor: unexpected end of data.");
            }
        }
        // The chunk's length is unknown, so the chunk reader has to be told that the end of the
        // packages is also the end of the chunk.
        m_inner->finishChunk();
    } else {
        throw CError(kNotSupported,
                     "CChunkReader: can't skip to end of chunk because chunk length is unknown.");
    }
    m_dataOpen = false;
}

// On true the inner reader stands behind the header of a new chunk and the state is kCurrent; on
// false there are no more chunks.
bool CArchiveItemCursor::advance() {
    while (true) {
        switch (m_state) {
            case kExpectStartCode: {
                // The run before is read to its end: its decompression is over.
                pauseReadAhead();
                // A negative room means no limit. With room 100 and 90 bytes used, 10 are left,
                // enough for the 8-byte code, and the outer packages of the run get 100 - 90 - 8 =
                // 2.
                const std::int64_t used = m_content->getPosition() - m_contentStart;
                if (m_room >= 0 && m_room - used < 8) {
                    throw CError(kReadFailed, "CArchiveItemCursor: unexpected end of data.");
                }
                std::array<std::uint8_t, 8> code{};
                if (readFully(*m_content, code.data(), 8) < 8) {
                    throw CError(kReadFailed, "CArchiveItemCursor: unexpected end of data.");
                }
                if (code == kRunStartCode) {
                    m_outer->reset(m_room < 0 ? -1 : m_room - used - 8);
                    restartRun();
                    m_state = kExpectChunk;
                } else if (code == std::array<std::uint8_t, 8>{}) {
                    // Eight zero bytes in place of a start code mark the end of the runs.
                    m_state = kEnd;
                    return false;
                } else {
                    throw CError(kCorrupt, "CArchiveItemCursor: invalid start code.");
                }
                break;
            }
            // openItemData() read this header but found it was not part of its record, so the
            // chunk is handed out again without reading on.
            case kPending:
                m_state = kCurrent;
                return true;
            case kCurrent:
                leaveChunk();
                m_state = kExpectChunk;
                break;
            case kExpectChunk:
                // Left over from seek(): the distance from the start of the run to the wanted
                // record, in decompressed bytes. It is taken in steps that fit a 32-bit count, so
                // 2500000 is asked for as 1048576, 1048576 and 402848.
                while (m_toSkip > 0) {
                    const auto step =
                        static_cast<std::int32_t>(std::min<std::int64_t>(m_toSkip, 1 << 20));
                    const std::int32_t got = m_inner->getStream()->skip(step);
                    if (got <= 0) {
                        throw CError(kBadArgument,
                                     "CArchiveReader: cannot seek to item. No item at specified "
                                     "position.");
                    }
                    m_toSkip -= got;
                }
                if (m_inner->readHeader()) {
                    m_state = kCurrent;
                    return true;
                }
                // No further chunk ends the run. An index has just the one, while in data mode
                // another start code or the end mark follows.
                if (m_mode == kIndexMode) {
                    m_state = kEnd;
                    return false;
                }
                m_state = kExpectStartCode;
                break;
            case kEnd:
                return false;
        }
    }
}

// The reads follow the stored order of the fields and cannot be rearranged; next() has already
// taken the kind in front of them.
void CArchiveItemCursor::readRecord() {
    m_name = m_inner->readString();
    m_creationTime = m_inner->readU64();
    m_lastWriteTime = m_inner->readU64();
    m_lastAccessTime = m_inner->readU64();
    m_part = static_cast<std::int32_t>(m_inner->readU32());
    m_runOffset = static_cast<std::int64_t>(m_inner->readU64());
    m_streamOffset = static_cast<std::int64_t>(m_inner->readU64());
    m_dataOffset = static_cast<std::int64_t>(m_inner->readU64());
    m_reserved = static_cast<std::int64_t>(m_inner->readU64());
    m_size = m_inner->readU64();
    m_extra.read(*m_inner);
}

bool CArchiveItemCursor::next() {
    clear();
    m_hasRecord = false;
    while (advance()) {
        if (m_inner->getId() != kChunkItemRecord) {
            continue;
        }
        // The kind stands first, so a record of an unknown kind is passed over before its other
        // fields are interpreted.
        const auto kind = static_cast<std::int32_t>(m_inner->readU32());
        if (kind != kItemFile && kind != kItemFolder) {
            continue;
        }
        m_kind = kind;
        readRecord();
        m_hasRecord = true;
        return true;
    }
    return false;
}

bool CArchiveItemCursor::openItemData() {
    if (!m_hasRecord) {
        return false;
    }
    // A second call keeps the stream where it is, so data already read is not lost.
    if (m_dataOpen) {
        return true;
    }
    while (advance()) {
        const ChunkId id = m_inner->getId();
        if (!belongsToRecord(id)) {
            // The chunk belongs to what follows, so it is kept for the next advance(). Calling
            // this method again meets the same chunk and returns false again.
            m_state = kPending;
            return false;
        }
        if (id == kChunkItemData) {
            m_itemData->reset(-1);
            m_dataOpen = true;
            return true;
        }
    }
    return false;
}

void CArchiveItemCursor::seek(std::int64_t runOffset, std::int64_t streamOffset) {
    // Checked before anything is changed, so a refused seek leaves the cursor where it was.
    if (runOffset < 0 || streamOffset < 0) {
        throw CError(kBadArgument,
                     "CArchiveReader: cannot seek to item. No item at specified position.");
    }
    // What the decompressing thread read ahead is dropped before the content moves.
    if (m_readAhead) {
        m_readAhead->restart();
    }
    m_content->seek(runOffset);
    // Only noted here; advance() does the skipping once the run is open, because the offset counts
    // decompressed bytes.
    m_toSkip = streamOffset;
    m_hasRecord = false;
    m_dataOpen = false;
    clear();
    // In data mode the run offset points at a start code, and advance() restarts the chain after
    // checking it. An index run has no start code, so the chain is restarted here.
    if (m_mode == kDataMode) {
        m_state = kExpectStartCode;
    } else {
        m_outer->reset(-1);
        restartRun();
        m_state = kExpectChunk;
    }
}

}  // namespace zubarc
