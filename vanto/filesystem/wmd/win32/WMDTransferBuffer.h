#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/Stream.h"

namespace vanto::filesystem::wmd::win32 {

// The bytes a download has delivered that the reader has not taken yet: a first-in, first-out
// queue that keeps up to memoryLimit bytes in memory and puts what comes beyond into an
// unlinked temporary file, so that a download can run to its end (and let go of the device)
// without the reader keeping pace and without holding the whole file in memory. Reads take
// the oldest bytes first, from memory and then from the file; once the file is drained, new
// bytes go to memory again. Sizes are 64-bit. Closing marks the end as CBufferedIOStream does.
// Nothing is locked: the transfer's gate guards every call. Errors of the temporary file are
// CError.
class CWMDTransferBuffer : public CObject, public IInStream, public IOutStream {
public:
    explicit CWMDTransferBuffer(std::int64_t memoryLimit);
    ~CWMDTransferBuffer() override;

    CWMDTransferBuffer(const CWMDTransferBuffer&) = delete;
    CWMDTransferBuffer& operator=(const CWMDTransferBuffer&) = delete;

    // The bytes waiting in the temporary file.
    std::int64_t getSpilled() const { return m_fileEnd - m_fileStart; }

    // IOutStream
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override {}

    // IInStream. readFully and skipFully of more bytes than are queued raise CEndOfStreamError
    // and take nothing.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    std::int32_t skipImmediate(std::int32_t count) override { return skip(count); }
    bool isEndOfStream() override { return !m_open; }

    // IStreamBase
    std::int64_t getPosition() override { return 0; }
    // The bytes queued, in memory and in the file.
    std::int64_t getSize() override;
    bool isClosed() override { return !m_open; }
    void close() override { m_open = false; }
    P<IURI> getURI() override { return nullptr; }

private:
    void spill(const void* buffer, std::int32_t count);

    std::int64_t m_memoryLimit;
    P<CBufferedIOStream> m_memory;
    int m_fd = -1;
    // The unread bytes of the file lie between these offsets.
    std::int64_t m_fileStart = 0;
    std::int64_t m_fileEnd = 0;
    bool m_open = true;
};

}  // namespace vanto::filesystem::wmd::win32
