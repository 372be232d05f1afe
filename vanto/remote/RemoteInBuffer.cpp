#include "vanto/remote/RemoteInBuffer.h"

#include <algorithm>
#include <cstring>

namespace vanto {

CRemoteInBuffer::CRemoteInBuffer(const P<IInStream>& source)
    : m_source(source), m_buffer(new std::uint8_t[kCapacity]) {}

std::int32_t CRemoteInBuffer::refill(bool wait) {
    if (m_begin < m_end) {
        return m_end - m_begin;
    }
    m_begin = 0;
    m_end = 0;
    std::int32_t got = 0;
    if (wait) {
        // Waits for one byte (which costs nothing more when bytes wait already), then takes
        // whatever followed it.
        m_source->readFully(m_buffer.get(), 1);
        got = 1 + m_source->read(m_buffer.get() + 1, kCapacity - 1);
    } else {
        got = m_source->read(m_buffer.get(), kCapacity);
    }
    m_end = got;
    return got;
}

std::int32_t CRemoteInBuffer::take(void* buffer, std::int32_t count) {
    const std::int32_t n = std::min(count, m_end - m_begin);
    if (buffer) {
        std::memcpy(buffer, m_buffer.get() + m_begin, static_cast<std::size_t>(n));
    }
    m_begin += n;
    return n;
}

void CRemoteInBuffer::readFully(void* buffer, std::int32_t count) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = take(bytes, count);
    if (done == count) {
        return;
    }
    // A large read goes straight to the source once the held bytes are used up.
    if (count - done >= kCapacity) {
        m_source->readFully(bytes + done, count - done);
        return;
    }
    while (done < count) {
        refill(true);
        done += take(bytes + done, count - done);
    }
}

std::int32_t CRemoteInBuffer::read(void* buffer, std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    refill(false);
    return take(buffer, count);
}

std::int32_t CRemoteInBuffer::readImmediate(void* buffer, std::int32_t count) {
    return read(buffer, count);
}

void CRemoteInBuffer::skipFully(std::int32_t count) {
    std::int32_t done = take(nullptr, count);
    while (done < count) {
        refill(true);
        done += take(nullptr, count - done);
    }
}

std::int32_t CRemoteInBuffer::skip(std::int32_t count) {
    refill(false);
    return take(nullptr, count);
}

std::int32_t CRemoteInBuffer::skipImmediate(std::int32_t count) {
    return skip(count);
}

bool CRemoteInBuffer::isEndOfStream() {
    return m_begin == m_end && m_source->isEndOfStream();
}

bool CRemoteInBuffer::isClosed() {
    return m_source->isClosed();
}

void CRemoteInBuffer::close() {
    m_begin = m_end = 0;
    m_source->close();
}

P<IURI> CRemoteInBuffer::getURI() {
    return m_source->getURI();
}

}  // namespace vanto
