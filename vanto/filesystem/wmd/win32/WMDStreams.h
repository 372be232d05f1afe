#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "vanto/core/Object.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/Stream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/filesystem/wmd/win32/WMDInterfaces.h"
#include "vanto/filesystem/wmd/win32/WMDStreamOperation.h"
#include "vanto/filesystem/wmd/win32/WMDTransferBuffer.h"

namespace vanto::filesystem::wmd::win32 {

class CWMDFileSystem;
class CWMDevice;

// What the stream factory and the streams of "wmd" URIs share: the URI, its device and path,
// the buffer between the framework side and the device's transfer and the transfer itself.
// Every use of the buffer happens under the transfer's gate.
class CWMDFileStreamBase : public CObject, public virtual IStreamBase {
public:
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    // True unless the transfer runs.
    bool isClosed() override;
    P<IURI> getURI() override { return m_uri; }

    // Whether a download runs on a transfer thread; any thread may switch it before the
    // transfer starts.
    virtual bool isThreaded() const { return m_threaded.load(); }
    virtual void setThreaded(bool threaded) { m_threaded.store(threaded); }

protected:
    CWMDFileStreamBase(CWMDFileSystem& fileSystem, const IURI& uri);
    ~CWMDFileStreamBase() override;

    // Cancels a running transfer and waits for its end.
    void closeBase();
    P<IWMDevice> findDevice();

    P<CWMDFileSystem> m_fileSystem;
    P<IURI> m_uri;
    String m_deviceId;
    String m_path;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
    std::atomic<bool> m_threaded{true};
    std::shared_ptr<CTransferGate> m_gate;
    P<CWMDStreamOperation> m_operation;
};

// Reads a device file. A file that fits kReadBufferLimit is fetched whole by the first read.
// A larger one (or one of unknown size) is downloaded on a transfer thread, which keeps at most
// kReadBufferLimit bytes ahead of the reader and waits while the buffer is full; when another
// thread waits for the device meanwhile, the download runs to its end instead and the bytes
// beyond the limit wait in a temporary file, so that the device is let go. Blocking streams
// (setThreaded(false), set when an upload to the same device reads this stream) download on
// the reading thread in the same way. Reads wait for the bytes they need. One reading thread
// at a time.
class CWMDFileInStream : public CWMDFileStreamBase, public IInStream {
public:
    // The most bytes the download keeps ahead of the reader.
    static constexpr std::int64_t kReadBufferLimit = 8 * 1024 * 1024;

    // CWMDError when the URI names no file of a connected device.
    CWMDFileInStream(CWMDFileSystem& fileSystem, const IURI& uri);
    ~CWMDFileInStream() override;

    void close() override;
    // CError "could not read any more data from WMD stream" when the file ends first.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override { return skip(count); }
    bool isEndOfStream() override;

    // The bytes the download has put in the buffer that no read took yet.
    std::int64_t getBuffered();

private:
    // Waits until the buffer holds count bytes or the download ended; gate held.
    void ensureBuffered(std::unique_lock<std::mutex>& lock, std::int64_t count);
    std::int32_t take(void* buffer, std::int32_t count, bool fully);

    P<CWMDTransferBuffer> m_buffer;
    // The device and the object, found when the stream was made.
    P<CWMDevice> m_device;
    std::string m_objectId;
    bool m_startFailed = false;
};

// Creates a device file. The first write starts an upload on a transfer thread; each write
// returns once the transfer took its bytes, so memory stays at about one write. The size is
// the source's (setSourceUri) or, without one, known at close: the data then waits in an
// unlinked temporary file until the stream closes. close completes the file; an existing file
// at the target is replaced only then. abort drops the upload: nothing new stays behind and an
// old file is kept. A write that cannot start the upload, or after the upload failed, raises
// CWMDError; close raises when the file could not be completed.
class CWMDFileOutStream : public CWMDFileStreamBase, public IOutStream {
public:
    // The buffer between the writer and the transfer, which names the source of the data.
    class CBufferedIOStreamWrapper : public CBufferedIOStream {
    public:
        P<IURI> getURI() override { return m_uri; }
        void setURI(const P<IURI>& uri) { m_uri = uri; }

    private:
        P<IURI> m_uri;
    };

    CWMDFileOutStream(CWMDFileSystem& fileSystem, const IURI& uri, bool deleteOnDestroy);
    ~CWMDFileOutStream() override;

    // Names the source of the data: its dates go to the new file and its size is announced.
    virtual void setSourceUri(const IURI& uri);
    // Starts the upload now (a stream closed without a write creates no file otherwise).
    bool ensureStarted();
    // Cancels the upload and waits for its end.
    void abort();

    void close() override;
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    // Waits until the transfer took every buffered byte.
    void flush() override;

private:
    P<CBufferedIOStreamWrapper> m_buffer;
    bool m_deleteOnDestroy;
    bool m_closed = false;
    bool m_started = false;
};

// Makes the streams of "wmd" URIs: in and out streams only; they can be neither reset nor
// sought.
class CWMDStreamFactory : public CObject, public IStreamFactory {
public:
    explicit CWMDStreamFactory(CWMDFileSystem* fileSystem) : m_fileSystem(fileSystem) {}

    P<IInStream> tryCreateInStream(const IURI& uri, std::int32_t shareMode) override;
    // CError "uri <text> invalid for CWMDStreamFactory" for another scheme or a relative URI.
    P<IInStream> createInStream(const IURI& uri, std::int32_t shareMode) override;
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, std::int32_t) override;
    P<IResetableInStream> createResetableInStream(const IURI&, std::int32_t) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, std::int32_t) override;
    P<ISeekableInStream> createSeekableInStream(const IURI&, std::int32_t) override;
    P<IOutStream> tryCreateOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                     bool deleteOnDestroy) override;
    P<IOutStream> createOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                  bool deleteOnDestroy) override;
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                       bool) override;
    P<IResetableOutStream> createResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                    bool) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override;
    P<ISeekableOutStream> createSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                  bool) override;
    P<IIOStream> tryCreateIOStream(const IURI&, std::int32_t, std::int32_t, bool) override;
    P<IIOStream> createIOStream(const IURI&, std::int32_t, std::int32_t, bool) override;
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override;
    P<IResetableIOStream> createResetableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                  bool) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                   bool) override;
    P<ISeekableIOStream> createSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                bool) override;

private:
    // The file system removes its factory from the stream manager before it goes.
    CWMDFileSystem* m_fileSystem;
};

}  // namespace vanto::filesystem::wmd::win32
