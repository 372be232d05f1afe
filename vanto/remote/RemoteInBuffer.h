#pragma once

#include <cstdint>
#include <memory>

#include "vanto/core/DataStreams.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// A read-ahead buffer over the input of a remote endpoint: each refill takes what waits of the
// source (a pipe gives the rest of its current message), so a call's many small typed reads
// cost one read of the source instead of one each. Every read of the endpoint's input goes
// through it; bytes it holds count as available. Used by one thread at a time (the endpoint's
// stream lock); errors of the source pass through.
class CRemoteInBuffer : public CObject, public IDataInStream, public IInStream {
public:
    static constexpr std::int32_t kCapacity = 64 * 1024;

    explicit CRemoteInBuffer(const P<IInStream>& source);

    // Bytes held that were not read yet.
    std::int32_t getBuffered() const { return m_end - m_begin; }

    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // The source's position and size are unknown here (-1): bytes are held ahead of them.
    std::int64_t getPosition() override { return -1; }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

private:
    // Takes what waits of the source, waiting for at least one byte when wait is set; the
    // number of bytes now held.
    std::int32_t refill(bool wait);
    std::int32_t take(void* buffer, std::int32_t count);

    const P<IInStream> m_source;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::int32_t m_begin = 0;
    std::int32_t m_end = 0;
};

}  // namespace vanto
