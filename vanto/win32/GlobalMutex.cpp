/*
 * Implements a lock between processes with flock on a file, beneath a recursive mutex that orders
 * the threads of this process. Taking the lock goes through m_threads first and reaches the file
 * only at depth 0; unlock goes the opposite way. m_depth is therefore touched only while m_threads
 * is held. Each successful lock or tryLock needs one unlock by the same thread.
 */
#include "vanto/win32/GlobalMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "vanto/core/Exception.h"
#include "vanto/win32/RuntimePaths.h"

namespace vanto::win32 {
namespace {

// Repeats a call broken off by a signal; any other failure is left in errno, which tryLock
// examines.
int flockRetrying(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

CGlobalMutexImpl::CGlobalMutexImpl(const String& name) : m_name(name) {
    try {
        const std::string path =
            runtimeDirectory() + "/" + encodeFileName(name.toStdString()) + ".lock";
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } catch (const std::exception&) {
        m_fd = -1;
    }
    if (m_fd < 0) {
        throw CException(String("Error createing global mutex ") + name, String("Error"));
    }
}

CGlobalMutexImpl::~CGlobalMutexImpl() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void CGlobalMutexImpl::throwLockError() const {
    throw CException(String("Error locking global mutex ") + m_name, String("Error"));
}

void CGlobalMutexImpl::lock() {
    // The file lock belongs to the open file, which all threads share through m_fd, so it cannot
    // keep them apart; this mutex must come first.
    m_threads.lock();
    if (m_depth == 0 && flockRetrying(m_fd, LOCK_EX) != 0) {
        m_threads.unlock();
        throwLockError();
    }
    ++m_depth;
}

bool CGlobalMutexImpl::tryLock(std::int32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers both locks. A negative timeout counts as 0, which still makes one
    // attempt at each.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    if (!m_threads.try_lock_until(deadline)) {
        return false;
    }
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    // The file lock has no timed form: poll it, at first often, then every 10 ms.
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (flockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_depth = 1;
            return true;
        }
        if (errno != EWOULDBLOCK || Clock::now() >= deadline) {
            m_threads.unlock();
            return false;
        }
        // The pauses run 1, 2, 4, 8, then 10 ms, each cut to the time left.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - Clock::now()));
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
}

void CGlobalMutexImpl::unlock() {
    if (m_depth > 0 && --m_depth == 0) {
        flockRetrying(m_fd, LOCK_UN);
    }
    m_threads.unlock();
}

}  // namespace vanto::win32
