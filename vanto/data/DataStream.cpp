#include "vanto/data/DataStream.h"

#include "vanto/core/IURI.h"

namespace vanto {

CDataOutStream::CDataOutStream(const P<IOutStream>& target) : m_target(target) {}

void CDataOutStream::writeInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    m_target->write(bytes, 4);
}

void CDataOutStream::write(const void* buffer, std::int32_t count) {
    m_target->write(buffer, count);
}
std::int32_t CDataOutStream::writeCounted(const void* buffer, std::int32_t count) {
    return m_target->writeCounted(buffer, count);
}
void CDataOutStream::flush() {
    m_target->flush();
}
std::int64_t CDataOutStream::getPosition() {
    return m_target->getPosition();
}
std::int64_t CDataOutStream::getSize() {
    return m_target->getSize();
}
bool CDataOutStream::isClosed() {
    return m_target->isClosed();
}
void CDataOutStream::close() {
    m_target->close();
}
P<IURI> CDataOutStream::getURI() {
    return m_target->getURI();
}

CDataInStream::CDataInStream(const P<IInStream>& source) : m_source(source) {}

std::int32_t CDataInStream::readInt32() {
    std::uint8_t bytes[4];
    m_source->readFully(bytes, 4);
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

void CDataInStream::readFully(void* buffer, std::int32_t count) {
    m_source->readFully(buffer, count);
}
std::int32_t CDataInStream::read(void* buffer, std::int32_t count) {
    return m_source->read(buffer, count);
}
std::int32_t CDataInStream::readImmediate(void* buffer, std::int32_t count) {
    return m_source->readImmediate(buffer, count);
}
void CDataInStream::skipFully(std::int32_t count) {
    m_source->skipFully(count);
}
std::int32_t CDataInStream::skip(std::int32_t count) {
    return m_source->skip(count);
}
std::int32_t CDataInStream::skipImmediate(std::int32_t count) {
    return m_source->skipImmediate(count);
}
bool CDataInStream::isEndOfStream() {
    return m_source->isEndOfStream();
}
std::int64_t CDataInStream::getPosition() {
    return m_source->getPosition();
}
std::int64_t CDataInStream::getSize() {
    return m_source->getSize();
}
bool CDataInStream::isClosed() {
    return m_source->isClosed();
}
void CDataInStream::close() {
    m_source->close();
}
P<IURI> CDataInStream::getURI() {
    return m_source->getURI();
}

}  // namespace vanto
