#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

#include "curl/HttpDownload.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"
#include "vanto/data/BufferedIOStream.h"

namespace curl {

// A download read as an input stream while it arrives: a thread of its own runs the transfer
// from construction on and queues the body; the consumer reads from the queue.
//
// - Reads wait: read and readFully until the asked bytes are there, the download has ended,
//   failed or the stream was closed; readImmediate and skipImmediate take only what is queued.
// - At most kBufferLimit bytes wait unread, in one ring of that size: the download then waits
//   for the reader instead of failing. Each side copies outside the lock, and wakes the other
//   only when that one waits for what it has just done. A reader waiting on an empty ring
//   gets the bytes copied straight into its buffer.
// - Errors of the transfer (network errors, a connection cut before the announced length, the
//   stall time-out, a cancel) are kept and raised, as copies, by the next read, skip or write;
//   a failed download never reads as a complete one (isEndOfStream stays false).
// - close and destruction set the cancel signal and wait for the thread, which ends within
//   about a second even when the server sends nothing.
// getSize is the announced length (-1 until known or when none), getPosition the bytes read.
// One consumer thread; the download thread is the only other one. A write of the consumer
// queues its bytes like the download does (waiting for room the same way).
class CHttpInStream : public vanto::CBufferedIOStream, public IDownloadListener {
public:
    // 10 MiB: enough for any burst of the network, bounded for slow readers.
    static constexpr std::int64_t kBufferLimit = 10 * 1024 * 1024;

    // Starts the download; cancel may be a signal shared with the creator, or null.
    CHttpInStream(const vanto::String& url, const vanto::P<vanto::ISignal>& cancel = nullptr);
    ~CHttpInStream() override;

    bool isFinished();

    // IInStream
    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override;
    // IOutStream
    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override {}
    // IStreamBase
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    vanto::P<vanto::IURI> getURI() override;

    // IDownloadListener, on the download thread.
    bool onDownloadData(const void* data, std::int32_t length, std::int64_t downloaded,
                        std::int64_t contentLength, double bytesPerSecond) override;

private:
    void threadHandler();
    // Queues count bytes, waiting for room; false when the stream was stopped first.
    bool enqueue(const void* data, std::int32_t count);
    // Takes up to count bytes (copying them when buffer is given), waiting until that many
    // were taken or nothing more will come when wait is set. Raises the stored error instead of
    // a result of 0 bytes.
    std::int32_t take(std::uint8_t* buffer, std::int32_t count, bool wait);
    // The bytes queued and not read; under the lock.
    std::int64_t queued() const { return m_written - m_taken; }
    // Wakes the reader when what it waits for is there or will never come; under the lock.
    void wakeReader();
    void throwStoredError();
    // Closed or cancelled; the download thread asks it under the lock.
    bool stopped();
    void stopAndJoin();

    vanto::P<CHttpDownload> m_download;
    vanto::P<vanto::IThread> m_thread;
    std::mutex m_mutex;
    // Writers (the download and the consumer's write) queue one at a time.
    std::mutex m_writeMutex;
    std::condition_variable m_readable;
    std::condition_variable m_writable;
    // The ring: bytes m_taken up to m_written (counted from the start) are queued, at those
    // offsets modulo kBufferLimit. The writer owns the free part, the reader the queued part,
    // so each copies without the lock and moves its count under it.
    // Its pages are only touched as the download fills them.
    const std::unique_ptr<std::uint8_t[]> m_ring =
        std::make_unique_for_overwrite<std::uint8_t[]>(kBufferLimit);
    std::int64_t m_written = 0;
    std::int64_t m_taken = 0;
    // What a waiting side needs: the reader the queued bytes, the writer free room; 0 while
    // that side does not wait.
    std::int64_t m_readerWants = 0;
    std::int64_t m_writerWants = 0;
    // A reader waiting on an empty ring offers the rest of its buffer: the download copies
    // into it (m_directBusy while it does, without the lock) and counts what it put there.
    std::uint8_t* m_direct = nullptr;
    std::int64_t m_directRoom = 0;
    std::int64_t m_directFilled = 0;
    bool m_directBusy = false;
    vanto::P<vanto::ISignal> m_cancel;
    vanto::P<vanto::ISignal> m_finished;
    // The error that ended the transfer, raised again to the reader as often as it asks.
    std::exception_ptr m_error;
    vanto::P<vanto::IURI> m_uri;
    std::int64_t m_contentLength = -1;
    bool m_closed = false;
    // The download has ended (the finished signal is set too, for whoever waits on it).
    bool m_done = false;
    bool m_cancelSeen = false;
    std::chrono::steady_clock::time_point m_lastCancelTest{};
};

}  // namespace curl
