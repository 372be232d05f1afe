#pragma once

#include <cstdint>
#include <typeinfo>

#include "vanto/core/DataStreams.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Data streams that can go back to a marker, and those that can move to any position. Each
// names write (or read and readFully) once more so that the operation of the plain stream and
// that of the data stream are one.
class IResetableDataOutStream : public virtual IResetableOutStream, public virtual IDataOutStream {
public:
    void write(const void* buffer, std::int32_t count) override = 0;
};
class ISeekableDataOutStream : public virtual IResetableDataOutStream,
                               public virtual ISeekableOutStream {};

class IResetableDataInStream : public virtual IDataInStream, public virtual IResetableInStream {
public:
    void readFully(void* buffer, std::int32_t count) override = 0;
    std::int32_t read(void* buffer, std::int32_t count) override = 0;
};
class ISeekableDataInStream : public virtual IResetableDataInStream,
                              public virtual ISeekableInStream {};

// Writes the typed binary format (see IDataOutStream) into any out stream, and passes the
// plain stream operations on to it, so that it serves wherever an out stream is expected.
//
// The wrapped stream's seekable and resettable sides are taken once, when the data stream is
// made. A side that the wrapped stream lacks is denied by the interface query, and its
// operations raise CMethodNotImplementedError.
class CDataOutStream : public CObject, public ISeekableDataOutStream {
public:
    // A null target raises CInvalidArgError.
    explicit CDataOutStream(const P<IOutStream>& target);

    bool queryCast(const std::type_info& type, IBase*& delegate,
                   const CDelegateNode*& delegates) const override;

    // IOutStream
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

    // IStreamBase
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // Resettable and seekable sides
    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(std::int64_t position) override;
    void seekFromEnd(std::int64_t offset) override;
    void seekRelative(std::int64_t offset) override;

private:
    IResetableOutStream& resetable();
    ISeekableOutStream& seekable();

    const P<IOutStream> m_stream;
    const P<ISeekableOutStream> m_seekable;
    const P<IResetableOutStream> m_resetable;
};

// Reads the typed binary format (see IDataInStream) from any in stream, and passes the plain
// stream operations on to it. A read that the data cannot satisfy raises the wrapped stream's
// end-of-stream error. A counted value whose count exceeds what the wrapped stream still holds
// (its size less its position, where both are known) raises CEndOfStreamError before anything
// of it is read.
//
// Seekable and resettable sides as for CDataOutStream.
class CDataInStream : public CObject, public ISeekableDataInStream {
public:
    // A null source raises CInvalidArgError.
    explicit CDataInStream(const P<IInStream>& source);

    bool queryCast(const std::type_info& type, IBase*& delegate,
                   const CDelegateNode*& delegates) const override;

    // IInStream
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // IStreamBase
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // Resettable and seekable sides
    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(std::int64_t position) override;
    void seekFromEnd(std::int64_t offset) override;
    void seekRelative(std::int64_t offset) override;

protected:
    void expectBytes(std::uint64_t count) override;

private:
    IResetableInStream& resetable();
    ISeekableInStream& seekable();

    const P<IInStream> m_stream;
    const P<ISeekableInStream> m_seekable;
    const P<IResetableInStream> m_resetable;
};

}  // namespace vanto
