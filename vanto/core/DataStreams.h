#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"

namespace vanto {

// The sink of serialised data: raw bytes and little-endian integers.
class IDataOutStream : public virtual IBase {
public:
    // Writes count bytes from data.
    virtual void write(const void* data, std::int32_t count) = 0;
    // Writes the four bytes of value, least significant first.
    virtual void writeInt32(std::int32_t value) = 0;
};

// The source of serialised data: raw bytes and little-endian integers.
class IDataInStream : public virtual IBase {
public:
    // Reads exactly count bytes into data; raises the stream's end-of-stream error when the
    // data ends before.
    virtual void readFully(void* data, std::int32_t count) = 0;
    // Reads four bytes, least significant first; raises the end-of-stream error when the data
    // ends before.
    virtual std::int32_t readInt32() = 0;
};

}  // namespace vanto
