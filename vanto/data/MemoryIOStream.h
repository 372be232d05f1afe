#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// A seekable read and write stream over a memory block. The block is shared with whoever else
// holds it: writes show in the block at once, and a size change of the block from outside
// changes the stream's size. A position that lies beyond a block shrunk from outside reads as
// the end; a write there fills the gap with zero bytes.
//
// Every operation takes the stream's re-entrant lock for its whole run; readFully, skipFully
// and writeCounted call the locked ones and are not atomic as a whole. On a closed stream every
// read, skip, write, flush, seek and marker operation raises CStreamClosedError; getPosition,
// getSize, isClosed, getURI, isEndOfStream and clear keep working.
class CMemoryIOStream : public CObject,
                        public ISeekableIOStream,
                        public ISeekableInStream,
                        public ISeekableOutStream,
                        public ISeekableStream {
public:
    // The position a marker of a memory stream remembers.
    class IMarker : public virtual IStreamMarker {
    public:
        virtual std::int64_t getPosition() = 0;
    };

    // Holds nothing of its stream; a marker of one memory stream is accepted by another.
    class CMarker : public CObject, public IMarker {
    public:
        explicit CMarker(std::int64_t position) noexcept : m_position(position) {}
        void detach() override {}
        std::int64_t getPosition() override { return m_position; }

    private:
        const std::int64_t m_position;
    };

    // Over the given block, or over a new empty one; keeps a clone of the URI when given.
    explicit CMemoryIOStream(const P<IMemoryBlock>& block = nullptr, const P<IURI>& uri = nullptr);
    ~CMemoryIOStream() override;
    CMemoryIOStream(const CMemoryIOStream&) = delete;
    CMemoryIOStream& operator=(const CMemoryIOStream&) = delete;

    // Empties the block and moves to 0; does not reopen a closed stream.
    void clear();
    // The block the stream works on.
    P<IMemoryBlock> getMemoryBlock();

    // IStreamBase
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // IInStream. Negative counts raise CInvalidArgError.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // IOutStream and IIOStream. A write that would take the stream beyond the largest block
    // (2^31 - 1 bytes) raises CStreamError and writes nothing.
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

    // The resettable and seekable operations of every interface. Seeks outside 0 to the size
    // raise CInvalidArgError; a marker of another kind raises CCastError.
    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(std::int64_t position) override;
    void seekFromEnd(std::int64_t offset) override;
    void seekRelative(std::int64_t offset) override;

private:
    void checkOpen() const;
    // The count of bytes from the position on, at most count (0 beyond the end).
    std::int32_t available(std::int32_t count) const;

    P<IMutex> m_lock;
    P<IMemoryBlock> m_block;
    P<IURI> m_uri;
    std::int64_t m_position = 0;
    bool m_closed = false;
};

}  // namespace vanto
