#pragma once
// CPartReadAheadStream reads one part stream (not owned) ahead on a thread of its own, a few
// blocks at a time, so that the source's work (a run's decompression and all below it) overlaps
// with the work on the bytes already delivered. The bytes are the source's as they were; an
// error the source raised is raised by the read that reaches the place where the source raised
// it. Unlike CReadAheadStream (the parts of a multi-part stream, each read to its end), it can
// be paused in the middle of its source and go on with what it read.
//
// Between a read and the next pause(), restart() or the destruction the source belongs to the
// thread: the caller touches the source, and every stream below it, only after one of those.
// pause() keeps what was read ahead (the next read goes on with it), restart() drops it (the
// next read begins where the source stands then). One caller thread; CError.

#include "zubarc/PartStream.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zubarc {

class CPartReadAheadStream : public IPartStream {
public:
    static constexpr std::int32_t kDefaultBlockSize = 262144;
    static constexpr std::int32_t kDefaultBlocks = 8;

    explicit CPartReadAheadStream(IPartStream* source, std::int32_t blockSize = kDefaultBlockSize,
                                  std::int32_t blocks = kDefaultBlocks);
    ~CPartReadAheadStream() override;
    CPartReadAheadStream(const CPartReadAheadStream&) = delete;
    CPartReadAheadStream& operator=(const CPartReadAheadStream&) = delete;

    // The thread finishes the read it is in and reads no further until the next read.
    void pause();
    // What was read ahead is dropped, the position is 0 again.
    void restart();

    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    bool isAtEnd() override;
    std::int64_t getSize() override { return -1; }
    std::int64_t getPosition() override { return m_position; }
    bool isSeekable() override { return false; }
    void seek(std::int64_t position) override;

private:
    struct SBlock {
        std::vector<std::uint8_t> data;
        std::int32_t length = 0;
        // The source was at its end after this block (or delivered nothing): no block follows.
        bool last = false;
        std::exception_ptr error;
    };

    void run();
    // Hands the current block back and waits for the next one.
    void nextBlock();
    // Waits until the thread is in no read of the source.
    void stopReading(std::unique_lock<std::mutex>& lock);

    IPartStream* m_source;
    const std::int32_t m_blockSize;

    std::mutex m_mutex;
    std::condition_variable m_wakeReader;
    std::condition_variable m_wakeThread;
    std::vector<std::unique_ptr<SBlock>> m_free;
    std::deque<std::unique_ptr<SBlock>> m_ready;
    bool m_reading = false;     // the thread may read the source
    bool m_inSource = false;    // the thread is in a read of the source
    bool m_sourceDone = false;  // the last block is read (or an error)
    bool m_quit = false;

    // The caller's side.
    std::unique_ptr<SBlock> m_current;
    std::int32_t m_currentPosition = 0;
    std::int64_t m_position = 0;
    bool m_paused = true;
    std::thread m_thread;
};

}  // namespace zubarc
