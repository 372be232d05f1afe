#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/TemporaryFiles.h"

namespace vanto {

// Makes a forward-only stream resettable. While at least one marker exists, every byte taken
// from the source is also written to a buffer stream over a temporary file, and reads after a
// reset are served from it; once the last marker is gone and the buffered bytes have been read
// again, the buffer is closed, its file deleted, and the stream reads straight from the source.
//
// Every operation holds the emulator's re-entrant lock for its whole run (isEndOfStream only
// while it looks at the buffer), so several threads may share one emulator. The position is
// the source's position when the emulator was made plus the bytes delivered since, minus
// resets.
class CResetableInStreamEmulator : public CObject, public IResetableInStream {
public:
    // A marker of the emulator: its logical position and the buffer stream's marker of the
    // same place.
    class IMarker : public virtual IStreamMarker {
    public:
        virtual std::int64_t getPosition() = 0;
        virtual P<IStreamMarker> getBufferMarker() = 0;
    };

    // Holds a reference to its emulator until it is detached or destroyed; then it gives up
    // its buffer marker and leaves the emulator's list of markers.
    class CMarker : public CObject, public IMarker {
    public:
        CMarker(CResetableInStreamEmulator* emulator, std::int64_t position,
                const P<IStreamMarker>& bufferMarker);
        ~CMarker() override;
        CMarker(const CMarker&) = delete;
        CMarker& operator=(const CMarker&) = delete;

        std::int64_t getPosition() override { return m_position; }
        P<IStreamMarker> getBufferMarker() override;
        // Errors of dropping the buffer pass through (a destroyed marker swallows them).
        void detach() override;

    private:
        friend class CResetableInStreamEmulator;

        P<CResetableInStreamEmulator> m_emulator;
        const std::int64_t m_position;
        P<IStreamMarker> m_bufferMarker;
    };

    // The buffer streams come from the factory (the process-wide stream manager when none is
    // given) and their files from tempFiles (the process-wide temporary files when none).
    explicit CResetableInStreamEmulator(const P<IInStream>& source,
                                        const P<IStreamFactory>& factory = nullptr,
                                        const P<ITemporaryFiles>& tempFiles = nullptr);
    ~CResetableInStreamEmulator() override;
    CResetableInStreamEmulator(const CResetableInStreamEmulator&) = delete;
    CResetableInStreamEmulator& operator=(const CResetableInStreamEmulator&) = delete;

    // IStreamBase: size, closed state and URI are the source's; close closes the source and
    // drops the buffer.
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // IInStream. Buffered bytes come first, the rest from the source with the same kind of
    // read; while markers exist, what the source gives is appended to the buffer. readFully
    // and skipFully raise CEndOfStreamError when the source ends first, after counting (and
    // buffering) what it gave. Negative counts raise CInvalidArgError.
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;

    // A marker at the position; the first one begins the buffer. If the buffer cannot be
    // opened, its temporary file is deleted and the error passes on. CStreamClosedError after
    // close.
    P<IStreamMarker> createMarker() override;
    // Back to the marker's position. CCastError for a marker of another kind, CInvalidArgError
    // for one of another emulator or a detached one, CStreamClosedError after close.
    void resetToMarker(IStreamMarker* marker) override;

private:
    enum class Kind { Fully, Plain, Immediate };

    std::int32_t readBytes(std::uint8_t* buffer, std::int32_t count, Kind kind);
    std::int32_t skipBytes(std::int32_t count, Kind kind);
    // Takes up to count buffered bytes at the position (into buffer, or skipped when null).
    std::int32_t takeBuffered(std::uint8_t* buffer, std::int32_t count);
    // Appends what the source gave while a buffer exists.
    void appendToBuffer(const std::uint8_t* bytes, std::int32_t count);
    void beginBuffer();
    void dropBuffer();
    // Drops the buffer once no marker needs it and no buffered byte is left to read again.
    void dropBufferIfDone();
    void removeMarker(CMarker* marker);

    P<IMutex> m_lock;
    P<IInStream> m_source;
    std::int64_t m_position;
    std::int64_t m_bufferStart = -1;
    std::int64_t m_bufferedEnd = 0;
    P<IStreamFactory> m_factory;
    P<ITemporaryFiles> m_tempFiles;
    P<IResetableIOStream> m_buffer;
    P<IURI> m_bufferFile;
    std::vector<CMarker*> m_markers;  // not counted: each marker leaves the list as it goes
    std::unique_ptr<std::uint8_t[]> m_copyBuffer;
};

}  // namespace vanto
