#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/ChunkStreams.h"
#include "vanto/data/Stream.h"

namespace chf {

// A chunk-file stream over a framework stream. Reads and seeks go to the framework stream;
// writing works when it also offers output. A framework stream cannot shrink, so removeSpace
// raises before it moves anything.
class CVantoFileStream : public CBaseStream {
public:
    // Opens the file at path as a seekable input stream through the stream manager, with
    // mode as its share mode.
    CVantoFileStream(const vanto::String& path, std::int32_t mode);
    // Over an already opened framework stream (for example a seekable IO stream).
    explicit CVantoFileStream(const vanto::P<vanto::IStreamBase>& stream);

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    void seek(std::int64_t position) override;
    void write(const void* buffer, int n) override;
    void read(void* buffer, int n) override;
    // Appends zero bytes up to newSize; a smaller newSize raises.
    void extend(std::int64_t newSize) override;
    // Always raises: the framework stream cannot shrink.
    void truncate(std::int64_t newSize) override;

protected:
    bool canTruncate() const override { return false; }

private:
    vanto::P<vanto::IStreamBase> m_stream;
};

}  // namespace chf
