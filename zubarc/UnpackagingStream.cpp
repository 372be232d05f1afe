/*
 * Strips the framing from a run of packages and, in a second stream, decompresses a compressed
 * source. The first stream's read steps through header, data and trailer, then back to header,
 * until a package flagged as last has been closed. One running CRC starts with the header, is
 * carried over the data and is compared in the trailer. A room of zero or more limits what may be
 * taken from the source; a negative room means the limit is unknown. The second stream refills its
 * decompressor from its own source and passes the output on.
 */
#include "zubarc/UnpackagingStream.h"

#include "zubarc/Bytes.h"
#include "zubarc/ChunkReader.h"
#include "zubarc/Error.h"
#include "zubarc/Package.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zubarc {

namespace {
[[noreturn]] void unexpectedEnd() {
    throw CError(kReadFailed, "CUnpackagingStream: unexpected end of stream.");
}
}  // namespace

// The scratch buffer must hold a whole header or trailer, and also the 8-byte length of a last
// package when both are smaller than that.
CUnpackagingStream::CUnpackagingStream(IPartStream* source, std::int64_t packageSize,
                                       std::int32_t headerSize, std::int32_t trailerSize,
                                       std::int64_t room)
    : m_source(source),
      m_packageSize(packageSize),
      m_headerSize(headerSize),
      m_trailerSize(trailerSize),
      m_scratch(static_cast<std::size_t>(std::max(std::max(headerSize, trailerSize), 64))) {
    reset(room);
}

void CUnpackagingStream::reset(std::int64_t room) {
    // The first package is taken to begin where the source stands now; seek measures from this
    // point.
    m_start = m_source->getPosition();
    m_initialRoom = room;
    m_room = room;
    m_payloadSize = room < 0 ? -1 : maxPayloadLength(m_packageSize, room);
    m_delivered = 0;
    m_dataLeft = 0;
    m_state = kHeader;
    m_last = false;
    m_continued = false;
    m_checkCrc = true;
    m_crc = 0;
}

// Reads exactly count bytes into m_scratch, overwriting what the previous call left there. The
// room is checked before the source is touched and lowered only once the bytes have arrived.
void CUnpackagingStream::take(std::int64_t count) {
    if (m_room >= 0 && count > m_room) {
        unexpectedEnd();
    }
    if (readFully(*m_source, m_scratch.data(), count) < count) {
        unexpectedEnd();
    }
    if (m_room >= 0) {
        m_room -= count;
    }
}

void CUnpackagingStream::readHeader() {
    take(m_headerSize);
    m_crc = crc32(0, m_scratch.data(), m_headerSize);
    m_checkCrc = true;
    if ((m_scratch[0] & kFlagLast) != 0) {
        m_last = true;
        m_continued = (m_scratch[0] & kFlagContinues) != 0;
        // The length field exists only in a last package. Reading it overwrites the header in
        // m_scratch, so the flags and the header's CRC must have been taken before this call.
        take(8);
        m_crc = crc32(m_crc, m_scratch.data(), 8);
        const auto length = static_cast<std::int64_t>(loadU64(m_scratch.data()));
        // A stored value with its top bit set turns negative in the cast and is refused. With a
        // known room, data and trailer must fill it exactly: a room of 120 and a trailer of 20
        // accept only a length of 100.
        if (length < 0 || length > m_packageSize ||
            (m_room >= 0 && length + m_trailerSize > m_room)) {
            throw CError(kCorrupt, "CUnpackagingStream: last package has invalid size.");
        }
        if (m_room >= 0 && length + m_trailerSize < m_room) {
            throw CError(kCorrupt, "CUnpackagingStream: last package ends too early.");
        }
        m_dataLeft = length;
    } else {
        m_dataLeft = m_packageSize;
    }
    m_state = kData;
}

void CUnpackagingStream::readTrailer() {
    take(m_trailerSize);
    if (m_checkCrc) {
        // The trailer's last 4 bytes hold the stored CRC, so the sum covers the trailer only up to
        // them.
        const std::uint32_t crc = crc32(m_crc, m_scratch.data(), m_trailerSize - 4);
        if (crc != loadU32(m_scratch.data() + m_trailerSize - 4)) {
            throw CError(kCorrupt, "CUnpackagingStream: CRC error.");
        }
    }
    m_state = m_last ? kEnded : kHeader;
}

// Returns less than count only when the last package has been closed; a source that stops sooner
// throws. With packages of 10 bytes and a last one of 4, a request for 20 takes 10 bytes, a
// trailer, the next header, 4 bytes and the last trailer, and returns 14.
std::int32_t CUnpackagingStream::read(void* buffer, std::int32_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    // A package whose data is used up is closed at once, so the end is seen without a read.
    while (m_state != kEnded) {
        if (m_state == kHeader) {
            // The next header is left unread until more payload is wanted.
            if (done == count) {
                break;
            }
            readHeader();
        } else if (m_state == kTrailer) {
            readTrailer();
        } else if (m_dataLeft == 0) {
            m_state = kTrailer;
        } else {
            if (done == count) {
                break;
            }
            const std::int64_t n = std::min<std::int64_t>(count - done, m_dataLeft);
            if (m_room >= 0 && n > m_room) {
                unexpectedEnd();
            }
            std::int64_t got = 0;
            if (out != nullptr) {
                got = readFully(*m_source, out + done, n);
                m_crc = crc32(m_crc, out + done, static_cast<std::size_t>(got));
            } else {
                // Skipped bytes never reach m_crc, so the sum could not match. The check is
                // dropped for this package and comes back with the next header.
                got = readFully(*m_source, nullptr, n);
                m_checkCrc = false;
            }
            if (got < n) {
                unexpectedEnd();
            }
            if (m_room >= 0) {
                m_room -= n;
            }
            m_dataLeft -= n;
            done += static_cast<std::int32_t>(n);
            m_delivered += n;
        }
    }
    return done;
}

void CUnpackagingStream::seek(std::int64_t position) {
    if (!isSeekable()) {
        throw CError(kNotSupported, "CUnpackagingStream: Seek is not supported");
    }
    if (position < 0 || position > m_payloadSize) {
        throw CError(kBadArgument, "CUnpackagingStream: invalid seek position.");
    }
    std::int64_t k = position / m_packageSize;
    // The end of a full last package belongs to that package, not to one after it. With packages
    // of 10 and a payload of 20, position 20 gives k = 1, and skipping 10 bytes then closes the
    // package and reaches the end state.
    if (position == m_payloadSize && position > 0 && position % m_packageSize == 0) {
        --k;
    }
    // Packages before the last have no length field, so they all take up the same space in the
    // source.
    const std::int64_t skipped = k * (m_packageSize + m_headerSize + m_trailerSize);
    m_source->seek(m_start + skipped);
    // reset takes the current source position and the remaining room as its base, so the values
    // for the whole sequence are put back afterwards.
    const std::int64_t start = m_start;
    const std::int64_t room = m_initialRoom - skipped;
    reset(room);
    m_start = start;
    m_initialRoom = room + skipped;
    m_payloadSize = maxPayloadLength(m_packageSize, m_initialRoom);
    m_delivered = k * m_packageSize;
    std::int64_t left = position - m_delivered;
    while (left > 0) {
        const auto step = static_cast<std::int32_t>(
            std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max()));
        // Skipping into a package turns off its CRC check; landing on its first byte keeps the
        // check.
        const std::int32_t got = read(nullptr, step);
        if (got <= 0) {
            break;
        }
        left -= got;
    }
}

CDecompressingStream::CDecompressingStream(IPartStream* source, std::int64_t compressedLength,
                                           IDecompressor* decompressor, std::int32_t bufferSize)
    : m_source(source), m_decompressor(decompressor), m_input(bufferSize) {
    restart(compressedLength);
}

// Leaves the source where it stands, so the caller must place it at the compressed data first. A
// negative length means that the source's own end decides.
void CDecompressingStream::restart(std::int64_t compressedLength) {
    m_compressedLeft = compressedLength;
    m_position = 0;
    m_inputExhausted = false;
    m_ended = false;
    m_decompressor->init();
}

std::int32_t CDecompressingStream::read(void* buffer, std::int32_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    while (done < count && !m_ended) {
        if (m_decompressor->needsInput() && !m_inputExhausted) {
            std::int64_t want = static_cast<std::int64_t>(m_input.size());
            if (m_compressedLeft >= 0) {
                want = std::min(want, m_compressedLeft);
            }
            const std::int32_t got =
                want > 0 ? m_source->read(m_input.data(), static_cast<std::int32_t>(want)) : 0;
            if (m_compressedLeft >= 0) {
                m_compressedLeft -= got;
            }
            m_decompressor->setInput(m_input.data(), got);
            // Input ends when the given length is used up, when a source of unknown length is at
            // its end, or when a read gives nothing. The finish request follows the last input
            // directly.
            if ((m_compressedLeft >= 0 && m_compressedLeft == 0) ||
                (m_compressedLeft < 0 && m_source->isAtEnd()) || got == 0) {
                m_inputExhausted = true;
                m_decompressor->requestFinish();
            }
        }
        const std::int32_t asked = count - done;
        const std::int32_t produced = m_decompressor->decompress(out + done, asked);
        done += produced;
        m_position += produced;
        if (m_inputExhausted) {
            // A short result after the last input marks the end. If the output fits the request
            // exactly, the end shows only on the next read, which returns 0.
            if (produced < asked) {
                m_ended = true;
            }
        } else if (produced == 0 && !m_decompressor->needsInput()) {
            // No output and no wish for input means no progress is possible; the loop would
            // otherwise repeat forever.
            m_ended = true;
        }
    }
    return done;
}

std::int32_t CDecompressingStream::skip(std::int32_t count) {
    // Output has to be produced to be passed over, so it is decompressed into a buffer and
    // dropped.
    std::array<std::uint8_t, 8192> scratch{};
    std::int32_t done = 0;
    while (done < count) {
        const std::int32_t step = std::min<std::int32_t>(count - done, scratch.size());
        const std::int32_t got = read(scratch.data(), step);
        if (got <= 0) {
            break;
        }
        done += got;
    }
    return done;
}

void CDecompressingStream::seek(std::int64_t) {
    throw CError(kNotSupported, "CDecompressingStream: Seek is not supported");
}

}  // namespace zubarc
