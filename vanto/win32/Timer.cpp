/*
 * Runs timers on kernel timer descriptors and delivers their callbacks on the thread that called
 * start. start hands a descriptor to the manager, whose single thread waits on all of them with
 * epoll; an expiry queues CTimer::complete for the starting thread, and that runs the callbacks.
 * Timer and queued calls share a Token, so a call that comes up after the timer has stopped or
 * gone can tell and does nothing. Locks are taken in the order token mutex, then manager mutex;
 * the watching thread holds only the manager's and touches just the token's atomic flag.
 */
#include "vanto/win32/Timer.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/SignalStack.h"
#include "vanto/win32/Win32Error.h"

namespace vanto {

void TGlobalObjectCreator<ITimerManager>::create(P<ITimerManager>& out) {
    out = newObject<win32::CTimerManager>();
}

}  // namespace vanto

namespace vanto::win32 {

// Held through shared_ptr by the timer, its watch and the queued calls, so it outlives the timer
// when a call is still waiting. The mutex is recursive because a callback, which runs with it
// held, may stop or destroy its own timer.
struct CTimerManager::Token {
    // Held while the timer is started, stopped or destroyed and while its callbacks run.
    std::recursive_mutex mutex;
    CTimer* timer = nullptr;  // null once the timer is gone
    std::atomic<bool> callQueued{false};
};

namespace {

// The id of the stop descriptor in epoll events. Timer ids start at 1, so they never meet it.
constexpr std::uint64_t kStopWatchId = 0;

// "Error creating timer (<the system's text>)."
[[noreturn]] void throwTimerError(int error) {
    throwErrnoError(error, lookupText(String("vanto.win32.CTimer.CreateError"),
                                      String("Error creating timer (%ERRORDESC%).")));
}

timespec timespecOfMilliseconds(std::int64_t milliseconds) {
    timespec result{};
    result.tv_sec = static_cast<time_t>(milliseconds / 1000);
    result.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
    return result;
}

}  // namespace

// The manager.

CTimerManager::CTimerManager() = default;

CTimerManager::~CTimerManager() {
    // The thread has to end before the descriptors it uses are closed.
    if (m_thread.joinable()) {
        ::eventfd_write(m_stopFd, 1);
        m_thread.join();
    }
    for (const auto& [id, watch] : m_watches) {
        ::close(watch.fd);
    }
    if (m_stopFd >= 0) {
        ::close(m_stopFd);
    }
    if (m_epollFd >= 0) {
        ::close(m_epollFd);
    }
}

P<ITimer> CTimerManager::createTimer() {
    return newObject<CTimer>(P<CTimerManager>(this));
}

// Called with m_mutex held. Each step is skipped when an earlier call has done it, so after a
// failure the next start goes on from where this one broke off.
void CTimerManager::startWatching() {
    if (m_thread.joinable()) {
        return;
    }
    if (m_epollFd < 0) {
        m_epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        if (m_epollFd < 0) {
            throwTimerError(errno);
        }
    }
    if (m_stopFd < 0) {
        m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_stopFd < 0) {
            throwTimerError(errno);
        }
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = kStopWatchId;
        if (::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_stopFd, &event) != 0) {
            // Saved because close may change errno. Resetting m_stopFd makes the next attempt
            // create and register a new descriptor.
            const int error = errno;
            ::close(m_stopFd);
            m_stopFd = -1;
            throwTimerError(error);
        }
    }
    try {
        m_thread = std::thread(&CTimerManager::watchLoop, this);
    } catch (const std::system_error& error) {
        throwTimerError(error.code().value());
    }
}

std::uint64_t CTimerManager::watch(int fd, const std::shared_ptr<Token>& token,
                                   std::uint64_t generation, std::uint64_t threadId) {
    std::lock_guard lock(m_mutex);
    startWatching();
    const std::uint64_t id = m_nextWatchId++;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = id;
    // The descriptor may expire as soon as it is added, but watchLoop needs m_mutex to handle the
    // event and so finds the entry made below. If this fails the descriptor still belongs to the
    // caller; once the entry exists, unwatch or the destructor closes it.
    if (::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
        throwTimerError(errno);
    }
    m_watches.emplace(id, Watch{fd, token, generation, threadId});
    return id;
}

void CTimerManager::unwatch(std::uint64_t watchId) {
    std::lock_guard lock(m_mutex);
    const auto found = m_watches.find(watchId);
    if (found == m_watches.end()) {
        return;
    }
    ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, found->second.fd, nullptr);
    ::close(found->second.fd);
    m_watches.erase(found);
}

void CTimerManager::watchLoop() {
    ensureSignalStack();
    epoll_event events[16];
    for (;;) {
        const int count = ::epoll_wait(m_epollFd, events, 16, -1);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < count; ++i) {
            const std::uint64_t id = events[i].data.u64;
            if (id == kStopWatchId) {
                return;
            }
            const auto found = m_watches.find(id);
            if (found == m_watches.end()) {
                continue;  // stopped after the wait returned
            }
            const Watch& watch = found->second;
            std::uint64_t expiries = 0;
            // The read takes the expiry count and makes the descriptor unreadable again. It has to
            // come before the callQueued test: a skipped expiry left unread would wake epoll_wait
            // again at once. Several expiries in one read lead to one call.
            if (::read(watch.fd, &expiries, sizeof expiries) != sizeof expiries) {
                continue;
            }
            // A call that still waits for its thread covers this expiry too.
            if (watch.token->callQueued.exchange(true)) {
                continue;
            }
            const std::shared_ptr<Token> token = watch.token;
            const std::uint64_t generation = watch.generation;
            if (!queueAlertableCall(watch.threadId,
                                    [token, generation] { CTimer::complete(token, generation); })) {
                token->callQueued = false;  // the thread has ended
            }
        }
    }
}

// The timer.

CTimer::CTimer(P<CTimerManager> manager)
    : m_manager(std::move(manager)), m_token(std::make_shared<CTimerManager::Token>()) {
    m_token->timer = this;
}

CTimer::~CTimer() {
    std::lock_guard lock(m_token->mutex);
    // Queued calls hold the token and find the null pointer here, so they never reach the
    // destroyed timer.
    m_token->timer = nullptr;
    callbacks.clear();
    stopLocked();
}

void CTimer::setInterval(std::int32_t milliseconds) {
    std::lock_guard lock(m_token->mutex);
    // Takes effect at the next start; a timer already running keeps its period.
    m_interval = milliseconds;
}

std::int32_t CTimer::getInterval() {
    std::lock_guard lock(m_token->mutex);
    return m_interval;
}

void CTimer::startOnce() {
    {
        std::lock_guard lock(m_token->mutex);
        // Set before start, which returns early for a running timer. A periodic timer that is
        // running therefore stops after its next call.
        m_oneShot = true;
    }
    start();
}

void CTimer::start() {
    std::lock_guard lock(m_token->mutex);
    if (m_running) {
        return;
    }
    if (m_interval < 0) {
        throwTimerError(EINVAL);
    }
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        throwTimerError(errno);
    }
    itimerspec period{};
    period.it_interval = timespecOfMilliseconds(m_interval);
    // An interval of 0 expires at once, and only once.
    period.it_value = m_interval == 0 ? timespec{0, 1} : period.it_interval;
    if (::timerfd_settime(fd, 0, &period, nullptr) != 0) {
        const int error = errno;
        ::close(fd);
        throwTimerError(error);
    }
    // Done before watch, since an expiry can be queued for this thread the moment the descriptor
    // is watched.
    ensureAlertableQueue();
    // Makes calls from before a restart recognizable: one queued with generation 1 is dropped once
    // stop and start have made it 2.
    ++m_generation;
    try {
        m_watchId = m_manager->watch(fd, m_token, m_generation, currentThreadId());
    } catch (...) {
        ::close(fd);
        throw;
    }
    m_running = true;
}

void CTimer::stop() {
    std::lock_guard lock(m_token->mutex);
    stopLocked();
}

void CTimer::stopLocked() {
    if (!m_running) {
        return;
    }
    m_manager->unwatch(m_watchId);
    m_watchId = 0;
    m_running = false;
}

bool CTimer::isRunning() {
    std::lock_guard lock(m_token->mutex);
    return m_running;
}

void CTimer::complete(const std::shared_ptr<CTimerManager::Token>& token,
                      std::uint64_t generation) {
    std::lock_guard lock(token->mutex);
    // Cleared before the checks and the callbacks. An expiry during the callbacks can then queue a
    // new call, and a dropped call does not block those of a later start.
    token->callQueued = false;
    CTimer* const timer = token->timer;
    if (!timer || !timer->m_running || timer->m_generation != generation) {
        return;  // stopped or gone since the expiry
    }
    for (const auto& entry : timer->callbacks.entries()) {
        entry.callback(*timer);
        // The callback may have destroyed the timer, and its callback list with it, so the loop
        // must not go on. The token itself stays valid because the queued call holds it.
        if (token->timer != timer) {
            return;  // a callback let go of the timer
        }
    }
    if (timer->m_oneShot) {
        timer->stopLocked();
    }
}

}  // namespace vanto::win32
