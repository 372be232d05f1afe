#pragma once

#include <cstdint>

#include "vanto/core/DataStreams.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Writes little-endian integers and raw bytes into any out stream, and passes the plain stream
// operations on to it, so that it serves wherever an out stream is expected.
class CDataOutStream : public CObject, public IOutStream, public IDataOutStream {
public:
    explicit CDataOutStream(const P<IOutStream>& target);

    // The four bytes of value, least significant first.
    void writeInt32(std::int32_t value) override;

    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

private:
    P<IOutStream> m_target;
};

// Reads little-endian integers and raw bytes from any in stream, and passes the plain stream
// operations on to it. A read that the data cannot satisfy raises the stream's end-of-stream
// error.
class CDataInStream : public CObject, public IInStream, public IDataInStream {
public:
    explicit CDataInStream(const P<IInStream>& source);

    // Four bytes, least significant first.
    std::int32_t readInt32() override;

    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

private:
    P<IInStream> m_source;
};

}  // namespace vanto
