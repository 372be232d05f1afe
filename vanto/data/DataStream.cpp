#include "vanto/data/DataStream.h"

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

template <class T>
const P<T>& checkedStream(const P<T>& stream, const char* argument, const char* method) {
    if (!stream) {
        throw CInvalidArgError(String(argument), String(method));
    }
    return stream;
}

[[noreturn]] void throwSideMissing(const IBase* stream) {
    throw CMethodNotImplementedError(String(""), stream);
}

}  // namespace

CDataOutStream::CDataOutStream(const P<IOutStream>& target)
    : m_stream(checkedStream(target, "target", "CDataOutStream::CDataOutStream")),
      m_seekable(interfaceCast<ISeekableOutStream>(target)),
      m_resetable(interfaceCast<IResetableOutStream>(target)) {}

bool CDataOutStream::queryCast(const std::type_info& type, IBase*& delegate,
                               const CDelegateNode*& delegates) const {
    if (!m_seekable &&
        (type == typeid(ISeekableOutStream) || type == typeid(ISeekableDataOutStream))) {
        return false;
    }
    if (!m_resetable &&
        (type == typeid(IResetableOutStream) || type == typeid(IResetableDataOutStream))) {
        return false;
    }
    return CObject::queryCast(type, delegate, delegates);
}

void CDataOutStream::write(const void* buffer, std::int32_t count) {
    m_stream->write(buffer, count);
}
std::int32_t CDataOutStream::writeCounted(const void* buffer, std::int32_t count) {
    return m_stream->writeCounted(buffer, count);
}
void CDataOutStream::flush() {
    m_stream->flush();
}
std::int64_t CDataOutStream::getPosition() {
    return m_stream->getPosition();
}
std::int64_t CDataOutStream::getSize() {
    return m_stream->getSize();
}
bool CDataOutStream::isClosed() {
    return m_stream->isClosed();
}
void CDataOutStream::close() {
    m_stream->close();
}
P<IURI> CDataOutStream::getURI() {
    return m_stream->getURI();
}

IResetableOutStream& CDataOutStream::resetable() {
    if (!m_resetable) {
        throwSideMissing(this);
    }
    return *m_resetable;
}
ISeekableOutStream& CDataOutStream::seekable() {
    if (!m_seekable) {
        throwSideMissing(this);
    }
    return *m_seekable;
}
P<IStreamMarker> CDataOutStream::createMarker() {
    return resetable().createMarker();
}
void CDataOutStream::resetToMarker(IStreamMarker* marker) {
    resetable().resetToMarker(marker);
}
void CDataOutStream::seek(std::int64_t position) {
    seekable().seek(position);
}
void CDataOutStream::seekFromEnd(std::int64_t offset) {
    seekable().seekFromEnd(offset);
}
void CDataOutStream::seekRelative(std::int64_t offset) {
    seekable().seekRelative(offset);
}

CDataInStream::CDataInStream(const P<IInStream>& source)
    : m_stream(checkedStream(source, "source", "CDataInStream::CDataInStream")),
      m_seekable(interfaceCast<ISeekableInStream>(source)),
      m_resetable(interfaceCast<IResetableInStream>(source)) {}

bool CDataInStream::queryCast(const std::type_info& type, IBase*& delegate,
                              const CDelegateNode*& delegates) const {
    if (!m_seekable &&
        (type == typeid(ISeekableInStream) || type == typeid(ISeekableDataInStream))) {
        return false;
    }
    if (!m_resetable &&
        (type == typeid(IResetableInStream) || type == typeid(IResetableDataInStream))) {
        return false;
    }
    return CObject::queryCast(type, delegate, delegates);
}

void CDataInStream::readFully(void* buffer, std::int32_t count) {
    m_stream->readFully(buffer, count);
}
std::int32_t CDataInStream::read(void* buffer, std::int32_t count) {
    return m_stream->read(buffer, count);
}
std::int32_t CDataInStream::readImmediate(void* buffer, std::int32_t count) {
    return m_stream->readImmediate(buffer, count);
}
void CDataInStream::skipFully(std::int32_t count) {
    m_stream->skipFully(count);
}
std::int32_t CDataInStream::skip(std::int32_t count) {
    return m_stream->skip(count);
}
std::int32_t CDataInStream::skipImmediate(std::int32_t count) {
    return m_stream->skipImmediate(count);
}
bool CDataInStream::isEndOfStream() {
    return m_stream->isEndOfStream();
}
std::int64_t CDataInStream::getPosition() {
    return m_stream->getPosition();
}
std::int64_t CDataInStream::getSize() {
    return m_stream->getSize();
}
bool CDataInStream::isClosed() {
    return m_stream->isClosed();
}
void CDataInStream::close() {
    m_stream->close();
}
P<IURI> CDataInStream::getURI() {
    return m_stream->getURI();
}

IResetableInStream& CDataInStream::resetable() {
    if (!m_resetable) {
        throwSideMissing(this);
    }
    return *m_resetable;
}
ISeekableInStream& CDataInStream::seekable() {
    if (!m_seekable) {
        throwSideMissing(this);
    }
    return *m_seekable;
}
P<IStreamMarker> CDataInStream::createMarker() {
    return resetable().createMarker();
}
void CDataInStream::resetToMarker(IStreamMarker* marker) {
    resetable().resetToMarker(marker);
}
void CDataInStream::seek(std::int64_t position) {
    seekable().seek(position);
}
void CDataInStream::seekFromEnd(std::int64_t offset) {
    seekable().seekFromEnd(offset);
}
void CDataInStream::seekRelative(std::int64_t offset) {
    seekable().seekRelative(offset);
}

void CDataInStream::expectBytes(std::uint64_t count) {
    const std::int64_t size = m_stream->getSize();
    const std::int64_t position = m_stream->getPosition();
    if (size < 0 || position < 0) {
        return;
    }
    const std::int64_t remaining = size > position ? size - position : 0;
    if (count > static_cast<std::uint64_t>(remaining)) {
        throw CEndOfStreamError(m_stream->getURI().get());
    }
}

}  // namespace vanto
