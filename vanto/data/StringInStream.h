#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/Stream.h"

namespace vanto {

// An input stream over a private copy of a zero-terminated text's bytes, unconverted: one byte
// per narrow character, two bytes (in the machine's order) per UTF-16 unit. A null text gives
// an empty stream. It has no URI.
class CStringInStream : public CObject, public IInStream {
public:
    explicit CStringInStream(const char* text);
    explicit CStringInStream(const char16_t* text);
    ~CStringInStream() override;

    CStringInStream(const CStringInStream&) = delete;
    CStringInStream& operator=(const CStringInStream&) = delete;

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
    P<CMemoryIOStream> m_inner;
};

}  // namespace vanto
