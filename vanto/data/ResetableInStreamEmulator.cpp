#include "vanto/data/ResetableInStreamEmulator.h"

#include <algorithm>
#include <typeinfo>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

constexpr std::int32_t kCopyBufferSize = 1024;
constexpr std::int32_t kShareNoneForBuffer = 0;
constexpr std::int32_t kCreateBufferAnew = 2;

void checkCount(std::int32_t count, const char* method) {
    if (count < 0) {
        throw CInvalidArgError(String("count"), String(method));
    }
}

// Reads until count bytes came or the source ends; the bytes read.
std::int32_t readAll(IInStream& source, std::uint8_t* buffer, std::int32_t count) {
    std::int32_t total = 0;
    while (total < count) {
        const std::int32_t n = source.read(buffer + total, count - total);
        if (n <= 0) {
            break;
        }
        total += n;
    }
    return total;
}

}  // namespace

CResetableInStreamEmulator::CMarker::CMarker(CResetableInStreamEmulator* emulator,
                                             std::int64_t position,
                                             const P<IStreamMarker>& bufferMarker)
    : m_emulator(emulator), m_position(position), m_bufferMarker(bufferMarker) {}

CResetableInStreamEmulator::CMarker::~CMarker() {
    try {
        detach();
    } catch (...) {
        // Closing the buffer or deleting its file failed; the marker is gone all the same.
    }
}

P<IStreamMarker> CResetableInStreamEmulator::CMarker::getBufferMarker() {
    const P<CResetableInStreamEmulator> emulator = m_emulator;
    if (!emulator) {
        return m_bufferMarker;
    }
    CScopedLock lock(emulator->m_lock);
    return m_bufferMarker;
}

void CResetableInStreamEmulator::CMarker::detach() {
    P<CResetableInStreamEmulator> emulator = m_emulator;
    if (!emulator) {
        return;
    }
    {
        CScopedLock lock(emulator->m_lock);
        if (!m_emulator) {
            return;  // detached by another thread meanwhile
        }
        m_emulator = nullptr;
        emulator->removeMarker(this);
    }
    // The last reference to the emulator may go here, after its lock was given back.
}

CResetableInStreamEmulator::CResetableInStreamEmulator(const P<IInStream>& source,
                                                       const P<IStreamFactory>& factory,
                                                       const P<ITemporaryFiles>& tempFiles)
    : m_lock(createMutex()),
      m_source(source),
      m_position(0),
      m_factory(factory),
      m_tempFiles(tempFiles),
      m_copyBuffer(std::make_unique<std::uint8_t[]>(kCopyBufferSize)) {
    if (!m_source) {
        throw CInvalidArgError(String("source"),
                               String("CResetableInStreamEmulator::CResetableInStreamEmulator"));
    }
    m_position = m_source->getPosition();
}

CResetableInStreamEmulator::~CResetableInStreamEmulator() {
    // Markers hold references to the emulator, so none is left; the buffer may still be
    // draining.
    CScopedLock lock(m_lock);
    try {
        dropBuffer();
    } catch (...) {
        // The file could not be deleted; the system object's cleanup of its temporary files
        // still knows it.
    }
}

std::int64_t CResetableInStreamEmulator::getPosition() {
    CScopedLock lock(m_lock);
    return m_position;
}

std::int64_t CResetableInStreamEmulator::getSize() {
    CScopedLock lock(m_lock);
    return m_source->getSize();
}

bool CResetableInStreamEmulator::isClosed() {
    CScopedLock lock(m_lock);
    return m_source->isClosed();
}

void CResetableInStreamEmulator::close() {
    CScopedLock lock(m_lock);
    m_source->close();
    dropBuffer();
}

P<IURI> CResetableInStreamEmulator::getURI() {
    CScopedLock lock(m_lock);
    return m_source->getURI();
}

std::int32_t CResetableInStreamEmulator::takeBuffered(std::uint8_t* buffer, std::int32_t count) {
    if (!m_buffer || m_position >= m_bufferedEnd) {
        return 0;
    }
    const auto k =
        static_cast<std::int32_t>(std::min<std::int64_t>(count, m_bufferedEnd - m_position));
    if (k > 0) {
        if (buffer) {
            m_buffer->readFully(buffer, k);
        } else {
            m_buffer->skipFully(k);
        }
        m_position += k;
    }
    return k;
}

void CResetableInStreamEmulator::appendToBuffer(const std::uint8_t* bytes, std::int32_t count) {
    if (m_buffer && count > 0) {
        m_buffer->write(bytes, count);
        m_bufferedEnd += count;
    }
}

std::int32_t CResetableInStreamEmulator::readBytes(std::uint8_t* buffer, std::int32_t count,
                                                   Kind kind) {
    CScopedLock lock(m_lock);
    checkCount(count, "CResetableInStreamEmulator::read");
    std::int32_t total = takeBuffered(buffer, count);
    dropBufferIfDone();
    const std::int32_t rest = count - total;
    if (rest > 0) {
        std::uint8_t* const target = buffer + total;
        std::int32_t n = 0;
        switch (kind) {
            case Kind::Fully:
                // Read piecewise, so that what came before an early end is counted.
                n = readAll(*m_source, target, rest);
                break;
            case Kind::Plain:
                n = m_source->read(target, rest);
                break;
            case Kind::Immediate:
                n = m_source->readImmediate(target, rest);
                break;
        }
        appendToBuffer(target, n);
        m_position += n;
        total += n;
    }
    if (kind == Kind::Fully && total != count) {
        throw CEndOfStreamError(m_source->getURI().get());
    }
    return total;
}

std::int32_t CResetableInStreamEmulator::skipBytes(std::int32_t count, Kind kind) {
    CScopedLock lock(m_lock);
    checkCount(count, "CResetableInStreamEmulator::skip");
    std::int32_t total = takeBuffered(nullptr, count);
    dropBufferIfDone();
    std::int32_t rest = count - total;
    if (rest > 0 && m_buffer) {
        // Through the copy buffer, so that a reset finds the skipped bytes.
        while (rest > 0) {
            const std::int32_t chunk = std::min(rest, kCopyBufferSize);
            std::uint8_t* const bytes = m_copyBuffer.get();
            std::int32_t n = 0;
            switch (kind) {
                case Kind::Fully:
                    n = readAll(*m_source, bytes, chunk);
                    break;
                case Kind::Plain:
                    n = m_source->read(bytes, chunk);
                    break;
                case Kind::Immediate:
                    n = m_source->readImmediate(bytes, chunk);
                    break;
            }
            appendToBuffer(bytes, n);
            m_position += n;
            total += n;
            rest -= n;
            if (n < chunk) {
                break;
            }
        }
    } else if (rest > 0) {
        std::int32_t n = 0;
        switch (kind) {
            case Kind::Fully:
                while (n < rest) {
                    const std::int32_t skipped = m_source->skip(rest - n);
                    if (skipped <= 0) {
                        break;
                    }
                    n += skipped;
                }
                break;
            case Kind::Plain:
                n = m_source->skip(rest);
                break;
            case Kind::Immediate:
                n = m_source->skipImmediate(rest);
                break;
        }
        m_position += n;
        total += n;
    }
    if (kind == Kind::Fully && total != count) {
        throw CEndOfStreamError(m_source->getURI().get());
    }
    return total;
}

void CResetableInStreamEmulator::readFully(void* buffer, std::int32_t count) {
    readBytes(static_cast<std::uint8_t*>(buffer), count, Kind::Fully);
}

std::int32_t CResetableInStreamEmulator::read(void* buffer, std::int32_t count) {
    return readBytes(static_cast<std::uint8_t*>(buffer), count, Kind::Plain);
}

std::int32_t CResetableInStreamEmulator::readImmediate(void* buffer, std::int32_t count) {
    return readBytes(static_cast<std::uint8_t*>(buffer), count, Kind::Immediate);
}

void CResetableInStreamEmulator::skipFully(std::int32_t count) {
    skipBytes(count, Kind::Fully);
}

std::int32_t CResetableInStreamEmulator::skip(std::int32_t count) {
    return skipBytes(count, Kind::Plain);
}

std::int32_t CResetableInStreamEmulator::skipImmediate(std::int32_t count) {
    return skipBytes(count, Kind::Immediate);
}

bool CResetableInStreamEmulator::isEndOfStream() {
    {
        CScopedLock lock(m_lock);
        if (m_buffer && m_position < m_bufferedEnd) {
            return false;
        }
    }
    // The source may wait for its answer; the lock is not held meanwhile.
    return m_source->isEndOfStream();
}

void CResetableInStreamEmulator::beginBuffer() {
    const P<ITemporaryFiles> tempFiles = m_tempFiles ? m_tempFiles : getTemporaryFiles();
    const P<IStreamFactory> factory = m_factory ? m_factory : P<IStreamFactory>(getStreamManager());
    const P<IURI> file = tempFiles->createTempFile(String(""), String(""));
    P<IResetableIOStream> buffer;
    try {
        buffer =
            factory->createResetableIOStream(*file, kShareNoneForBuffer, kCreateBufferAnew, false);
        if (!buffer) {
            throw CFileNotFoundError(file.get());
        }
    } catch (...) {
        tempFiles->deleteFile(*file);
        throw;
    }
    m_buffer = std::move(buffer);
    m_bufferFile = file;
    m_bufferStart = m_position;
    m_bufferedEnd = m_position;
}

void CResetableInStreamEmulator::dropBuffer() {
    if (!m_buffer) {
        return;
    }
    P<IResetableIOStream> buffer = std::move(m_buffer);
    const P<IURI> file = std::move(m_bufferFile);
    m_bufferStart = -1;
    m_bufferedEnd = 0;
    const P<ITemporaryFiles> tempFiles = m_tempFiles ? m_tempFiles : getTemporaryFiles();
    try {
        buffer->close();
    } catch (...) {
        buffer = nullptr;
        if (tempFiles->fileExists(*file)) {
            tempFiles->deleteFile(*file);
        }
        throw;
    }
    buffer = nullptr;
    if (tempFiles->fileExists(*file)) {
        tempFiles->deleteFile(*file);
    }
}

void CResetableInStreamEmulator::dropBufferIfDone() {
    if (m_buffer && m_markers.empty() && m_position >= m_bufferedEnd) {
        dropBuffer();
    }
}

void CResetableInStreamEmulator::removeMarker(CMarker* marker) {
    const P<IStreamMarker> bufferMarker = std::move(marker->m_bufferMarker);
    if (bufferMarker) {
        bufferMarker->detach();
    }
    const auto entry = std::find(m_markers.begin(), m_markers.end(), marker);
    if (entry != m_markers.end()) {
        m_markers.erase(entry);
    }
    // Bytes buffered after the position are still to be delivered from the buffer: it goes
    // only once they have been read.
    dropBufferIfDone();
}

P<IStreamMarker> CResetableInStreamEmulator::createMarker() {
    CScopedLock lock(m_lock);
    if (m_source->isClosed()) {
        throw CStreamClosedError();
    }
    if (!m_buffer) {
        beginBuffer();
    }
    try {
        const P<CMarker> marker = newObject<CMarker>(this, m_position, m_buffer->createMarker());
        m_markers.push_back(marker.get());
        return marker;
    } catch (...) {
        dropBufferIfDone();
        throw;
    }
}

void CResetableInStreamEmulator::resetToMarker(IStreamMarker* marker) {
    CScopedLock lock(m_lock);
    auto* own = interfaceCast<IMarker>(marker);
    if (!own) {
        throw CCastError(marker, typeid(IMarker));
    }
    if (std::find(m_markers.begin(), m_markers.end(), dynamic_cast<CMarker*>(own)) ==
        m_markers.end()) {
        throw CInvalidArgError(String("marker"),
                               String("CResetableInStreamEmulator::resetToMarker"), this);
    }
    if (!m_buffer) {
        throw CStreamClosedError();
    }
    m_buffer->resetToMarker(own->getBufferMarker().get());
    m_position = own->getPosition();
}

}  // namespace vanto
