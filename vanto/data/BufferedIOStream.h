#pragma once

#include <cstdint>
#include <list>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// A first-in, first-out byte queue with the stream interfaces, used as an in-memory pipe:
// every write appends its bytes as one chunk, reads take from the oldest chunk without
// waiting. The size is the number of bytes queued; the position is always 0. Closing only
// marks the end for the reader: isClosed and isEndOfStream answer true from then on, while the
// queued bytes stay readable and further writes are still taken. Nothing is locked: a writing
// and a reading thread serialise their calls themselves.
class CBufferedIOStream : public CObject, public IInStream, public IOutStream {
public:
    // Over a memory manager of its own.
    CBufferedIOStream();
    // Chunks come from the given manager; without one they are plain memory blocks.
    explicit CBufferedIOStream(const P<IMemoryManager>& memoryManager);
    ~CBufferedIOStream() override;

    CBufferedIOStream(const CBufferedIOStream&) = delete;
    CBufferedIOStream& operator=(const CBufferedIOStream&) = delete;

    // Queues the block itself (no copy) unless it is empty; the caller must not change it
    // afterwards.
    virtual void appendBlock(const P<IMemoryBlock>& block);
    // Drops every queued byte; the closed state stays.
    virtual void clear();

    // IOutStream
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

    // IInStream. readFully and skipFully of more bytes than are queued raise CEndOfStreamError
    // and take nothing.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // IStreamBase
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // The number of chunks queued.
    std::int32_t getChunkCount() const { return static_cast<std::int32_t>(m_chunks.size()); }

private:
    // Takes count bytes (at most the total) from the front, copying them when buffer is given.
    void take(void* buffer, std::int32_t count);

    bool m_open = true;
    std::int32_t m_total = 0;
    std::int32_t m_frontOffset = 0;
    std::list<P<IMemoryBlock>> m_chunks;
    P<IMemoryManager> m_memoryManager;
};

}  // namespace vanto
