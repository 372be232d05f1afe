#include "vanto/data/MultipartInStream.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// base + offset; -1 (refused by every seek) when it overflows.
std::int64_t offsetPosition(std::int64_t base, std::int64_t offset) {
    std::int64_t result = 0;
    return __builtin_add_overflow(base, offset, &result) ? -1 : result;
}

[[noreturn]] void notEnoughData(const char* what) {
    throw CException(String(what), String(null));
}

}  // namespace

void CMultipartInStream::CPart::makeCurrent(std::int64_t offsetInPart) {
    const std::int64_t target = m_start + offsetInPart;
    std::int64_t position = m_stream->getPosition();
    if (position == target) {
        return;
    }
    if (auto* seekable = interfaceCast<ISeekableInStream>(m_stream)) {
        seekable->seek(target);
        return;
    }
    if (position > target) {
        throw CException(String("Error make part current. Can't skip back"), String(null));
    }
    while (position < target) {
        const std::int32_t skipped =
            m_stream->skip(static_cast<std::int32_t>(std::min(target - position, kMaxCount)));
        if (skipped <= 0) {
            return;  // the stream ended before the place
        }
        position += skipped;
    }
}

std::int32_t CMultipartInStream::CPart::left(std::int32_t count) {
    const std::int64_t rest = m_start + m_length - m_stream->getPosition();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rest, 0, count));
}

std::int32_t CMultipartInStream::CPart::read(void* buffer, std::int32_t count) {
    const std::int32_t n = left(count);
    return n > 0 ? m_stream->read(buffer, n) : 0;
}

std::int32_t CMultipartInStream::CPart::skip(std::int32_t count) {
    const std::int32_t n = left(count);
    return n > 0 ? m_stream->skip(n) : 0;
}

bool CMultipartInStream::CPart::atEnd() {
    return m_stream->getPosition() >= m_start + m_length;
}

void CMultipartInStream::addPart(const P<IInStream>& stream, std::int64_t offset,
                                 std::int64_t length) {
    if (!stream) {
        throw CInvalidArgError(String("stream"), String("CMultipartInStream::addPart"), this);
    }
    if (offset < 0) {
        throw CInvalidArgError(String("offset"), String("CMultipartInStream::addPart"), this);
    }
    if (length < 0) {
        throw CInvalidArgError(String("length"), String("CMultipartInStream::addPart"), this);
    }
    m_parts.push_back(newObject<CPart>(stream, offset, length));
}

void CMultipartInStream::addPart(const P<IInStream>& stream) {
    if (!stream) {
        throw CInvalidArgError(String("stream"), String("CMultipartInStream::addPart"), this);
    }
    addPart(stream, 0, stream->getSize());
}

std::int32_t CMultipartInStream::getPartCount() const noexcept {
    return static_cast<std::int32_t>(m_parts.size());
}

P<CMultipartInStream::CPart> CMultipartInStream::getPart(std::int32_t index) const {
    if (index < 0 || index >= getPartCount()) {
        throw CInvalidArgError(String("index"), String("CMultipartInStream::getPart"), this);
    }
    return m_parts[static_cast<std::size_t>(index)];
}

bool CMultipartInStream::ensureCurrent() {
    if (m_parts.empty()) {
        return false;
    }
    if (m_current == -1) {
        m_current = 0;
        m_parts.front()->makeCurrent(0);
    }
    return true;
}

bool CMultipartInStream::nextPart() {
    if (m_current + 1 >= getPartCount()) {
        return false;
    }
    ++m_current;
    m_parts[static_cast<std::size_t>(m_current)]->makeCurrent(0);
    return true;
}

void CMultipartInStream::checkOpen() {
    if (isClosed()) {
        throw CStreamClosedError();
    }
}

std::int64_t CMultipartInStream::getPosition() {
    if (!ensureCurrent()) {
        return 0;
    }
    std::int64_t position = 0;
    for (std::int32_t i = 0; i < m_current; ++i) {
        position += m_parts[static_cast<std::size_t>(i)]->getLength();
    }
    const CPart& part = *m_parts[static_cast<std::size_t>(m_current)];
    return position + part.getStream()->getPosition() - part.getStart();
}

std::int64_t CMultipartInStream::getSize() {
    if (!ensureCurrent()) {
        return 0;
    }
    std::int64_t size = 0;
    for (const P<CPart>& part : m_parts) {
        size += part->getLength();
    }
    return size;
}

bool CMultipartInStream::isEndOfStream() {
    if (!ensureCurrent()) {
        return true;
    }
    return m_current == getPartCount() - 1 && m_parts.back()->atEnd();
}

std::int32_t CMultipartInStream::transfer(std::uint8_t* buffer, std::int32_t count, bool skipping) {
    if (count < 0) {
        throw CInvalidArgError(String("count"), String("CMultipartInStream::transfer"), this);
    }
    std::int32_t total = 0;
    while (count > 0 && !isEndOfStream()) {
        CPart& part = *m_parts[static_cast<std::size_t>(m_current)];
        const std::int32_t n = skipping ? part.skip(count) : part.read(buffer + total, count);
        total += n;
        count -= n;
        // A short transfer that is neither empty nor at the part's end only means that the
        // part stream gave less this time: it is asked again.
        if (count > 0 && (n == 0 || part.atEnd()) && !nextPart()) {
            break;
        }
    }
    return total;
}

void CMultipartInStream::readFully(void* buffer, std::int32_t count) {
    if (transfer(static_cast<std::uint8_t*>(buffer), count, false) != count) {
        notEnoughData("Not enough data to read");
    }
}

std::int32_t CMultipartInStream::read(void* buffer, std::int32_t count) {
    return transfer(static_cast<std::uint8_t*>(buffer), count, false);
}

std::int32_t CMultipartInStream::readImmediate(void* buffer, std::int32_t count) {
    return transfer(static_cast<std::uint8_t*>(buffer), count, false);
}

void CMultipartInStream::skipFully(std::int32_t count) {
    if (transfer(nullptr, count, true) != count) {
        notEnoughData("Not enough data to skip");
    }
}

std::int32_t CMultipartInStream::skip(std::int32_t count) {
    return transfer(nullptr, count, true);
}

std::int32_t CMultipartInStream::skipImmediate(std::int32_t count) {
    return transfer(nullptr, count, true);
}

P<IStreamMarker> CMultipartInStream::createMarker() {
    checkOpen();
    return newObject<CMarker>(getPosition());
}

void CMultipartInStream::resetToMarker(IStreamMarker* marker) {
    checkOpen();
    auto* own = interfaceCast<IMarker>(marker);
    if (!own) {
        throw CCastError(marker, typeid(IMarker));
    }
    seek(own->getPosition());
}

void CMultipartInStream::seek(std::int64_t position) {
    if (!ensureCurrent() || position < 0) {
        return;
    }
    std::size_t index = 0;
    std::int64_t remaining = position;
    while (remaining >= m_parts[index]->getLength() && index + 1 < m_parts.size()) {
        remaining -= m_parts[index]->getLength();
        ++index;
    }
    if (remaining > m_parts[index]->getLength()) {
        return;  // beyond the size
    }
    m_parts[index]->makeCurrent(remaining);
    m_current = static_cast<std::int32_t>(index);
}

void CMultipartInStream::seekFromEnd(std::int64_t offset) {
    seek(offsetPosition(getSize(), offset));
}

void CMultipartInStream::seekRelative(std::int64_t offset) {
    seek(offsetPosition(getPosition(), offset));
}

}  // namespace vanto
