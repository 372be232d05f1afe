#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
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
// - At most kBufferLimit bytes wait unread: the download then waits for the reader instead of
//   failing.
// - Errors of the transfer (network errors, a connection cut before the announced length, the
//   stall time-out, a cancel) are kept and raised, as copies, by the next read, skip or write;
//   a failed download never reads as a complete one (isEndOfStream stays false).
// - close and destruction set the cancel signal and wait for the thread, which ends within
//   about a second even when the server sends nothing.
// getSize is the announced length (-1 until known or when none), getPosition the bytes read.
// One consumer thread; the download thread is the only other one.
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
    // Waits under the lock until count bytes are queued or nothing more will come.
    void waitForData(std::unique_lock<std::mutex>& lock, std::int32_t count);
    void throwStoredError();
    // Closed or cancelled; the download thread asks it under the lock.
    bool stopped();
    void stopAndJoin();

    vanto::P<CHttpDownload> m_download;
    vanto::P<vanto::IThread> m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    vanto::P<vanto::ISignal> m_cancel;
    vanto::P<vanto::ISignal> m_finished;
    // The error that ended the transfer, raised again to the reader as often as it asks.
    std::exception_ptr m_error;
    vanto::P<vanto::IURI> m_uri;
    std::int64_t m_contentLength = -1;
    std::int64_t m_bytesRead = 0;
    bool m_closed = false;
    // The download has ended (the finished signal is set too, for whoever waits on it).
    bool m_done = false;
    bool m_cancelSeen = false;
    std::chrono::steady_clock::time_point m_lastCancelTest{};
};

}  // namespace curl
