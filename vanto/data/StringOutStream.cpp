#include "vanto/data/StringOutStream.h"

#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

constexpr std::int32_t kDefaultInitialSize = 65535;

P<CMemoryIOStream> bufferWithRoomFor(std::int32_t initialSize) {
    if (initialSize < 0) {
        throw CInvalidArgError(String("initialSize"), String("CStringOutStream::CStringOutStream"));
    }
    const P<IMemoryBlock> block =
        newObject<CMemoryBlock>(initialSize == 0 ? kDefaultInitialSize : initialSize);
    block->setSize(0);
    return newObject<CMemoryIOStream>(block);
}

}  // namespace

CStringOutStream::CStringOutStream(std::int32_t initialSize)
    : m_buffer(bufferWithRoomFor(initialSize)) {}

String CStringOutStream::getString() {
    return String(bytes(), m_count);
}

String CStringOutStream::getStringUTF8() {
    return String::fromUTF8Bytes(bytes(), m_count);
}

void CStringOutStream::write(const void* buffer, std::int32_t count) {
    writeCounted(buffer, count);
}

std::int32_t CStringOutStream::writeCounted(const void* buffer, std::int32_t count) {
    checkOpen();
    m_buffer->write(buffer, count);
    m_count += count;
    return count;
}

void CStringOutStream::flush() {
    checkOpen();
    m_buffer->flush();
}

std::int64_t CStringOutStream::getPosition() {
    return m_buffer->getPosition();
}
std::int64_t CStringOutStream::getSize() {
    return m_count;
}
bool CStringOutStream::isClosed() {
    return m_closed;
}
void CStringOutStream::close() {
    m_closed = true;
}
P<IURI> CStringOutStream::getURI() {
    return nullptr;
}

void CStringOutStream::checkOpen() const {
    if (m_closed) {
        throw CStreamClosedError();
    }
}

const char* CStringOutStream::bytes() {
    const std::uint8_t* data = m_buffer->getMemoryBlock()->getData();
    return data ? reinterpret_cast<const char*>(data) : "";
}

}  // namespace vanto
