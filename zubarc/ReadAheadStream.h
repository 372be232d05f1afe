#pragma once
// CReadAheadStream reads the parts of a multi-part stream (not owned) on a thread of its own,
// a few buffers ahead of its reader, so that a chain of streams (the archive writer, the
// encryption above it, the reader of both) works on several cores at once. The bytes are the
// source's, part by part. The source is called by one thread at a time: the reader's while no
// part is being read ahead (beginPart, getSize, the estimates), the stream's own thread while
// one is. An error the source throws while reading ahead is thrown again by the reader's next
// read, its type kept. One reader thread.

#include "zubarc/PartStream.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zubarc {

class CReadAheadStream : public IMultiPartStream {
public:
    explicit CReadAheadStream(IMultiPartStream* source, std::size_t bufferSize = 512 * 1024,
                              std::size_t buffers = 4);
    ~CReadAheadStream() override;
    CReadAheadStream(const CReadAheadStream&) = delete;
    CReadAheadStream& operator=(const CReadAheadStream&) = delete;

    // Stops reading ahead, drops what was read and goes back to the state before the first
    // part; for a source that starts again below it (the caller restarts the source).
    void restart();

    // Answered by the source while nothing is read ahead; -1 meanwhile.
    std::int64_t getMinPartLength() override;
    void beginPart(std::int64_t maxPartLength) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    // Waits until the read-ahead can tell.
    bool isAtEnd() override;
    bool isEndOfStream() override;
    // The source's answer while nothing is read ahead, else the last one it gave for the part.
    std::int64_t getSize() override;
    std::int64_t getPosition() override { return m_partPosition; }
    bool isSeekable() override { return false; }
    void seek(std::int64_t) override;
    std::int32_t getPartNumber() override { return m_partNumber; }
    std::int64_t getMaxPartLength() override { return m_maxPartLength; }
    std::int64_t getTotalPosition() override { return m_totalPosition; }
    std::int64_t estimateTotalLength(std::int64_t maxPartLength, std::int32_t& partCount) override;
    std::int64_t getUsedPartLength(std::int64_t maxPartLength) override;

private:
    using Buffer = std::vector<std::uint8_t>;

    // Whether the source may be called from the reader's thread now; joins a finished thread.
    bool sourceIdle();
    void startReading();
    void stopReading();
    void readAhead();
    // The next filled buffer as the current one; false at the part's end. Throws the
    // read-ahead's error.
    bool nextBuffer();

    IMultiPartStream* const m_source;
    const std::size_t m_bufferSize;
    const std::size_t m_buffers;

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Buffer> m_ready;
    std::vector<Buffer> m_spare;
    bool m_finished = false;
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::thread m_thread;

    // The reader's side.
    Buffer m_current;
    std::size_t m_currentPosition = 0;
    bool m_partBegun = false;
    // The part's reading ahead has begun (its thread may have ended since).
    bool m_started = false;
    std::int32_t m_partNumber = -1;
    std::int64_t m_maxPartLength = -1;
    std::int64_t m_partPosition = 0;
    std::int64_t m_totalPosition = 0;
    std::int64_t m_partSize = -1;
};

}  // namespace zubarc
