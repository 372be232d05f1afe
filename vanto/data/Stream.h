#pragma once

#include <chrono>
#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

class IURI;
class ISignal;
class IOutStream;

// A remembered place of a stream. Each stream kind has a marker interface of its own that
// adds the position; detach gives up what the marker holds of its stream.
class IStreamMarker : public virtual IBase {
public:
    virtual void detach() = 0;
};

// Positions and sizes are signed 64-bit byte counts; one transfer's count is signed 32-bit.
class IStreamBase : public virtual IBase {
public:
    virtual std::int64_t getPosition() = 0;
    virtual std::int64_t getSize() = 0;
    virtual bool isClosed() = 0;
    virtual void close() = 0;
    // The stream's source; null when it has none.
    virtual P<IURI> getURI() = 0;
};

class IInStream : public virtual IStreamBase {
public:
    // Copies the rest of this stream into the target, in chunks of bufferSize bytes through
    // the given buffer (or a temporary one), until the end or until cancel is set; as
    // copyStreamData with kStreamIdleLimitMs.
    virtual void copyTo(IOutStream& target, void* buffer, std::int32_t bufferSize, ISignal* cancel);
    // Reads exactly count bytes; CEndOfStreamError when the stream ends first.
    virtual void readFully(void* buffer, std::int32_t count) = 0;
    // Bytes read, 0 at the end.
    virtual std::int32_t read(void* buffer, std::int32_t count) = 0;
    // Only what the stream can deliver without waiting.
    virtual std::int32_t readImmediate(void* buffer, std::int32_t count) = 0;
    virtual void skipFully(std::int32_t count) = 0;
    virtual std::int32_t skip(std::int32_t count) = 0;
    virtual std::int32_t skipImmediate(std::int32_t count) = 0;
    virtual bool isEndOfStream() = 0;
};

class IOutStream : public virtual IStreamBase {
public:
    // Writes the rest of the source into this stream; as copyStreamData with
    // kStreamIdleLimitMs.
    virtual void writeFrom(IInStream& source, void* buffer, std::int32_t bufferSize,
                           ISignal* cancel);
    virtual void write(const void* buffer, std::int32_t count) = 0;
    virtual std::int32_t writeCounted(const void* buffer, std::int32_t count) = 0;
    virtual void flush() = 0;
};

// How long the copy loops wait for a source that delivers nothing before its end.
inline constexpr std::int32_t kStreamIdleLimitMs = 60000;

// Tells a copy loop how long to wait for a source that delivers nothing before its end (it may
// still be filled by another thread): waitForData yields about a millisecond, and raises
// CStreamError when the source was closed or has delivered nothing for the idle limit.
class CStreamIdleWatch {
public:
    explicit CStreamIdleWatch(std::int32_t idleLimitMs = kStreamIdleLimitMs);
    void dataArrived();
    void waitForData(IInStream& source);

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration m_idleLimit;
    Clock::time_point m_lastData;
};

// The loop of copyTo and writeFrom: while the source is not at its end and cancel (tested
// without waiting before each chunk) is not set, reads up to bufferSize bytes through the
// buffer (a temporary one when it is null) and writes what came. A read that gives nothing
// before the end yields about a millisecond and tries again; the loop raises CStreamError when
// the source is closed meanwhile or has given nothing for idleLimitMs milliseconds. A
// bufferSize below 1 raises CInvalidArgError. Errors of read and write pass through.
void copyStreamData(IInStream& source, IOutStream& target, void* buffer, std::int32_t bufferSize,
                    ISignal* cancel, std::int32_t idleLimitMs = kStreamIdleLimitMs);

// A stream that reads and writes; it is not an IOutStream itself.
class IIOStream : public virtual IInStream {
public:
    virtual void write(const void* buffer, std::int32_t count) = 0;
    virtual std::int32_t writeCounted(const void* buffer, std::int32_t count) = 0;
    virtual void flush() = 0;
};

// Resettable streams go back (or forward) to a marker of their own kind; seekable ones move
// to any position between 0 and the size.
#define VANTO_STREAM_RESETABLE_OPERATIONS        \
    virtual P<IStreamMarker> createMarker() = 0; \
    virtual void resetToMarker(IStreamMarker* marker) = 0;
#define VANTO_STREAM_SEEKABLE_OPERATIONS               \
    virtual void seek(std::int64_t position) = 0;      \
    virtual void seekFromEnd(std::int64_t offset) = 0; \
    virtual void seekRelative(std::int64_t offset) = 0;

class IResetableStream : public virtual IStreamBase {
public:
    VANTO_STREAM_RESETABLE_OPERATIONS
};
class ISeekableStream : public virtual IResetableStream {
public:
    VANTO_STREAM_SEEKABLE_OPERATIONS
};
class IResetableInStream : public virtual IInStream {
public:
    VANTO_STREAM_RESETABLE_OPERATIONS
};
class ISeekableInStream : public virtual IResetableInStream {
public:
    VANTO_STREAM_SEEKABLE_OPERATIONS
};
class IResetableOutStream : public virtual IOutStream {
public:
    VANTO_STREAM_RESETABLE_OPERATIONS
};
class ISeekableOutStream : public virtual IResetableOutStream {
public:
    VANTO_STREAM_SEEKABLE_OPERATIONS
};
class IResetableIOStream : public virtual IIOStream {
public:
    VANTO_STREAM_RESETABLE_OPERATIONS
};
class ISeekableIOStream : public virtual IResetableIOStream {
public:
    VANTO_STREAM_SEEKABLE_OPERATIONS
};

#undef VANTO_STREAM_RESETABLE_OPERATIONS
#undef VANTO_STREAM_SEEKABLE_OPERATIONS

}  // namespace vanto
