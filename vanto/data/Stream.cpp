/*
 * Copies one stream into another in chunks; copyTo and writeFrom are the same loop seen from its
 * two ends. An empty read is not taken as the end: the idle watch yields and lets the loop try
 * again, until the source closes or stays silent too long, which raises an error.
 */
#include "vanto/data/Stream.h"

#include <chrono>
#include <memory>

#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

// The caller's buffer, or a temporary one of the given size.
class ChunkBuffer {
public:
    ChunkBuffer(void* given, std::int32_t size)
        : m_owned(given ? nullptr : std::make_unique<unsigned char[]>(size)),
          m_data(given ? given : m_owned.get()) {}
    void* get() const { return m_data; }

private:
    // Must stay declared before m_data, whose initializer reads it.
    std::unique_ptr<unsigned char[]> m_owned;
    void* m_data;
};

bool cancelled(ISignal* cancel) {
    return cancel != nullptr && cancel->isSet();
}

}  // namespace

CStreamIdleWatch::CStreamIdleWatch(std::int32_t idleLimitMs)
    : m_idleLimit(std::chrono::milliseconds(idleLimitMs)), m_lastData(Clock::now()) {}

void CStreamIdleWatch::dataArrived() {
    m_lastData = Clock::now();
}

void CStreamIdleWatch::waitForData(IInStream& source) {
    // Nothing yet before the end: the source may still be filled by another thread.
    if (source.isClosed()) {
        throw CStreamError(String("The source stream was closed before its end."),
                           source.getURI().get());
    }
    // Time counts from construction or the last data, so a source that never delivers anything
    // also runs into the limit.
    if (Clock::now() - m_lastData >= m_idleLimit) {
        throw CStreamError(String("The source stream delivered no data before its end."),
                           source.getURI().get());
    }
    getThreadManager()->yield(true);
}

void copyStreamData(IInStream& source, IOutStream& target, void* buffer, std::int32_t bufferSize,
                    ISignal* cancel, std::int32_t idleLimitMs) {
    // Checked before the buffer is made, since a negative size would turn into a huge allocation
    // request.
    if (bufferSize < 1) {
        throw CInvalidArgError(String("bufferSize"), String("copyStreamData"));
    }
    const ChunkBuffer chunk(buffer, bufferSize);
    CStreamIdleWatch idle(idleLimitMs);
    // Cancelling takes effect between chunks: what has been read is still written, and the
    // function then returns without an error.
    while (!source.isEndOfStream() && !cancelled(cancel)) {
        const std::int32_t n = source.read(chunk.get(), bufferSize);
        if (n > 0) {
            target.write(chunk.get(), n);
            idle.dataArrived();
        } else {
            idle.waitForData(source);
        }
    }
}

void IInStream::copyTo(IOutStream& target, void* buffer, std::int32_t bufferSize, ISignal* cancel) {
    copyStreamData(*this, target, buffer, bufferSize, cancel);
}

void IOutStream::writeFrom(IInStream& source, void* buffer, std::int32_t bufferSize,
                           ISignal* cancel) {
    copyStreamData(source, *this, buffer, bufferSize, cancel);
}

}  // namespace vanto
