/*
 * Delivers the uncompressed bytes of one zip entry and checks them against the size and CRC from
 * the central directory. The constructor verifies the local header and keeps the start of the data
 * that came with it. From then on read takes bytes through readStored or readDeflated, adds them
 * to the checksum and calls finish when the last one is out. The other reading and skipping
 * methods go through read, which keeps position and checksum in step. Damaged data sets m_damaged,
 * and read and close raise from then on.
 */
#include "vanto/data/ZipInStream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "vanto/data/StreamErrors.h"
#include "vanto/data/ZipFormat.h"

namespace vanto::archive::zip {
namespace {

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncryptedFlag = 1;
// Compressed bytes fetched from the source at a time. The first fetch takes the local header
// together with the start of the data (the header's name and extra field seldom need more
// than the slack), so a small entry costs one read.
constexpr std::size_t kInputBytes = 64 * 1024;
constexpr std::size_t kHeaderSlack = 1024;

[[noreturn]] void failLocating() {
    throw CArchiveException(String(u"Error locating file in zip archive"));
}

[[noreturn]] void failOpening() {
    throw CArchiveException(String(u"Error creating stream from entry"));
}

}  // namespace

CZipInStream::CZipInStream(const P<CZipFileObject>& entry, const P<ISeekableInStream>& source,
                           std::int64_t sourceSize, const P<IArchiveReader>& reader)
    : m_entry(entry), m_reader(reader), m_source(source) {
    const SZipEntryPlace& place = entry->getPlace();
    const std::int64_t available = std::max<std::int64_t>(0, sourceSize - place.localHeader);
    // For an 8-byte name and 100 compressed bytes this asks for 30 + 8 + 1024 + 100 = 1162 bytes,
    // unless the source ends sooner.
    const auto first = static_cast<std::size_t>(std::min<std::int64_t>(
        {available, static_cast<std::int64_t>(kInputBytes),
         static_cast<std::int64_t>(kLocalHeaderSize + place.name.size() + kHeaderSlack) +
             place.compressedSize}));
    m_input.resize(std::max(first, kLocalHeaderSize));
    const std::size_t got =
        available > 0 ? readAt(*m_source, place.localHeader, m_input.data(), first) : 0;
    if (got < kLocalHeaderSize || le32(m_input.data()) != kLocalHeaderSignature) {
        failLocating();
    }
    const std::size_t nameLength = le16(m_input.data() + 26);
    const std::size_t extraLength = le16(m_input.data() + 28);
    const std::size_t headerLength = kLocalHeaderSize + nameLength + extraLength;
    // The name is compared only if the first fetch holds all of it; otherwise its length alone has
    // to match. The lengths must come from the local header, because its extra field can differ
    // from the central one.
    if (nameLength != place.name.size() ||
        (got >= kLocalHeaderSize + nameLength &&
         std::memcmp(m_input.data() + kLocalHeaderSize, place.name.data(), nameLength) != 0)) {
        failLocating();
    }
    // readStored counts by the uncompressed size while the source is consumed by the compressed
    // size, so a stored entry must have both equal.
    if ((place.flags & kEncryptedFlag) != 0 ||
        (place.method != kStored && place.method != kDeflated) ||
        (place.method == kStored && place.compressedSize != place.size)) {
        failOpening();
    }
    const std::int64_t dataStart = place.localHeader + static_cast<std::int64_t>(headerLength);
    // Testing dataStart first keeps the subtraction from going negative. Comparing with the
    // remainder avoids a sum that could overflow.
    if (dataStart > sourceSize || place.compressedSize > sourceSize - dataStart) {
        failOpening();
    }
    // The fetch may run past the entry, so the buffered part is cut at its compressed size. In the
    // example above, with no extra field, data starts at 38 and m_inputEnd is 138, although 1162
    // bytes were read.
    if (got > headerLength) {
        m_inputAt = headerLength;
        m_inputEnd = headerLength +
                     static_cast<std::size_t>(std::min<std::int64_t>(
                         static_cast<std::int64_t>(got - headerLength), place.compressedSize));
    }
    const auto buffered = static_cast<std::int64_t>(m_inputEnd - m_inputAt);
    m_compressedLeft = place.compressedSize - buffered;
    m_nextFetch = dataStart + buffered;
    if (place.method == kDeflated) {
        // Negative window bits select raw deflate, as zip entries carry no zlib header or trailer.
        if (inflateInit2(&m_inflate, -MAX_WBITS) != Z_OK) {
            throw std::bad_alloc();
        }
        m_inflating = true;
    }
    m_crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    m_open = true;
}

CZipInStream::~CZipInStream() {
    endInflate();
}

void CZipInStream::endInflate() {
    if (m_inflating) {
        inflateEnd(&m_inflate);
        m_inflating = false;
    }
}

void CZipInStream::checkOpen() const {
    if (!m_open) {
        throw CStreamClosedError();
    }
}

void CZipInStream::failData() {
    // Set before the throw so that later calls to read and close still know of the damage.
    m_damaged = true;
    throw CArchiveException(String(u"Error reading zip entry"));
}

std::int64_t CZipInStream::getPosition() {
    return m_open ? m_delivered : -1;
}

std::int64_t CZipInStream::getSize() {
    return m_entry->getSize();
}

void CZipInStream::close() {
    if (!m_open) {
        return;
    }
    // An empty entry that was never read arrives here unchecked, with 0 of 0 bytes delivered. An
    // entry left partly read is closed without a CRC check.
    if (!m_damaged && !m_finished && m_delivered == m_entry->getSize()) {
        try {
            // The exception is dropped because failData has set m_damaged, and the test below
            // reports it with the message for closing.
            finish();
        } catch (const CArchiveException&) {
        }
    }
    if (m_damaged) {
        throw CArchiveException(String(u"Error closing zip stream"));
    }
    endInflate();
    m_input = {};
    m_open = false;
}

// Replaces the whole buffer, so it may be called only when the buffered bytes are used up and zlib
// holds no input that points into them. False means the entry's compressed bytes are all fetched;
// a source that ends before that raises instead.
bool CZipInStream::fillInput() {
    if (m_compressedLeft <= 0) {
        return false;
    }
    // The first fetch may have left a small buffer. It is resized to what the entry still needs,
    // up to 64 KiB.
    if (m_input.size() < kInputBytes) {
        m_input.resize(static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(kInputBytes), m_compressedLeft)));
    }
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(m_input.size()), m_compressedLeft));
    const std::size_t got = readAt(*m_source, m_nextFetch, m_input.data(), want);
    if (got == 0) {
        failData();  // the archive ends inside the entry
    }
    m_inputAt = 0;
    m_inputEnd = got;
    m_nextFetch += static_cast<std::int64_t>(got);
    m_compressedLeft -= static_cast<std::int64_t>(got);
    return true;
}

// Runs when all expected bytes are delivered. zlib can hand out the last byte before it has read
// the end marker, so the rest of the deflate stream is consumed here before the CRC is compared.
void CZipInStream::finish() {
    if (m_inflating && !m_streamEnded) {
        // The deflate stream must end here, without another byte of output.
        char probe;
        for (;;) {
            if (m_inflate.avail_in == 0 && m_inputAt == m_inputEnd && !fillInput()) {
                failData();
            }
            if (m_inflate.avail_in == 0) {
                m_inflate.next_in = reinterpret_cast<Bytef*>(m_input.data() + m_inputAt);
                m_inflate.avail_in = static_cast<uInt>(m_inputEnd - m_inputAt);
                m_inputAt = m_inputEnd;
            }
            m_inflate.next_out = reinterpret_cast<Bytef*>(&probe);
            m_inflate.avail_out = 1;
            const int status = inflate(&m_inflate, Z_NO_FLUSH);
            // The end counts only if the probe byte is still unused. A used probe means the data
            // is longer than the directory says.
            if (status == Z_STREAM_END && m_inflate.avail_out == 1) {
                m_streamEnded = true;
                break;
            }
            if ((status != Z_OK && status != Z_BUF_ERROR) || m_inflate.avail_out == 0) {
                failData();
            }
        }
    }
    if (m_crc != m_entry->getPlace().crc) {
        failData();
    }
    m_finished = true;
}

std::int32_t CZipInStream::readStored(char* buffer, std::int32_t count) {
    // Limiting the request to the entry's remaining size keeps the reads below from running into
    // the next record.
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(count, m_entry->getSize() - m_delivered));
    std::size_t done = 0;
    while (done < want) {
        if (m_inputAt < m_inputEnd) {
            const std::size_t n = std::min(want - done, m_inputEnd - m_inputAt);
            std::memcpy(buffer + done, m_input.data() + m_inputAt, n);
            m_inputAt += n;
            done += n;
        } else if (want - done >= kInputBytes) {
            // Large reads go straight into the caller's buffer.
            const std::size_t got = readAt(*m_source, m_nextFetch, buffer + done, want - done);
            if (got == 0) {
                failData();
            }
            // A direct read bypasses m_input, so both counters are moved here for the next fetch
            // to continue behind it. With 1000 bytes buffered, a request for 200000 copies those
            // and asks the source for the other 199000.
            m_nextFetch += static_cast<std::int64_t>(got);
            m_compressedLeft -= static_cast<std::int64_t>(got);
            done += got;
        } else if (!fillInput()) {
            failData();
        }
    }
    return static_cast<std::int32_t>(done);
}

std::int32_t CZipInStream::readDeflated(char* buffer, std::int32_t count) {
    m_inflate.next_out = reinterpret_cast<Bytef*>(buffer);
    m_inflate.avail_out = static_cast<uInt>(count);
    // Stops after the first inflate call that yields output, so a read may return less than count.
    while (m_inflate.avail_out == static_cast<uInt>(count) && !m_streamEnded) {
        if (m_inflate.avail_in == 0) {
            if (m_inputAt == m_inputEnd && !fillInput()) {
                failData();  // the compressed data ends before the deflate stream
            }
            m_inflate.next_in = reinterpret_cast<Bytef*>(m_input.data() + m_inputAt);
            m_inflate.avail_in = static_cast<uInt>(m_inputEnd - m_inputAt);
            // zlib now owns these bytes and reads them in place, so m_input must stay untouched
            // until avail_in is 0.
            m_inputAt = m_inputEnd;
        }
        const int status = inflate(&m_inflate, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            m_streamEnded = true;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            failData();
        }
    }
    return count - static_cast<std::int32_t>(m_inflate.avail_out);
}

std::int32_t CZipInStream::read(void* buffer, std::int32_t count) {
    checkOpen();
    if (m_damaged) {
        failData();
    }
    if (count <= 0) {
        return 0;
    }
    const std::int64_t size = m_entry->getSize();
    // An empty entry gets its check here, on the first read with a positive count.
    if (m_delivered >= size) {
        if (!m_finished) {
            finish();
        }
        return 0;
    }
    auto* out = static_cast<char*>(buffer);
    const std::int32_t got = m_inflating ? readDeflated(out, count) : readStored(out, count);
    m_delivered += got;
    // Inflating is bounded by count, not by the entry's size. If 10 bytes are expected but 12 come
    // out, a large read fails here, while a read of exactly 10 fails in finish. The caller's
    // buffer may already have been written to.
    if (m_delivered > size || (got == 0 && m_delivered < size)) {
        failData();  // the data runs longer or shorter than the directory says
    }
    // The checksum must include this block before finish compares it.
    m_crc = static_cast<std::uint32_t>(
        crc32(m_crc, reinterpret_cast<const Bytef*>(out), static_cast<uInt>(got)));
    if (m_delivered == size) {
        finish();
    }
    return got;
}

std::int32_t CZipInStream::readImmediate(void* buffer, std::int32_t count) {
    return read(buffer, count);
}

void CZipInStream::readFully(void* buffer, std::int32_t count) {
    std::int32_t done = 0;
    while (done < count) {
        const std::int32_t got = read(static_cast<char*>(buffer) + done, count - done);
        // Bytes read before the end are already in the buffer when this is raised, and the
        // position has moved past them.
        if (got == 0) {
            throw CEndOfStreamError();
        }
        done += got;
    }
}

std::int32_t CZipInStream::skip(std::int32_t count) {
    std::array<char, 16384> scratch;
    std::int32_t done = 0;
    while (done < count) {
        // Skipped bytes are still read, since inflating cannot jump ahead and the CRC needs each
        // byte. Skipping 40000 bytes of a longer stored entry takes reads of 16384, 16384 and
        // 7232.
        const std::int32_t got =
            read(scratch.data(), std::min<std::int32_t>(count - done, scratch.size()));
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

std::int32_t CZipInStream::skipImmediate(std::int32_t count) {
    return skip(count);
}

void CZipInStream::skipFully(std::int32_t count) {
    if (skip(count) < count) {
        throw CEndOfStreamError();
    }
}

bool CZipInStream::isEndOfStream() {
    // True at once for an empty entry, even though its CRC is checked only by a later read or
    // close.
    return !m_open || m_delivered >= m_entry->getSize();
}

}  // namespace vanto::archive::zip
