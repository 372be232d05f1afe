#include "vanto/win32/MessageQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vanto/win32/AlertableCalls.h"

namespace vanto::win32 {
namespace {

constexpr std::uint32_t kShortestTimerPeriodMs = 10;

struct WindowTimer {
    WindowHandle window;
    std::uintptr_t id;
    int fd;
};

class ThreadQueue {
public:
    explicit ThreadQueue(int wakeFd) : m_wakeFd(wakeFd) {}
    ~ThreadQueue() {
        for (const WindowTimer& timer : m_timers) {
            ::close(timer.fd);
        }
        ::close(m_wakeFd);
    }
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    int wakeFd() const { return m_wakeFd; }

    void post(const Message& message) {
        {
            std::lock_guard lock(m_mutex);
            m_posted.push_back(message);
        }
        notify();
    }

    void postQuit(int exitCode) {
        {
            std::lock_guard lock(m_mutex);
            m_quitPending = true;
            m_quitCode = exitCode;
        }
        notify();
    }

    // Wakes a waiting getMessage and tells another loop that drives this queue.
    void notify() {
        ::eventfd_write(m_wakeFd, 1);
        std::function<void()> handler;
        {
            std::lock_guard lock(m_mutex);
            handler = m_wakeHandler;
        }
        if (handler) {
            handler();
        }
    }

    void setWakeHandler(std::function<void()> handler) {
        std::lock_guard lock(m_mutex);
        m_wakeHandler = std::move(handler);
    }

    void drainWake() {
        eventfd_t count = 0;
        ::eventfd_read(m_wakeFd, &count);
    }

    // The first posted message for the filter in the id range, then the quit message, then
    // a due timer.
    bool take(Message& out, WindowHandle filter, std::uint32_t first, std::uint32_t last,
              bool remove) {
        const auto inRange = [&](std::uint32_t id) {
            return (first == 0 && last == 0) || (id >= first && id <= last);
        };
        std::lock_guard lock(m_mutex);
        for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
            if ((filter == 0 || it->window == filter) && inRange(it->message)) {
                out = *it;
                if (remove) {
                    m_posted.erase(it);
                }
                return true;
            }
        }
        if (m_quitPending && filter == 0 && inRange(kQuitMessage)) {
            out = Message{0, kQuitMessage, static_cast<std::uintptr_t>(m_quitCode), 0};
            if (remove) {
                m_quitPending = false;
            }
            return true;
        }
        if (!inRange(kTimerMessage)) {
            return false;
        }
        for (const WindowTimer& timer : m_timers) {
            if (filter != 0 && timer.window != filter) {
                continue;
            }
            if (remove ? consumeExpiry(timer.fd) : isReadable(timer.fd)) {
                out = Message{timer.window, kTimerMessage, timer.id, 0};
                return true;
            }
        }
        return false;
    }

    void discard(WindowHandle window, std::uint32_t first, std::uint32_t last) {
        Message ignored;
        while (take(ignored, window, first, last, true)) {
        }
    }

    void forgetWindow(WindowHandle window) {
        bool hadTimers = false;
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_posted, [&](const Message& m) { return m.window == window; });
            hadTimers = std::erase_if(m_timers, [&](const WindowTimer& timer) {
                            if (timer.window != window) {
                                return false;
                            }
                            ::close(timer.fd);
                            return true;
                        }) > 0;
        }
        if (hadTimers) {
            notify();
        }
    }

    bool setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) {
        milliseconds = std::max(milliseconds, kShortestTimerPeriodMs);
        itimerspec period{};
        period.it_value.tv_sec = static_cast<time_t>(milliseconds / 1000);
        period.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
        period.it_interval = period.it_value;
        {
            std::lock_guard lock(m_mutex);
            const auto existing = findTimer(window, id);
            if (existing != m_timers.end()) {
                if (::timerfd_settime(existing->fd, 0, &period, nullptr) != 0) {
                    return false;
                }
                consumeExpiry(existing->fd);
            } else {
                const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
                if (fd < 0) {
                    return false;
                }
                if (::timerfd_settime(fd, 0, &period, nullptr) != 0) {
                    ::close(fd);
                    return false;
                }
                m_timers.push_back(WindowTimer{window, id, fd});
            }
        }
        notify();
        return true;
    }

    bool killTimer(WindowHandle window, std::uintptr_t id) {
        {
            std::lock_guard lock(m_mutex);
            const auto found = findTimer(window, id);
            if (found == m_timers.end()) {
                return false;
            }
            ::close(found->fd);
            m_timers.erase(found);
        }
        notify();
        return true;
    }

    // The descriptors a wait watches: the wake descriptor and the timers of the filter.
    std::vector<pollfd> waitDescriptors(WindowHandle filter) {
        std::vector<pollfd> fds{pollfd{m_wakeFd, POLLIN, 0}};
        std::lock_guard lock(m_mutex);
        for (const WindowTimer& timer : m_timers) {
            if (filter == 0 || timer.window == filter) {
                fds.push_back(pollfd{timer.fd, POLLIN, 0});
            }
        }
        return fds;
    }

    std::optional<std::chrono::milliseconds> timeUntilNextTimer() {
        std::lock_guard lock(m_mutex);
        std::optional<std::chrono::milliseconds> next;
        for (const WindowTimer& timer : m_timers) {
            std::chrono::milliseconds due{0};
            if (!isReadable(timer.fd)) {
                itimerspec current{};
                ::timerfd_gettime(timer.fd, &current);
                // Rounded up, so that a loop that sleeps this long finds the timer due.
                const auto nanoseconds = std::chrono::seconds(current.it_value.tv_sec) +
                                         std::chrono::nanoseconds(current.it_value.tv_nsec);
                due = std::chrono::ceil<std::chrono::milliseconds>(nanoseconds);
            }
            if (!next || due < *next) {
                next = due;
            }
        }
        return next;
    }

private:
    std::vector<WindowTimer>::iterator findTimer(WindowHandle window, std::uintptr_t id) {
        return std::find_if(m_timers.begin(), m_timers.end(), [&](const WindowTimer& timer) {
            return timer.window == window && timer.id == id;
        });
    }

    static bool consumeExpiry(int fd) {
        std::uint64_t expiries = 0;
        return ::read(fd, &expiries, sizeof expiries) == sizeof expiries && expiries > 0;
    }

    static bool isReadable(int fd) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
    }

    std::mutex m_mutex;
    std::deque<Message> m_posted;
    bool m_quitPending = false;
    int m_quitCode = 0;
    const int m_wakeFd;
    std::vector<WindowTimer> m_timers;
    std::function<void()> m_wakeHandler;
};

struct WindowEntry {
    std::shared_ptr<ThreadQueue> queue;
    std::shared_ptr<const WindowProcedure> procedure;
    WindowHandle parent;
};

struct Directory {
    std::mutex mutex;
    std::unordered_map<WindowHandle, WindowEntry> windows;
    WindowHandle nextHandle = 1;
};

Directory& directory() {
    // Never destroyed: windows of other threads may still be posted to while the process ends.
    static Directory* const instance = new Directory;
    return *instance;
}

// The calling thread's queue, made on first use; null when it cannot be made.
std::shared_ptr<ThreadQueue> ownQueue() {
    thread_local std::shared_ptr<ThreadQueue> queue;
    if (!queue) {
        const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd < 0) {
            return nullptr;
        }
        queue = std::make_shared<ThreadQueue>(wakeFd);
    }
    return queue;
}

std::shared_ptr<ThreadQueue> queueOfWindow(WindowHandle window) {
    Directory& dir = directory();
    std::lock_guard lock(dir.mutex);
    const auto found = dir.windows.find(window);
    return found == dir.windows.end() ? nullptr : found->second.queue;
}

// The window's queue when it is the calling thread's own.
std::shared_ptr<ThreadQueue> ownQueueOfWindow(WindowHandle window) {
    std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
    return queue && queue == ownQueue() ? queue : nullptr;
}

}  // namespace

WindowHandle createWindow(WindowProcedure procedure, WindowHandle parent) {
    std::shared_ptr<ThreadQueue> queue = ownQueue();
    if (!queue) {
        return 0;
    }
    Directory& dir = directory();
    std::lock_guard lock(dir.mutex);
    const WindowHandle handle = dir.nextHandle++;
    dir.windows.emplace(
        handle, WindowEntry{std::move(queue),
                            std::make_shared<const WindowProcedure>(std::move(procedure)), parent});
    return handle;
}

void destroyWindow(WindowHandle window) {
    std::shared_ptr<ThreadQueue> queue;
    {
        Directory& dir = directory();
        std::lock_guard lock(dir.mutex);
        const auto found = dir.windows.find(window);
        if (found == dir.windows.end()) {
            return;
        }
        queue = std::move(found->second.queue);
        dir.windows.erase(found);
    }
    queue->forgetWindow(window);
}

bool isWindow(WindowHandle window) {
    return window != 0 && queueOfWindow(window) != nullptr;
}

bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
    const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
    if (!queue) {
        return false;
    }
    queue->post(Message{window, message, wParam, lParam});
    return true;
}

void postQuitMessage(int exitCode) {
    if (const std::shared_ptr<ThreadQueue> queue = ownQueue()) {
        queue->postQuit(exitCode);
    }
}

int getMessage(Message& out, WindowHandle filter) {
    const std::shared_ptr<ThreadQueue> queue = ownQueue();
    if (!queue || (filter != 0 && !ownQueueOfWindow(filter))) {
        return -1;
    }
    const int alertable = alertableCallsDescriptor();
    for (;;) {
        if (queue->take(out, filter, 0, 0, true)) {
            return out.message == kQuitMessage ? 0 : 1;
        }
        std::vector<pollfd> fds = queue->waitDescriptors(filter);
        if (alertable >= 0) {
            fds.push_back(pollfd{alertable, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (fds.front().revents != 0) {
            queue->drainWake();
        }
        if (alertable >= 0 && fds.back().revents != 0) {
            runAlertableCalls();
        }
        if (filter != 0 && !isWindow(filter)) {
            return -1;  // the window went away while the thread waited for it
        }
    }
}

bool peekMessage(Message& out, WindowHandle filter, std::uint32_t first, std::uint32_t last,
                 bool remove) {
    const std::shared_ptr<ThreadQueue> queue = ownQueue();
    return queue && queue->take(out, filter, first, last, remove);
}

std::intptr_t dispatchMessage(const Message& message) {
    if (message.window == 0) {
        return 0;
    }
    std::shared_ptr<const WindowProcedure> procedure;
    {
        Directory& dir = directory();
        std::lock_guard lock(dir.mutex);
        const auto found = dir.windows.find(message.window);
        if (found == dir.windows.end()) {
            return 0;
        }
        procedure = found->second.procedure;
    }
    return *procedure ? (*procedure)(message.message, message.wParam, message.lParam) : 0;
}

void discardMessages(WindowHandle window, std::uint32_t first, std::uint32_t last) {
    if (const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window)) {
        queue->discard(window, first, last);
    }
}

std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) {
    const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
    if (!queue || id == 0) {
        errno = EINVAL;
        return 0;
    }
    return queue->setTimer(window, id, milliseconds) ? id : 0;
}

bool killTimer(WindowHandle window, std::uintptr_t id) {
    const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
    return queue && queue->killTimer(window, id);
}

void setMessageWakeHandler(std::function<void()> handler) {
    if (const std::shared_ptr<ThreadQueue> queue = ownQueue()) {
        queue->setWakeHandler(std::move(handler));
    }
}

std::optional<std::chrono::milliseconds> timeUntilNextTimer() {
    const std::shared_ptr<ThreadQueue> queue = ownQueue();
    return queue ? queue->timeUntilNextTimer() : std::nullopt;
}

}  // namespace vanto::win32
