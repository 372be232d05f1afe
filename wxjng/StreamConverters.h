#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"

class wxInputStream;
class wxOutputStream;

namespace wxjng {

// A wx input stream as a framework input stream, for one load. The wx stream is borrowed: it
// must outlive the adapter and is never closed by it. Counts are what wx delivered;
// readFully and skipFully raise vanto::CEndOfStreamError when the stream ends first. Skips
// read through a fixed buffer, so a huge count never allocates. The URI is a fixed dummy JNG
// file, which lets loaders that look at the extension take the stream. One thread at a time.
class CStreamConverter : public vanto::CObject, public virtual vanto::IInStream {
public:
    explicit CStreamConverter(wxInputStream& stream) : m_stream(&stream) {}

    std::int64_t getPosition() override;
    // 0 when wx does not know the size.
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override {}
    vanto::P<vanto::IURI> getURI() override;

    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

private:
    static constexpr std::int32_t kSkipChunk = 64 * 1024;

    wxInputStream* m_stream;
};

// A wx output stream as a framework output stream. The wx stream is borrowed; close closes it.
// The adapter is closed when the wx stream is no longer usable. One thread at a time.
class COutStreamConverter : public vanto::CObject, public virtual vanto::IOutStream {
public:
    explicit COutStreamConverter(wxOutputStream& stream) : m_stream(&stream) {}

    std::int64_t getPosition() override;
    // -1 when wx does not know the length.
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    vanto::P<vanto::IURI> getURI() override { return nullptr; }

    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override {}

private:
    wxOutputStream* m_stream;
};

}  // namespace wxjng
