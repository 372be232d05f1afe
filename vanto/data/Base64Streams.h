#pragma once

#include <cstdint>

#include "vanto/core/MemoryManager.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/Stream.h"

namespace vanto {

// The Base64 text of the streams: the standard alphabet without "=" filling and without line
// breaks, closed by one NUL byte. n bytes give (8n + 5) / 6 characters: four for each group
// of three bytes, two for a final single byte, three for a final pair.

// Collects the bytes written to it and writes them to its target as Base64 text. Each flush
// writes the text of the bytes written since the text before (the first flush writes a text
// even when there are none: the NUL alone) and then flushes the target; a flush with nothing
// new writes nothing. Closing and destruction write what is still pending first. Position,
// size, closed state and URI are the target's.
class CBase64OutStream : public CObject, public IOutStream {
public:
    // Without a memory manager the stream makes one of its own.
    explicit CBase64OutStream(const P<IOutStream>& target,
                              const P<IMemoryManager>& memoryManager = nullptr);
    // Writes the pending text unless the target is closed; errors are dropped here.
    ~CBase64OutStream() override;

    CBase64OutStream(const CBase64OutStream&) = delete;
    CBase64OutStream& operator=(const CBase64OutStream&) = delete;

    // Append to the collected bytes; CStreamClosedError once the target is closed.
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    // Writes the pending text (when the target is still open), then closes the target.
    void close() override;
    P<IURI> getURI() override;

private:
    bool hasPending();
    void writePendingText();

    const P<IOutStream> m_target;
    P<IMemoryManager> m_memoryManager;
    P<CMemoryIOStream> m_buffer;
    // The collected bytes already written as text.
    std::int64_t m_written = 0;
    bool m_wroteText = false;
};

// Delivers the bytes of the Base64 text that its source holds. The first read or skip takes
// the whole rest of the source (waiting for it as the copy loop of the streams does) and
// decodes it; a NUL ends one text, and texts that follow it are decoded as well, so that the
// texts of several flushes give back all their bytes. Text filled with "=" in the usual way
// decodes as well: a "=" ends its group as a NUL does. Other characters outside the alphabet
// (line breaks, for instance) are passed over.
//
// read, readImmediate, skip and skipImmediate give what there is; readFully and skipFully
// raise CEndOfStreamError when the data ends before their count (the bytes there were are
// taken). The position is the number of bytes delivered; the size is unknown (-1). Closed
// state, close and URI are the source's.
class CBase64InStream : public CObject, public IInStream {
public:
    // Without a memory manager the stream makes one of its own.
    explicit CBase64InStream(const P<IInStream>& source,
                             const P<IMemoryManager>& memoryManager = nullptr);

    CBase64InStream(const CBase64InStream&) = delete;
    CBase64InStream& operator=(const CBase64InStream&) = delete;

    // Negative counts raise CInvalidArgError.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    // True when the source is at its end and every decoded byte was delivered.
    bool isEndOfStream() override;

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

private:
    // Reads or skips (buffer null) up to count bytes.
    std::int32_t take(void* buffer, std::int32_t count, const char* method);
    void refill(std::int32_t wanted);

    const P<IInStream> m_source;
    P<IMemoryManager> m_memoryManager;
    P<CMemoryIOStream> m_buffer;
    std::int64_t m_delivered = 0;
};

}  // namespace vanto
