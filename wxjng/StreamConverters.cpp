/*
 * Passes the framework's stream calls on to borrowed wx streams. On the input side every read and
 * skip ends in read, which reports the bytes wx delivered; a short count is a normal result there,
 * while readFully and skipFully turn it into an exception. The output side keeps no state of its
 * own and writes straight through.
 */
#include "wxjng/StreamConverters.h"

#include <wx/stream.h>

#include <algorithm>
#include <array>

#include "vanto/core/URI.h"
#include "vanto/data/StreamErrors.h"

namespace wxjng {

std::int64_t CStreamConverter::getPosition() {
    return m_stream->TellI();
}

std::int64_t CStreamConverter::getSize() {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(m_stream->GetSize()));
}

bool CStreamConverter::isClosed() {
    return !m_stream->CanRead();
}

vanto::P<vanto::IURI> CStreamConverter::getURI() {
    return vanto::newObject<vanto::CURI>(vanto::String("file:///c:/dummy/dummy.jng"));
}

std::int32_t CStreamConverter::read(void* buffer, std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    // A stream of known size is never asked for more than it holds; one of unknown size
    // (0) is read as far as it goes.
    const std::int64_t size = getSize();
    // The limit is the whole size, not what remains: with 10 bytes in all and 6 already read, a
    // request for 4096 asks for 10 and LastRead reports 4.
    const std::int32_t wanted =
        size > 0 ? static_cast<std::int32_t>(std::min<std::int64_t>(count, size)) : count;
    m_stream->Read(buffer, static_cast<std::size_t>(wanted));
    return static_cast<std::int32_t>(m_stream->LastRead());
}

std::int32_t CStreamConverter::readImmediate(void* buffer, std::int32_t count) {
    return read(buffer, count);
}

void CStreamConverter::readFully(void* buffer, std::int32_t count) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    while (done < count) {
        const std::int32_t got = read(bytes + done, count - done);
        // Without this stop an ended stream would loop forever. Bytes read before the exception
        // stay in the buffer and are consumed from the stream.
        if (got <= 0) {
            throw vanto::CEndOfStreamError();
        }
        done += got;
    }
}

std::int32_t CStreamConverter::skip(std::int32_t count) {
    std::array<std::uint8_t, kSkipChunk> chunk;
    std::int32_t done = 0;
    while (done < count) {
        // Skipping 150000 bytes reads 65536, 65536 and then 18928, each overwriting the last.
        const std::int32_t got = read(chunk.data(), std::min(count - done, kSkipChunk));
        if (got <= 0) {
            break;
        }
        done += got;
    }
    return done;
}

std::int32_t CStreamConverter::skipImmediate(std::int32_t count) {
    return skip(count);
}

void CStreamConverter::skipFully(std::int32_t count) {
    // A zero or negative count skips nothing and does not throw.
    if (skip(count) < count) {
        throw vanto::CEndOfStreamError();
    }
}

bool CStreamConverter::isEndOfStream() {
    // wx reports the end only after a read has tried to pass it, so this can still be false right
    // after the last byte.
    return m_stream->Eof();
}

std::int64_t COutStreamConverter::getPosition() {
    return m_stream->TellO();
}

std::int64_t COutStreamConverter::getSize() {
    return m_stream->GetLength();
}

bool COutStreamConverter::isClosed() {
    return !m_stream->IsOk();
}

void COutStreamConverter::close() {
    m_stream->Close();
}

void COutStreamConverter::write(const void* buffer, std::int32_t count) {
    // A negative count would turn into a huge size in the cast below.
    if (count > 0) {
        m_stream->Write(buffer, static_cast<std::size_t>(count));
    }
}

std::int32_t COutStreamConverter::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return count;
}

}  // namespace wxjng
