#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Archive.h"
#include "vanto/data/ZipFileObject.h"

namespace vanto::archive::zip {

// The decompressed content of one entry of a zip archive (stored or deflated). Each entry
// stream keeps its own place in the archive's source stream and seeks there before each read
// of it, so several entry streams of one reader can be read side by side. Not seekable;
// position and size count decompressed bytes.
//
// The data is checked against the directory's size and checksum: the read that reaches the
// end of the entry raises the error when they do not match, so no damaged byte passes as good
// to a reader that reads to the end.
class CZipInStream : public CObject, public IArchiveInStream {
public:
    // Finds the entry's local header in source (of sourceSize bytes) and opens its data.
    // Raises CArchiveException "Error locating file in zip archive" when the local header is
    // missing or names another entry, "Error creating stream from entry" for a compression
    // method other than stored and deflated, encryption, or data that lies outside the
    // archive; errors of the source stream pass through.
    CZipInStream(const P<CZipFileObject>& entry, const P<ISeekableInStream>& source,
                 std::int64_t sourceSize, const P<IArchiveReader>& reader);
    ~CZipInStream() override;
    CZipInStream(const CZipInStream&) = delete;
    CZipInStream& operator=(const CZipInStream&) = delete;

    virtual void setReader(const P<IArchiveReader>& reader) { m_reader = reader; }
    virtual P<IArchiveReader> getReader() { return m_reader; }

    // IStreamBase
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override { return !m_open; }
    // Raises CArchiveException "Error closing zip stream" when the entry's data was found
    // damaged (the stream then stays open); an entry not read to its end closes quietly.
    void close() override;
    P<IURI> getURI() override { return nullptr; }

    // IInStream. Damaged data (it does not inflate, ends early, runs long, or its checksum
    // does not match) raises CArchiveException "Error reading zip entry", again on every later
    // read; a closed stream raises CStreamClosedError.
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
    [[noreturn]] void failData();
    // Fetches the next compressed bytes into the input buffer; false when none are left.
    bool fillInput();
    std::int32_t readStored(char* buffer, std::int32_t count);
    std::int32_t readDeflated(char* buffer, std::int32_t count);
    // Checks the end of the data once every byte the directory announces was delivered.
    void finish();
    void endInflate();

    P<CZipFileObject> m_entry;
    P<IArchiveReader> m_reader;
    P<ISeekableInStream> m_source;
    // Compressed bytes: those in m_input from m_inputAt to m_inputEnd, then m_compressedLeft
    // more from m_nextFetch in the source.
    std::vector<char> m_input;
    std::size_t m_inputAt = 0;
    std::size_t m_inputEnd = 0;
    std::int64_t m_nextFetch = 0;
    std::int64_t m_compressedLeft = 0;
    z_stream m_inflate{};
    bool m_inflating = false;
    bool m_streamEnded = false;
    std::int64_t m_delivered = 0;
    std::uint32_t m_crc = 0;
    bool m_finished = false;
    bool m_damaged = false;
    bool m_open = false;
};

}  // namespace vanto::archive::zip
