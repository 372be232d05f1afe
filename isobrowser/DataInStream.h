#pragma once
// The content of a file in a disc image as a framework seekable input stream over an engine
// data stream.

#include "isobrowser/Engine.h"

namespace pelk2::utils {

// Reads that the image cannot give raise CPELKException naming the file, so that a copy ends
// with that error instead of waiting or writing a short file; skips move the position.
class CDataInStream : public vanto::CObject, public vanto::ISeekableInStream {
public:
    // Takes a reference of its own on stream, then prepares and opens it: CPELKException
    // "Failed to prepare stream" or "Failed to open stream", each followed by the engine's
    // text naming the file.
    CDataInStream(PELK_HANDLE stream, const vanto::P<vanto::IURI>& uri);
    ~CDataInStream() override;
    CDataInStream(const CDataInStream&) = delete;
    CDataInStream& operator=(const CDataInStream&) = delete;

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override { return false; }
    void close() override;
    vanto::P<vanto::IURI> getURI() override { return m_uri; }

    // CEndOfStreamError when the file ends first.
    void readFully(void* buffer, std::int32_t count) override;
    // Bytes read, 0 at the end.
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override { return skip(count); }
    bool isEndOfStream() override;

    // Markers remember a position and seek back to it.
    vanto::P<vanto::IStreamMarker> createMarker() override;
    void resetToMarker(vanto::IStreamMarker* marker) override;
    // CPELKException "Failed to seek position in stream".
    void seek(std::int64_t position) override;
    void seekFromEnd(std::int64_t offset) override;
    void seekRelative(std::int64_t offset) override;

private:
    [[noreturn]] void failRead();

    PELK_HANDLE m_stream;
    vanto::P<vanto::IURI> m_uri;
};

}  // namespace pelk2::utils
