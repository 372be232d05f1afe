#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Stream.h"

namespace vanto::win32 {

// A file opened for reading and writing, seekable, with markers. Every read, write and seek is
// one call into the system: the stream buffers nothing. Positions past the end are allowed (a
// later write extends the file).
//
// Opening takes a "file" URI or one without a scheme, with a path:
// - shareMode 0: nobody else may open the file meanwhile; 1: others may read it; 2: others
//   may read and write it. The modes are advisory file locks (flock) that every disk stream
//   of every process of ours takes: 0 takes the exclusive lock, 1 and 2 the shared one, so
//   an open that asks for no sharing fails against any open stream of the file and any open
//   fails against one that shares nothing ("The file is being used by another process.").
//   Shared opens do not keep each other from reading or writing.
// - creationMode 1: the file must exist; 2: created, an existing one is emptied (only once
//   the lock is held); 3: opened, created when missing.
// - access: bit 1 read, bit 2 write.
// - deleteOnClose: the file is removed when the stream closes, unless the name has come to
//   mean another file meanwhile.
// Errors at opening: CFileNotFoundError for a URI of another scheme, without a path, or of a
// missing file or folder; CFileAccessDeniedError for refused access and for folders;
// CInvalidArgError for modes outside these values; the system's error otherwise.
//
// Every operation but isClosed and getURI takes the stream's lock and raises
// CStreamClosedError on a closed stream (close does nothing then); a failed system call
// raises the system's error and leaves the stream open.
class CDiskIOStream : public CObject,
                      public ISeekableIOStream,
                      public ISeekableInStream,
                      public ISeekableOutStream,
                      public ISeekableStream {
public:
    // The position a marker of a disk stream remembers.
    class IMarker : public virtual IStreamMarker {
    public:
        virtual std::int64_t getPosition() = 0;
    };

    // Holds nothing of its stream; a marker of one disk stream is accepted by another.
    class CMarker : public CObject, public IMarker {
    public:
        explicit CMarker(std::int64_t position) noexcept : m_position(position) {}
        void detach() override {}
        std::int64_t getPosition() override { return m_position; }

    private:
        const std::int64_t m_position;
    };

    static constexpr std::int32_t kAccessRead = 1;
    static constexpr std::int32_t kAccessWrite = 2;

    CDiskIOStream(const IURI& uri, std::int32_t shareMode, std::int32_t creationMode,
                  std::int32_t access, bool deleteOnClose);
    ~CDiskIOStream() override;
    CDiskIOStream(const CDiskIOStream&) = delete;
    CDiskIOStream& operator=(const CDiskIOStream&) = delete;

    // IStreamBase
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // IInStream. readFully raises CEndOfStreamError when one read gives fewer bytes; skip
    // stops at the end (and passes nothing from a position beyond it); skipFully moves
    // without bounds. Negative counts raise CInvalidArgError.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // IOutStream and IIOStream: write writes every byte or raises; flush forces the bytes to
    // the disk.
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

    // The resettable and seekable operations of every interface. A marker of another kind
    // (or none) raises CCastError.
    P<IStreamMarker> createMarker() override;
    void resetToMarker(IStreamMarker* marker) override;
    void seek(std::int64_t position) override;
    void seekFromEnd(std::int64_t offset) override;
    void seekRelative(std::int64_t offset) override;

private:
    void checkOpen() const;
    std::int64_t moveTo(std::int64_t offset, int whence);
    void closeFile();

    std::atomic<int> m_fd{-1};
    P<IMutex> m_lock;
    P<IURI> m_uri;
    std::int32_t m_access = 0;
    bool m_deleteOnClose = false;
    std::string m_path;  // the native path, kept for deleteOnClose
};

// A disk stream for reading an existing file: a CDiskIOStream opened with creation mode 1,
// read access and without deleteOnClose, restricted to the in-stream interfaces.
class CDiskInStream : public CObject, public ISeekableInStream, public ISeekableStream {
public:
    CDiskInStream(const IURI& uri, std::int32_t shareMode);

    std::int64_t getPosition() override { return m_stream->getPosition(); }
    std::int64_t getSize() override { return m_stream->getSize(); }
    bool isClosed() override { return m_stream->isClosed(); }
    void close() override { m_stream->close(); }
    P<IURI> getURI() override { return m_stream->getURI(); }
    void readFully(void* buffer, std::int32_t count) override {
        m_stream->readFully(buffer, count);
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        return m_stream->read(buffer, count);
    }
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return m_stream->readImmediate(buffer, count);
    }
    void skipFully(std::int32_t count) override { m_stream->skipFully(count); }
    std::int32_t skip(std::int32_t count) override { return m_stream->skip(count); }
    std::int32_t skipImmediate(std::int32_t count) override {
        return m_stream->skipImmediate(count);
    }
    bool isEndOfStream() override { return m_stream->isEndOfStream(); }
    P<IStreamMarker> createMarker() override { return m_stream->createMarker(); }
    void resetToMarker(IStreamMarker* marker) override { m_stream->resetToMarker(marker); }
    void seek(std::int64_t position) override { m_stream->seek(position); }
    void seekFromEnd(std::int64_t offset) override { m_stream->seekFromEnd(offset); }
    void seekRelative(std::int64_t offset) override { m_stream->seekRelative(offset); }

private:
    const P<CDiskIOStream> m_stream;
};

// A disk stream for writing: a CDiskIOStream opened with write access, restricted to the
// out-stream interfaces.
class CDiskOutStream : public CObject, public ISeekableOutStream, public ISeekableStream {
public:
    CDiskOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t creationMode,
                   bool deleteOnClose);

    std::int64_t getPosition() override { return m_stream->getPosition(); }
    std::int64_t getSize() override { return m_stream->getSize(); }
    bool isClosed() override { return m_stream->isClosed(); }
    void close() override { m_stream->close(); }
    P<IURI> getURI() override { return m_stream->getURI(); }
    void write(const void* buffer, std::int32_t count) override { m_stream->write(buffer, count); }
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override {
        return m_stream->writeCounted(buffer, count);
    }
    void flush() override { m_stream->flush(); }
    P<IStreamMarker> createMarker() override { return m_stream->createMarker(); }
    void resetToMarker(IStreamMarker* marker) override { m_stream->resetToMarker(marker); }
    void seek(std::int64_t position) override { m_stream->seek(position); }
    void seekFromEnd(std::int64_t offset) override { m_stream->seekFromEnd(offset); }
    void seekRelative(std::int64_t offset) override { m_stream->seekRelative(offset); }

private:
    const P<CDiskIOStream> m_stream;
};

}  // namespace vanto::win32
