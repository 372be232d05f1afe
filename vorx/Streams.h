#pragma once
// Read streams as the disc-writing component consumes them: byte streams and block streams.

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx {

// A byte stream read from its start to its end; it can be rewound and skipped forward.
class IReadStream : public IInterface {
public:
    // Reads up to length bytes; answers the count read (0 at the end or after a failure).
    virtual uint32_t Read(void* buffer, uint32_t length) = 0;
    // True at the end or after a failure.
    virtual bool IsEnd() = 0;
    virtual bool HasFailed() = 0;
    virtual uint64_t GetPosition() = 0;
    // Reads exactly length bytes; false when fewer are there or reading fails.
    virtual bool ReadExact(void* buffer, uint32_t length) = 0;
    // Moves length bytes forward; false when that passes the end or the stream fails.
    virtual bool Skip(uint32_t length) = 0;
    virtual uint64_t GetSize() = 0;
    // Back to the start; false when the stream cannot rewind.
    virtual bool Rewind() = 0;
};

// A stream of fixed-size blocks, pulled in order by a writer.
class IBlockReadStream : public IInterface {
public:
    // Reserved option; answers 0.
    virtual int32_t SetOption(uint32_t value) = 0;
    virtual uint32_t GetBlockSize() = 0;
    virtual uint64_t GetBlockCount() = 0;
    // Size in bytes.
    virtual uint64_t GetSize() = 0;
    virtual bool Rewind() = 0;
    // Reads up to count blocks; answers the number of bytes read.
    virtual uint64_t Read(void* destination, uint64_t count) = 0;
    // Moves count blocks forward; false (and no move) when that passes the end.
    virtual bool Skip(uint64_t count) = 0;
    virtual bool IsAtEnd() = 0;
    virtual bool GetStateFlag() = 0;
    virtual bool IsReady() = 0;
    // Position in blocks and in bytes from the stream's start.
    virtual uint64_t GetPosition() = 0;
    virtual uint64_t GetBytePosition() = 0;
    // The stream's size limit; all bits set when it has none.
    virtual uint64_t GetLimit() = 0;
};

inline constexpr int32_t kIdBufferedReader = 20334;

// Reads a stream through a buffer of 4 MiB (interface 20334).
class IBufferedReader : public IInterface {
public:
    // Up to count bytes; 0 at the end or after a failure.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual bool IsEnd() = 0;
    virtual bool HasFailed() = 0;
};

}  // namespace vorx
