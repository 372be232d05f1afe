#pragma once

#include <cstdint>
#include <memory>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Archive.h"
#include "vanto/data/ZipFileObject.h"

namespace vanto::archive::zip {

class CZipStreamIO;

// The decompressed content of one entry of a zip archive. Each entry stream has an archive
// handle of its own over the archive's source stream, so several entry streams of one reader
// can be read side by side. Not seekable; position and size count decompressed bytes.
class CZipInStream : public CObject, public IArchiveInStream {
public:
    // Finds the entry by its directory record in source and opens it. Raises
    // CArchiveException "Error locating file in zip archive" or "Error creating stream from
    // entry" (unsupported method, encryption), or the error of the source stream.
    CZipInStream(const P<CZipFileObject>& entry, const P<ISeekableInStream>& source,
                 const P<IArchiveReader>& reader);
    ~CZipInStream() override;
    CZipInStream(const CZipInStream&) = delete;
    CZipInStream& operator=(const CZipInStream&) = delete;

    virtual void setReader(const P<IArchiveReader>& reader) { m_reader = reader; }
    virtual P<IArchiveReader> getReader() { return m_reader; }

    // IStreamBase
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override { return !m_open; }
    // Raises CArchiveException "Error closing zip stream" when the entry's data is damaged
    // (a checksum mismatch after the whole entry was read); the stream then stays open.
    void close() override;
    P<IURI> getURI() override { return nullptr; }

    // IInStream. Damaged data raises CArchiveException "Error reading zip entry"; a closed
    // stream raises CStreamClosedError.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // IArchiveInStream
    std::int64_t getCompressedSize() override { return m_entry->getCompressedSize(); }

private:
    void checkOpen() const;
    void closeHandle();

    P<CZipFileObject> m_entry;
    P<IArchiveReader> m_reader;
    std::unique_ptr<CZipStreamIO> m_io;
    void* m_handle = nullptr;
    bool m_open = false;
};

}  // namespace vanto::archive::zip
