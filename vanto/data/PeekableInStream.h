#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/Stream.h"

namespace vanto {

class ISignal;

// Look-ahead over an input stream. Successive peeks continue where the last one stopped until
// a consuming operation, getPosition or resetPeek ends the pending peek; the reader then sees
// the peeked bytes again.
class IPeekableInStream : public virtual IBase {
public:
    // Bytes delivered, without consuming them.
    virtual std::int32_t peek(void* buffer, std::int32_t count) = 0;
    // The position in the stream of the next byte that peek would deliver.
    virtual std::int64_t getPeekPosition() = 0;
    // The offset of the pattern within the next window bytes (after what a pending peek has
    // delivered), or -1 when it does not lie wholly inside them or cancel is set. Ends the
    // pending peek.
    virtual std::int64_t find(const IMemoryBlock& pattern, std::int32_t window,
                              ISignal* cancel) = 0;
    // Ends the pending peek: the next peek starts again at the read position.
    virtual void resetPeek() = 0;
    // Ends the pending peek and discards every buffered byte: reading goes on at the source's
    // position.
    virtual void dropBuffer() = 0;
};

// An input stream over another one that can peek ahead and search ahead. Bytes taken from the
// source for a peek are kept in a look-ahead buffer until they have been read; plain reads
// after the buffer was read out go straight to the source. Size, closed state, close and URI
// are those of the source. Nothing is locked.
class CPeekableInStream : public CObject, public IInStream, public IPeekableInStream {
public:
    explicit CPeekableInStream(const P<IInStream>& source);
    ~CPeekableInStream() override;

    CPeekableInStream(const CPeekableInStream&) = delete;
    CPeekableInStream& operator=(const CPeekableInStream&) = delete;

    // IPeekableInStream
    std::int32_t peek(void* buffer, std::int32_t count) override;
    std::int64_t getPeekPosition() override;
    std::int64_t find(const IMemoryBlock& pattern, std::int32_t window, ISignal* cancel) override;
    void resetPeek() override;
    void dropBuffer() override;

    // IInStream. Each ends a pending peek first.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // IStreamBase. getPosition ends a pending peek and counts the bytes consumed.
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

private:
    enum class ReadKind { plain, immediate, fully };
    enum class SkipKind { plain, immediate, fully };

    void endPeek();
    void beginPeek(std::int32_t sizeHint);
    std::int32_t readFromBoth(void* buffer, std::int32_t count, ReadKind kind);
    std::int32_t skipInBoth(std::int32_t count, SkipKind kind);

    P<IInStream> m_source;
    P<CMemoryIOStream> m_buffer;
    P<IMemoryManager> m_memoryManager;
    std::int64_t m_peekMark = -1;
};

}  // namespace vanto
