/*
 * Reads an entry's content through an engine stream, which is prepared and opened on construction
 * and closed on destruction. Position and length are asked of the engine each time, so nothing
 * here can fall out of step with it. Skipping and returning to a marker both come down to an
 * absolute seek. Engine failures become CPELKException, and running out of data in the "fully"
 * calls becomes CEndOfStreamError.
 */
#include "isobrowser/DataInStream.h"

#include <algorithm>

#include "vanto/data/StreamErrors.h"

namespace pelk2::utils {

namespace {

// Holds just a position, so detach has nothing to let go of.
class CDataStreamMarker : public vanto::CObject, public vanto::IStreamMarker {
public:
    explicit CDataStreamMarker(std::int64_t position) : m_position(position) {}
    void detach() override {}
    std::int64_t position() const { return m_position; }

private:
    const std::int64_t m_position;
};

// The wrapper's message, followed by what the engine says of the failure (the file it names).
vanto::String withEngineDetail(const char* message) {
    const vanto::String detail = fromEngineText(engine().getLastErrorText());
    return detail.isEmpty() ? vanto::String(message) : vanto::String(message) + ": " + detail;
}

}  // namespace

CDataInStream::CDataInStream(PELK_HANDLE stream, const vanto::P<vanto::IURI>& uri)
    : m_stream(stream), m_uri(uri ? uri->clone() : nullptr) {
    // The stream takes its own reference; the caller keeps the one it passed in.
    engine().addRef(m_stream);
    if (engine().dataStreamPrepare(m_stream) == 0) {
        const vanto::String message = withEngineDetail("Failed to prepare stream");
        // A constructor that throws gets no destructor call, so the reference is given back by
        // hand. The message is fetched first, before another engine call can change the last
        // error.
        engine().release(m_stream);
        throw CPELKException(message);
    }
    if (engine().dataStreamOpen(m_stream) == 0) {
        const vanto::String message = withEngineDetail("Failed to open stream");
        engine().release(m_stream);
        throw CPELKException(message);
    }
}

CDataInStream::~CDataInStream() {
    engine().dataStreamClose(m_stream);
    engine().release(m_stream);
}

std::int64_t CDataInStream::getPosition() {
    return engine().dataStreamGetPosition(m_stream);
}

std::int64_t CDataInStream::getSize() {
    return engine().dataStreamGetLength(m_stream);
}

void CDataInStream::close() {
    // The reference is kept until the destructor, which calls the engine's close again.
    engine().dataStreamClose(m_stream);
}

void CDataInStream::failRead() {
    const vanto::String detail = fromEngineText(engine().getLastErrorText());
    throw CPELKException(detail.isEmpty() ? vanto::String("Failed to read from stream") : detail);
}

std::int32_t CDataInStream::read(void* buffer, std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    std::uint32_t got = 0;
    // A short count is no error; readFully takes a count of 0 as the end of the data.
    if (engine().dataStreamRead(m_stream, buffer, static_cast<std::uint32_t>(count), &got) != 1) {
        failRead();
    }
    return static_cast<std::int32_t>(got);
}

void CDataInStream::readFully(void* buffer, std::int32_t count) {
    auto* out = static_cast<char*>(buffer);
    while (count > 0) {
        // A request for 100 bytes may arrive as 60 and then 40. If the data ends early, the bytes
        // read so far stay in the buffer and the position has moved.
        const std::int32_t got = read(out, count);
        if (got == 0) {
            throw vanto::CEndOfStreamError(m_uri.get());
        }
        out += got;
        count -= got;
    }
}

std::int32_t CDataInStream::skip(std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    const std::int64_t at = getPosition();
    // Stops at the end: at position 90 of 100, skipping 20 seeks to 100 and returns 10. The sum is
    // done in 64 bits, so large positions do not overflow.
    const std::int64_t to = std::min<std::int64_t>(at + count, getSize());
    seek(to);
    return static_cast<std::int32_t>(to - at);
}

void CDataInStream::skipFully(std::int32_t count) {
    // On failure the stream has already moved to its end.
    if (skip(count) < count) {
        throw vanto::CEndOfStreamError(m_uri.get());
    }
}

bool CDataInStream::isEndOfStream() {
    return engine().dataStreamIsEndOfStream(m_stream) == 1;
}

vanto::P<vanto::IStreamMarker> CDataInStream::createMarker() {
    return vanto::newObject<CDataStreamMarker>(getPosition());
}

void CDataInStream::resetToMarker(vanto::IStreamMarker* marker) {
    // Null and foreign markers fail the cast and are refused. The marker does not know its stream,
    // so pass only those made by this one.
    const auto* own = dynamic_cast<CDataStreamMarker*>(marker);
    if (!own) {
        throw vanto::CMethodNotImplementedError("ISeekableInStream::resetToMarker");
    }
    seek(own->position());
}

void CDataInStream::seek(std::int64_t position) {
    if (engine().dataStreamSeek(m_stream, position) != 1) {
        throw CPELKException("Failed to seek position in stream");
    }
}

// Only absolute seeks are offered; this call and seekRelative always throw.
void CDataInStream::seekFromEnd(std::int64_t) {
    throw vanto::CMethodNotImplementedError(vanto::String());
}

void CDataInStream::seekRelative(std::int64_t) {
    throw vanto::CMethodNotImplementedError(vanto::String());
}

}  // namespace pelk2::utils
