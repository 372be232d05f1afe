/*
 * Adapts a framework stream to the stream interface the chunk code works on. Calls go to whichever
 * framework interface the wrapped object offers, looked up at each seek, read or write, and a
 * missing ability raises kNotPossible only when it is needed. Space can be inserted, since growing
 * is done by appending zeros, but not removed.
 */
#include "vanto/data/ChunkFileStream.h"

#include <algorithm>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Pathes.h"
#include "vanto/data/StreamFactory.h"

namespace chf {

CVantoFileStream::CVantoFileStream(const vanto::String& path, std::int32_t mode) {
    const vanto::P<vanto::IURI> uri = vanto::globalObject<vanto::IPathes>()->pathToUri(path);
    m_stream = vanto::getStreamManager()->createSeekableInStream(*uri, mode);
}

CVantoFileStream::CVantoFileStream(const vanto::P<vanto::IStreamBase>& stream) : m_stream(stream) {
    if (!m_stream) {
        raise(CChunkFileError::kNotPossible);
    }
}

std::int64_t CVantoFileStream::getPosition() {
    return m_stream->getPosition();
}

std::int64_t CVantoFileStream::getSize() {
    return m_stream->getSize();
}

// One matching interface is enough, since the adapter keeps no position of its own.
void CVantoFileStream::seek(std::int64_t position) {
    if (auto* in = vanto::interfaceCast<vanto::ISeekableInStream>(m_stream)) {
        in->seek(position);
    } else if (auto* io = vanto::interfaceCast<vanto::ISeekableIOStream>(m_stream)) {
        io->seek(position);
    } else if (auto* out = vanto::interfaceCast<vanto::ISeekableOutStream>(m_stream)) {
        out->seek(position);
    } else {
        raise(CChunkFileError::kNotPossible);
    }
}

void CVantoFileStream::write(const void* buffer, int n) {
    if (auto* io = vanto::interfaceCast<vanto::IIOStream>(m_stream)) {
        io->write(buffer, n);
    } else if (auto* out = vanto::interfaceCast<vanto::IOutStream>(m_stream)) {
        out->write(buffer, n);
    } else {
        raise(CChunkFileError::kNotPossible);
    }
}

void CVantoFileStream::read(void* buffer, int n) {
    auto* in = vanto::interfaceCast<vanto::IInStream>(m_stream);
    if (!in) {
        raise(CChunkFileError::kNotPossible);
    }
    in->readFully(buffer, n);
}

void CVantoFileStream::extend(std::int64_t newSize) {
    const std::int64_t size = getSize();
    if (newSize < size) {
        raise(CChunkFileError::kNotPossible);
    }
    // Appending moves the stream's position, so it is put back at the end; when a write fails, it
    // is not.
    const std::int64_t position = getPosition();
    seek(size);
    const std::vector<std::uint8_t> zeros(64 * 1024, 0);
    // Growing by 150000 bytes writes two blocks of 65536 and one of 18928.
    for (std::int64_t left = newSize - size; left > 0;) {
        const auto block = static_cast<int>(std::min<std::int64_t>(left, zeros.size()));
        write(zeros.data(), block);
        left -= block;
    }
    if (getSize() != newSize) {
        raise(CChunkFileError::kNotPossible);
    }
    seek(position);
}

// removeSpace() does not get this far, because canTruncate() stops it first.
void CVantoFileStream::truncate(std::int64_t) {
    raise(CChunkFileError::kNotPossible);
}

}  // namespace chf
