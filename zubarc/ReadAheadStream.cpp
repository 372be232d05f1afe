/*
 * Passes a source's bytes from a producer thread to the reader through a bounded queue of buffers.
 * beginPart only prepares the part; the first read or isAtEnd starts the thread, readAhead fills
 * m_ready, and nextBuffer takes from it and hands used buffers back through m_spare. m_lock guards
 * both lists and the stop, finished and failure state, and one condition variable wakes either
 * side. The reader's own calls to the source go through sourceIdle or follow stopReading.
 */
#include "zubarc/ReadAheadStream.h"

#include "zubarc/Error.h"

#include <algorithm>
#include <cstring>

namespace zubarc {

// Zero is raised to one for both: with no buffers allowed the thread would wait for room for ever,
// and with empty buffers it would loop without reading.
CReadAheadStream::CReadAheadStream(IMultiPartStream* source, std::size_t bufferSize,
                                   std::size_t buffers)
    : m_source(source),
      m_bufferSize(std::max<std::size_t>(1, bufferSize)),
      m_buffers(std::max<std::size_t>(1, buffers)) {}

CReadAheadStream::~CReadAheadStream() {
    stopReading();
}

// Having no thread counts as idle. A finished thread is joined here, so later calls take the short
// way out.
bool CReadAheadStream::sourceIdle() {
    if (!m_thread.joinable()) {
        return true;
    }
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (!m_finished) {
            return false;
        }
    }
    // The thread touches the source no more once it has finished.
    m_thread.join();
    return true;
}

// The previous thread must be joined by now, because assigning to a joinable std::thread ends the
// process. The flags are reset before the new thread exists, so a waiting reader cannot take an
// old m_finished for the end.
void CReadAheadStream::startReading() {
    m_started = true;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_finished = false;
        m_stop = false;
        m_failure = nullptr;
    }
    m_thread = std::thread([this] { readAhead(); });
}

// m_stop is looked at between buffers only, so this waits until the thread has filled the buffer
// it is working on.
void CReadAheadStream::stopReading() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
    const std::lock_guard<std::mutex> lock(m_lock);
    m_stop = false;
}

void CReadAheadStream::readAhead() {
    try {
        for (;;) {
            Buffer buffer;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                // With four buffers the thread goes on only while at most three are ready, so the
                // ready ones and the one being filled never exceed four.
                m_changed.wait(lock, [this] { return m_stop || m_ready.size() < m_buffers; });
                if (m_stop) {
                    m_finished = true;
                    break;
                }
                if (!m_spare.empty()) {
                    buffer = std::move(m_spare.back());
                    m_spare.pop_back();
                }
            }
            // A spare buffer may have been cut to a short length, so it gets its full size back.
            // The filling runs without the lock, which lets the reader take ready buffers
            // meanwhile.
            buffer.resize(m_bufferSize);
            std::size_t filled = 0;
            bool ended = false;
            while (filled < buffer.size()) {
                if (m_source->isAtEnd()) {
                    ended = true;
                    break;
                }
                const auto ask = static_cast<std::int32_t>(
                    std::min<std::size_t>(buffer.size() - filled, INT32_MAX));
                const std::int32_t got = m_source->read(buffer.data() + filled, ask);
                if (got <= 0) {
                    ended = true;
                    break;
                }
                filled += static_cast<std::size_t>(got);
            }
            // Asking again catches a part that ends exactly with the buffer. For 8 bytes and
            // buffers of 4, the second buffer is already marked as the end and no empty round
            // follows.
            ended = ended || m_source->isAtEnd();
            buffer.resize(filled);
            {
                // The last buffer and the end flag change under one lock, so the reader cannot see
                // the end without the data.
                const std::lock_guard<std::mutex> lock(m_lock);
                if (filled > 0) {
                    m_ready.push_back(std::move(buffer));
                }
                m_finished = ended;
            }
            m_changed.notify_all();
            if (ended) {
                break;
            }
        }
    } catch (...) {
        {
            // An exception leaving the thread's function would end the process, so it is kept for
            // nextBuffer to rethrow.
            const std::lock_guard<std::mutex> lock(m_lock);
            m_failure = std::current_exception();
            m_finished = true;
        }
        m_changed.notify_all();
    }
}

bool CReadAheadStream::nextBuffer() {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_current.capacity() > 0) {
        m_spare.push_back(std::move(m_current));
    }
    m_current = {};
    m_currentPosition = 0;
    // Ready buffers are handed out before the failure is looked at, so the bytes queued ahead of
    // an error still reach the reader.
    m_changed.wait(lock, [this] { return !m_ready.empty() || m_finished; });
    if (!m_ready.empty()) {
        m_current = std::move(m_ready.front());
        m_ready.pop_front();
        lock.unlock();
        // Taking a buffer made room, which the thread may be waiting for.
        m_changed.notify_all();
        return true;
    }
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    return false;
}

// The thread must be gone before the queue and flags are reset, or it could still add a buffer of
// the old pass.
void CReadAheadStream::restart() {
    stopReading();
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_ready.clear();
        m_finished = false;
        m_failure = nullptr;
    }
    m_current.clear();
    m_currentPosition = 0;
    m_partBegun = false;
    m_started = false;
    m_partNumber = -1;
    m_maxPartLength = -1;
    m_partPosition = 0;
    m_totalPosition = 0;
    m_partSize = -1;
}

std::int64_t CReadAheadStream::getMinPartLength() {
    return sourceIdle() ? m_source->getMinPartLength() : -1;
}

void CReadAheadStream::beginPart(std::int64_t maxPartLength) {
    // A part that was never read from may be passed over, but a started one must be at its end.
    // After a read-ahead error isAtEnd stays false, so this throws until restart clears the
    // failure.
    if (m_started && !isAtEnd()) {
        throw CError(kWrongState, "CReadAheadStream: end of part not yet reached.");
    }
    stopReading();
    m_source->beginPart(maxPartLength);
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_ready.clear();
        m_finished = false;
        m_failure = nullptr;
    }
    m_current.clear();
    m_currentPosition = 0;
    m_partBegun = true;
    m_started = false;
    m_partNumber = m_source->getPartNumber();
    m_maxPartLength = maxPartLength;
    m_partPosition = 0;
    m_partSize = -1;
}

std::int32_t CReadAheadStream::read(void* buffer, std::int32_t count) {
    if (!m_partBegun) {
        throw CError(kWrongState, "CReadAheadStream: part not begun.");
    }
    if (!m_started) {
        startReading();
    }
    auto* const out = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    // Goes on across buffers until count is met, so a short result means the part's end. For a
    // count of 10 with 4 bytes left in the current buffer, it copies 4 and then 6 from the next if
    // that holds enough.
    while (done < count) {
        if (m_currentPosition == m_current.size()) {
            if (!nextBuffer()) {
                break;
            }
            continue;
        }
        const auto n = static_cast<std::int32_t>(std::min<std::size_t>(
            static_cast<std::size_t>(count - done), m_current.size() - m_currentPosition));
        if (out != nullptr) {
            std::memcpy(out + done, m_current.data() + m_currentPosition,
                        static_cast<std::size_t>(n));
        }
        m_currentPosition += static_cast<std::size_t>(n);
        done += n;
    }
    m_partPosition += done;
    m_totalPosition += done;
    return done;
}

bool CReadAheadStream::isAtEnd() {
    if (!m_partBegun) {
        return false;
    }
    if (m_currentPosition < m_current.size()) {
        return false;
    }
    // Whether an unread part is empty is known only by reading, so the question itself starts the
    // thread.
    if (!m_started) {
        startReading();
    }
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return !m_ready.empty() || m_finished; });
    // An error is thrown by the next read.
    return m_ready.empty() && !m_failure;
}

bool CReadAheadStream::isEndOfStream() {
    // The order matters: isAtEnd waits for the thread to finish, sourceIdle joins it, and then the
    // source may be asked from this thread.
    return isAtEnd() && sourceIdle() && m_source->isEndOfStream();
}

std::int64_t CReadAheadStream::getSize() {
    if (sourceIdle()) {
        m_partSize = m_source->getSize();
    }
    return m_partSize;
}

void CReadAheadStream::seek(std::int64_t) {
    throw CError(kNotSupported, "CReadAheadStream: Seek is not supported");
}

std::int64_t CReadAheadStream::estimateTotalLength(std::int64_t maxPartLength,
                                                   std::int32_t& partCount) {
    // Set first, so that the caller gets -1 as the count too when the source is busy.
    partCount = -1;
    return sourceIdle() ? m_source->estimateTotalLength(maxPartLength, partCount) : -1;
}

std::int64_t CReadAheadStream::getUsedPartLength(std::int64_t maxPartLength) {
    return sourceIdle() ? m_source->getUsedPartLength(maxPartLength) : -1;
}

}  // namespace zubarc
