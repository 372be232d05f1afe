#include "curl/HttpInStream.h"

#include <chrono>
#include <exception>

#include "vanto/core/URI.h"
#include "vanto/data/StreamErrors.h"

namespace curl {

namespace {

// How often a waiting side looks at a cancel signal that may be set from outside.
constexpr std::chrono::milliseconds kCancelPoll{50};
constexpr std::chrono::milliseconds kCancelTestInterval{10};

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
    m_changed.notify_all();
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
    }
    m_changed.notify_all();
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
    std::unique_lock lock(m_mutex);
    // A slow reader holds the download up instead of failing it.
    while (!stopped() && CBufferedIOStream::getSize() > 0 &&
           CBufferedIOStream::getSize() + length > kBufferLimit) {
        m_changed.wait_for(lock, kCancelPoll);
    }
    if (stopped()) {
        return false;
    }
    if (m_contentLength < 0) {
        m_contentLength = contentLength;
    }
    CBufferedIOStream::write(data, length);
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void CHttpInStream::waitForData(std::unique_lock<std::mutex>& lock, std::int32_t count) {
    while (!m_error && !m_closed && !m_done && CBufferedIOStream::getSize() < count) {
        m_changed.wait_for(lock, kCancelPoll);
    }
}

void CHttpInStream::throwStoredError() {
    if (m_error) {
        std::rethrow_exception(m_error);
    }
}

void CHttpInStream::readFully(void* buffer, std::int32_t count) {
    std::unique_lock lock(m_mutex);
    throwStoredError();
    waitForData(lock, count);
    throwStoredError();
    CBufferedIOStream::readFully(buffer, count);
    m_bytesRead += count;
    lock.unlock();
    m_changed.notify_all();
}

std::int32_t CHttpInStream::read(void* buffer, std::int32_t count) {
    std::unique_lock lock(m_mutex);
    throwStoredError();
    waitForData(lock, count);
    if (CBufferedIOStream::getSize() == 0) {
        throwStoredError();
    }
    const std::int32_t got = CBufferedIOStream::read(buffer, count);
    m_bytesRead += got;
    lock.unlock();
    m_changed.notify_all();
    return got;
}

std::int32_t CHttpInStream::readImmediate(void* buffer, std::int32_t count) {
    std::unique_lock lock(m_mutex);
    throwStoredError();
    const std::int32_t got = CBufferedIOStream::read(buffer, count);
    m_bytesRead += got;
    lock.unlock();
    m_changed.notify_all();
    return got;
}

void CHttpInStream::skipFully(std::int32_t count) {
    std::unique_lock lock(m_mutex);
    throwStoredError();
    waitForData(lock, count);
    throwStoredError();
    CBufferedIOStream::skipFully(count);
    m_bytesRead += count;
    lock.unlock();
    m_changed.notify_all();
}

std::int32_t CHttpInStream::skip(std::int32_t count) {
    std::unique_lock lock(m_mutex);
    throwStoredError();
    waitForData(lock, count);
    if (CBufferedIOStream::getSize() == 0) {
        throwStoredError();
    }
    const std::int32_t skipped = CBufferedIOStream::skip(count);
    m_bytesRead += skipped;
    lock.unlock();
    m_changed.notify_all();
    return skipped;
}

std::int32_t CHttpInStream::skipImmediate(std::int32_t count) {
    std::unique_lock lock(m_mutex);
    throwStoredError();
    const std::int32_t skipped = CBufferedIOStream::skip(count);
    m_bytesRead += skipped;
    lock.unlock();
    m_changed.notify_all();
    return skipped;
}

bool CHttpInStream::isEndOfStream() {
    const std::lock_guard lock(m_mutex);
    return m_done && !m_error && CBufferedIOStream::getSize() == 0;
}

void CHttpInStream::write(const void* buffer, std::int32_t count) {
    const std::lock_guard lock(m_mutex);
    throwStoredError();
    CBufferedIOStream::write(buffer, count);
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
    return m_bytesRead;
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
