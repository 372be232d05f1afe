#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Collects the bytes written to it in memory and hands them out as text. Its size is the
// number of bytes written; its position that of the memory stream beneath. Closing only marks
// the stream closed: further writes and flushes raise CStreamClosedError, while the collected
// bytes stay readable. It has no URI.
class CStringOutStream : public CObject, public IOutStream {
public:
    // Room for initialSize bytes to begin with (65535 for 0); it grows as needed. A negative
    // size raises CInvalidArgError.
    explicit CStringOutStream(std::int32_t initialSize = 0);

    CStringOutStream(const CStringOutStream&) = delete;
    CStringOutStream& operator=(const CStringOutStream&) = delete;

    // The bytes written, as text of the system code page, and as UTF-8. Every byte written is
    // part of the text, a NUL byte as well.
    String getString();
    String getStringUTF8();

    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

private:
    void checkOpen() const;
    const char* bytes();

    const P<CMemoryIOStream> m_buffer;
    bool m_closed = false;
    std::int32_t m_count = 0;
};

}  // namespace vanto
