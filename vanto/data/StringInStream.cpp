#include "vanto/data/StringInStream.h"

#include <string_view>

#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"

namespace vanto {
namespace {

template <class Char>
P<CMemoryIOStream> streamOver(const Char* text) {
    const std::basic_string_view<Char> view =
        text ? std::basic_string_view<Char>(text) : std::basic_string_view<Char>();
    const auto bytes = static_cast<std::int32_t>(view.size() * sizeof(Char));
    return newObject<CMemoryIOStream>(newObject<CMemoryBlock>(bytes, view.data()));
}

}  // namespace

CStringInStream::CStringInStream(const char* text) : m_inner(streamOver(text)) {}
CStringInStream::CStringInStream(const char16_t* text) : m_inner(streamOver(text)) {}
CStringInStream::~CStringInStream() = default;

void CStringInStream::readFully(void* buffer, std::int32_t count) {
    m_inner->readFully(buffer, count);
}
std::int32_t CStringInStream::read(void* buffer, std::int32_t count) {
    return m_inner->read(buffer, count);
}
std::int32_t CStringInStream::readImmediate(void* buffer, std::int32_t count) {
    return m_inner->readImmediate(buffer, count);
}
void CStringInStream::skipFully(std::int32_t count) {
    m_inner->skipFully(count);
}
std::int32_t CStringInStream::skip(std::int32_t count) {
    return m_inner->skip(count);
}
std::int32_t CStringInStream::skipImmediate(std::int32_t count) {
    return m_inner->skipImmediate(count);
}
bool CStringInStream::isEndOfStream() {
    return m_inner->isEndOfStream();
}
std::int64_t CStringInStream::getPosition() {
    return m_inner->getPosition();
}
std::int64_t CStringInStream::getSize() {
    return m_inner->getSize();
}
bool CStringInStream::isClosed() {
    return m_inner->isClosed();
}
void CStringInStream::close() {
    m_inner->close();
}
P<IURI> CStringInStream::getURI() {
    return nullptr;
}

}  // namespace vanto
