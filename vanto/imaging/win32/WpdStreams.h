#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/imaging/win32/DeviceBackend.h"
#include "vanto/imaging/win32/WpdTypes.h"

namespace vanto::imaging::win32 {

class CImaging;

// Opens streams on the objects of "wpd" URIs: input streams read an object, output streams
// create one. Streams can be neither reset nor sought. Errors are CError.
class CWpdStreamFactory : public CObject, public IStreamFactory {
public:
    explicit CWpdStreamFactory(CImaging* manager) : m_manager(manager) {}

    P<IInStream> tryCreateInStream(const IURI& uri, std::int32_t shareMode) override;
    // CError "uri <text> invalid for CWpdStreamFactory" for another scheme or a relative URI.
    P<IInStream> createInStream(const IURI& uri, std::int32_t shareMode) override;
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, std::int32_t) override;
    P<IResetableInStream> createResetableInStream(const IURI&, std::int32_t) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, std::int32_t) override;
    P<ISeekableInStream> createSeekableInStream(const IURI&, std::int32_t) override;
    P<IOutStream> tryCreateOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                     bool deleteOnClose) override;
    P<IOutStream> createOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                  bool deleteOnClose) override;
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
    // The manager outlives the factories it makes: it removes its own from the stream manager
    // before it goes.
    CImaging* m_manager;
};

// Reads an object's contents in the device's own block size. An object whose size the device
// does not report is read until the device says it ended. One thread at a time.
class CWpdFileInStream : public CObject, public IInStream {
public:
    // CWpdImagingError when the object cannot be found or opened.
    CWpdFileInStream(CImaging& manager, const IURI& uri);

    std::int64_t getPosition() override { return m_position; }
    // -1 while the size is unknown.
    std::int64_t getSize() override { return m_size; }
    bool isClosed() override { return !m_reader; }
    void close() override;
    P<IURI> getURI() override;

    // CError "could not read any more data from wpf stream" when the object ends first.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override { return skip(count); }
    bool isEndOfStream() override;

private:
    // Reads from the device until count bytes wait or the device ends.
    void fill(std::size_t count);
    std::size_t buffered() const { return m_buffer.size() - m_offset; }
    std::int32_t take(void* buffer, std::size_t count);
    // The bytes a read may still give (count when the size is unknown).
    std::size_t allowed(std::int32_t count) const;

    P<CImaging> m_manager;
    P<IURI> m_uri;
    P<IURI> m_nameUri;
    std::int64_t m_size = -1;
    std::int64_t m_position = 0;
    P<IDeviceConnection> m_device;
    P<IDeviceReader> m_reader;
    std::vector<std::uint8_t> m_block;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_offset = 0;
    bool m_deviceEnded = false;
};

// Creates an object and streams its contents. Nothing happens on the device until the size is
// set (setTargetSize, or setSource with the source's size). An existing file at the target
// stays until close: the new object is written under a temporary name and takes the file's
// place once it is complete, so a failed or aborted stream keeps the old file. The device
// takes exactly the announced number of bytes: a write beyond it fails. Data goes to the
// device in blocks of its optimal size; close sends the rest and completes the object, after
// which the URI names it by its object id. abort drops an object that is not complete.
class CWpdFileOutStream : public CObject, public IOutStream {
public:
    CWpdFileOutStream(CImaging& manager, const IURI& target);
    // Closes a stream still open; errors are dropped then.
    ~CWpdFileOutStream() override;

    // CWpdImagingError "Source file does not exist" for a missing source or a folder.
    virtual void setSource(const IURI& source);
    // CWpdImagingError "Tried to set an invalid target file size" for a negative size.
    virtual void setTargetSize(std::int64_t size);
    virtual std::uint32_t getOptimalWriteSize() const { return m_optimalSize; }
    // Drops the object being written; nothing of it stays on the device.
    void abort();

    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return m_size; }
    bool isClosed() override { return !m_writer; }
    void close() override;
    P<IURI> getURI() override;

    // CWpdImagingError "Target file size or source file not initialized." before the size is
    // set.
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

private:
    void pushBlocks(bool all);
    // Deletes the file being replaced and gives the new object its name.
    void replace(IDeviceConnection& device, const std::string& newId);

    P<CImaging> m_manager;
    P<IURI> m_uri;
    P<IURI> m_nameUri;
    String m_deviceId;
    String m_fileName;
    String m_parentId;
    // The path of the target's folder in object ids, with a final "/"; empty when unknown.
    std::string m_folderIdPath;
    // The object the new one replaces on close; empty when there is none.
    std::string m_replacedId;
    ContentTypeAndFormat m_type;
    std::int64_t m_size = 0;
    std::int64_t m_announced = 0;
    std::int64_t m_position = 0;
    P<IDeviceConnection> m_device;
    P<IDeviceWriter> m_writer;
    std::uint32_t m_optimalSize = 0;
    std::vector<std::uint8_t> m_buffer;
};

}  // namespace vanto::imaging::win32
