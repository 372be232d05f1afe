/*
 * Reads a part stream ahead on a thread of its own, so that the caller can work on one block while
 * the next are being fetched. Blocks circulate from m_free through the source read to m_ready,
 * become m_current, and return to m_free. m_mutex guards the two queues and the flags shared with
 * the thread; the position within the current block belongs to the caller's side. pause or restart
 * must come before the caller touches the source itself, and the next read sets the thread going
 * again.
 */
#include "zubarc/PartReadAheadStream.h"

#include "zubarc/Error.h"

#include <algorithm>
#include <cstring>

namespace zubarc {

CPartReadAheadStream::CPartReadAheadStream(IPartStream* source, std::int32_t blockSize,
                                           std::int32_t blocks)
    : m_source(source), m_blockSize(std::max<std::int32_t>(1, blockSize)) {
    for (std::int32_t i = 0; i < std::max<std::int32_t>(1, blocks); ++i) {
        auto block = std::make_unique<SBlock>();
        block->data.resize(static_cast<std::size_t>(m_blockSize));
        m_free.push_back(std::move(block));
    }
}

CPartReadAheadStream::~CPartReadAheadStream() {
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_wakeThread.notify_all();
    }
    // Waits for a source read under way, so the source must outlive this object.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CPartReadAheadStream::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wakeThread.wait(
            lock, [this] { return m_quit || (m_reading && !m_sourceDone && !m_free.empty()); });
        if (m_quit) {
            return;
        }
        std::unique_ptr<SBlock> block = std::move(m_free.back());
        m_free.pop_back();
        m_inSource = true;
        // The lock is released during the slow read so that the caller can go on taking ready
        // blocks; m_inSource shows meanwhile that the source is in use.
        lock.unlock();
        block->length = 0;
        block->last = false;
        block->error = nullptr;
        try {
            block->length =
                std::max<std::int32_t>(0, m_source->read(block->data.data(), m_blockSize));
            block->last = block->length == 0 || m_source->isAtEnd();
        } catch (...) {
            // An exception leaving the thread would end the program, so it travels in the block
            // and reaches the caller after the data read before it. The length is cleared because
            // isAtEnd may throw after it was set.
            block->length = 0;
            block->error = std::current_exception();
        }
        lock.lock();
        m_inSource = false;
        if (block->last || block->error) {
            m_sourceDone = true;
        }
        m_ready.push_back(std::move(block));
        m_wakeReader.notify_all();
    }
}

// Clearing m_reading prevents a new source read, and the wait lets a running one finish. Its block
// is queued under the same lock, so it is in m_ready when this returns.
void CPartReadAheadStream::stopReading(std::unique_lock<std::mutex>& lock) {
    m_reading = false;
    m_wakeReader.wait(lock, [this] { return !m_inSource; });
}

void CPartReadAheadStream::pause() {
    if (m_paused) {
        return;
    }
    std::unique_lock lock(m_mutex);
    stopReading(lock);
    m_paused = true;
}

void CPartReadAheadStream::restart() {
    {
        std::unique_lock lock(m_mutex);
        stopReading(lock);
        if (m_current) {
            m_free.push_back(std::move(m_current));
        }
        // Unlike pause, which keeps the blocks already read, this discards them, so reading goes
        // on from wherever the source then stands.
        while (!m_ready.empty()) {
            m_free.push_back(std::move(m_ready.front()));
            m_ready.pop_front();
        }
        m_sourceDone = false;
    }
    m_currentPosition = 0;
    m_position = 0;
    m_paused = true;
}

// Must not be called when the current block is the last or holds an error: the thread has stopped
// then and the wait would not end. The used block goes back first, since with a single block the
// thread could not continue otherwise.
void CPartReadAheadStream::nextBlock() {
    std::unique_lock lock(m_mutex);
    if (m_current) {
        m_free.push_back(std::move(m_current));
        m_wakeThread.notify_one();
    }
    m_currentPosition = 0;
    // A block that is not the last is always followed by another.
    m_wakeReader.wait(lock, [this] { return !m_ready.empty(); });
    m_current = std::move(m_ready.front());
    m_ready.pop_front();
}

std::int32_t CPartReadAheadStream::read(void* buffer, std::int32_t count) {
    if (m_paused) {
        {
            const std::lock_guard lock(m_mutex);
            m_reading = true;
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
            }
            m_wakeThread.notify_one();
        }
        m_paused = false;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    while (done < count) {
        if (!m_current || m_currentPosition == m_current->length) {
            // The failed block stays current, so further reads throw again until restart.
            if (m_current && m_current->error) {
                // The read that reaches the source's error fails as the source's read did.
                std::rethrow_exception(m_current->error);
            }
            if (m_current && m_current->last) {
                break;
            }
            nextBlock();
            continue;
        }
        const std::int32_t n = std::min(count - done, m_current->length - m_currentPosition);
        if (out != nullptr) {
            std::memcpy(out + done, m_current->data.data() + m_currentPosition,
                        static_cast<std::size_t>(n));
        }
        m_currentPosition += n;
        m_position += n;
        done += n;
    }
    return done;
}

// False until a read has fetched the last block, so even an empty source needs one read first.
bool CPartReadAheadStream::isAtEnd() {
    return m_current && !m_current->error && m_current->last &&
           m_currentPosition == m_current->length;
}

void CPartReadAheadStream::seek(std::int64_t) {
    throw CError(kNotSupported, "CPartReadAheadStream: Seek is not supported");
}

}  // namespace zubarc
