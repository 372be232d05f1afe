#include "curl/HttpInStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <utility>

#include "vanto/core/URI.h"
#include "vanto/data/StreamErrors.h"

namespace curl {

namespace {

// How often a waiting side looks at a cancel signal that may be set from outside.
constexpr std::chrono::milliseconds kCancelPoll{50};
constexpr std::chrono::milliseconds kCancelTestInterval{10};
// A download held up by a full ring goes on once this much room is free (or what it still has
// to queue, when less): a slow reader's every small read does not wake it.
constexpr std::int64_t kWriterWakeRoom = 1024 * 1024;

}  // namespace

CHttpInStream::CHttpInStream(const vanto::String& url, const vanto::P<vanto::ISignal>& cancel)
    : m_download(vanto::newObject<CHttpDownload>(url, this, false)),
      m_cancel(cancel ? cancel : vanto::createSignal()),
      m_finished(vanto::createSignal()),
      m_uri(vanto::newObject<vanto::CURI>(url)) {
    m_download->setCancelSignal(m_cancel);
    m_thread = vanto::createThroughThreadManager(
        vanto::bindMethodCallback(this, &CHttpInStream::threadHandler, false));
}

CHttpInStream::~CHttpInStream() {
    stopAndJoin();
    m_download->removeListener(this);
}

void CHttpInStream::stopAndJoin() {
    m_cancel->set();
    {
        const std::lock_guard lock(m_mutex);
        m_cancelSeen = true;
    }
    m_readable.notify_all();
    m_writable.notify_all();
    if (m_thread) {
        m_thread->join(0);
        m_thread = nullptr;
    }
}

void CHttpInStream::threadHandler() {
    std::exception_ptr error;
    try {
        m_download->perform();
    } catch (const vanto::CException&) {
        error = std::current_exception();
    } catch (const std::exception& caught) {
        error = std::make_exception_ptr(
            vanto::CError(vanto::String::fromUTF8Bytes(caught.what()),
                          "std::exception in CHttpInStream::threadHandler"));
    } catch (...) {
        error =
            std::make_exception_ptr(vanto::CError("unknown error in CHttpInStream::threadHandler"));
    }
    {
        const std::lock_guard lock(m_mutex);
        m_error = error;
        m_done = true;
        m_finished->set();
        m_readerWants = 0;
    }
    m_readable.notify_all();
}

bool CHttpInStream::stopped() {
    if (m_closed) {
        return true;
    }
    // Testing the signal costs a system call: look at it every few milliseconds only.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastCancelTest >= kCancelTestInterval) {
        m_lastCancelTest = now;
        m_cancelSeen = m_cancel->isSet();
    }
    return m_cancelSeen;
}

bool CHttpInStream::onDownloadData(const void* data, std::int32_t length, std::int64_t,
                                   std::int64_t contentLength, double) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_contentLength < 0) {
            m_contentLength = contentLength;
        }
    }
    return enqueue(data, length);
}

bool CHttpInStream::enqueue(const void* data, std::int32_t count) {
    const std::lock_guard writing(m_writeMutex);
    const auto* from = static_cast<const std::uint8_t*>(data);
    std::int64_t left = count;
    std::unique_lock lock(m_mutex);
    while (left > 0) {
        // A slow reader holds the download up instead of failing it.
        while (!stopped() && queued() == kBufferLimit) {
            m_writerWants = std::min(left, kWriterWakeRoom);
            m_writable.wait_for(lock, kCancelPoll);
        }
        m_writerWants = 0;
        if (stopped()) {
            return false;
        }
        if (m_direct != nullptr && queued() == 0) {
            // A reader waits with room of its own: the bytes go there and skip the ring.
            const std::int64_t n = std::min(left, m_directRoom);
            std::uint8_t* const to = m_direct;
            m_direct = n == m_directRoom ? nullptr : m_direct + n;
            m_directRoom -= n;
            m_directBusy = true;
            lock.unlock();
            std::memcpy(to, from, static_cast<std::size_t>(n));
            lock.lock();
            m_directBusy = false;
            m_directFilled += n;
            m_written += n;
            m_taken += n;
            from += n;
            left -= n;
            wakeReader();
            continue;
        }
        const std::int64_t room = kBufferLimit - queued();
        const std::int64_t at = m_written % kBufferLimit;
        const std::int64_t n = std::min({left, room, kBufferLimit - at});
        lock.unlock();
        std::memcpy(m_ring.get() + at, from, static_cast<std::size_t>(n));
        lock.lock();
        m_written += n;
        from += n;
        left -= n;
        wakeReader();
    }
    return true;
}

void CHttpInStream::wakeReader() {
    if (m_readerWants > 0 &&
        (queued() + m_directFilled >= m_readerWants || m_done || m_error || m_closed)) {
        m_readerWants = 0;
        m_readable.notify_one();
    }
}

std::int32_t CHttpInStream::take(std::uint8_t* buffer, std::int32_t count, bool wait) {
    std::unique_lock lock(m_mutex);
    throwStoredError();
    std::int32_t done = 0;
    while (done < count) {
        if (queued() == 0) {
            if (!wait || m_error || m_closed || m_done) {
                break;
            }
            // Woken once the rest of the piece (or as much as the ring holds) is there. The
            // download may copy straight into the buffer meanwhile: the ring is empty.
            m_readerWants = std::min<std::int64_t>(count - done, kBufferLimit);
            if (buffer != nullptr) {
                m_direct = buffer + done;
                m_directRoom = count - done;
            }
            m_readable.wait_for(lock, kCancelPoll);
            m_direct = nullptr;
            m_directRoom = 0;
            while (m_directBusy) {
                // Woken by the time limit while the download copies into the buffer.
                m_readable.wait_for(lock, std::chrono::milliseconds(1));
            }
            done += static_cast<std::int32_t>(std::exchange(m_directFilled, 0));
            continue;
        }
        const std::int64_t at = m_taken % kBufferLimit;
        const auto n = static_cast<std::int32_t>(
            std::min({static_cast<std::int64_t>(count - done), queued(), kBufferLimit - at}));
        if (buffer != nullptr) {
            lock.unlock();
            std::memcpy(buffer + done, m_ring.get() + at, static_cast<std::size_t>(n));
            lock.lock();
        }
        m_taken += n;
        done += n;
        if (m_writerWants > 0 && kBufferLimit - queued() >= m_writerWants) {
            m_writerWants = 0;
            m_writable.notify_one();
        }
    }
    m_readerWants = 0;
    if (done == 0 && count > 0) {
        throwStoredError();
    }
    return done;
}

void CHttpInStream::throwStoredError() {
    if (m_error) {
        std::rethrow_exception(m_error);
    }
}

void CHttpInStream::readFully(void* buffer, std::int32_t count) {
    if (take(static_cast<std::uint8_t*>(buffer), count, true) < count) {
        const std::lock_guard lock(m_mutex);
        throwStoredError();
        throw vanto::CEndOfStreamError();
    }
}

std::int32_t CHttpInStream::read(void* buffer, std::int32_t count) {
    return take(static_cast<std::uint8_t*>(buffer), count, true);
}

std::int32_t CHttpInStream::readImmediate(void* buffer, std::int32_t count) {
    return take(static_cast<std::uint8_t*>(buffer), count, false);
}

void CHttpInStream::skipFully(std::int32_t count) {
    if (take(nullptr, count, true) < count) {
        const std::lock_guard lock(m_mutex);
        throwStoredError();
        throw vanto::CEndOfStreamError();
    }
}

std::int32_t CHttpInStream::skip(std::int32_t count) {
    return take(nullptr, count, true);
}

std::int32_t CHttpInStream::skipImmediate(std::int32_t count) {
    return take(nullptr, count, false);
}

bool CHttpInStream::isEndOfStream() {
    const std::lock_guard lock(m_mutex);
    return m_done && !m_error && queued() == 0;
}

void CHttpInStream::write(const void* buffer, std::int32_t count) {
    {
        const std::lock_guard lock(m_mutex);
        throwStoredError();
    }
    enqueue(buffer, count);
}

std::int32_t CHttpInStream::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return count;
}

bool CHttpInStream::isFinished() {
    const std::lock_guard lock(m_mutex);
    return m_done;
}

std::int64_t CHttpInStream::getPosition() {
    const std::lock_guard lock(m_mutex);
    return m_taken;
}

std::int64_t CHttpInStream::getSize() {
    const std::lock_guard lock(m_mutex);
    return m_contentLength;
}

bool CHttpInStream::isClosed() {
    const std::lock_guard lock(m_mutex);
    return m_closed;
}

void CHttpInStream::close() {
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    stopAndJoin();
}

vanto::P<vanto::IURI> CHttpInStream::getURI() {
    return m_uri;
}

}  // namespace curl
